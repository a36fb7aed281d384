#include "ui/mapping/tablecsvbuttons.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

#include "app/langtext.h"
#include "csv/tablecsv.h"
#include "mapping/tablefill.h"
#include "ui/mapping/tabledialog.h"
#include "ui/mapping/tablemodel.h"
#include "xml/xmldoc.h"

namespace {

constexpr int kExport = 1976, kImport = 1977, kExportHint = 1978, kImportHint = 1979, kCsvFiles = 1980,
              kNotRead = 1981, kImported = 1982, kNotImported = 1983;
constexpr int kFill = 1990, kFillHint = 1991, kDataType = 1992, kFilled = 1993, kNothingFits = 1994;
constexpr int kSlave = 2065, kRunLength = 2066, kFillRunsHint = 2067;
constexpr int kNotWritten = 1892;  // "The file could not be written: %1"
// 33,554,432 bytes; a file of exactly this size is still accepted, as the test is for larger ones.
constexpr qint64 kMaxCsv = 32 * 1024 * 1024;

// The indexes of all pages in order, so a table with three groups gives 0, 1, 2; the export uses
// it to cover every page, not just the one in view.
QList<int> allGroups(const mapping::TableSpec& spec)
{
    QList<int> out;
    for (int g = 0; g < spec.groups.size(); ++g)
        out << g;
    return out;
}

}  // namespace

// The dialog is the parent of this object and of the buttons, so it deletes them, and findChild on
// the dialog can reach this object.
TableCsvButtons::TableCsvButtons(TableDialog* dialog, QBoxLayout* row)
    : QObject(dialog),
      dialog_(dialog),
      export_(new QPushButton(dialog)),
      import_(new QPushButton(dialog)),
      fill_(new QPushButton(dialog))
{
    export_->setObjectName(QStringLiteral("csvExport"));
    import_->setObjectName(QStringLiteral("csvImport"));
    fill_->setObjectName(QStringLiteral("fillFromSlave"));
    fill_->hide();
    for (QPushButton* b : {fill_, export_, import_}) {
        // In a QDialog an auto-default button can be pressed by Enter, which would start an export
        // or import while the user types in the grid.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    // The suggested name is the table's file name up to its first dot, so "a.b.xml" would become
    // "a.csv".
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(dialog_, export_->text(), dialog_->spec().fileName.section('.', 0, 0) +
                                                                          QStringLiteral(".csv"),
                                            LT(kCsvFiles));
    };
    chooseImportFile = [this] { return QFileDialog::getOpenFileName(dialog_, import_->text(), {}, LT(kCsvFiles)); };
    connect(export_, &QPushButton::clicked, this, [this] {
        const QString path = chooseExportFile();
        if (!path.isEmpty())
            exportTo(path);
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        const QString path = chooseImportFile();
        if (!path.isEmpty())
            importFrom(path);
    });
    chooseDataType = [this](const QStringList& types) {
        bool ok = false;
        const QString type = QInputDialog::getItem(dialog_, fill_->text(), LT(kDataType), types, 0, false, &ok);
        // A cancelled choice becomes an empty string, which the click handler takes as "do
        // nothing".
        return ok ? type : QString();
    };
    chooseSlave = [this](const QStringList& slaves) {
        bool ok = false;
        const QString slave = QInputDialog::getItem(dialog_, fill_->text(), LT(kSlave), slaves, 0, false, &ok);
        return ok ? int(slaves.indexOf(slave)) : -1;
    };
    connect(fill_, &QPushButton::clicked, this, [this] {
        // The fill by runs goes first where the page allows it and slaves are known. Cancelling
        // either of its questions ends the click; it does not fall through to the data type
        // question below.
        if (mapping::canFillRuns(dialog_->spec(), dialog_->currentGroup()) && !networkSlaves.isEmpty()) {
            QStringList names;
            // The id in front, as in "3 - Pump", keeps slaves of the same name apart, since
            // chooseSlave finds the index by the chosen text.
            for (const NetworkSlave& s : networkSlaves)
                names.append(QStringLiteral("%1 - %2").arg(s.id).arg(s.name));
            const int slave = chooseSlave(names);
            if (slave < 0)
                return;
            bool ok = false;
            const QString length = QInputDialog::getItem(dialog_, fill_->text(), LT(kRunLength),
                                                         mapping::fillRunLengths(), 0, false, &ok);
            if (ok)
                fillRuns(slave, length.toInt());
            return;
        }
        const QStringList types = mapping::fillDataTypes(dialog_->spec(), dialog_->currentGroup());
        const QString type = types.isEmpty() ? QString() : chooseDataType(types);
        if (!type.isEmpty())
            fill(type);
    });
    // The name, the slaves, the context and the view mode are set after construction, so
    // visibility is worked out when the dialog is shown.
    dialog->installEventFilter(this);
    Set_Lang();
    LanguageChange::add(SetLangOrder::Other, this, [this] { Set_Lang(); });
}

void TableCsvButtons::Set_Lang()
{
    export_->setText(LT(kExport));
    export_->setToolTip(LT(kExportHint));
    import_->setText(LT(kImport));
    import_->setToolTip(LT(kImportHint));
    fill_->setText(LT(kFill));
    updateFill();
}

