#include "ui/params/communicationsettingsdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "ui/app/reopen.h"

CommunicationSettingsDialog::CommunicationSettingsDialog(AppState& state, QWidget* parent)
    : DialogBase(parent), state_(state)
{
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    const CodeHeading heading = addCodeHeading(outer, state_.type());
    code_ = heading.softwareCode;
    subtitle_ = heading.heading;

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->verticalScrollBar()->setSingleStep(20);
    column_ = new QWidget(scroll_);
    columnLayout_ = new QVBoxLayout(column_);
    scroll_->setWidget(column_);
    outer->addWidget(scroll_, 1);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CommunicationSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CommunicationSettingsDialog::reject);
    outer->addWidget(buttons);

    connect(&binder_, &FieldBinder::edited, this, [this] {
        if (session_)
            session_->Is_Change = true;
    });
}

CommunicationSettingsDialog::~CommunicationSettingsDialog() = default;

QString CommunicationSettingsDialog::hiddenFieldHint(const QString&) const
{
    return {};
}

void CommunicationSettingsDialog::loadValues()
{
    state_.set_files();
    session_ = std::make_unique<pargen::Session>(state_.configuration());
    const Result<pargen::Values> r = session_->load();
    binder_.load(session_->values);
    arrangeFields();
    scroll_->verticalScrollBar()->setValue(0);
    session_->Is_Change = false;
    if (!r && r.error().kind != ErrorKind::Missing)
        prompter().warning(r.error().message());
}

int CommunicationSettingsDialog::run()
{
    loadValues();
    return execReopened(*this);
}

void CommunicationSettingsDialog::accept()
{
    if (!session_)
        loadValues();
    binder_.store(session_->values);
    const Result<QStringList> out = session_->confirm();
    if (!out) {
        const Error& e = out.error();
        // A file that cannot be written is no field's fault.
        prompter().error(e.isFileError() ? e.message() : e.message() + hiddenFieldHint(e.where.column));
        return;
    }
    if (!out->isEmpty())
        prompter().warning(out->join(QLatin1Char('\n')));
    QDialog::accept();
}

void CommunicationSettingsDialog::reject()
{
    if (session_ && session_->Is_Change && !prompter().yesNo(LT(session_->cancelQuestion())))
        return;
    QDialog::reject();
}
