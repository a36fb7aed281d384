#pragma once
// "PROFINET XML File Name": the user part between the two fixed parts of the
// GSDML file name, and the "PROFINET XML" step that asks it, asks the folder
// and writes the file.

#include <QDate>

#include <optional>

#include "app/appstate.h"
#include "ui/app/dialogbase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class ProfinetNameDialog : public DialogBase {
    Q_OBJECT
public:
    // A refused user part is shown through the prompter.
    ProfinetNameDialog(AppState& state, QWidget* parent = nullptr);

    // Shows the fixed parts and an empty user part; the accepted user part,
    // or nothing on Cancel.
    std::optional<QString> ask(const QString& firstPart, const QString& lastPart);
    void Set_Lang();

    QLineEdit* userEdit() const { return user_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void onOk();

    QLabel* heading_;
    QLabel* prompt_;
    QLabel* firstLabel_;
    QLabel* userLabel_;
    QLabel* lastLabel_;
    QLineEdit* first_;
    QLineEdit* user_;
    QLineEdit* last_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The "PROFINET XML" step: the generator with the name dialog above and a
// save-file chooser (only its folder is used).
void runProfinetXmlStep(AppState& state, ProfinetNameDialog& nameDialog, QWidget* parent, Prompter& prompter,
                        const QDate& today = QDate::currentDate());
