#include "ui/params/tfpargen2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "app/languagechange.h"
#include "ui/app/codeheader.h"
#include "ui/app/reopen.h"
#include "ui/app/messageboxprompter.h"

namespace {

constexpr int kDialogWidth = 600;

}  // namespace

TFParGen2::TFParGen2(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), fallback_(std::make_unique<MessageBoxPrompter>(this))
{
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    code_ = makeSoftwareCodeLabel(state_.type(), this);
    subtitle_ = makeBoldLabel(this);
    outer->addWidget(code_);
    outer->addWidget(subtitle_);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->verticalScrollBar()->setSingleStep(20);
    column_ = new QWidget(scroll_);
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setSpacing(6);
    scroll_->setWidget(column_);
    outer->addWidget(scroll_, 1);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFParGen2::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFParGen2::reject);
    outer->addWidget(buttons);

    // The five panels of the layout table, numbered.
    const RowStyle style{0, 80};
    const QList<pargen::GroupLayout>& panels = pargen::mqttPanels();
    QList<QFormLayout*> forms;
    for (int i = 0; i < panels.size(); ++i) {
        QFormLayout* form = addPanel(i + 1, panels.at(i).title);
        forms << form;
        QList<QLineEdit*> chain;
        for (const pargen::LayoutRow& row : panels.at(i).rows) {
            QWidget* w = addLayoutRow(this, form, row, binder_, captions_, chain, style);
            if (row.shownWhen && qstrcmp(row.shownWhen, "MQTT_WillFlag") == 0)
                willRows_ << w;
        }
        if (!chain.isEmpty())
            chain_.link(chain);
    }
    mqtt_ = forms.at(1);
    tls_ = forms.at(3);
    willFlag_ = qobject_cast<QCheckBox*>(field(QStringLiteral("MQTT_WillFlag")));
    tlsEnable_ = qobject_cast<QCheckBox*>(field(QStringLiteral("TLS_Enable")));
    serverAuth_ = qobject_cast<QCheckBox*>(field(QStringLiteral("TLS_En_Server_Auth")));
    clientAuth_ = qobject_cast<QCheckBox*>(field(QStringLiteral("TLS_En_Client_Auth")));
    columnLayout_->addStretch(1);

    for (QCheckBox* b : {willFlag_, tlsEnable_, serverAuth_, clientAuth_})
        connect(b, &QCheckBox::clicked, this, &TFParGen2::applyVisibility);
    connect(&binder_, &FieldBinder::edited, this, [this] {
        if (session_)
            session_->Is_Change = true;
    });

    captions_.add([this] {
        setWindowTitle(LT(1700));
        subtitle_->setText(LT(1701));
        ok_->setText(LT(1702));
        ok_->setToolTip(LT(1704));
        cancel_->setText(LT(1703));
        cancel_->setToolTip(LT(1705));
    });
    LanguageChange::add(SetLangOrder::CommunicationSettingsMqtt, this, [this] { Set_Lang(); });
    LanguageChange::add(SetLangOrder::CommunicationSettingsMqttAgain, this, [this] { Set_Lang(); });
    setFixedWidth(kDialogWidth);
    int height = 720;
    if (const QScreen* s = screen())
        height = qMin(height, qMax(400, s->availableGeometry().height() - 80));
    resize(kDialogWidth, height);
    applyVisibility();
}

TFParGen2::~TFParGen2() = default;

QFormLayout* TFParGen2::addPanel(int number, int titleIndex)
{
    auto* header = new QToolButton(column_);
    header->setCheckable(true);
    header->setChecked(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setArrowType(Qt::DownArrow);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    captions_.add([header, number, titleIndex] { header->setText(QString::number(number) + QStringLiteral(". ") + LT(titleIndex)); });

    auto* body = new QFrame(column_);
    body->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(body);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    connect(header, &QToolButton::toggled, body, [header, body](bool open) {
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        body->setVisible(open);
    });
    columnLayout_->addWidget(header);
    columnLayout_->addWidget(body);
    headers_.append(header);
    return form;
}

void TFParGen2::applyVisibility()
{
    const bool will = willFlag_->isChecked();
    for (QWidget* w : std::as_const(willRows_))
        mqtt_->setRowVisible(w, will);

    const bool tls = tlsEnable_->isChecked();
    tls_->setRowVisible(serverAuth_, tls);
    tls_->setRowVisible(clientAuth_, tls);
    tls_->setRowVisible(field(QStringLiteral("TLS_Server_Auth_Certificate")), tls && serverAuth_->isChecked());
    const bool client = tls && clientAuth_->isChecked();
    for (const char* key : {"TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key", "TLS_Client_Auth_Key_Password"})
        tls_->setRowVisible(field(QString::fromLatin1(key)), client);
}

bool TFParGen2::rowShown(const QString& name) const
{
    QWidget* w = field(name);
    return w && !w->isHidden();
}

void TFParGen2::Set_Lang()
{
    captions_.applyAll();
}

void TFParGen2::setPrompter(Prompter* p)
{
    prompter_ = p;
}

Prompter& TFParGen2::prompter()
{
    return prompter_ ? *prompter_ : *fallback_;
}

void TFParGen2::loadValues()
{
    state_.set_files();
    session_ = std::make_unique<pargen::Session>(state_.configuration());
    const pargen::ReadResult r = session_->load();
    binder_.load(session_->values);
    applyVisibility();
    scroll_->verticalScrollBar()->setValue(0);
    session_->Is_Change = false;
    if (r.status == pargen::ReadStatus::Unreadable || r.status == pargen::ReadStatus::Malformed)
        prompter().warning(r.error);
}

int TFParGen2::run()
{
    loadValues();
    return execReopened(*this);
}

void TFParGen2::accept()
{
    if (!session_)
        loadValues();
    binder_.store(session_->values);
    const pargen::Session::Outcome out = session_->confirm();
    if (!out.check.ok()) {
        prompter().error(out.check.message());
        return;
    }
    if (!out.writeError.isEmpty()) {
        prompter().error(out.writeError);
        return;
    }
    if (!out.warnings.isEmpty())
        prompter().warning(out.warnings.join(QLatin1Char('\n')));
    QDialog::accept();
}

void TFParGen2::reject()
{
    if (session_ && session_->Is_Change && !prompter().yesNo(LT(session_->cancelQuestion())))
        return;
    QDialog::reject();
}
