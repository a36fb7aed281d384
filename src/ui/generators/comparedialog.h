#pragma once
// "Compare with...": the differences between another configuration folder
// (the old one) and the open configuration (the new one), grouped as
// communication settings, slaves, mapping tables and bank files. A
// double-click closes the window and opens the editor at the place.

#include "ui/app/dialogbase.h"

#include <optional>

#include "generators/configdiff.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CompareDialog : public DialogBase {
    Q_OBJECT
public:
    explicit CompareDialog(QWidget* parent = nullptr);

    // The differences of `older` (a folder) against `newer` (the open configuration).
    void setDifferences(const QList<configdiff::Difference>& differences, const QString& older, const QString& newer);
    QTreeWidget* list() const { return list_; }
    // The place double-clicked (the dialog then closes with Accepted).
    const std::optional<Place>& chosen() const { return chosen_; }
    void Set_Lang();

private:
    void fill();

    QList<configdiff::Difference> differences_;
    QString older_, newer_;
    std::optional<Place> chosen_;
    QLabel* summary_ = nullptr;
    QTreeWidget* list_ = nullptr;
};
