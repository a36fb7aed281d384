#pragma once
// "Set Communication" of the MQTT converter (type 15): PROFIBUS master, MQTT
// client, Ethernet, TLS and NTP in five collapsible panels of one scrollable
// column.

#include <QList>

#include "ui/params/communicationsettingsdialog.h"

class QCheckBox;
class QFormLayout;
class QToolButton;

class TFParGen2 : public CommunicationSettingsDialog {
    Q_OBJECT
public:
    TFParGen2(AppState& state, QWidget* parent = nullptr);
    ~TFParGen2() override;

    void Set_Lang();

    // Whether the row of `field` is shown (its panel may be collapsed).
    bool rowShown(const QString& field) const;
    QToolButton* panelHeader(int n) const { return headers_.value(n - 1); }

protected:
    // The visibility rules of the will message and the TLS rows.
    void arrangeFields() override { applyVisibility(); }

private:
    QFormLayout* addPanel(int number, int titleIndex);
    void applyVisibility();

    QList<QToolButton*> headers_;
    QFormLayout* mqtt_ = nullptr;
    QFormLayout* tls_ = nullptr;
    QCheckBox* willFlag_ = nullptr;
    QCheckBox* tlsEnable_ = nullptr;
    QCheckBox* serverAuth_ = nullptr;
    QCheckBox* clientAuth_ = nullptr;
    QList<QWidget*> willRows_;
};
