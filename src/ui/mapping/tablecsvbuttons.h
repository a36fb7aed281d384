#pragma once
// "Export..." and "Import..." of every table dialog: the rows shown written as
// CSV for a spreadsheet, and a CSV read into the grid. An import is checked
// with the table's own check (and the dialog's extra rules) before it replaces
// anything; a refusal names the CSV line and column and leaves the grid as it
// was. What was read (encoding, separator) is said. OK then saves as usual.

#include <QObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QPushButton;
class TableDialog;

class TableCsvButtons : public QObject {
    Q_OBJECT
public:
    // Adds the two buttons to `row` of `dialog`.
    TableCsvButtons(TableDialog* dialog, QBoxLayout* row);

    QPushButton* exportButton() const { return export_; }
    QPushButton* importButton() const { return import_; }
    // The file choosers (tests replace them); an empty name cancels.
    std::function<QString()> chooseExportFile;
    std::function<QString()> chooseImportFile;

    bool exportTo(const QString& path);
    bool importFrom(const QString& path);
    void Set_Lang();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TableDialog* dialog_;
    QPushButton* export_;
    QPushButton* import_;
};
