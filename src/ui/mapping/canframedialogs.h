#pragma once
// The CAN frames of the slave selected in the network editor (converter types
// 11 and 12): the frame tables ("Receive CAN Frames", "Send CAN Frames") and
// the byte assignments ("Info Receive CAN", "Info Send CAN"). Both work on the
// slave record in memory; the network editor's OK stores them.

#include "ui/app/dialogbase.h"

#include <array>
#include <memory>

#include "profibus/network.h"
#include "ui/mapping/tabledialog.h"

class QComboBox;
class QLabel;
class QTreeWidget;

// The frame table of one direction.
class CanFrameTableDialog : public TableDialog {
    Q_OBJECT
public:
    CanFrameTableDialog(bool send, QWidget* parent = nullptr);
    // Fills the grid from the slave and opens modally; on OK the frames go
    // back into `slave`. True on OK.
    bool edit(Device& slave, Prompter& prompter);
    // The same without the modal run (tests): fill, and take back.
    void fill(const Device& slave);
    void takeBack(Device& slave) const;

private:
    bool send_;
};

// Which slave byte each CAN data byte goes to (receive) or comes from (send).
// Cancel, Escape and the close box ask 971 when an assignment was changed.
class CanByteAssignmentDialog : public DialogBase {
    Q_OBJECT
public:
    CanByteAssignmentDialog(bool send, QWidget* parent = nullptr);
    ~CanByteAssignmentDialog() override;
    bool edit(Device& slave, Prompter& prompter);
    // The assignments differ from those `fill` took.
    bool isModified() const { return bytes_ != opened_; }
    QPushButton* cancelButton() const { return cancel_; }
    void fill(const Device& slave);
    void takeBack(Device& slave) const;

    QTreeWidget* frameList() const { return frames_; }
    QComboBox* selector(int byte) const { return selectors_[byte]; }
    QLabel* caption(int byte) const { return before_[byte]; }
    void selectFrame(int index);

    void Set_Lang();

public slots:
    void reject() override;

private:
    void showFrame(int index);

    bool send_;
    int slaveId_ = 0;
    int shown_ = -1;
    QList<int> dimensions_;
    QList<std::array<int, 8>> bytes_;
    QList<std::array<int, 8>> opened_;
    QStringList choices_;

    QTreeWidget* frames_ = nullptr;
    std::array<QLabel*, 8> before_{};
    std::array<QComboBox*, 8> selectors_{};
    std::array<QLabel*, 8> after_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
