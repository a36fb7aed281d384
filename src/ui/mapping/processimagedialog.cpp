#include "ui/mapping/processimagedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/langtext.h"
#include "app/texthelpers.h"
#include "mapping/canframes.h"
#include "mapping/placenames.h"
#include "mapping/tables.h"

namespace {

// Sets the column count and also the arithmetic that turns a byte number into a cell: byte 10 goes
// to row 10 / 8 = 1, column 10 % 8 = 2.
constexpr int kBytesPerRow = 8;
// Texts: window title, grid captions, legend entries, the note of a type
// without tables, the Close button.
constexpr int kTitle = 1853, kInputBytes = 1854, kOutputBytes = 1855, kUnused = 1830, kOverlap = 1831,
              kNoTables = 1832, kClose = 1835, kRow = 2047;
// "slave byte %1, chosen as %2 in the CAN assignment"
constexpr int kCanByte = 2052;

// One colour per table (in the order the rows name them), soft enough for
// the byte numbers to stay readable.
QColor tableColour(int index)
{
    static const QColor colours[] = {QColor(0xa6, 0xce, 0xe3), QColor(0xb2, 0xdf, 0x8a), QColor(0xfd, 0xbf, 0x6f),
                                     QColor(0xca, 0xb2, 0xd6), QColor(0xff, 0xff, 0x99), QColor(0x8d, 0xd3, 0xc7),
                                     QColor(0xfc, 0xcd, 0xe5), QColor(0xd9, 0xd9, 0xd9)};
    // Colours repeat after eight tables: index 8 gets the same colour as index 0. The index must
    // not be negative.
    return colours[index % int(std::size(colours))];
}
const QColor kOverlapColour(0xe3, 0x4a, 0x33);

// The tables the map names, in first-use order: their colours.
QStringList tablesOf(const mapping::ProcessImageMap& map)
{
    // The position in this list is the table's colour index, so the order has to stay the order of
    // first use. Two groups of the same file count as two tables.
    QStringList ids;
    for (const mapping::ImageRow& r : map.rows) {
        const QString key = r.file + QLatin1Char(' ') + r.group;
        if (!ids.contains(key))
            ids << key;
    }
    return ids;
}

// Must build the same key as tablesOf, because fillGrid looks it up in that list.
QString keyOf(const mapping::ImageRow& r) { return r.file + QLatin1Char(' ') + r.group; }

// The table of a row as its editor names it: "Set MQTT Topics, MQTT Publish".
QString tableName(const mapping::ImageRow& r) { return mapping::tablePlace(r.table, r.file, r.group); }

// One row in the user's words: "Set MQTT Topics, MQTT Publish, row 2 "level"".
QString rowName(const mapping::ImageRow& r)
{
    QString t = tableName(r) + QStringLiteral(", ") + LT(kRow).arg(r.row);
    // A label of blanks only is left out, so the name does not end in empty quotes.
    if (!r.label.trimmed().isEmpty())
        t += QStringLiteral(" \"%1\"").arg(r.label.trimmed());
    return t;
}

QString swatch(const QColor& colour, const QString& text)
{
    // The legend is rich text, so the table name is escaped; a < or & in it would otherwise be
    // read as markup.
    return QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2")
        .arg(colour.name(), text.toHtmlEscaped());
}

}  // namespace

