#pragma once
// "SET COMMUNICATION": the communication settings editor of converter types
// 0–14. It shows the groups of the type, loads pargen.xml when opened, runs
// the checks on OK and writes the file only when they all pass.

#include <QDialog>
#include <QMap>
#include <QList>
#include <memory>

#include "app/appstate.h"
#include "params/pargen.h"
#include "params/pargenlayout.h"
#include "ui/params/pargenfields.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Prompter;

class TFpargen : public QDialog {
    Q_OBJECT
public:
    TFpargen(AppState& state, QWidget* parent = nullptr);
    ~TFpargen() override;

    // Re-reads every caption from LangText.
    void Set_Lang();
    // Open: loads pargen.xml of the open configuration (or the defaults),
    // fills the fields, arranges the groups and clears Is_Change.
    void loadValues();
    // Open and show modally.
    int run();

    // Messages and questions go through `p` (not owned); null restores message boxes.
    void setPrompter(Prompter* p);

    bool Is_Change() const { return session_ ? session_->Is_Change : false; }
    // The groups on screen, top to bottom.
    QList<pargen::Group> shownGroups() const;
    QGroupBox* groupBox(pargen::Group g) const { return groups_.value(g); }
    // The entry bound to a field (a QLineEdit, QComboBox, QCheckBox or QPlainTextEdit).
    QWidget* field(const QString& name) const { return binder_.widget(name); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public slots:
    void accept() override;
    void reject() override;

private:
    struct Section {
        QGroupBox* box = nullptr;
        QFormLayout* form = nullptr;
    };

    Section addGroup(pargen::Group g, const pargen::GroupLayout& layout);
    void buildGroup(pargen::Group g);
    void arrange();
    int bacnetTypeIndex() const;
    // For a failed check on a field that is not on screen: where to find it.
    QString hiddenFieldHint(const QString& field) const;
    void fitHeight();

    AppState& state_;
    std::unique_ptr<pargen::Session> session_;
    FieldBinder binder_;
    OctetChain chain_;
    CaptionList captions_;
    Prompter* prompter_ = nullptr;

    QLabel* code_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QMap<pargen::Group, QGroupBox*> groups_;
    QMap<pargen::Group, QFormLayout*> forms_;
    // Rows hidden while a group shows only address, mask and gateway.
    QMap<pargen::Group, QList<QWidget*>> extraRows_;
    QList<QWidget*> tlsRows_;
    QComboBox* bacnetType_ = nullptr;
    QCheckBox* tlsEnable_ = nullptr;
    QList<pargen::Group> shown_;
};
