#pragma once
// The whole-network tables opened from the PROFIBUS network editor ("Set PDO
// Access", "Set SDO Client", "Set SDO Server"): their rows name slaves of the
// network, and the check uses the editor's current slave list, saved or not.
// OK writes the table's file at once, whatever the network editor does later.

#include <QList>

#include "ui/mapping/tabledialog.h"

struct Device;

class NetworkTableDialog : public TableDialog {
    Q_OBJECT
public:
    NetworkTableDialog(const mapping::TableSpec& spec, QWidget* parent = nullptr);

    // Fills the grids from the table file of `configuration` (the first page
    // shown) and checks against `slaves`. False when the file cannot be read
    // (the error was shown; the dialog must not open, so that OK never
    // replaces the file from empty grids).
    bool prepare(const config::Configuration& configuration, const QList<Device>& slaves, Prompter& prompter);
};
