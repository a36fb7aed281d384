#include "ui/update/tfboottcp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/languagechange.h"
#include "app/langtext.h"
#include "ui/update/tfping.h"

TFBootTCP::TFBootTCP(AppState& state, QWidget* parent, std::shared_ptr<EchoBackend> echo)
    : QDialog(parent), state_(state), session_(state), echo_(std::move(echo)), prompter_(this)
{
    setObjectName(QStringLiteral("TFBootTCP"));
    setModal(true);
    title_ = makeTitleRow(this, state.type());

    // IP page
    ipPage_ = new QWidget(this);
    ipPrompt_ = new QLabel(ipPage_);
    auto* octets = new QHBoxLayout;
    const char* names[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        octet_[i] = new QLineEdit(QStringLiteral("0"), ipPage_);
        octet_[i]->setObjectName(QLatin1String(names[i]));
        octet_[i]->setAlignment(Qt::AlignCenter);
        octet_[i]->setFixedWidth(octet_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        octets->addWidget(octet_[i]);
        if (i < 3) {
            octet_[i]->installEventFilter(this);
            octets->addWidget(new QLabel(QStringLiteral("."), ipPage_));
        }
        connect(octet_[i], &QLineEdit::textEdited, this, [this] {
            readOctets();
            showConfigured();
        });
    }
    btnPing_ = new QPushButton(ipPage_);
    btnPing_->setObjectName(QStringLiteral("Btn_Ping"));
    octets->addSpacing(12);
    octets->addWidget(btnPing_);
    octets->addStretch(1);
    // The configuration's own address beside a remembered one that differs.
    configured_ = new QLabel(ipPage_);
    configured_->setObjectName(QStringLiteral("L_Configured"));
    btnTakeConfigured_ = new QPushButton(ipPage_);
    btnTakeConfigured_->setObjectName(QStringLiteral("Btn_TakeConfigured"));
    btnTakeConfigured_->setAutoDefault(false);
    auto* configuredRow = new QHBoxLayout;
    configuredRow->addWidget(configured_);
    configuredRow->addWidget(btnTakeConfigured_);
    configuredRow->addStretch(1);
    checkLabel_ = new QLabel(ipPage_);
    status_ = new QLabel(ipPage_);
    status_->setObjectName(QStringLiteral("L_Status"));
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    btnCancel_ = new QPushButton(ipPage_);
    btnCancel_->setObjectName(QStringLiteral("Btn_Cancel"));
    btnNext_ = new QPushButton(ipPage_);
    btnNext_->setObjectName(QStringLiteral("Btn_Next"));
    btnNext_->setDefault(true);
    auto* ipButtons = new QHBoxLayout;
    ipButtons->addStretch(1);
    ipButtons->addWidget(btnCancel_);
    ipButtons->addWidget(btnNext_);
    auto* ipLayout = new QVBoxLayout(ipPage_);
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
    ipLayout->addLayout(ipButtons);

    // Options page
    options_ = makeUpdateOptionsPage(this);

    auto* main = new QVBoxLayout(this);
    main->addLayout(title_.layout);
    main->addSpacing(8);
    main->addWidget(ipPage_, 1);
    main->addWidget(options_.page, 1);
    setMinimumWidth(460);

    connect(btnPing_, &QPushButton::clicked, this, &TFBootTCP::onPing);
    connect(btnTakeConfigured_, &QPushButton::clicked, this, &TFBootTCP::onTakeConfigured);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext_, &QPushButton::clicked, this, &TFBootTCP::onNext);
    connect(options_.update, &QPushButton::clicked, this, &TFBootTCP::onUpdate);
    connect(options_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(options_.firmware, &QCheckBox::toggled, this, [this](bool b) { session_.flags.firmware = b; });
    connect(options_.readFirmware, &QCheckBox::toggled, this, [this](bool b) { session_.flags.readFirmware = b; });
    connect(options_.configuration, &QCheckBox::toggled, this, [this](bool b) { session_.flags.configuration = b; });
    connect(options_.readConfiguration, &QCheckBox::toggled, this, [this](bool b) { session_.flags.readConfiguration = b; });

    Set_Lang();
    LanguageChange::add(SetLangOrder::EthernetUpdate, this, [this] { Set_Lang(); });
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
    btnCancel_->setText(LT(151));
    btnNext_->setText(LT(152));
    options_.caption->setText(LT(153));
    options_.firmware->setText(LT(154));
    options_.readFirmware->setText(LT(155));
    options_.configuration->setText(LT(156));
    options_.readConfiguration->setText(LT(157));
    options_.update->setText(LT(158));
    options_.cancel->setText(LT(151));
}

void TFBootTCP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        onOpen();
}

void TFBootTCP::onOpen()
{
    session_.open();
    for (int i = 0; i < 4; ++i)
        octet_[i]->setText(session_.octets.value(i));
    status_->clear();
    showConfigured();
    showPage(false);
    octet_[0]->setFocus();
    // Missing files are named now, not after the ping and the options.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            checkUpdateFiles(state_, session_.flags.firmware, prompter_.get(), true);
    });
}

void TFBootTCP::showPage(bool options)
{
    ipPage_->setVisible(!options);
    options_.page->setVisible(options);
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
    btnNext_->setEnabled(false);
    EchoReply reply;
    const IcmpEcho::Outcome outcome = echo_.ping(session_.address(), &reply);
    btnPing_->setEnabled(true);
    btnNext_->setEnabled(true);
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
    const CheckResult r = session_.next();
    if (!r.ok()) {
        prompter_.get().error(r.message());
        return;
    }
    showPage(true);
    options_.update->setFocus();
}

void TFBootTCP::onUpdate()
{
    readOctets();
    if (!checkUpdateFiles(state_, session_.flags.firmware, prompter_.get(), false))
        return;
    lastRun_ = runToolWithBusyIndicator(this, session_.prepare(), prompter_.get(), toolTimeoutMs_);
}
