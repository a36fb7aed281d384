#pragma once
// "SET COMMUNICATION": the communication settings editor of converter types
// 0–14. It shows the groups of the type, loads pargen.xml when opened, runs
// the checks on OK and writes the file only when they all pass.

#include <QMap>
#include <QList>

#include "params/pargenlayout.h"
#include "ui/params/communicationsettingsdialog.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;

class TFpargen : public CommunicationSettingsDialog {
    Q_OBJECT
public:
    TFpargen(AppState& state, QWidget* parent = nullptr);
    ~TFpargen() override;

    // Re-reads every caption from LangText.
    void Set_Lang();

    // The groups on screen, top to bottom.
    QList<pargen::Group> shownGroups() const;
    QGroupBox* groupBox(pargen::Group g) const { return groups_.value(g); }

protected:
    // Arranges the groups (the loaded values decide some of them).
    void arrangeFields() override { arrange(); }
    // For a failed check on a field that is not on screen: where to find it.
    QString hiddenFieldHint(const QString& field) const override;

private:
    struct Section {
        QGroupBox* box = nullptr;
        QFormLayout* form = nullptr;
    };

    Section addGroup(pargen::Group g, const pargen::GroupLayout& layout);
    void buildGroup(pargen::Group g);
    void arrange();
    int bacnetTypeIndex() const;
    void fitHeight();

    QMap<pargen::Group, QGroupBox*> groups_;
    QMap<pargen::Group, QFormLayout*> forms_;
    // Rows hidden while a group shows only address, mask and gateway.
    QMap<pargen::Group, QList<QWidget*>> extraRows_;
    QList<QWidget*> tlsRows_;
    QComboBox* bacnetType_ = nullptr;
    QCheckBox* tlsEnable_ = nullptr;
    QList<pargen::Group> shown_;
};
