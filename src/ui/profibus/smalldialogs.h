#pragma once
// The three small dialogs of the slave editor: a module typed in by hand, the
// user parameter bytes typed in by hand, and the position of a module.
#include "ui/app/dialogbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// A grid of hexadecimal byte cells, 16 per row, rows labelled 00, 10, …
QTableWidget* newHexGrid(int rows, QWidget* parent);

class AddModuleDialog : public DialogBase {
    Q_OBJECT
public:
    explicit AddModuleDialog(QWidget* parent = nullptr);
    ~AddModuleDialog() override;

    // Title #344 (add) or #346 (modify), the bytes and name shown.
    void prepare(bool modify, const QString& name = {}, const QByteArray& bytes = {});
    QByteArray bytes() const { return bytes_; }
    QString description() const;
    QTableWidget* grid() const { return grid_; }
    QLineEdit* descriptionEdit() const { return description_; }
    void Set_Lang();

public slots:
    void confirm();

private:
    bool modify_ = false;
    QByteArray bytes_;
    QLabel* heading_ = nullptr;
    QLabel* descLabel_ = nullptr;
    QLabel* bytesLabel_ = nullptr;
    QLineEdit* description_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class UserPrmBytesDialog : public DialogBase {
    Q_OBJECT
public:
    explicit UserPrmBytesDialog(QWidget* parent = nullptr);
    ~UserPrmBytesDialog() override;

    void prepare(const QByteArray& bytes);
    QByteArray bytes() const { return bytes_; }
    QLineEdit* countEdit() const { return count_; }
    QTableWidget* grid() const { return grid_; }
    void Set_Lang();

public slots:
    void confirm();

private:
    void countChanged();

    QByteArray bytes_;
    QLabel* heading_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* bytesLabel_ = nullptr;
    QLineEdit* count_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class MoveModuleDialog : public DialogBase {
    Q_OBJECT
public:
    explicit MoveModuleDialog(QWidget* parent = nullptr);

    // Positions 1 … count, `current` (0-based) preselected.
    void prepare(int count, int current);
    int position() const;  // 0-based
    QListWidget* list() const { return list_; }
    void Set_Lang();

private:
    QLabel* heading_ = nullptr;
    QLabel* label_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
