#include "ui/update/tfping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/langtext.h"

QString roundTripText(IcmpEcho::Outcome outcome, const EchoReply& reply)
{
    if (outcome != IcmpEcho::Outcome::Found || reply.roundTripMs < 0)
        return {};
    return reply.roundTripMs < 1 ? QStringLiteral(" (< 1 ms)") : QStringLiteral(" (%1 ms)").arg(reply.roundTripMs);
}

TFPing::TFPing(QWidget* parent) : DialogBase(parent)
{
    setObjectName(QStringLiteral("TFPing"));
    setModal(true);
    const QStyle::StandardPixmap icons[3] = {QStyle::SP_DialogApplyButton, QStyle::SP_MessageBoxWarning,
                                             QStyle::SP_MessageBoxCritical};
    const char* names[3] = {"I_P_F", "I_P_NF", "I_P_E"};
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        picture_[i] = new QLabel(this);
        picture_[i]->setObjectName(QLatin1String(names[i]));
        picture_[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(48, 48));
        picture_[i]->hide();
        row->addWidget(picture_[i]);
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    Label1->setFont(f);
    row->addSpacing(12);
    row->addWidget(Label1, 1);
    // "OK" has no text of its own: Qt's, in the chosen language.
    btnOk_ = new QPushButton(QCoreApplication::translate("QPlatformTheme", "OK"), this);
    btnOk_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    setMinimumWidth(340);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
}

void TFPing::Prepare(int Tipo, const QString& Titolo, const QString& Messaggio)
{
    btnOk_->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
    for (QLabel* p : picture_)
        p->hide();
    if (Tipo >= 0 && Tipo < 3)
        picture_[Tipo]->show();
    kind_ = Tipo;
    Label1->setText(Messaggio);
    setWindowTitle(Titolo);
}

QString TFPing::messageText() const
{
    return Label1->text();
}

TFPingExecute::TFPingExecute(AppState& state, QWidget* parent, std::shared_ptr<EchoBackend> echo)
    : DialogBase(parent), state_(state), echo_(std::move(echo))
{
    setObjectName(QStringLiteral("TFPingExecute"));
    setModal(true);
    result_ = new TFPing(this);
    showResult_ = [](TFPing& w) { w.exec(); };
    title_ = makeTitleRow(state.type());
    prompt_ = new QLabel(this);
    Edit1 = new QLineEdit(QStringLiteral("255.255.255.255"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(15);
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.2550000")));
    btnPing_ = new QPushButton(this);
    btnPing_->setObjectName(QStringLiteral("Btn_Ping"));
    btnPing_->setDefault(true);
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName(QStringLiteral("Btn_Cancel"));
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(Edit1);
    editRow->addStretch(1);
    waiting_ = new QLabel(this);
    waiting_->setObjectName(QStringLiteral("L_Waiting"));
    waiting_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnPing_);
    auto* main = new QVBoxLayout(this);
    main->addLayout(title_.layout);
    main->addSpacing(8);
    main->addWidget(prompt_);
    main->addLayout(editRow);
    main->addWidget(waiting_);
    main->addStretch(1);
    main->addLayout(buttons);
    setMinimumWidth(420);
    connect(btnPing_, &QPushButton::clicked, this, &TFPingExecute::Esegui_Ping);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    followLanguage(SetLangOrder::TestPing, [this] { Set_Lang(); });
}

void TFPingExecute::Set_Lang()
{
    setWindowTitle(LT(97));
    title_.subtitle->setText(LT(98));
    prompt_->setText(LT(99));
    btnPing_->setText(LT(100));
    btnCancel_->setText(LT(101));
}

void TFPingExecute::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    Edit1->setText(proposePingAddress(state_));
    Edit1->setFocus();
}

namespace {
// "Waiting for the reply of %1: %2 s of at most %3 s"
constexpr int kWaiting = 2053;
}  // namespace

void TFPingExecute::Esegui_Ping()
{
    if (!btnPing_->isEnabled())
        return;  // an attempt is still waiting
    btnPing_->setEnabled(false);
    // The user sees what the wait is for and how long it can last.
    const QString address = Edit1->text().trimmed();
    QElapsedTimer clock;
    clock.start();
    auto showWait = [this, address, &clock] {
        waiting_->setText(LT(kWaiting).arg(address).arg(clock.elapsed() / 1000).arg(kEchoTimeoutMs / 1000));
    };
    showWait();
    waiting_->show();
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, this, showWait);
    ticks.start(250);
    EchoReply reply;
    const IcmpEcho::Outcome outcome = echo_.ping(Edit1->text(), &reply);
    ticks.stop();
    waiting_->hide();
    btnPing_->setEnabled(true);
    if (echo_.cancelled())
        return;  // the dialog was closed while waiting: nothing is shown later
    const PingResultView v = pingResultView(outcome);
    result_->Prepare(v.kind, LT(v.titleIndex), LT(v.messageIndex) + roundTripText(outcome, reply));
    if (showResult_)
        showResult_(*result_);
}

void TFPingExecute::reject()
{
    echo_.cancel();
    QDialog::reject();
}
