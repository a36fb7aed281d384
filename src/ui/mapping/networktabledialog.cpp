#include "ui/mapping/networktabledialog.h"

#include <QDir>

#include "app/texthelpers.h"
#include "profibus/network.h"
#include "ui/mapping/tablecsvbuttons.h"

NetworkTableDialog::NetworkTableDialog(const mapping::TableSpec& spec, QWidget* parent)
    : TableDialog(spec, SetLangOrder::Other, parent)
{
}

bool NetworkTableDialog::prepare(const config::Configuration& configuration, const QList<Device>& slaves, Prompter& prompter)
{
    setPrompter(&prompter);
    mapping::CheckContext ctx;
    QList<TableCsvButtons::NetworkSlave> named;
    for (const Device& d : slaves) {
        ctx.slaves.append(mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out));
        named.append({d.ID, unquotedName(d.Model_N)});
    }
    setContext(ctx);
    // "Fill from slave" offers the slaves of the network.
    if (auto* buttons = findChild<TableCsvButtons*>())
        buttons->networkSlaves = named;
    setStore(std::nullopt);
    if (!load(configuration))
        return false;
    setStore(configuration);
    return true;
}
