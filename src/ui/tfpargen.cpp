#include "ui/tfpargen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "app/languagechange.h"
#include "ui/codeheader.h"
#include "ui/reopen.h"
#include "ui/messageboxprompter.h"

using pargen::Group;

namespace {

constexpr int kDialogWidth = 560;

// Every group a converter type can show (both BACnet variants included).
QList<Group> groupsBuilt(ConverterType type)
{
    QList<Group> out;
    // Goes through both BACnet indexes, 0 and 1. A group found in both is taken once, since
    // building it twice would leave two boxes for one entry in groups_.
    for (int bt = 0; bt < 2; ++bt)
        for (const pargen::GroupPlacement& p : pargen::groupsShown(type, bt))
            if (!out.contains(p.group))
                out.append(p.group);
    return out;
}

QString fieldName(const QString& prefix, int n, const QString& suffix)
{
    return prefix + QString::number(n) + suffix;
}

}  // namespace

TFpargen::TFpargen(AppState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setModal(true);
    auto* outer = new QVBoxLayout(this);

    code_ = makeSoftwareCodeLabel(state_.type(), this);
    subtitle_ = makeBoldLabel(this);
    outer->addWidget(code_);
    outer->addWidget(subtitle_);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column_ = new QWidget(scroll_);
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(8);
    scroll_->setWidget(column_);
    scroll_->verticalScrollBar()->setSingleStep(20);
    outer->addWidget(scroll_, 1);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFpargen::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFpargen::reject);
    outer->addWidget(buttons);

    for (Group g : groupsBuilt(state_.type()))
        buildGroup(g);
    // The boxes are not in the layout yet. The stretch is its only item until arrange() inserts
    // boxes above it, and it keeps them at the top when there is height to spare.
    columnLayout_->addStretch(1);

    connect(&binder_, &FieldBinder::edited, this, [this] {
        // There is no session before the first loadValues().
        if (session_)
            session_->Is_Change = true;
    });

    captions_.add([this] {
        setWindowTitle(LT(35));
        subtitle_->setText(LT(36));
        // "OK" and "Cancel" have no text of their own: Qt's, in the chosen language.
        ok_->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
        cancel_->setText(QCoreApplication::translate("QPlatformTheme", "Cancel"));
    });
    LanguageChange::add(SetLangOrder::CommunicationSettings, this, [this] { Set_Lang(); });
    setFixedWidth(kDialogWidth);
    // The captions come before arrange() because the height is worked out from the labels' size
    // hints. shown_ is still empty here, so Set_Lang() does not arrange by itself.
    Set_Lang();
    arrange();
}

TFpargen::~TFpargen() = default;

void TFpargen::setPrompter(Prompter* p)
{
    prompter_ = p;
}

void TFpargen::Set_Lang()
{
    captions_.applyAll();
    if (!shown_.isEmpty())
        arrange();  // the retitled BACnet group keeps its current title
}

QLabel* TFpargen::label(int index, const char* fixedText)
{
    auto* l = new QLabel(this);
    if (fixedText)
        l->setText(QString::fromUtf8(fixedText));
    else
        captions_.add([l, index] { l->setText(LT(index)); });
    return l;
}

TFpargen::Section TFpargen::addGroup(Group g, int titleIndex, const char* fixedTitle)
{
    Section s;
    s.box = new QGroupBox(column_);
    if (fixedTitle)
        s.box->setTitle(QString::fromUtf8(fixedTitle));
    else
        captions_.add([box = s.box, titleIndex] { box->setTitle(LT(titleIndex)); });
    s.form = new QFormLayout(s.box);
    s.form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    s.form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    s.form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    groups_.insert(g, s.box);
    forms_.insert(g, s.form);
    s.box->hide();
    return s;
}

