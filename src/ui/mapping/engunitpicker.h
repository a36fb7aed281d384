#pragma once
// "Select the BACnet Engineering Unit": shows the unit number it was given
// with its name, offers the units category by category and returns the
// field's text on OK (also a number typed by hand).

#include "ui/app/dialogbase.h"

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFBACnet_Eng_Unit : public DialogBase {
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(QWidget* parent = nullptr);

    // Shows `text` in the field and its unit's name; opens the dialog. The
    // field's text on OK, nothing on Cancel.
    std::optional<QString> pick(const QString& text);
    // How the dialog is run (tests replace it).
    std::function<int(TFBACnet_Eng_Unit&)> runDialog;

    // Prepares the dialog for `text` without opening it.
    void start(const QString& text);
    QLineEdit* unitField() const { return field_; }
    QLabel* unitName() const { return name_; }
    QComboBox* categoryBox() const { return category_; }
    QListWidget* unitList() const { return units_; }
    QPushButton* selectButton() const { return select_; }

    void Set_Lang();

public slots:
    // "Select Engineering Unit": the chosen unit's number into the field.
    void selectUnit();

private:
    void fillUnits(int category);
    void showName();

    QLabel* heading_;
    QGroupBox* selectedBox_;
    QLineEdit* field_;
    QLabel* name_;
    QGroupBox* newBox_;
    QLabel* categoryLabel_;
    QComboBox* category_;
    QLabel* unitsLabel_;
    QListWidget* units_;
    QPushButton* select_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
