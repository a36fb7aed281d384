#pragma once
// The whole-network table editors opened from the main window's steps:
// "Set BDT Access" (type 7) and "TLS Known Certificates" (type 14).

#include "ui/mapping/tabledialog.h"

class AppState;

// A table dialog that edits the table file of the open configuration.
class TableFileDialog : public TableDialog {
    Q_OBJECT
public:
    TableFileDialog(const mapping::TableSpec& spec, SetLangOrder order, AppState& state, QWidget* parent);
    // Loads the file, opens the dialog; true when OK wrote it.
    bool run(Prompter& prompter);

protected:
    AppState& state_;
};

// "Broadcast Distribution Table Access".
class BdtAccessDialog : public TableFileDialog {
    Q_OBJECT
public:
    BdtAccessDialog(AppState& state, QWidget* parent = nullptr);
};

// "Definition the list of Known Certificates".
class KnownCertificatesDialog : public TableFileDialog {
    Q_OBJECT
public:
    KnownCertificatesDialog(AppState& state, QWidget* parent = nullptr);
};
