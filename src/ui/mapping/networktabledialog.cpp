#include "ui/mapping/networktabledialog.h"

#include <QDir>

#include "profibus/network.h"

NetworkTableDialog::NetworkTableDialog(const mapping::TableSpec& spec, QWidget* parent)
    : TableDialog(spec, SetLangOrder::Other, parent)
{
}

bool NetworkTableDialog::prepare(const QString& configDir, const QList<Device>& slaves, Prompter& prompter)
{
    setPrompter(&prompter);
    mapping::CheckContext ctx;
    for (const Device& d : slaves)
        ctx.slaves.append(mapping::SlaveBytes::of(d.ID, d.Num_Inp, d.Num_Out));
    setContext(ctx);
    const QString path = QDir(configDir).filePath(spec().fileName);
    setFilePath(QString());
    if (!load(path))
        return false;
    setFilePath(path);
    return true;
}
