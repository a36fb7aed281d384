#include "ui/generators/profinetnamedialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "generators/gsdml.h"

ProfinetNameDialog::ProfinetNameDialog(AppState& state, QWidget* parent) : DialogBase(parent)
{
    auto* layout = new QVBoxLayout(this);
    heading_ = addCodeHeading(layout, state.type()).heading;
    prompt_ = new QLabel(this);
    layout->addWidget(prompt_);
    layout->addSpacing(8);

    auto* name = new QGridLayout;
    name->setHorizontalSpacing(4);
    firstLabel_ = new QLabel(this);
    userLabel_ = new QLabel(this);
    lastLabel_ = new QLabel(this);
    first_ = new QLineEdit(this);
    user_ = new QLineEdit(this);
    last_ = new QLineEdit(this);
    for (QLineEdit* fixed : {first_, last_}) {
        fixed->setReadOnly(true);
        fixed->setFocusPolicy(Qt::NoFocus);
    }
    user_->setMinimumWidth(160);
    userLabel_->setBuddy(user_);
    name->addWidget(firstLabel_, 0, 0);
    name->addWidget(userLabel_, 0, 1);
    name->addWidget(lastLabel_, 0, 2);
    name->addWidget(first_, 1, 0);
    name->addWidget(user_, 1, 1);
    name->addWidget(last_, 1, 2);
    name->setColumnStretch(1, 1);
    layout->addLayout(name);
    layout->addSpacing(8);

    const OkCancelRow buttons = makeOkCancelRow(true, 0);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &ProfinetNameDialog::onOk);
    followLanguage(SetLangOrder::ProfinetFileName, [this] { Set_Lang(); });
}

void ProfinetNameDialog::Set_Lang()
{
    setWindowTitle(LT(108));
    heading_->setText(LT(109));
    prompt_->setText(LT(110));
    firstLabel_->setText(LT(111));
    userLabel_->setText(LT(112));
    lastLabel_->setText(LT(113));
    ok_->setText(LT(114));
    cancel_->setText(LT(115));
}

std::optional<QString> ProfinetNameDialog::ask(const QString& firstPart, const QString& lastPart)
{
    first_->setText(firstPart);
    last_->setText(lastPart);
    for (QLineEdit* fixed : {first_, last_})
        fixed->setMinimumWidth(fixed->fontMetrics().horizontalAdvance(fixed->text()) + 16);
    user_->clear();
    user_->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return user_->text();
}

void ProfinetNameDialog::onOk()
{
    if (const auto refused = gsdml::userPartError(user_->text())) {
        prompter().error(*refused);
        user_->setFocus();
        return;
    }
    accept();
}

void runProfinetXmlStep(AppState& state, ProfinetNameDialog& nameDialog, QWidget* parent, Prompter& prompter,
                        const QDate& today)
{
    nameDialog.setPrompter(&prompter);
    gsdml::StepWindows windows;
    windows.askUserPart = [&nameDialog](const QString& first, const QString& last) {
        return nameDialog.ask(first, last);
    };
    windows.chooseFile = [parent](const QString& name, const QString& startFolder) -> std::optional<QString> {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDirectory(startFolder);
        dialog.setNameFilter(QStringLiteral("PROFINET XML (%1)").arg(name));
        dialog.selectFile(name);
        // The file written is the generated name in the chosen folder: asking
        // about the chosen name would ask about another file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    };
    gsdml::runStep(state, today, windows, prompter);
}
