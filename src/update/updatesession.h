#pragma once
// The rules of the update dialogs and of the ping test, without widgets: what
// each dialog shows when it opens, what its buttons check, and what it hands
// to the update tool.

#include <QString>
#include <QStringList>

#include "app/appstate.h"
#include "error/result.h"
#include "update/icmpecho.h"
#include "update/startprogram.h"
#include "update/updatetools.h"

// A tool ready to start: its full path and its command-line text. `error` is
// set (and nothing is to be started) when preparing failed.
struct ToolLaunch {
    QString program;
    QString commandLine;
    QStringList arguments;  // what the command line carries, one by one
    QString error;
    bool ok() const { return error.isEmpty() && !program.isEmpty(); }
};

// Text index and colour of the ping status line.
struct PingStatus {
    int textIndex;  // 159 found, 160 not found, 161 error
    bool found;     // green when found, red otherwise
};

// Ethernet update: IP page, then options page.
class EthernetUpdateSession {
public:
    explicit EthernetUpdateSession(AppState& state) : state_(state) {}

    // Every opening: the IP page, no successful ping yet, the octets from the
    // remembered address when it is valid (else left as they were).
    void open();
    QString address() const;  // the four octet texts joined by "."
    // The device address the configuration gives (Eth_IP1–Eth_IP4 of
    // pargen.xml); empty when no configuration is open, an octet is missing or
    // the address is not valid.
    QString configuredAddress() const;
    // Whether the octets name another device than the configured address
    // (false when there is none).
    bool differsFromConfigured() const;
    // Puts the configured address into the octets; a ping is needed again.
    bool takeConfiguredAddress();

    // Records a ping outcome; the status line to show.
    PingStatus pingResult(IcmpEcho::Outcome outcome);
    // Next: 162 without a successful ping; else remembers the address in the
    // settings and the options page is shown.
    Result<void> next();
    // Update: writes the job file (types 1, 6, 7, 14, 15) or builds the
    // command line of the type's tool.
    ToolLaunch prepare() const;

    QStringList octets{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    bool pingOk = false;    // Esegui_Ping
    int bacnetType = 0;     // set by "Update Device" for type 7
    UpdateFlags flags;      // kept between openings
    bool optionsPage = false;

private:
    AppState& state_;
};

// CAN update (types 10, 12): port and bit-rate page, then options page.
class CanUpdateSession {
public:
    explicit CanUpdateSession(AppState& state) : state_(state) {}

    // Every opening: page 1; the port list is refreshed by the dialog.
    void open() { optionsPage = false; }
    // Next: 969 when no port is chosen.
    Result<void> next(const QString& portText);
    ToolLaunch prepare(const QString& portText) const;

    int bitRatePosition = 0;  // kept between openings
    UpdateFlags flags;        // kept between openings
    bool optionsPage = false;

private:
    AppState& state_;
};

// USB update (type 13): one page; choice and read-back reset at each opening.
class UsbUpdateSession {
public:
    explicit UsbUpdateSession(AppState& state) : state_(state) {}

    void open()
    {
        choice = UsbFirmwareAndConfiguration;
        readBack = true;
    }
    // Empty program (nothing to start) for a type other than 13.
    ToolLaunch prepare(const QString& portText) const;

    int choice = UsbFirmwareAndConfiguration;
    bool readBack = true;

private:
    AppState& state_;
};

// Starts a prepared tool (shown normally) and waits for it.
ProgramRun startTool(const ToolLaunch& launch, int timeoutMs = kToolTimeoutMs, const WaitTick& tick = {});

// The ping test's proposed address: Eth_IP1–Eth_IP4 of pargen.xml joined by
// "." ("255" for each missing element) when a configuration is open and its
// pargen.xml exists, else "255.255.255.255".
QString proposePingAddress(const AppState& state);

// The result window of the ping test: kind (0 found, 1 not found, 2 error),
// title and message text indexes.
struct PingResultView {
    int kind;
    int titleIndex;
    int messageIndex;
};
PingResultView pingResultView(IcmpEcho::Outcome outcome);
