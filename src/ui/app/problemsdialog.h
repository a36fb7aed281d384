#pragma once
// The problems of the configuration in one list: severity, where, message.
// "Update Device" shows it instead of compiling while errors remain; a
// double-click closes it and opens the editor the problem belongs to.

#include "ui/app/dialogbase.h"
#include <QHash>

#include <optional>

#include "app/steps.h"
#include "checks/problems.h"

class QLabel;
class QPushButton;
class QTreeWidget;
struct StepContext;

class ProblemsDialog : public DialogBase {
    Q_OBJECT
public:
    explicit ProblemsDialog(QWidget* parent = nullptr);

    void setProblems(const QList<Error>& problems);
    // The names of the network's slaves by station address ("Where" names them).
    void setSlaveNames(const QHash<int, QString>& names);
    QTreeWidget* list() const { return list_; }
    // Shown only while every problem is a warning: closes with Accepted and
    // no problem chosen, and the update goes on.
    QPushButton* continueButton() const { return continue_; }
    // The problem double-clicked (the dialog then closes with Accepted).
    const std::optional<Error>& chosen() const { return chosen_; }
    void Set_Lang();

private:
    void fill();

    QList<Error> problems_;
    QHash<int, QString> slaveNames_;
    std::optional<Error> chosen_;
    QLabel* summary_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* continue_ = nullptr;
};

// Where a problem lies, in the words of the dialogs: editor, page, row,
// column and slave ("BACnet Set Access, BACnet in Read, row 2 — slave 1 "UMG96S"").
QString problemPlace(const Place& place, const QHash<int, QString>& slaveNames);
// The problem's message as the list shows it (a file never saved is named
// by the editor that saves it).
QString problemText(const Error& problem);
// The slaves' names of the stored network (empty when it cannot be read).
QHash<int, QString> slaveNamesOf(const AppState& state);

// The main window's step whose editor shows a problem.
Step stepOfProblem(const Place& place, ConverterType type);
// Opens that editor, on the problem's row where the editor can show one.
void openProblem(const Place& place, StepContext& ctx);
// Runs every check; with errors shows them and returns false (nothing is
// compiled); with warnings only shows them and returns true on Continue; with
// no problem returns true.
bool problemsAllowCompile(StepContext& ctx);