QLineEdit* TFpargen::addEntry(QFormLayout* form, int labelIndex, const QString& field, const char* fixedLabel)
{
    auto* e = new QLineEdit(this);
    e->setMaximumWidth(280);
    form->addRow(label(labelIndex, fixedLabel), e);
    binder_.bind(field, e);
    return e;
}

QComboBox* TFpargen::addList(QFormLayout* form, int labelIndex, const QString& field, const QStringList& entries,
                             const char* fixedLabel)
{
    auto* c = new QComboBox(this);
    c->addItems(entries);
    form->addRow(label(labelIndex, fixedLabel), c);
    binder_.bind(field, c);
    return c;
}

QCheckBox* TFpargen::addCheck(QFormLayout* form, int labelIndex, const QString& field, const char* fixedLabel)
{
    auto* b = new QCheckBox(this);
    if (fixedLabel)
        b->setText(QString::fromUtf8(fixedLabel));
    else
        captions_.add([b, labelIndex] { b->setText(LT(labelIndex)); });
    form->addRow(b);
    binder_.bind(field, b);
    return b;
}

QList<QLineEdit*> TFpargen::addOctets(QFormLayout* form, int labelIndex, const QString& prefix,
                                      const QString& suffix, const char* fixedLabel)
{
    QList<QLineEdit*> entries;
    QWidget* row = makeOctetRow(this, entries);
    form->addRow(label(labelIndex, fixedLabel), row);
    for (int i = 0; i < 4; ++i)
        binder_.bind(fieldName(prefix, i + 1, suffix), entries.at(i));
    return entries;
}

QList<QLineEdit*> TFpargen::addGatewayOctets(QFormLayout* form, int labelIndex, const QString& flagField,
                                             const QString& prefix, const char* fixedLabel)
{
    auto* b = new QCheckBox(this);
    if (fixedLabel)
        b->setText(QString::fromUtf8(fixedLabel));
    else
        captions_.add([b, labelIndex] { b->setText(LT(labelIndex)); });
    binder_.bind(flagField, b);
    QList<QLineEdit*> entries;
    QWidget* row = makeOctetRow(this, entries);
    form->addRow(b, row);
    for (int i = 0; i < 4; ++i)
        binder_.bind(fieldName(prefix, i + 1, {}), entries.at(i));
    return entries;
}

