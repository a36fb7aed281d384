#include "update/updatesession.h"

#include <QDir>
#include <QFileInfo>

#include "xml/xmldoc.h"

void EthernetUpdateSession::open()
{
    optionsPage = false;
    pingOk = false;
    QStringList parts;
    if (Valid_IP(state_.settings.ipAddress, parts))
        octets = parts;
}

QString EthernetUpdateSession::address() const
{
    return octets.join(QLatin1Char('.'));
}

PingStatus EthernetUpdateSession::pingResult(IcmpEcho::Outcome outcome)
{
    switch (outcome) {
    case IcmpEcho::Outcome::Found:
        pingOk = true;
        return {159, true};
    case IcmpEcho::Outcome::NotFound:
        pingOk = false;
        return {160, false};
    case IcmpEcho::Outcome::Error:
        break;
    }
    pingOk = false;
    return {161, false};
}

CheckResult EthernetUpdateSession::next()
{
    if (!pingOk)
        return CheckResult::fail(162);
    optionsPage = true;
    state_.settings.ipAddress = address();
    return CheckResult::pass();
}

ToolLaunch EthernetUpdateSession::prepare() const
{
    ToolLaunch launch;
    const ConverterType type = state_.type();
    const QString appDir = state_.appDir();
    launch.program = QDir(appDir).filePath(ethernetToolName(type));
    if (usesEthernetJobFile(type)) {
        const QDomDocument job =
            ethernetUpdateJob(type, address(), flags, bacnetType, appDir, state_.configDir());
        const QString path = QDir(appDir).filePath(ethernetJobFileName());
        QString error;
        if (!xmlio::save(job, path, &error))
            launch.error = QStringLiteral("Error!!! The update job file could not be written:\n%1").arg(error);
        return launch;
    }
    launch.commandLine = ethernetCommandLine(type, address(), flags, appDir, state_.configDir());
    return launch;
}

CheckResult CanUpdateSession::next(const QString& portText)
{
    if (portText.isEmpty())
        return CheckResult::fail(969);
    optionsPage = true;
    return CheckResult::pass();
}

ToolLaunch CanUpdateSession::prepare(const QString& portText) const
{
    ToolLaunch launch;
    const ConverterType type = state_.type();
    launch.program = QDir(state_.appDir()).filePath(canToolName(type));
    launch.commandLine =
        canCommandLine(type, portText, bitRatePosition, flags, state_.appDir(), state_.configDir());
    return launch;
}

ToolLaunch UsbUpdateSession::prepare(const QString& portText) const
{
    ToolLaunch launch;
    if (state_.type() != 13)
        return launch;
    launch.program = QDir(state_.appDir()).filePath(usbToolName());
    launch.commandLine = usbCommandLine(state_.type(), portText, choice, readBack, state_.appDir(), state_.configDir());
    return launch;
}

ProgramRun startTool(const ToolLaunch& launch, int timeoutMs, const WaitTick& tick)
{
    return Start_Program(launch.program, launch.commandLine, 0, timeoutMs, tick);
}

QString proposePingAddress(bool configurationOpen, const QString& pargenPath)
{
    const QString none = QStringLiteral("255.255.255.255");
    if (!configurationOpen || !QFileInfo::exists(pargenPath))
        return none;
    const xmlio::Loaded loaded = xmlio::load(pargenPath);
    QStringList parts;
    for (const char* key : {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"}) {
        if (loaded.ok() && xmlio::hasChild(loaded.root, QLatin1String(key)))
            parts.append(xmlio::childText(loaded.root, QLatin1String(key)));
        else
            parts.append(QStringLiteral("255"));
    }
    return parts.join(QLatin1Char('.'));
}

QString proposePingAddress(const AppState& state)
{
    return proposePingAddress(state.hasConfiguration(), state.files().pargen);
}

PingResultView pingResultView(IcmpEcho::Outcome outcome)
{
    switch (outcome) {
    case IcmpEcho::Outcome::Found: return {0, 102, 103};
    case IcmpEcho::Outcome::NotFound: return {1, 104, 105};
    case IcmpEcho::Outcome::Error: break;
    }
    return {2, 106, 107};
}
