#pragma once
// "Set Communication" of the MQTT converter (type 15): PROFIBUS master, MQTT
// client, Ethernet, TLS and NTP in five collapsible panels of one scrollable
// column.

#include <QDialog>
#include <QList>
#include <memory>

#include "app/appstate.h"
#include "params/pargen.h"
#include "ui/params/pargenfields.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class Prompter;

class TFParGen2 : public QDialog {
    Q_OBJECT
public:
    TFParGen2(AppState& state, QWidget* parent = nullptr);
    ~TFParGen2() override;

    void Set_Lang();
    // Open: loads pargen.xml (or the defaults), applies the visibility rules,
    // clears Is_Change.
    void loadValues();
    int run();
    void setPrompter(Prompter* p);

    bool Is_Change() const { return session_ ? session_->Is_Change : false; }
    QWidget* field(const QString& name) const { return binder_.widget(name); }
    // Whether the row of `field` is shown (its panel may be collapsed).
    bool rowShown(const QString& field) const;
    QToolButton* panelHeader(int n) const { return headers_.value(n - 1); }
    QScrollArea* scrollArea() const { return scroll_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void accept() override;
    void reject() override;

private:
    QFormLayout* addPanel(int number, int titleIndex);
    void applyVisibility();
    Prompter& prompter();

    AppState& state_;
    std::unique_ptr<pargen::Session> session_;
    FieldBinder binder_;
    OctetChain chain_;
    CaptionList captions_;
    Prompter* prompter_ = nullptr;
    std::unique_ptr<Prompter> fallback_;

    QLabel* code_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QList<QToolButton*> headers_;
    QFormLayout* mqtt_ = nullptr;
    QFormLayout* tls_ = nullptr;
    QCheckBox* willFlag_ = nullptr;
    QCheckBox* tlsEnable_ = nullptr;
    QCheckBox* serverAuth_ = nullptr;
    QCheckBox* clientAuth_ = nullptr;
    QList<QWidget*> willRows_;
};
