#include "ui/params/tfpargen2.h"

#include <QCheckBox>
#include <QComboBox>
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

namespace {

constexpr int kDialogWidth = 600;

}  // namespace

TFParGen2::TFParGen2(AppState& state, QWidget* parent) : CommunicationSettingsDialog(state, parent)
{
    columnLayout_->setSpacing(6);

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

    captions_.add([this] {
        setWindowTitle(LT(1700));
        subtitle_->setText(LT(1701));
        ok_->setText(LT(1702));
        ok_->setToolTip(LT(1704));
        cancel_->setText(LT(1703));
        cancel_->setToolTip(LT(1705));
    });
    // A language change re-reads these captions at both places of the order.
    followLanguage({SetLangOrder::CommunicationSettingsMqtt, SetLangOrder::CommunicationSettingsMqttAgain},
                   [this] { Set_Lang(); });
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
