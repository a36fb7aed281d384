#pragma once
// The data buttons of every table dialog. "Export..." and "Import...": the
// rows shown written as CSV for a spreadsheet, and a CSV read into the grid. An
// import is checked with the table's own check (and the dialog's extra rules)
// before it replaces anything; a refusal names the CSV line and column and
// leaves the grid as it was. What was read (encoding, separator) is said.
// "Fill from slave" (a slave's own list being edited): rows for a chosen data
// type over the slave's free bytes. OK then saves as usual.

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
    QPushButton* fillButton() const { return fill_; }
    // The slave whose list is edited (its name starts the generated
    // mnemonics); empty: the fill is not offered.
    QString slaveName;
    // The data type chooser of the fill (tests replace it); empty: cancelled.
    std::function<QString(const QStringList&)> chooseDataType;
    // The file choosers (tests replace them); an empty name cancels.
    std::function<QString()> chooseExportFile;
    std::function<QString()> chooseImportFile;

    bool exportTo(const QString& path);
    bool importFrom(const QString& path);
    // Fills the current page; the number of rows added.
    int fill(const QString& dataType);
    void Set_Lang();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TableDialog* dialog_;
    QPushButton* export_;
    QPushButton* import_;
    QPushButton* fill_;
};
