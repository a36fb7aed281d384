#include "ui/tfpargen2.h"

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
#include "ui/codeheader.h"
#include "ui/reopen.h"
#include "ui/messageboxprompter.h"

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

    auto label = [this](int index) {
        auto* l = new QLabel(this);
        captions_.add([l, index] { l->setText(LT(index)); });
        return l;
    };
    auto hint = [this](QWidget* w, int index) { captions_.add([w, index] { w->setToolTip(LT(index)); }); };
    auto entry = [&](QFormLayout* f, int labelIndex, int hintIndex, const char* key) {
        auto* e = new QLineEdit(this);
        hint(e, hintIndex);
        f->addRow(label(labelIndex), e);
        binder_.bind(QString::fromLatin1(key), e);
        return e;
    };
    auto check = [&](QFormLayout* f, int labelIndex, int hintIndex, const char* key) {
        auto* b = new QCheckBox(this);
        captions_.add([b, labelIndex] { b->setText(LT(labelIndex)); });
        hint(b, hintIndex);
        f->addRow(b);
        binder_.bind(QString::fromLatin1(key), b);
        return b;
    };
    auto multi = [&](QFormLayout* f, int labelIndex, int hintIndex, const char* key) {
        auto* t = new QPlainTextEdit(this);
        t->setFixedHeight(80);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        hint(t, hintIndex);
        f->addRow(label(labelIndex), t);
        binder_.bind(QString::fromLatin1(key), t);
        return t;
    };
    auto list = [&](QFormLayout* f, int labelIndex, int hintIndex, const char* key, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->addItems(items);
        hint(c, hintIndex);
        f->addRow(label(labelIndex), c);
        binder_.bind(QString::fromLatin1(key), c);
        return c;
    };
    // Four octet entries; label and the four hints.
    auto octets = [&](QFormLayout* f, QWidget* labelWidget, int firstHint, const QString& prefix) {
        QList<QLineEdit*> entries;
        QWidget* row = makeOctetRow(this, entries);
        f->addRow(labelWidget, row);
        for (int i = 0; i < 4; ++i) {
            hint(entries.at(i), firstHint + i);
            binder_.bind(prefix + QString::number(i + 1), entries.at(i));
        }
        return entries;
    };

    // 1. PROFIBUS master
    QFormLayout* f1 = addPanel(1, 1706);
    entry(f1, 1707, 1708, "Profi_ID");
    list(f1, 1709, 1710, "Profi_Baud", pargen::profibusBaudList());

    // 2. MQTT
    mqtt_ = addPanel(2, 1711);
    entry(mqtt_, 1712, 1713, "MQTT_Server_URL");
    entry(mqtt_, 1714, 1715, "MQTT_Server_Port");
    entry(mqtt_, 1716, 1717, "MQTT_Client_ID");
    entry(mqtt_, 1718, 1719, "MQTT_Keep_Alive");
    check(mqtt_, 1720, 1721, "MQTT_Clean_Session");
    willFlag_ = check(mqtt_, 1722, 1723, "MQTT_WillFlag");
    willRows_ << entry(mqtt_, 1724, 1725, "MQTT_Will_Topic_Name");
    willRows_ << entry(mqtt_, 1726, 1727, "MQTT_Will_Message");
    willRows_ << check(mqtt_, 1728, 1729, "MQTT_Will_Retained");
    willRows_ << list(mqtt_, 1730, 1731, "MQTT_Will_QoS", pargen::qosList());
    entry(mqtt_, 1732, 1733, "MQTT_Username");
    entry(mqtt_, 1734, 1735, "MQTT_Password")->setEchoMode(QLineEdit::Password);
    // "Send Time" is never shown: its stored value is kept in the session and
    // written back unchanged.

    // 3. Ethernet
    QFormLayout* f3 = addPanel(3, 1738);
    QList<QLineEdit*> chain = octets(f3, label(1739), 1740, QStringLiteral("Ethernet_IP"));
    chain += octets(f3, label(1744), 1745, QStringLiteral("Ethernet_SM"));
    auto* gat = new QCheckBox(this);
    captions_.add([gat] { gat->setText(LT(1749)); });
    hint(gat, 1750);
    binder_.bind(QStringLiteral("Ethernet_EN_GAT"), gat);
    chain += octets(f3, gat, 1751, QStringLiteral("Ethernet_GAT"));
    auto* dns = new QCheckBox(this);
    captions_.add([dns] { dns->setText(LT(1755)); });
    hint(dns, 1756);
    binder_.bind(QStringLiteral("Ethernet_EN_DNS"), dns);
    chain += octets(f3, dns, 1757, QStringLiteral("Ethernet_DNS"));
    chain_.link(chain);

    // 4. TLS
    tls_ = addPanel(4, 1765);
    tlsEnable_ = check(tls_, 1766, 1767, "TLS_Enable");
    serverAuth_ = check(tls_, 1768, 1769, "TLS_En_Server_Auth");
    multi(tls_, 1770, 1771, "TLS_Server_Auth_Certificate");
    clientAuth_ = check(tls_, 1772, 1773, "TLS_En_Client_Auth");
    multi(tls_, 1774, 1775, "TLS_Client_Auth_Certificate");
    multi(tls_, 1776, 1777, "TLS_Client_Auth_Key");
    entry(tls_, 1778, 1779, "TLS_Client_Auth_Key_Password")->setEchoMode(QLineEdit::Password);

    // 5. NTP
    QFormLayout* f5 = addPanel(5, 1780);
    entry(f5, 1781, 1782, "NTP_Server_URL");
    entry(f5, 1783, 1784, "NTP_Poll_Time");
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

// Defined here because deleting fallback_ needs the complete Prompter type, which the header only
// forward-declares.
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
    // Folding hides the frame alone; the rows inside keep their own visibility, which is what
    // rowShown reports.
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

    // The certificate rows need both TLS and their own box. With TLS off and client authentication
    // checked, client is false and its three rows hide, but the check stays and brings them back
    // when TLS returns.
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
    // isHidden tells whether the widget itself was hidden; isVisible would also be false in a
    // folded panel or a closed dialog.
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
    session_ = std::make_unique<pargen::Session>(state_.type(), state_.files().pargen);
    const pargen::ReadResult r = session_->load();
    binder_.load(session_->values);
    applyVisibility();
    scroll_->verticalScrollBar()->setValue(0);
    // Cleared after the fields are filled, so nothing that the filling sets off counts as a change
    // by the user.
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
    QDialog::accept();
}

void TFParGen2::reject()
{
    // QDialog sends Escape and the close box here too, so changes are not dropped without the
    // question.
    if (session_ && session_->Is_Change && !prompter().yesNo(LT(session_->cancelQuestion())))
        return;
    QDialog::reject();
}
