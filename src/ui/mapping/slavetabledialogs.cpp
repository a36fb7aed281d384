#include "ui/mapping/slavetabledialogs.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include "app/appstate.h"
#include "app/langtext.h"
#include "app/texthelpers.h"
#include "mapping/tables.h"
#include "profibus/listfiles.h"
#include "ui/mapping/tablecsvbuttons.h"

namespace {

// "Device "%1" (ID %2): %3 input bytes, %4 output bytes"
constexpr int kSlaveLine = 1838;
// "The list of this device holds %1 rows; the table shows the first %2 only. …"
constexpr int kListTooLong = 1837;

}  // namespace

SlaveTableDialog::SlaveTableDialog(const mapping::TableSpec& spec, SetLangOrder order, AppState& state,
                                   QWidget* parent)
    : TableDialog(spec, order, parent), state_(state)
{
    slaveLabel_ = new QLabel(this);
    slaveLabel_->setObjectName(QStringLiteral("slaveLabel"));
    slaveLabel_->hide();
    extraArea()->addWidget(slaveLabel_);
    followLanguage(order, [this] { setSlaveText(); });
}

void SlaveTableDialog::setSlaveText()
{
    // In the overview there is no slave, and a language change then leaves the hidden label as it
    // is.
    if (slave_)
        slaveLabel_->setText(
            LT(kSlaveLine).arg(unquotedName(slave_->Model_N)).arg(slave_->ID).arg(slave_->Num_Inp).arg(slave_->Num_Out));
}

void SlaveTableDialog::openSlave(const QList<Device>& devices, int index, Prompter& prompter)
{
    setPrompter(&prompter);
    setStore(std::nullopt);
    setViewMode(false);
    const Device& d = devices.at(index);
    slave_ = d;
    mapping::CheckContext ctx;
    ctx.type = state_.type();
    ctx.slave = mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out);
    for (const Device& other : devices)
        ctx.slaves.append(mapping::SlaveBytes::of(other.ID, other.Num_Inp, other.Num_Out));
    setContext(ctx);
    const mapping::TableData data = listfiles::slaveRows(spec(), d);
    setData(data);
    if (auto* buttons = findChild<TableCsvButtons*>())
        buttons->slaveName = unquotedName(d.Model_N);
    slaveLabel_->show();
    setSlaveText();
    for (int g = 0; g < data.groups.size(); ++g) {
        const int rows = spec().groups[g].rowCount;
        if (data.groups[g].size() > rows) {
            setCurrentGroup(g);
            prompter.warning(LT(kListTooLong).arg(data.groups[g].size()).arg(rows));
            break;
        }
    }
}

void SlaveTableDialog::applyTo(Device& device) const
{
    // A check box the user left alone stores "N", as a cleared one does.
    mapping::TableData data = usedData();
    // Works on a copy, so the grids keep what the user sees. Hidden columns stay as they are, and
    // rows shorter than the column list are handled up to their own length.
    for (int g = 0; g < data.groups.size(); ++g) {
        const QList<mapping::Column>& columns = spec().groups[g].columns;
        for (QStringList& row : data.groups[g])
            for (int c = 0; c < columns.size() && c < row.size(); ++c)
                if (columns[c].kind == mapping::ColumnKind::YesNo && !columns[c].hidden)
                    row[c] = columns[c].isYes(row[c]) ? QStringLiteral("Y") : QStringLiteral("N");
    }
    listfiles::setSlaveRows(spec(), device, data);
}

bool SlaveTableDialog::openOverview(Prompter& prompter)
{
    setPrompter(&prompter);
    setStore(std::nullopt);  // the overview never writes
    slave_.reset();
    slaveLabel_->hide();
    setContext({});
    setViewMode(true);
    return load(state_.configuration());
}

void SlaveTableDialog::showOverview(Prompter& prompter)
{
    if (openOverview(prompter))
        exec();
}

Iec61850VariablesDialog::Iec61850VariablesDialog(AppState& state, QWidget* parent)
    : SlaveTableDialog(mapping::iec61850VariablesSpec(), SetLangOrder::Iec61850Variables, state, parent)
{
}

MqttTopicsDialog::MqttTopicsDialog(AppState& state, QWidget* parent)
    : SlaveTableDialog(mapping::mqttTopicsSpec(), SetLangOrder::MqttTopics, state, parent)
{
}

namespace {

template <class D>
SlaveTableDialog* make(AppState& state, QWidget* parent)
{
    return new D(state, parent);
}

// The tables these dialogs edit, one line each.
struct SlaveTableEditor {
    const mapping::TableSpec& (*spec)();
    SlaveTableDialog* (*make)(AppState&, QWidget*);
};
const SlaveTableEditor kEditors[] = {
    {mapping::iec61850VariablesSpec, make<Iec61850VariablesDialog>},
    {mapping::mqttTopicsSpec, make<MqttTopicsDialog>},
};

}  // namespace

SlaveTableDialog* newSlaveTableDialog(const mapping::TableSpec& spec, AppState& state, QWidget* parent)
{
    for (const SlaveTableEditor& e : kEditors)
        if (&e.spec() == &spec)
            return e.make(state, parent);
    return nullptr;
}
