#pragma once
// "Set BACnet Access" (type 9): the BACnet client access table, read and
// write pages. The address column follows the BACnet type of the
// communication settings (IP address, MS/TP station, or hidden), so the
// step keeps one table dialog per shape and opens the one the settings ask for.

#include <QObject>

#include <map>

#include "app/prompter.h"

class AppState;
class QWidget;
class TableFileDialog;

class BacnetMasterAccessStep : public QObject {
    Q_OBJECT
public:
    BacnetMasterAccessStep(AppState& state, QWidget* parent);

    // Reads the BACnet type (text 935 when the settings do not say, BACnet/IP
    // then), loads the file and opens the dialog; true when OK wrote it.
    bool run(Prompter& prompter);
    // The dialog of one BACnet type (created on first use).
    TableFileDialog& dialogFor(int bacnetType);

private:
    AppState& state_;
    QWidget* window_;
    std::map<int, TableFileDialog*> dialogs_;  // by shape: IP, MS/TP, hidden
};
