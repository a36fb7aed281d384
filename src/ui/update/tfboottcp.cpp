#include "ui/update/tfboottcp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "ui/update/tfping.h"

TFBootTCP::TFBootTCP(AppState& state, QWidget* parent, std::shared_ptr<EchoBackend> echo)
    : UpdateDialogBase(state, "TFBootTCP", parent), session_(state), echo_(std::move(echo))
{
    // IP page
    auto* ipPage = new QWidget(this);
    ipPrompt_ = new QLabel(ipPage);
    auto* octets = new QHBoxLayout;
    const char* names[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        octet_[i] = new QLineEdit(QStringLiteral("0"), ipPage);
        octet_[i]->setObjectName(QLatin1String(names[i]));
        octet_[i]->setAlignment(Qt::AlignCenter);
        octet_[i]->setFixedWidth(octet_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        octets->addWidget(octet_[i]);
        if (i < 3) {
            octet_[i]->installEventFilter(this);
            octets->addWidget(new QLabel(QStringLiteral("."), ipPage));
        }
        connect(octet_[i], &QLineEdit::textEdited, this, [this] {
            readOctets();
            showConfigured();
        });
    }
    btnPing_ = new QPushButton(ipPage);
    btnPing_->setObjectName(QStringLiteral("Btn_Ping"));
    octets->addSpacing(12);
    octets->addWidget(btnPing_);
    octets->addStretch(1);
    // The configuration's own address beside a remembered one that differs.
    configured_ = new QLabel(ipPage);
    configured_->setObjectName(QStringLiteral("L_Configured"));
    btnTakeConfigured_ = new QPushButton(ipPage);
    btnTakeConfigured_->setObjectName(QStringLiteral("Btn_TakeConfigured"));
    btnTakeConfigured_->setAutoDefault(false);
    auto* configuredRow = new QHBoxLayout;
    configuredRow->addWidget(configured_);
    configuredRow->addWidget(btnTakeConfigured_);
    configuredRow->addStretch(1);
    checkLabel_ = new QLabel(ipPage);
    status_ = new QLabel(ipPage);
    status_->setObjectName(QStringLiteral("L_Status"));
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    buttons_ = makeCancelRow(ipPage, "Btn_Next", true);
    auto* ipLayout = new QVBoxLayout(ipPage);
    ipLayout->setContentsMargins(0, 0, 0, 0);
    ipLayout->addWidget(ipPrompt_);
    ipLayout->addLayout(octets);
    ipLayout->addLayout(configuredRow);
    ipLayout->addSpacing(8);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(checkLabel_);
    statusRow->addWidget(status_, 1);
    ipLayout->addLayout(statusRow);
    ipLayout->addStretch(1);
    ipLayout->addLayout(buttons_.layout);

    addOptionsPage(ipPage, session_.flags, [this] { onUpdate(); });

    connect(btnPing_, &QPushButton::clicked, this, &TFBootTCP::onPing);
    connect(btnTakeConfigured_, &QPushButton::clicked, this, &TFBootTCP::onTakeConfigured);
    connect(buttons_.second, &QPushButton::clicked, this, &TFBootTCP::onNext);

    followLanguage(SetLangOrder::EthernetUpdate, [this] { Set_Lang(); });
    showPage(false);
}

void TFBootTCP::Set_Lang()
{
    setWindowTitle(LT(147));
    title_.subtitle->setText(LT(147));
    ipPrompt_->setText(LT(148) + QString::fromLatin1(converterInfo(state_.type()).hardwareCode));
    checkLabel_->setText(LT(149));
    btnPing_->setText(LT(150));
    btnTakeConfigured_->setText(LT(2059));
    btnTakeConfigured_->setToolTip(LT(2060));
    showConfigured();
    buttons_.cancel->setText(LT(151));
    buttons_.second->setText(LT(152));
    options_.setTexts(153, 158, 151);
}

void TFBootTCP::opened()
{
    session_.open();
    for (int i = 0; i < 4; ++i)
        octet_[i]->setText(session_.octets.value(i));
    status_->clear();
    showConfigured();
    showPage(false);
    octet_[0]->setFocus();
}

void TFBootTCP::readOctets()
{
    for (int i = 0; i < 4; ++i)
        session_.octets[i] = octet_[i]->text();
}

void TFBootTCP::showConfigured()
{
    const bool differs = session_.differsFromConfigured();
    configured_->setVisible(differs);
    btnTakeConfigured_->setVisible(differs);
    if (differs)
        configured_->setText(LT(2058).arg(session_.configuredAddress()));
}

void TFBootTCP::onTakeConfigured()
{
    if (!session_.takeConfiguredAddress())
        return;
    for (int i = 0; i < 4; ++i)
        octet_[i]->setText(session_.octets.value(i));
    status_->clear();
    showConfigured();
    btnPing_->setFocus();
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* e)
{
    // A full stop in the first three octets moves on instead of being typed.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String(".")) {
        for (int i = 0; i < 3; ++i) {
            if (watched == octet_[i]) {
                octet_[i + 1]->setFocus(Qt::TabFocusReason);
                octet_[i + 1]->selectAll();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TFBootTCP::onPing()
{
    readOctets();
    status_->clear();
    btnPing_->setEnabled(false);
    buttons_.second->setEnabled(false);
    EchoReply reply;
    const IcmpEcho::Outcome outcome = echo_.ping(session_.address(), &reply);
    btnPing_->setEnabled(true);
    buttons_.second->setEnabled(true);
    if (echo_.cancelled())
        return;  // closed while waiting
    const PingStatus s = session_.pingResult(outcome);
    status_->setText(LT(s.textIndex) + roundTripText(outcome, reply));
    status_->setStyleSheet(s.found ? QStringLiteral("color: #008000;") : QStringLiteral("color: #d00000;"));
}

void TFBootTCP::reject()
{
    echo_.cancel();
    QDialog::reject();
}

void TFBootTCP::onNext()
{
    readOctets();
    nextPage(session_.next());
}

void TFBootTCP::onUpdate()
{
    readOctets();
    if (!updateFilesReady(session_.flags.firmware))
        return;
    runTool(session_.prepare());
}
