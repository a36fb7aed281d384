#pragma once
// Ethernet update dialog: the device's address and a ping on the first page,
// the update options and the start of the update tool on the second.

#include <QDialog>
#include <memory>

#include "ui/update/updatecommon.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QLabel;
class QWidget;

class TFBootTCP : public QDialog {
    Q_OBJECT
public:
    explicit TFBootTCP(AppState& state, QWidget* parent = nullptr,
                       std::shared_ptr<EchoBackend> echo = systemEchoBackend());

    // For type 7: BACnet_Type of pargen.xml, handed over by "Update Device".
    void setBacnetType(int bacnetType) { session_.bacnetType = bacnetType; }
    void Set_Lang();

    void setPrompter(Prompter* p) { prompter_.set(p); }
    void setToolTimeout(int ms) { toolTimeoutMs_ = ms; }
    const EthernetUpdateSession& session() const { return session_; }
    const ProgramRun& lastRun() const { return lastRun_; }

public slots:
    // Also ends a ping that is still waiting.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onOpen();
    void onPing();
    void onNext();
    void onUpdate();
    void showPage(bool options);
    void readOctets();
    void showConfigured();
    void onTakeConfigured();

    AppState& state_;
    EthernetUpdateSession session_;
    IcmpEcho echo_;
    DialogPrompter prompter_;
    int toolTimeoutMs_ = kToolTimeoutMs;
    ProgramRun lastRun_;

    TitleRow title_;
    QWidget* ipPage_ = nullptr;
    UpdateOptionsPage options_;
    QLabel* ipPrompt_ = nullptr;
    QLineEdit* octet_[4] = {};
    QLabel* configured_ = nullptr;
    QPushButton* btnTakeConfigured_ = nullptr;
    QLabel* checkLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* btnPing_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnNext_ = nullptr;
};
