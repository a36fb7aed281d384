#include "ui/update/tfboot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "update/serialports.h"

TFBoot::TFBoot(AppState& state, QWidget* parent) : UpdateDialogBase(state, "TFBoot", parent), session_(state)
{
    auto* portPanel = new QGroupBox(this);
    portLabel_ = new QLabel(portPanel);
    port_ = makePortChooser(portPanel, "CB_COM_Port");
    port_.lister = serialPortTexts;
    auto* pl = new QVBoxLayout(portPanel);
    pl->addWidget(portLabel_);
    pl->addLayout(port_.row);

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

    buttons_ = makeCancelRow(this, "Btn_Update", false);

    auto* main = new QVBoxLayout(this);
    main->addLayout(title_.layout);
    main->addSpacing(8);
    main->addWidget(portPanel);
    main->addWidget(optionsPanel);
    main->addStretch(1);
    main->addLayout(buttons_.layout);
    setMinimumWidth(480);

    connect(port_.refresh, &QToolButton::clicked, this, &TFBoot::update_ComPort);
    connect(buttons_.second, &QPushButton::clicked, this, &TFBoot::onUpdate);
    connect(cbOptions_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            session_.choice = i;
    });
    connect(cbReadBack_, &QCheckBox::toggled, this, [this](bool b) { session_.readBack = b; });

    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
}

void TFBoot::Set_Lang()
{
    setWindowTitle(LT(1204));
    title_.subtitle->setText(LT(1205));
    portLabel_->setText(LT(1226));
    port_.refresh->setToolTip(LT(1228));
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
    buttons_.cancel->setText(LT(1219));
    buttons_.cancel->setToolTip(LT(1234));
    buttons_.second->setText(LT(1220));
    buttons_.second->setToolTip(LT(1235));
}

void TFBoot::opened()
{
    session_.open();
    Set_Lang();  // refills the choice list at position 0
    cbReadBack_->setChecked(session_.readBack);
    update_ComPort();
    port_.combo->setFocus();
}

void TFBoot::onUpdate()
{
    const ToolLaunch launch = session_.prepare(port_.combo->currentText());
    if (launch.program.isEmpty())
        return;  // no USB tool for this converter type
    if (!updateFilesReady(session_.choice != UsbConfiguration))
        return;
    runTool(launch);
}
