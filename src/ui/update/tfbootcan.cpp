#include "ui/update/tfbootcan.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "update/serialports.h"

TFBootCAN::TFBootCAN(AppState& state, QWidget* parent)
    : UpdateDialogBase(state, "TFBootCAN", parent), session_(state)
{
    auto* page1 = new QWidget(this);
    portLabel_ = new QLabel(page1);
    port_ = makePortChooser(page1, "CB_Com");
    port_.lister = serialPortTexts;
    bitRateLabel_ = new QLabel(page1);
    cbBitRate_ = new QComboBox(page1);
    cbBitRate_->setObjectName(QStringLiteral("CB_CAN_Search"));
    cbBitRate_->setMinimumContentsLength(14);
    buttons_ = makeCancelRow(page1, "Btn_Next", true);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(cbBitRate_);
    rateRow->addStretch(1);
    auto* l1 = new QVBoxLayout(page1);
    l1->setContentsMargins(0, 0, 0, 0);
    l1->addWidget(portLabel_);
    l1->addLayout(port_.row);
    l1->addSpacing(8);
    l1->addWidget(bitRateLabel_);
    l1->addLayout(rateRow);
    l1->addStretch(1);
    l1->addLayout(buttons_.layout);

    addOptionsPage(page1, session_.flags, [this] { onUpdate(); });

    connect(port_.refresh, &QToolButton::clicked, this, &TFBootCAN::update_ComPort);
    connect(buttons_.second, &QPushButton::clicked, this,
            [this] { nextPage(session_.next(port_.combo->currentText())); });
    connect(cbBitRate_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            session_.bitRatePosition = i;
    });

    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    showPage(false);
}

void TFBootCAN::Set_Lang()
{
    setWindowTitle(LT(944));
    title_.subtitle->setText(LT(945));
    port_.refresh->setToolTip(LT(946));
    portLabel_->setText(LT(947));
    bitRateLabel_->setText(LT(948));
    options_.setTexts(961, 968, 966);
    buttons_.cancel->setText(LT(966));
    buttons_.second->setText(LT(967));
    // The bit-rate list keeps its position across a language change.
    const int position = session_.bitRatePosition;
    const QSignalBlocker block(cbBitRate_);
    cbBitRate_->clear();
    for (int i = 0; i < kCanBitRateCount; ++i)
        cbBitRate_->addItem(LT(kCanBitRateFirstText + i));
    cbBitRate_->setCurrentIndex(position);
}

void TFBootCAN::opened()
{
    session_.open();
    update_ComPort();
    showPage(false);
    port_.combo->setFocus();
}

void TFBootCAN::onUpdate()
{
    if (!updateFilesReady(session_.flags.firmware))
        return;
    runTool(session_.prepare(port_.combo->currentText()));
}
