#pragma once
// The stored data of a slave whose GSD file is missing, read only: the tree's
// lines, the selected modules with their parameter bytes and the user
// parameter bytes. "Find GSD…" closes it with Accepted, so the network editor
// links the slave to another file; Close closes it with Rejected.
#include "ui/app/dialogbase.h"

class NetworkEditor;
class QLabel;
class QPushButton;
class QTableWidget;
class QPlainTextEdit;

class StoredSlaveDialog : public DialogBase {
    Q_OBJECT
public:
    explicit StoredSlaveDialog(QWidget* parent = nullptr);

    // Fills the view from slave `index` of the editor's network.
    void show(const NetworkEditor& editor, int index);
    void Set_Lang();

    QTableWidget* modules() const { return modules_; }
    QPlainTextEdit* lines() const { return lines_; }
    QLabel* note() const { return note_; }

private:
    QString missingName_;
    QLabel* note_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QTableWidget* modules_ = nullptr;
    QLabel* userPrm_ = nullptr;
    QString userPrmBytes_;
    QPushButton* findGsd_ = nullptr;
    QPushButton* close_ = nullptr;
};
