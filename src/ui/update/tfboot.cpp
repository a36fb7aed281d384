#include "ui/update/tfboot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

TFBoot::TFBoot(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), session_(state), prompter_(this), portLister_(serialPortTexts)
{
    setObjectName(QStringLiteral("TFBoot"));
    setModal(true);
    title_ = makeTitleRow(this, state.type());

    auto* portPanel = new QGroupBox(this);
    portLabel_ = new QLabel(portPanel);
    cbPort_ = new QComboBox(portPanel);
    cbPort_->setObjectName(QStringLiteral("CB_COM_Port"));
    cbPort_->setMinimumContentsLength(14);
    btnComList_ = new QToolButton(portPanel);
    btnComList_->setObjectName(QStringLiteral("Btn_COM_List"));
    btnComList_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(cbPort_);
    portRow->addWidget(btnComList_);
    portRow->addStretch(1);
    auto* pl = new QVBoxLayout(portPanel);
    pl->addWidget(portLabel_);
    pl->addLayout(portRow);

    auto* optionsPanel = new QGroupBox(this);
    optionsLabel_ = new QLabel(optionsPanel);
    cbOptions_ = new QComboBox(optionsPanel);
    cbOptions_->setObjectName(QStringLiteral("CB_Update_Options"));
    cbOptions_->setMinimumContentsLength(24);
    cbReadBack_ = new QCheckBox(optionsPanel);
    cbReadBack_->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    auto* ol = new QVBoxLayout(optionsPanel);
    ol->addWidget(optionsLabel_);
    auto* optRow = new QHBoxLayout;
    optRow->addWidget(cbOptions_);
    optRow->addSpacing(12);
    optRow->addWidget(cbReadBack_);
    optRow->addStretch(1);
    ol->addLayout(optRow);

    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName(QStringLiteral("Btn_Cancel"));
    btnUpdate_ = new QPushButton(this);
    btnUpdate_->setObjectName(QStringLiteral("Btn_Update"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnUpdate_);

    auto* main = new QVBoxLayout(this);
    main->addLayout(title_.layout);
    main->addSpacing(8);
    main->addWidget(portPanel);
    main->addWidget(optionsPanel);
    main->addStretch(1);
    main->addLayout(buttons);
    setMinimumWidth(480);

    connect(btnComList_, &QToolButton::clicked, this, &TFBoot::update_ComPort);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUpdate_, &QPushButton::clicked, this, &TFBoot::onUpdate);
    connect(cbOptions_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            session_.choice = i;
    });
    connect(cbReadBack_, &QCheckBox::toggled, this, [this](bool b) { session_.readBack = b; });

    Set_Lang();
    LanguageChange::add(SetLangOrder::Other, this, [this] { Set_Lang(); });
}

void TFBoot::Set_Lang()
{
    setWindowTitle(LT(1204));
    title_.subtitle->setText(LT(1205));
    portLabel_->setText(LT(1226));
    btnComList_->setToolTip(LT(1228));
    optionsLabel_->setText(LT(1214));
    const int choice = session_.choice;
    {
        const QSignalBlocker block(cbOptions_);
        cbOptions_->clear();
        cbOptions_->addItems({LT(1215), LT(1216), LT(1217)});
        cbOptions_->setCurrentIndex(choice);
    }
    cbOptions_->setToolTip(LT(1232));
    cbReadBack_->setText(LT(1218));
    cbReadBack_->setToolTip(LT(1233));
    btnCancel_->setText(LT(1219));
    btnCancel_->setToolTip(LT(1234));
    btnUpdate_->setText(LT(1220));
    btnUpdate_->setToolTip(LT(1235));
}

void TFBoot::update_ComPort()
{
    cbPort_->clear();
    cbPort_->addItems(portLister_ ? portLister_() : QStringList());
    cbPort_->setCurrentIndex(cbPort_->count() > 0 ? 0 : -1);
}

void TFBoot::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    session_.open();
    Set_Lang();  // refills the choice list at position 0
    cbReadBack_->setChecked(session_.readBack);
    update_ComPort();
    cbPort_->setFocus();
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && updatePathForType(state_.type()) == UpdatePath::Usb)
            checkUpdateFiles(state_, true, prompter_.get(), true);
    });
}

void TFBoot::onUpdate()
{
    const ToolLaunch launch = session_.prepare(cbPort_->currentText());
    if (launch.program.isEmpty())
        return;  // no USB tool for this converter type
    if (!checkUpdateFiles(state_, session_.choice != UsbConfiguration, prompter_.get(), false))
        return;
    lastRun_ = runToolWithBusyIndicator(this, launch, prompter_.get(), toolTimeoutMs_);
}
