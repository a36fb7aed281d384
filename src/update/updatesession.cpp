#include "update/updatesession.h"

#include <QDir>

#include "xml/xmltree.h"

void EthernetUpdateSession::open()
{
    optionsPage = false;
    pingOk = false;
    // Valid_IP() fills its list even when it fails, so the result goes through a temporary and
    // octets changes only on success.
    QStringList parts;
    if (Valid_IP(state_.settings.ipAddress, parts))
        octets = parts;
}

QString EthernetUpdateSession::address() const
{
    return octets.join(QLatin1Char('.'));
}

QString EthernetUpdateSession::configuredAddress() const
{
    if (!state_.hasConfiguration())
        return {};
    const Result<xmlio::TreeDocument> loaded = state_.configuration().file(QStringLiteral("pargen.xml"));
    if (!loaded.ok())
        return {};
    QStringList parts;
    for (const char* key : {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"}) {
        if (!xmlio::hasChild(loaded->root, QString::fromLatin1(key)))
            return {};
        parts.append(xmlio::childText(loaded->root, QString::fromLatin1(key)).trimmed());
    }
    QStringList valid;
    if (!Valid_IP(parts.join(QLatin1Char('.')), valid))
        return {};
    return valid.join(QLatin1Char('.'));
}

bool EthernetUpdateSession::differsFromConfigured() const
{
    QStringList configured;
    if (!Valid_IP(configuredAddress(), configured))
        return false;
    QStringList typed;
    // Typed text that is no address counts as different, once a valid configured address exists.
    if (!Valid_IP(address(), typed))
        return true;
    for (int i = 0; i < 4; ++i)
        if (typed[i].toInt() != configured[i].toInt())
            return true;
    return false;
}

bool EthernetUpdateSession::takeConfiguredAddress()
{
    QStringList parts;
    if (!Valid_IP(configuredAddress(), parts))
        return false;
    octets = parts;
    // An earlier success belonged to the address just replaced.
    pingOk = false;
    return true;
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

Result<void> EthernetUpdateSession::next()
{
    if (!pingOk)
        return Error::of(162);
    optionsPage = true;
    state_.settings.ipAddress = address();
    return {};
}

ToolLaunch EthernetUpdateSession::prepare() const
{
    ToolLaunch launch;
    const ConverterType type = state_.type();
    const QString appDir = state_.appDir();
    launch.program = QDir(appDir).filePath(ethernetToolName(type));
    launch.error = updateFolderProblem(appDir, state_.configDir());
    if (!launch.error.isEmpty())
        return launch;
    if (usesEthernetJobFile(type)) {
        const QDomDocument job =
            ethernetUpdateJob(type, address(), flags, bacnetType, appDir, state_.configDir());
        const QString path = QDir(appDir).filePath(ethernetJobFileName());
        if (const Result<void> saved = xmlio::save(job, path); !saved)
            launch.error =
                QStringLiteral("Error!!! The update job file could not be written:\n%1").arg(saved.error().message());
        return launch;
    }
    const ToolArguments a = ethernetArguments(type, address(), flags, appDir, state_.configDir());
    launch.commandLine = a.text();
    launch.arguments = a.list();
    return launch;
}

Result<void> CanUpdateSession::next(const QString& portText)
{
    if (portText.isEmpty())
        return Error::of(969);
    optionsPage = true;
    return {};
}

ToolLaunch CanUpdateSession::prepare(const QString& portText) const
{
    ToolLaunch launch;
    const ConverterType type = state_.type();
    launch.program = QDir(state_.appDir()).filePath(canToolName(type));
    launch.error = updateFolderProblem(state_.appDir(), state_.configDir());
    if (!launch.error.isEmpty())
        return launch;
    const ToolArguments a =
        canArguments(type, portText, bitRatePosition, flags, state_.appDir(), state_.configDir());
    launch.commandLine = a.text();
    launch.arguments = a.list();
    return launch;
}

ToolLaunch UsbUpdateSession::prepare(const QString& portText) const
{
    ToolLaunch launch;
    if (updatePathForType(state_.type()) != UpdatePath::Usb)
        return launch;
    launch.program = QDir(state_.appDir()).filePath(usbToolName());
    launch.error = updateFolderProblem(state_.appDir(), state_.configDir());
    if (!launch.error.isEmpty())
        return launch;
    const ToolArguments a = usbArguments(portText, choice, readBack, state_.appDir(), state_.configDir());
    launch.commandLine = a.text();
    launch.arguments = a.list();
    return launch;
}

ProgramRun startTool(const ToolLaunch& launch, int timeoutMs, const WaitTick& tick)
{
    return Start_Program(launch.program, launch.commandLine, launch.arguments, 0, timeoutMs, tick);
}

QString proposePingAddress(const AppState& state)
{
    const QString none = QStringLiteral("255.255.255.255");
    if (!state.hasConfiguration())
        return none;
    const Result<xmlio::TreeDocument> loaded = state.configuration().file(QStringLiteral("pargen.xml"));
    if (!loaded && loaded.error().kind == ErrorKind::Missing)
        return none;
    QStringList parts;
    for (const char* key : {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"}) {
        if (loaded.ok() && xmlio::hasChild(loaded->root, QString::fromLatin1(key)))
            parts.append(xmlio::childText(loaded->root, QString::fromLatin1(key)));
        else
            parts.append(QStringLiteral("255"));
    }
    return parts.join(QLatin1Char('.'));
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