void TableCsvButtons::updateFill()
{
    // The same two conditions as in the click handler, so the hint describes the fill that a click
    // on this page would start.
    const bool runs = !networkSlaves.isEmpty() && mapping::canFillRuns(dialog_->spec(), dialog_->currentGroup());
    fill_->setToolTip(LT(runs ? kFillRunsHint : kFillHint));
}

bool TableCsvButtons::eventFilter(QObject* watched, QEvent* event)
{
    // A read-only overview exports only.
    if (watched == dialog_ && event->type() == QEvent::Show) {
        const bool editing = !(dialog_->model(0) && dialog_->model(0)->isReadOnly());
        import_->setVisible(editing);
        bool fillable = false;
        for (int g = 0; g < dialog_->spec().groups.size(); ++g)
            fillable = fillable || mapping::canFill(dialog_->spec(), g);
        bool runs = false;
        for (int g = 0; g < dialog_->spec().groups.size(); ++g)
            runs = runs || mapping::canFillRuns(dialog_->spec(), g);
        // The fill appears for a slave's own list when the context holds a slave and its name is
        // known, or for a network table when slaves are listed. One suitable page is enough to
        // show it; fill and fillRuns test the current page again.
        fill_->setVisible(editing && ((fillable && dialog_->context().slave && !slaveName.isEmpty()) ||
                                      (runs && !networkSlaves.isEmpty())));
        updateFill();
    }
    // The event is passed on, so the dialog's own showEvent still runs.
    return QObject::eventFilter(watched, event);
}

bool TableCsvButtons::exportTo(const QString& path)
{
    const mapping::TableSpec& spec = dialog_->spec();
    mapping::TableData data = dialog_->usedData();
    // Rows typed into one slave's list belong to that slave.
    if (spec.perSlave() && dialog_->context().slave)
        for (int g = 0; g < data.groups.size(); ++g) {
            const int sc = spec.groups[g].columnOf(spec.slaveAttribute);
            for (QStringList& row : data.groups[g])
                if (sc >= 0 && sc < row.size() && row[sc].trimmed().isEmpty())
                    row[sc] = QString::number(dialog_->context().slave->id);
        }
    if (const Result<void> written = xmlio::writeFileAtomically(path, tablecsv::toCsv(spec, allGroups(spec), data)); !written) {
        dialog_->prompter().error(LT(kNotWritten).arg(written.error().message()));
        return false;
    }
    return true;
}

bool TableCsvButtons::importFrom(const QString& path)
{
    const mapping::TableSpec& spec = dialog_->spec();
    QFile file(path);
    if (file.size() > kMaxCsv) {
        dialog_->prompter().error(LT(kNotRead).arg(QStringLiteral("%1: larger than 32 MiB").arg(path)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        dialog_->prompter().error(LT(kNotRead).arg(path + QStringLiteral(": ") + file.errorString()));
        return false;
    }
    tablecsv::Imported imported = tablecsv::fromCsv(spec, {dialog_->currentGroup()}, file.readAll(), true);
    std::optional<Error> error = imported.error;
    if (!error)
        error = tablecsv::checkImported(spec, imported, dialog_->data(), dialog_->context());
    if (!error && dialog_->extraCheck)
        if (const auto e = dialog_->extraCheck(imported.data))
            error = tablecsv::placeOnCsv(imported, imported.lines, *e, spec);
    if (error) {
        dialog_->prompter().error(LT(kNotImported) + QLatin1Char('\n') + error->message() + QStringLiteral("\n\n") +
                                  imported.note);
        return false;
    }
    const int group = dialog_->currentGroup();
    int rows = 0;
    for (int g : imported.groups)
        rows += int(mapping::usedRows(spec.groups[g], imported.data.groups[g]));
    dialog_->setData(imported.data);
    dialog_->setCurrentGroup(imported.groups.contains(group) ? group : imported.groups.value(0));
    dialog_->prompter().information(imported.note + QLatin1Char('\n') + LT(kImported).arg(rows));
    return true;
}

int TableCsvButtons::fill(const QString& dataType)
{
    const int group = dialog_->currentGroup();
    if (!mapping::canFill(dialog_->spec(), group) || !dialog_->context().slave)
        return 0;
    mapping::TableData data = dialog_->data();
    return showFilled(group, data,
                      mapping::fillFromSlave(dialog_->spec(), group, data, dialog_->context(), dataType, slaveName));
}

int TableCsvButtons::fillRuns(int slaveIndex, int length)
{
    const int group = dialog_->currentGroup();
    if (slaveIndex < 0 || slaveIndex >= networkSlaves.size() || !mapping::canFillRuns(dialog_->spec(), group))
        return 0;
    const NetworkSlave& slave = networkSlaves[slaveIndex];
    mapping::TableData data = dialog_->data();
    return showFilled(
        group, data,
        mapping::fillRunsFromSlave(dialog_->spec(), group, data, dialog_->context(), slave.id, slave.name, length));
}

int TableCsvButtons::showFilled(int group, mapping::TableData& data, const mapping::Filled& r)
{
    if (r.added == 0) {
        dialog_->prompter().information(LT(kNothingFits));
        return 0;
    }
    data.groups[group] = r.rows;
    dialog_->setData(data);
    dialog_->goToCell(group, int(r.rows.size()), QString());
    dialog_->prompter().information(LT(kFilled).arg(r.added));
    return r.added;
}
