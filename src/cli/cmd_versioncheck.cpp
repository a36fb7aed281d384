// pragmor-cli version-check TYPE: asks the maker's web service whether a newer
// configurator version exists for a converter type (server from
// PRAGMOR_UPDATE_URL, else the maker's). Prints the request, the reply and the
// answer; exit code 0 = newer version available, 1 = none, 2 = bad usage.

#include <QEventLoop>

#include "app/catalogue.h"
#include "app/versioncheck.h"
#include "cli/command.h"

namespace {

int runVersionCheck(const QStringList& allArgs)
{
    const QStringList args = afterOptionsEnd(allArgs);
    bool ok = false;
    const int type = args.size() == 1 ? args.first().toInt(&ok) : -1;
    if (!ok || !isValidConverterType(type)) {
        cliErr() << "usage: pragmor-cli version-check TYPE   (TYPE 0-15)\n";
        return 2;
    }
    VersionChecker checker(type);
    QEventLoop loop;
    bool newer = false;
    QObject::connect(&checker, &VersionChecker::finished, &loop, [&](bool n) {
        newer = n;
        loop.quit();
    });
    cliOut() << "request: " << versionCheckUrl(type).toString() << "\n";
    cliOut().flush();
    checker.Check_Version();
    loop.exec();
    cliOut() << "reply: " << checker.lastReply().trimmed() << "\n";
    cliOut() << "running version: " << converterInfo(type).version << "\n";
    if (newer)
        cliOut() << "newer version available: " << downloadUrl(type).toString() << "\n";
    else
        cliOut() << "no update available\n";
    return newer ? 0 : 1;
}

const CliRegistration reg{{"version-check", "version-check TYPE",
                           "ask the maker's web service for a newer version", runVersionCheck}};

}  // namespace
