#pragma once
// The ping test: TFPingExecute asks for an address and sends one echo
// request; TFPing shows the outcome.

#include <functional>
#include <memory>

#include "ui/app/dialogbase.h"
#include "update/updatesession.h"

class QLabel;
class QLineEdit;
class QPushButton;

// " (12 ms)" after a found device's message; empty otherwise.
QString roundTripText(IcmpEcho::Outcome outcome, const EchoReply& reply);

class TFPing : public DialogBase {
    Q_OBJECT
public:
    explicit TFPing(QWidget* parent = nullptr);
    // Kind 0 device found, 1 not found, 2 error.
    void Prepare(int Tipo, const QString& Titolo, const QString& Messaggio);
    int kind() const { return kind_; }
    QString messageText() const;

private:
    QLabel* picture_[3] = {};  // I_P_F, I_P_NF, I_P_E
    QLabel* Label1 = nullptr;
    QPushButton* btnOk_ = nullptr;
    int kind_ = -1;
};

class TFPingExecute : public DialogBase {
    Q_OBJECT
public:
    explicit TFPingExecute(AppState& state, QWidget* parent = nullptr,
                           std::shared_ptr<EchoBackend> echo = systemEchoBackend());
    void Set_Lang();
    // One test ping of the address in the edit box.
    void Esegui_Ping();

    TFPing& resultWindow() { return *result_; }
    // How the result window is shown (modally by default); tests replace it.
    void setResultShower(std::function<void(TFPing&)> shower) { showResult_ = std::move(shower); }

public slots:
    // Cancel, Escape or the close box, also while a ping waits: the wait ends
    // and no result is shown afterwards.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppState& state_;
    IcmpEcho echo_;
    TFPing* result_ = nullptr;
    std::function<void(TFPing&)> showResult_;
    // While a ping waits: the address and the seconds waited of the most.
    QLabel* waiting_ = nullptr;

    TitleRow title_;
    QLabel* prompt_ = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* btnPing_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