ProcessImageDialog::ProcessImageDialog(QWidget* parent) : DialogBase(parent)
{
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    slaves_ = new QListWidget(this);
    slaves_->setMinimumWidth(200);
    slaves_->setMaximumWidth(280);
    connect(slaves_, &QListWidget::currentRowChanged, this, &ProcessImageDialog::showSlave);

    auto makeGrid = [this] {
        auto* g = new QTableWidget(0, kBytesPerRow, this);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        g->verticalHeader()->setDefaultSectionSize(24);
        QStringList columns;
        for (int c = 0; c < kBytesPerRow; ++c)
            columns << QStringLiteral("+%1").arg(c);
        g->setHorizontalHeaderLabels(columns);
        return g;
    };
    input_ = makeGrid();
    output_ = makeGrid();
    inputLabel_ = new QLabel(this);
    outputLabel_ = new QLabel(this);
    legend_ = new QLabel(this);
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);

    auto* grids = new QVBoxLayout;
    grids->addWidget(inputLabel_);
    grids->addWidget(input_, 1);
    grids->addWidget(outputLabel_);
    grids->addWidget(output_, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(slaves_);
    body->addLayout(grids, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->addWidget(note_);
    top->addLayout(body, 1);
    top->addWidget(legend_);
    top->addWidget(buttons);

    followLanguage(SetLangOrder::Other, [this] { Set_Lang(); });
    resize(860, 600);
}

void ProcessImageDialog::Set_Lang()
{
    setWindowTitle(LT(kTitle));
    if (auto* box = findChild<QDialogButtonBox*>())
        box->button(QDialogButtonBox::Close)->setText(LT(kClose));
    fillLegend();
    // Captions and tooltips contain translated text, so the current slave is drawn again. During
    // construction no row is current, and -1 just leaves empty grids with their captions.
    showSlave(slaves_->currentRow());
}

void ProcessImageDialog::setMap(const mapping::ProcessImageMap& map)
{
    // Replaced before the list is touched, because changes to the list can call showSlave, which
    // reads map_.
    map_ = map;
    slaves_->clear();
    for (const mapping::SlaveImageMap& s : map_.slaves) {
        const QString text = QStringLiteral("%1  %2").arg(s.id).arg(unquotedName(s.model));
        auto* item = new QListWidgetItem(text, slaves_);
        // An overlap takes precedence over the grey of an unused slave. Grey is given only if the
        // tables place bytes at all; otherwise it would say nothing about the single slave.
        if (!s.overlaps.isEmpty())
            item->setForeground(kOverlapColour.darker(130));
        else if (map_.tablesPlaceBytes && !s.used())
            item->setForeground(Qt::gray);
    }
    fillLegend();
    // The note appears for a map without placing tables or with an error. If both apply, the error
    // text is shown.
    note_->setVisible(!map_.tablesPlaceBytes || !map_.error.isEmpty());
    note_->setText(map_.error.isEmpty() ? LT(kNoTables) : map_.error);
    selectSlave(map_.slaves.isEmpty() ? -1 : 0);
}

void ProcessImageDialog::selectSlave(int index)
{
    slaves_->setCurrentRow(index);
    // setCurrentRow emits nothing if the row number stays the same, so a new map with the same row
    // selected would not be drawn without this call. If the signal did fire, the slave is merely
    // drawn twice.
    showSlave(index);
}

void ProcessImageDialog::showSlave(int index)
{
    // Also reached with -1 when no slave is selected; the captions then carry no byte count.
    if (index < 0 || index >= map_.slaves.size()) {
        input_->setRowCount(0);
        output_->setRowCount(0);
        inputLabel_->setText(LT(kInputBytes));
        outputLabel_->setText(LT(kOutputBytes));
        return;
    }
    const mapping::SlaveImageMap& s = map_.slaves[index];
    inputLabel_->setText(QStringLiteral("%1 (%2)").arg(LT(kInputBytes)).arg(s.numInp));
    outputLabel_->setText(QStringLiteral("%1 (%2)").arg(LT(kOutputBytes)).arg(s.numOut));
    fillGrid(input_, s, mapping::SlaveData::Input);
    fillGrid(output_, s, mapping::SlaveData::Output);
}

void ProcessImageDialog::fillGrid(QTableWidget* grid, const mapping::SlaveImageMap& s, mapping::SlaveData data)
{
    const QList<QList<int>>& bytes = data == mapping::SlaveData::Input ? s.input : s.output;
    const QStringList tables = tablesOf(map_);
    // Rounds up to whole rows: 10 bytes give (10 + 7) / 8 = 2 rows, 8 bytes give 1 and 0 bytes
    // give 0.
    const int rows = (int(bytes.size()) + kBytesPerRow - 1) / kBytesPerRow;
    grid->clearContents();
    grid->setRowCount(rows);
    QStringList rowLabels;
    // A row is labelled with its first byte, 0, 8, 16 and so on, and the column heading adds the
    // rest: row 8, column +2 is byte 10.
    for (int r = 0; r < rows; ++r)
        rowLabels << QString::number(r * kBytesPerRow);
    grid->setVerticalHeaderLabels(rowLabels);
    for (int b = 0; b < bytes.size(); ++b) {
        auto* item = new QTableWidgetItem(QString::number(b));
        item->setTextAlignment(Qt::AlignCenter);
        // The entries are indexes into map_.rows, so a slave must be drawn with the map it came
        // from.
        const QList<int>& users = bytes[b];
        // Overlaps are marked on the output grid only; an input byte used by several rows keeps
        // its normal colour.
        const bool overlap = data == mapping::SlaveData::Output && s.overlaps.contains(b);
        QStringList hint;
        for (int r : users) {
            const mapping::ImageRow& row = map_.rows[r];
            QString line = rowName(row);
            // The CAN byte assignment counts the slave's bytes from 1.
            if (row.table == mapping::canReceiveFramesSpec().id || row.table == mapping::canSendFramesSpec().id)
                line += QStringLiteral(", ") + LT(kCanByte).arg(b).arg(b + 1);
            // Adds the bit for uses that address a single bit, which have bit >= 0. A use covers
            // first up to but not including first + count: first = 4 and count = 2 match bytes 4
            // and 5. A row with several matching uses gets several bits.
            for (const mapping::ByteUse& u : row.uses)
                if (u.slave == s.id && u.data == data && b >= u.first && b < u.first + u.count && u.bit >= 0)
                    line += QStringLiteral(", bit %1").arg(u.bit);
            hint << line;
        }
        if (overlap) {
            item->setBackground(kOverlapColour);
            item->setForeground(Qt::white);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            hint.prepend(LT(kOverlap) + QLatin1Char(':'));
        } else if (!users.isEmpty()) {
            // The first user decides the colour; further users of the byte show only in the
            // tooltip. The lookup succeeds because tables was built from the same rows.
            item->setBackground(tableColour(int(tables.indexOf(keyOf(map_.rows[users.first()])))));
        } else {
            item->setForeground(Qt::gray);
            hint << LT(kUnused);
        }
        item->setToolTip(hint.join(QLatin1Char('\n')));
        grid->setItem(b / kBytesPerRow, b % kBytesPerRow, item);
    }
    // Cells past the last byte stay empty and inert.
    for (int b = int(bytes.size()); b < rows * kBytesPerRow; ++b) {
        // With 10 bytes these are cells 10 to 15 of the second row. Without flags they can be
        // neither selected nor focused.
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::NoItemFlags);
        grid->setItem(b / kBytesPerRow, b % kBytesPerRow, item);
    }
}

void ProcessImageDialog::fillLegend()
{
    const QStringList tables = tablesOf(map_);
    QStringList entries;
    for (int i = 0; i < tables.size(); ++i)
        for (const mapping::ImageRow& r : map_.rows)
            if (keyOf(r) == tables[i]) {
                entries << swatch(tableColour(i), tableName(r));
                break;
            }
    entries << swatch(kOverlapColour, LT(kOverlap));
    legend_->setText(entries.join(QStringLiteral("&nbsp;&nbsp;&nbsp; ")));
}
