#pragma once
// Ethernet update dialog: the device's address and a ping on the first page,
// the update options and the start of the update tool on the second.

#include <memory>

#include "ui/update/updatedialogbase.h"

class QLineEdit;
class QPushButton;
class QLabel;

class TFBootTCP : public UpdateDialogBase {
    Q_OBJECT
public:
    explicit TFBootTCP(AppState& state, QWidget* parent = nullptr,
                       std::shared_ptr<EchoBackend> echo = systemEchoBackend());

    // For type 7: BACnet_Type of pargen.xml, handed over by "Update Device".
    void setBacnetType(int bacnetType) { session_.bacnetType = bacnetType; }
    void Set_Lang();

    const EthernetUpdateSession& session() const { return session_; }

public slots:
    // Also ends a ping that is still waiting.
    void reject() override;

protected:
    void opened() override;
    bool firmwareNeeded() const override { return session_.flags.firmware; }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onPing();
    void onNext();
    void onUpdate();
    void readOctets();
    void showConfigured();
    void onTakeConfigured();

    EthernetUpdateSession session_;
    IcmpEcho echo_;

    QLabel* ipPrompt_ = nullptr;
    QLineEdit* octet_[4] = {};
    QLabel* configured_ = nullptr;
    QPushButton* btnTakeConfigured_ = nullptr;
    QLabel* checkLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* btnPing_ = nullptr;
    CancelRow buttons_;
};
