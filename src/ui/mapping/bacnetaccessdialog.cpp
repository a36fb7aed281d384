#include "ui/mapping/bacnetaccessdialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/texthelpers.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"
#include "ui/mapping/engunitpicker.h"
#include "ui/mapping/tablecsvbuttons.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tableview.h"

namespace {

namespace col = mapping::bacnetobjects;

// "Device "%1" (ID %2): %3 input bytes, %4 output bytes"
constexpr int kSlaveLine = 1838;

QStringList positions(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QString::number(i));
    return out;
}

}  // namespace

BacnetAccessDialog::BacnetAccessDialog(AppState& state, QWidget* parent)
    : TableDialog(mapping::bacnetObjectsSpec(), SetLangOrder::Other, parent), state_(state)
{
    runDialog = [](BacnetAccessDialog& d) { return d.exec(); };
    picker_ = new TFBACnet_Eng_Unit(this);
    for (int g = 0; g < 2; ++g) {
        view(g)->doubleClickAction = [this, g](const QModelIndex& index) {
            if (index.column() != col::EngUnit + 1)
                return false;
            pickUnit(g, index.row() + 1);
            return true;
        };
    }
    connect(model(1), &QAbstractItemModel::dataChanged, this, &BacnetAccessDialog::writeTypeChosen);
    slaveLabel_ = new QLabel(this);
    slaveLabel_->setObjectName(QStringLiteral("slaveLabel"));
    slaveLabel_->hide();
    extraArea()->addWidget(slaveLabel_);
    followLanguage(SetLangOrder::Other, [this] { setSlaveText(); });
    resize(qMax(width(), 940), 560);
}

void BacnetAccessDialog::setSlaveText()
{
    if (slave_)
        slaveLabel_->setText(
            LT(kSlaveLine).arg(unquotedName(slave_->name)).arg(slave_->id).arg(slave_->inputs).arg(slave_->outputs));
}

void BacnetAccessDialog::writeTypeChosen(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (topLeft.column() > col::DataType + 1 || bottomRight.column() < col::DataType + 1)
        return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QString type = model(1)->index(r, col::DataType + 1).data(Qt::EditRole).toString();
        if (const auto length = mapping::bacnetWriteLength(type))
            model(1)->setData(model(1)->index(r, col::Length + 1), QString::number(*length), Qt::EditRole);
    }
}

bool BacnetAccessDialog::pickUnit(int group, int row)
{
    TableModel* m = model(group);
    if (!m || m->isReadOnly())
        return false;
    const QModelIndex cell = m->index(row - 1, col::EngUnit + 1);
    const std::optional<QString> unit = picker_->pick(cell.data(Qt::EditRole).toString());
    if (!unit)
        return false;
    return m->setData(cell, *unit, Qt::EditRole);
}

void BacnetAccessDialog::startEdit(const Device& slave)
{
    setViewMode(false);
    // The rule editor has OK, Cancel and "Delete Row" only.
    for (QPushButton* b : {insertButton(), copyButton(), pasteButton()})
        b->hide();
    setStore(std::nullopt);
    mapping::CheckContext ctx;
    ctx.type = state_.type();
    ctx.slave = mapping::SlaveBytes::of(slave.ID, slave.Num_Inp, slave.Num_Out);
    setContext(ctx);
    model(0)->setChoices(col::Position, positions(slave.Num_Inp));
    model(1)->setChoices(col::Position, positions(slave.Num_Out));
    setData(listfiles::bacnetRows(slave));
    if (auto* buttons = findChild<TableCsvButtons*>())
        buttons->slaveName = unquotedName(slave.Model_N);
    // Which slave the objects belong to, with its byte counts.
    slave_ = Slave{slave.Model_N, slave.ID, slave.Num_Inp, slave.Num_Out};
    setSlaveText();
    slaveLabel_->show();
}

bool BacnetAccessDialog::editSlave(Device& slave)
{
    startEdit(slave);
    if (runDialog(*this) != QDialog::Accepted)
        return false;
    listfiles::setBacnetRows(slave, data());
    return true;
}

bool BacnetAccessDialog::startOverview()
{
    setViewMode(true);
    slave_.reset();
    slaveLabel_->hide();
    setStore(std::nullopt);
    const mapping::TableSpec& s = spec();
    const mapping::ReadTable read = mapping::readTable(s, state_.configuration());
    setData({});
    if (!read.ok()) {
        prompter().error(read.error->message());
        return false;
    }
    // Every stored row is shown, also beyond the grid's 2000 rows.
    for (int g = 0; g < 2; ++g)
        model(g)->setRows(read.data.groups.value(g), true);
    // Room for the slave column.
    resize(qMax(width(), 1060), height());
    return true;
}

void BacnetAccessDialog::showOverview(Prompter& prompter)
{
    setPrompter(&prompter);
    if (startOverview())
        runDialog(*this);
}
