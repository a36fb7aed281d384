#include "ui/update/tfbootcan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/languagechange.h"
#include "app/langtext.h"
#include "update/serialports.h"

TFBootCAN::TFBootCAN(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), session_(state), prompter_(this), portLister_(serialPortTexts)
{
    setObjectName(QStringLiteral("TFBootCAN"));
    setModal(true);
    title_ = makeTitleRow(this, state.type());

    page1_ = new QWidget(this);
    portLabel_ = new QLabel(page1_);
    cbCom_ = new QComboBox(page1_);
    cbCom_->setObjectName(QStringLiteral("CB_Com"));
    cbCom_->setMinimumContentsLength(14);
    btnComList_ = new QToolButton(page1_);
    btnComList_->setObjectName(QStringLiteral("Btn_COM_List"));
    btnComList_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    bitRateLabel_ = new QLabel(page1_);
    cbBitRate_ = new QComboBox(page1_);
    cbBitRate_->setObjectName(QStringLiteral("CB_CAN_Search"));
    cbBitRate_->setMinimumContentsLength(14);
    btnCancel_ = new QPushButton(page1_);
    btnCancel_->setObjectName(QStringLiteral("Btn_Cancel"));
    btnNext_ = new QPushButton(page1_);
    btnNext_->setObjectName(QStringLiteral("Btn_Next"));
    btnNext_->setDefault(true);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(cbCom_);
    portRow->addWidget(btnComList_);
    portRow->addStretch(1);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(cbBitRate_);
    rateRow->addStretch(1);
    auto* buttons1 = new QHBoxLayout;
    buttons1->addStretch(1);
    buttons1->addWidget(btnCancel_);
    buttons1->addWidget(btnNext_);
    auto* l1 = new QVBoxLayout(page1_);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(portLabel_);
    l1->addLayout(portRow);
    l1->addSpacing(8);
    l1->addWidget(bitRateLabel_);
    l1->addLayout(rateRow);
    l1->addStretch(1);
    l1->addLayout(buttons1);

    options_ = makeUpdateOptionsPage(this);

    auto* main = new QVBoxLayout(this);
    main->addLayout(title_.layout);
    main->addSpacing(8);
    main->addWidget(page1_, 1);
    main->addWidget(options_.page, 1);
    setMinimumWidth(460);

    connect(btnComList_, &QToolButton::clicked, this, &TFBootCAN::update_ComPort);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext_, &QPushButton::clicked, this, &TFBootCAN::onNext);
    connect(options_.update, &QPushButton::clicked, this, &TFBootCAN::onUpdate);
    connect(options_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbBitRate_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            session_.bitRatePosition = i;
    });
    connect(options_.firmware, &QCheckBox::toggled, this, [this](bool b) { session_.flags.firmware = b; });
    connect(options_.readFirmware, &QCheckBox::toggled, this, [this](bool b) { session_.flags.readFirmware = b; });
    connect(options_.configuration, &QCheckBox::toggled, this, [this](bool b) { session_.flags.configuration = b; });
    connect(options_.readConfiguration, &QCheckBox::toggled, this, [this](bool b) { session_.flags.readConfiguration = b; });

    Set_Lang();
    LanguageChange::add(SetLangOrder::Other, this, [this] { Set_Lang(); });
    showPage(false);
}

void TFBootCAN::Set_Lang()
{
    setWindowTitle(LT(944));
    title_.subtitle->setText(LT(945));
    btnComList_->setToolTip(LT(946));
    portLabel_->setText(LT(947));
    bitRateLabel_->setText(LT(948));
    options_.caption->setText(LT(961));
    options_.firmware->setText(LT(962));
    options_.readFirmware->setText(LT(963));
    options_.configuration->setText(LT(964));
    options_.readConfiguration->setText(LT(965));
    btnCancel_->setText(LT(966));
    btnNext_->setText(LT(967));
    options_.update->setText(LT(968));
    options_.cancel->setText(LT(966));
    // The bit-rate list keeps its position across a language change.
    const int position = session_.bitRatePosition;
    const QSignalBlocker block(cbBitRate_);
    cbBitRate_->clear();
    for (int i = 0; i < kCanBitRateCount; ++i)
        cbBitRate_->addItem(LT(kCanBitRateFirstText + i));
    cbBitRate_->setCurrentIndex(position);
}

void TFBootCAN::update_ComPort()
{
    cbCom_->clear();
    cbCom_->addItems(portLister_ ? portLister_() : QStringList());
    cbCom_->setCurrentIndex(cbCom_->count() > 0 ? 0 : -1);
}

void TFBootCAN::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    session_.open();
    update_ComPort();
    showPage(false);
    cbCom_->setFocus();
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            checkUpdateFiles(state_, session_.flags.firmware, prompter_.get(), true);
    });
}

void TFBootCAN::showPage(bool options)
{
    page1_->setVisible(!options);
    options_.page->setVisible(options);
}

void TFBootCAN::onNext()
{
    const CheckResult r = session_.next(cbCom_->currentText());
    if (!r.ok()) {
        prompter_.get().error(r.message());
        return;
    }
    showPage(true);
    options_.update->setFocus();
}

void TFBootCAN::onUpdate()
{
    if (!checkUpdateFiles(state_, session_.flags.firmware, prompter_.get(), false))
        return;
    lastRun_ = runToolWithBusyIndicator(this, session_.prepare(cbCom_->currentText()), prompter_.get(), toolTimeoutMs_);
}
