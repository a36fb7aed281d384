#pragma once
// The data buttons of every table dialog. "Export..." and "Import...": the
// rows shown written as CSV for a spreadsheet, and a CSV read into the grid. An
// import is checked with the table's own check (and the dialog's extra rules)
// before it replaces anything; a refusal names the CSV line and column and
// leaves the grid as it was. What was read (encoding, separator) is said.
// "Fill from slave" (a slave's own list being edited): rows for a chosen data
// type over the slave's free bytes; in a network table whose rows name slave
// bytes (the PDOs), rows over the free bytes of a slave chosen from the
// network. OK then saves as usual.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QPushButton;
class TableDialog;
namespace mapping {
struct Filled;
struct TableData;
}  // namespace mapping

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
    // The slaves of the network (a network table): the fill offers them.
    struct NetworkSlave {
        int id = 0;
        QString name;
    };
    QList<NetworkSlave> networkSlaves;
    // The slave chooser of that fill (tests replace it): an index of
    // `networkSlaves`, or -1: cancelled.
    std::function<int(const QStringList&)> chooseSlave;
    // The file choosers (tests replace them); an empty name cancels.
    std::function<QString()> chooseExportFile;
    std::function<QString()> chooseImportFile;

    bool exportTo(const QString& path);
    bool importFrom(const QString& path);
    // Fills the current page; the number of rows added.
    int fill(const QString& dataType);
    // Fills the current page for slave `slaveIndex` of `networkSlaves`, runs of
    // `length` bytes; the number of rows added.
    int fillRuns(int slaveIndex, int length);
    void Set_Lang();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFill();
    // The rows of a fill in the grid and what was added said (or that nothing
    // fits); the number of rows added.
    int showFilled(int group, mapping::TableData& data, const mapping::Filled& r);

    TableDialog* dialog_;
    QPushButton* export_;
    QPushButton* import_;
    QPushButton* fill_;
};
