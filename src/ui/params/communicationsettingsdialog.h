#pragma once
// What the two communication settings editors (TFpargen for types 0–14,
// TFParGen2 for the MQTT converter) share: the software code and heading, a
// scrollable column of fields bound to the keys of pargen.xml, OK and Cancel;
// loading the file when opened, the checks on OK (the file is written only
// when they all pass) and the question before Cancel drops changes.

#include <QList>
#include <memory>

#include "app/appstate.h"
#include "params/pargen.h"
#include "ui/app/dialogbase.h"
#include "ui/params/pargenfields.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class CommunicationSettingsDialog : public DialogBase {
    Q_OBJECT
public:
    ~CommunicationSettingsDialog() override;

    // Open: loads pargen.xml of the open configuration (or the defaults),
    // fills the fields, shows the rows the values ask for and clears Is_Change.
    void loadValues();
    // Open and show modally.
    int run();

    bool Is_Change() const { return session_ ? session_->Is_Change : false; }
    // The entry bound to a field (a QLineEdit, QComboBox, QCheckBox or QPlainTextEdit).
    QWidget* field(const QString& name) const { return binder_.widget(name); }
    QScrollArea* scrollArea() const { return scroll_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void accept() override;
    void reject() override;

protected:
    CommunicationSettingsDialog(AppState& state, QWidget* parent);

    // Shows and hides rows and groups as the values of the fields ask.
    virtual void arrangeFields() = 0;
    // Added to the message of a failed check on `field` (where to find it).
    virtual QString hiddenFieldHint(const QString& field) const;

    AppState& state_;
    std::unique_ptr<pargen::Session> session_;
    FieldBinder binder_;
    OctetChain chain_;
    CaptionList captions_;

    QLabel* code_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