void TFpargen::buildGroup(Group g)
{
    const QString eth = QStringLiteral("Eth_");
    // Address, mask and gateway of the Ethernet side; `labels` false takes the
    // dialog's own fixed labels (BACnet client groups).
    auto ethBlock = [&](QFormLayout* f, bool fixedLabels) {
        QList<QLineEdit*> chain = addOctets(f, 51, eth + "IP", {}, fixedLabels ? "IP ADDRESS" : nullptr);
        chain += addOctets(f, 52, eth + "SM", {}, fixedLabels ? "SUBNET Mask" : nullptr);
        chain += addGatewayOctets(f, 53, eth + "EN_GAT", eth + "GAT", fixedLabels ? "GATEWAY" : nullptr);
        return chain;
    };
    auto readOnlyPort = [&](QFormLayout* f) {
        QLineEdit* port = addEntry(f, 54, QStringLiteral("Eth_PORT"));
        port->setReadOnly(true);
        port->setFocusPolicy(Qt::NoFocus);
        return port;
    };

    switch (g) {
    case Group::Profibus: {
        Section s = addGroup(g, 37);
        addEntry(s.form, 38, QStringLiteral("Profi_ID"));
        addList(s.form, 39, QStringLiteral("Profi_Baud"), pargen::profibusBaudList());
        break;
    }
    case Group::ModbusSlave: {
        Section s = addGroup(g, 40);
        addList(s.form, 41, QStringLiteral("Modbus_Baud"), pargen::serialBaudList());
        QComboBox* parity = addList(s.form, 42, QStringLiteral("Modbus_Parity"), {LT(43), LT(44), LT(45)});
        captions_.add([parity] {
            for (int i = 0; i < 3; ++i)
                parity->setItemText(i, LT(43 + i));
        });
        addEntry(s.form, 46, QStringLiteral("Modbus_Answer_Delay"));
        addCheck(s.form, 1087, QStringLiteral("Modbus_Slave_READ_INPUT_REG"));
        break;
    }
    case Group::ModbusTcp: {
        Section s = addGroup(g, 397);
        chain_.link(ethBlock(s.form, false));
        addEntry(s.form, 54, QStringLiteral("Eth_PORT"));
        addCheck(s.form, 1086, QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"));
        break;
    }
    case Group::Ethernet: {
        Section s = addGroup(g, 48);
        QList<QLineEdit*> chain = ethBlock(s.form, false);
        addEntry(s.form, 54, QStringLiteral("Eth_PORT"));
        auto* companion = label(56);
        QFont bold = companion->font();
        bold.setBold(true);
        companion->setFont(bold);
        s.form->addRow(companion);
        chain += addOctets(s.form, 57, QStringLiteral("Eth_IP"), QStringLiteral("_Dest"));
        chain_.link(chain);
        addEntry(s.form, 58, QStringLiteral("Eth_PORT_Dest"));
        break;
    }
    case Group::EthernetIp: {
        Section s = addGroup(g, 49);
        chain_.link(ethBlock(s.form, false));
        readOnlyPort(s.form);
        addEntry(s.form, 59, QStringLiteral("Num_Byte_IN"));
        addEntry(s.form, 60, QStringLiteral("Num_Byte_OUT"));
        break;
    }
    case Group::DeviceNet: {
        Section s = addGroup(g, 61);
        addEntry(s.form, 62, QStringLiteral("DN_ID_Device"));
        addList(s.form, 63, QStringLiteral("DN_Baud"), pargen::deviceNetBaudList());
        addEntry(s.form, 59, QStringLiteral("DN_Num_Byte_IN"));
        addEntry(s.form, 60, QStringLiteral("DN_Num_Byte_OUT"));
        break;
    }
    case Group::Profinet: {
        Section s = addGroup(g, 50);
        chain_.link(ethBlock(s.form, false));
        readOnlyPort(s.form);
        makeLowerCaseEntry(addEntry(s.form, 55, QStringLiteral("Profinet_Name_Of_Station")));
        addCheck(s.form, 1088, QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"));
        addCheck(s.form, 1089, QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC"));
        break;
    }
    case Group::BacnetType: {
        Section s = addGroup(g, 0, " BACnet Type ");
        const QString field = state_.type() == 9 ? QStringLiteral("BACnet_Master_Type") : QStringLiteral("BACnet_Type");
        bacnetType_ = addList(s.form, 0, field, pargen::bacnetTypeList(), "Type");
        connect(bacnetType_, &QComboBox::activated, this, [this] { arrange(); });
        break;
    }
    case Group::BacnetIp: {
        Section s = addGroup(g, 398);
        chain_.link(ethBlock(s.form, false));
        QList<QWidget*> extra;
        extra << addEntry(s.form, 54, QStringLiteral("Eth_PORT"));
        extra << addEntry(s.form, 400, QStringLiteral("BACnet_Device_Name"));
        extra << addEntry(s.form, 401, QStringLiteral("BACnet_Device_Identifier"));
        extra << addCheck(s.form, 1090, QStringLiteral("BACnet_Desc_Chars_Limit"));
        extra << addCheck(s.form, 1091, QStringLiteral("BACnet_EN_BBMD"));
        extra << addCheck(s.form, 1092, QStringLiteral("BACnet_EN_FDR"));
        extraRows_.insert(g, extra);
        break;
    }
    case Group::BacnetMstp: {
        Section s = addGroup(g, 972);
        QLineEdit* name = addEntry(s.form, 976, QStringLiteral("BACnet_Ser_NAME_STA"));
        name->setMaxLength(15);
        makeLowerCaseEntry(name);
        addList(s.form, 973, QStringLiteral("BACnet_Ser_Baudrate"), pargen::serialBaudList());
        addList(s.form, 974, QStringLiteral("BACnet_Ser_Parity"), pargen::mstpParityList());
        addEntry(s.form, 975, QStringLiteral("BACnet_Ser_ID"));
        addEntry(s.form, 1093, QStringLiteral("BACnet_Ser_Max_Master"));
        addEntry(s.form, 1094, QStringLiteral("BACnet_Ser_Max_Info_Frames"));
        addEntry(s.form, 1095, QStringLiteral("BACnet_Ser_DEV_IDE"));
        addEntry(s.form, 1096, QStringLiteral("BACnet_Ser_Network"));
        addCheck(s.form, 1097, QStringLiteral("BACnet_Ser_Desc_Chars_Limit"));
        break;
    }
    case Group::BacnetClientIp: {
        Section s = addGroup(g, 0, " BACnet ");
        chain_.link(ethBlock(s.form, true));
        QList<QWidget*> extra;
        extra << addEntry(s.form, 0, QStringLiteral("Eth_PORT"), "Port");
        QLineEdit* name = addEntry(s.form, 0, QStringLiteral("BACnet_Master_Device_Name"), "BACnet Device Name");
        name->setMaxLength(15);
        makeLowerCaseEntry(name);
        extra << name;
        extra << addEntry(s.form, 0, QStringLiteral("BACnet_Master_Device_Instance"), "Device Instance");
        extraRows_.insert(g, extra);
        break;
    }
    case Group::BacnetClientMstp: {
        Section s = addGroup(g, 0, " BACnet ");
        QLineEdit* name = addEntry(s.form, 0, QStringLiteral("BACnet_Master_Ser_Device_Name"), "BACnet Device Name");
        name->setMaxLength(15);
        makeLowerCaseEntry(name);
        addList(s.form, 0, QStringLiteral("BACnet_Master_Ser_Baudrate"), pargen::serialBaudList(), "Baudrate");
        addList(s.form, 0, QStringLiteral("BACnet_Master_Ser_Parity"), pargen::mstpParityList(), "Parity");
        addEntry(s.form, 0, QStringLiteral("BACnet_Master_Ser_ID"), "MAC Address");
        addEntry(s.form, 0, QStringLiteral("BACnet_Master_Ser_Max_Master"), "Max Master");
        addEntry(s.form, 0, QStringLiteral("BACnet_Master_Ser_Max_Info_Frames"), "Max Info Frames");
        break;
    }
    case Group::CANopen: {
        Section s = addGroup(g, 399);
        addEntry(s.form, 62, QStringLiteral("CANopen_ID"));
        addList(s.form, 63, QStringLiteral("CANopen_Baud"), pargen::canBaudList());
        addCheck(s.form, 402, QStringLiteral("CANopen_Set_Operational"));
        auto* start = new QCheckBox(this);
        captions_.add([start] { start->setText(LT(403)); });
        binder_.bind(QStringLiteral("CANopen_Net_Operational"), start);
        auto* delay = new QLineEdit(this);
        delay->setFixedWidth(80);
        binder_.bind(QStringLiteral("CANopen_Delay"), delay);
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(start);
        h->addWidget(delay);
        h->addStretch(1);
        s.form->addRow(row);
        addEntry(s.form, 404, QStringLiteral("CANopen_SDO_Timeout"));
        break;
    }
    case Group::CAN: {
        Section s = addGroup(g, 1084);
        addList(s.form, 1085, QStringLiteral("CAN_Baud"), pargen::canBaudList());
        break;
    }
    case Group::ProgramPort: {
        Section s = addGroup(g, 47);
        QList<QLineEdit*> chain = addOctets(s.form, 51, QStringLiteral("Eth_IP"));
        chain += addOctets(s.form, 52, QStringLiteral("Eth_SM"));
        chain_.link(chain);
        break;
    }
    case Group::Iec61850: {
        Section s = addGroup(g, 1106);
        const QString p = QStringLiteral("IEC61850_Server_");
        QList<QLineEdit*> chain = addOctets(s.form, 1117, p + "IP");
        chain += addOctets(s.form, 1118, p + "SM");
        chain += addGatewayOctets(s.form, 1119, p + "EN_GAT", p + "GAT");
        chain += addGatewayOctets(s.form, 1133, p + "EN_DNS", p + "DNS");
        chain_.link(chain);
        addEntry(s.form, 1107, p + "Port");
        addEntry(s.form, 1108, p + "Password")->setEchoMode(QLineEdit::Password);
        break;
    }
    case Group::TlsServer: {
        Section s = addGroup(g, 1109);
        tlsEnable_ = addCheck(s.form, 1110, QStringLiteral("TLS_Server_Enable"));
        connect(tlsEnable_, &QCheckBox::clicked, this, [this] { arrange(); });
        auto multi = [&](int labelIndex, const char* field) {
            auto* t = new QPlainTextEdit(this);
            t->setFixedHeight(72);
            t->setLineWrapMode(QPlainTextEdit::NoWrap);
            s.form->addRow(label(labelIndex), t);
            binder_.bind(QString::fromLatin1(field), t);
            return t;
        };
        tlsRows_ << multi(1111, "TLS_Server_Key");
        QLineEdit* pwd = addEntry(s.form, 1112, QStringLiteral("TLS_Server_Key_Password"));
        pwd->setEchoMode(QLineEdit::Password);
        tlsRows_ << pwd;
        tlsRows_ << multi(1113, "TLS_Server_Server_Certificate");
        tlsRows_ << multi(1114, "TLS_Server_Root_Certificate");
        tlsRows_ << addCheck(s.form, 1115, QStringLiteral("TLS_Server_Enable_Known_Cert"));
        break;
    }
    case Group::Ntp: {
        Section s = addGroup(g, 1134);
        addEntry(s.form, 1135, QStringLiteral("NTP_Server_URL"));
        addEntry(s.form, 1136, QStringLiteral("NTP_Poll_Time"));
        break;
    }
    }
}

// Types without the BACnet combo box use index 0.
int TFpargen::bacnetTypeIndex() const
{
    return bacnetType_ ? bacnetType_->currentIndex() : 0;
}

void TFpargen::arrange()
{
    const QList<pargen::GroupPlacement> placements = pargen::groupsShown(state_.type(), bacnetTypeIndex());
    for (QGroupBox* box : std::as_const(groups_)) {
        box->hide();
        columnLayout_->removeWidget(box);
    }
    shown_.clear();
    int at = 0;
    for (const pargen::GroupPlacement& p : placements) {
        QGroupBox* box = groups_.value(p.group);
        if (!box)
            continue;
        if (extraRows_.contains(p.group)) {
            QFormLayout* form = forms_.value(p.group);
            for (QWidget* w : extraRows_.value(p.group))
                form->setRowVisible(w, !p.addressOnly);
            if (p.group == Group::BacnetIp)
                box->setTitle(p.addressOnly ? LT(48) : LT(398));
            else
                box->setTitle(p.addressOnly ? QStringLiteral(" Ethernet Update ") : QStringLiteral(" BACnet "));
        }
        columnLayout_->insertWidget(at++, box);
        box->show();
        shown_.append(p.group);
    }
    if (tlsEnable_) {
        QFormLayout* form = forms_.value(Group::TlsServer);
        for (QWidget* w : std::as_const(tlsRows_))
            form->setRowVisible(w, tlsEnable_->isChecked());
    }
    fitHeight();
}

void TFpargen::fitHeight()
{
    // Only the height follows the groups: the column keeps the scroll area's
    // width (resizing the column itself would leave it at its narrowest until
    // the dialog is resized again).
    const int content = column_->sizeHint().height();
    const int chrome = code_->sizeHint().height() + subtitle_->sizeHint().height() + ok_->sizeHint().height() + 60;
    int limit = 760;
    // On a screen with 1000 pixels available the limit is 920, so a wish of 700 is granted and one
    // of 1200 is cut to 920, with the rest reached by scrolling. With 450 available the limit is
    // 400, not 370.
    if (const QScreen* screen = this->screen())
        limit = qMax(400, screen->availableGeometry().height() - 80);
    resize(kDialogWidth, qMin(limit, content + chrome));
}

QString TFpargen::hiddenFieldHint(const QString& field) const
{
    // The BACnet types check the fields of both variants; a failing field of
    // the variant not chosen is not on screen, so the message says where it is.
    QWidget* w = binder_.widget(field);
    // isVisibleTo() asks whether the field would show if the dialog did, so a field merely
    // scrolled out of view counts as visible and needs no hint.
    if (!w || w->isVisibleTo(this) || !bacnetType_)
        return {};
    const QStringList names = pargen::bacnetTypeList();
    for (int bt = 0; bt < names.size(); ++bt) {
        if (bt == bacnetTypeIndex())
            continue;
        for (const pargen::GroupPlacement& p : pargen::groupsShown(state_.type(), bt)) {
            QGroupBox* box = groups_.value(p.group);
            if (!box || !box->isAncestorOf(w))
                continue;
            // In this variant the box appears without the field's row, so naming the variant would
            // not help the user find it.
            if (p.addressOnly && extraRows_.value(p.group).contains(w))
                continue;
            return QStringLiteral("\n\nThis field belongs to \"%1\": choose \"%1\" as BACnet Type to see it.")
                .arg(names[bt]);
        }
    }
    return {};
}

QList<Group> TFpargen::shownGroups() const
{
    return shown_;
}

// Begins a new session each time, so edits left from an earlier showing are dropped and the fields
// come from the file again.
void TFpargen::loadValues()
{
    state_.set_files();
    session_ = std::make_unique<pargen::Session>(state_.type(), state_.files().pargen);
    const pargen::ReadResult r = session_->load();
    binder_.load(session_->values);
    arrange();
    if (scroll_)
        scroll_->verticalScrollBar()->setValue(0);
    // Cleared after the fields are filled, so that nothing reported while loading counts as an
    // edit by the user.
    session_->Is_Change = false;
    // A file that cannot be read gives a warning only; the dialog goes on with the values the
    // session holds.
    if (r.status == pargen::ReadStatus::Unreadable || r.status == pargen::ReadStatus::Malformed) {
        MessageBoxPrompter fallback(this);
        (prompter_ ? *prompter_ : static_cast<Prompter&>(fallback)).warning(r.error);
    }
}

int TFpargen::run()
{
    loadValues();
    return execReopened(*this);
}

void TFpargen::accept()
{
    if (!session_)
        loadValues();
    binder_.store(session_->values);
    const pargen::Session::Outcome out = session_->confirm();
    MessageBoxPrompter fallback(this);
    Prompter& p = prompter_ ? *prompter_ : fallback;
    if (!out.check.ok()) {
        p.error(out.check.message() + hiddenFieldHint(out.failedField));
        return;
    }
    if (!out.writeError.isEmpty()) {
        p.error(out.writeError);
        return;
    }
    QDialog::accept();
}

// Escape and the window's close button come here as well as Cancel. Without edits it closes at
// once; after an edit, answering no keeps the dialog and its entries.
void TFpargen::reject()
{
    if (session_ && session_->Is_Change) {
        MessageBoxPrompter fallback(this);
        Prompter& p = prompter_ ? *prompter_ : fallback;
        if (!p.yesNo(LT(session_->cancelQuestion())))
            return;
    }
    QDialog::reject();
}
