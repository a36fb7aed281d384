#include "configfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "configxml.h"

ConfigFolder::ConfigFolder(ConverterType type, const ConfigFolderPlace& place)
    : root_(std::make_unique<QTemporaryDir>())
{
    if (!root_->isValid())
        QTest::qFail(qPrintable(root_->errorString()), __FILE__, __LINE__);
    const QString appDir = place.appDir.isEmpty() ? root_->path() : root_->filePath(place.appDir);
    QDir().mkpath(appDir);
    state_ = std::make_unique<AppState>(type, appDir);
    if (place.fixedFolders)
        state_->createFixedFolders();
    if (!place.folder.isEmpty()) {
        const QString dir = QDir(appDir).filePath(place.folder);
        if (!QDir().mkpath(dir))
            QTest::qFail(qPrintable(QStringLiteral("cannot create ") + dir), __FILE__, __LINE__);
        state_->setConfigDir(dir);
        state_->set_files();
    }
}

ConfigFolder::~ConfigFolder() = default;
ConfigFolder::ConfigFolder(ConfigFolder&&) noexcept = default;
ConfigFolder& ConfigFolder::operator=(ConfigFolder&&) noexcept = default;

QString ConfigFolder::path(const QString& name) const { return QDir(dir()).filePath(name); }
QString ConfigFolder::tempPath(const QString& name) const { return root_->filePath(name); }

void ConfigFolder::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).path());
    QVERIFY2(writeBytes(file, bytes), qPrintable(file));
}

QByteArray ConfigFolder::readFile(const QString& name) const { return readAll(path(name)); }

void ConfigFolder::writeSettings(const std::function<void(pargen::Values&)>& edit) const
{
    pargen::Values v = pargen::defaults(type(), true);
    if (edit)
        edit(v);
    writeSettings(v);
}

void ConfigFolder::writeSettings(const pargen::Values& values) const
{
    QString error;
    QVERIFY2(pargen::write(configuration(), values, &error), qPrintable(error));
}

void ConfigFolder::editSettings(const QString& field, const QString& value) const
{
    ::editSettings(*state_, field, value);
}

void ConfigFolder::saveNetwork(const QList<Device>& devices) const
{
    ProfibusNetwork net(type());
    net.Devices = devices;
    saveNetwork(net);
}

void ConfigFolder::saveNetwork(const ProfibusNetwork& network) const { ::saveNetwork(*state_, network); }
ProfibusNetwork ConfigFolder::loadNetwork() const { return ::loadNetwork(*state_); }

void ConfigFolder::editNetwork(const std::function<void(ProfibusNetwork&)>& edit) const
{
    ::editNetwork(*state_, edit);
}

void ConfigFolder::writeStandInGsd(const QString& name) const { QVERIFY(::writeStandInGsd(dir(), name)); }

void ConfigFolder::copyGsd(const QString& name) const { QVERIFY2(::copyGsd(dir(), name), qPrintable(name)); }

void ConfigFolder::makeBinDir() const { QVERIFY(QDir().mkpath(files().binDir)); }

QStringList ConfigFolder::binFiles() const { return QDir(files().binDir).entryList(QDir::Files, QDir::Name); }

QByteArray ConfigFolder::bin(const QString& name) const { return readAll(QDir(files().binDir).filePath(name)); }

QString ConfigFolder::copyTo(const QString& name) const
{
    const QString copy = tempPath(name);
    if (!copyFolder(dir(), copy))
        QTest::qFail(qPrintable(QStringLiteral("cannot copy %1 to %2").arg(dir(), copy)), __FILE__, __LINE__);
    return copy;
}

ConfigFolder storedConfiguration(ConverterType type, const QList<Device>& devices,
                                 const std::function<void(pargen::Values&)>& edit)
{
    ConfigFolder c(type);
    c.writeSettings(edit);
    c.saveNetwork(devices);
    c.writeStandInGsd(QStringLiteral("s.gsd"));
    return c;
}

AppState stateOf(ConverterType type, const QString& dir)
{
    AppState s(type, QFileInfo(dir).path());
    s.setConfigDir(dir);
    s.set_files();
    return s;
}

void editSettings(const AppState& state, const QString& field, const QString& value)
{
    pargen::ReadResult r = pargen::read(state.configuration());
    QCOMPARE(int(r.status), int(pargen::ReadStatus::Ok));
    r.values.set(field, value);
    QString error;
    QVERIFY2(pargen::write(state.configuration(), r.values, &error), qPrintable(error));
}

ProfibusNetwork loadNetwork(const AppState& state)
{
    ProfibusNetwork net(state.type());
    const NetworkLoadResult r = net.Carica_XML(state.configuration());
    if (!r.ok)
        QTest::qFail(qPrintable(QStringLiteral("the network does not load: ") + r.error), __FILE__, __LINE__);
    return net;
}

void saveNetwork(const AppState& state, const ProfibusNetwork& network)
{
    QString error;
    QVERIFY2(network.Salva_XML(state.configuration(), &error), qPrintable(error));
}

void editNetwork(const AppState& state, const std::function<void(ProfibusNetwork&)>& edit)
{
    ProfibusNetwork net = loadNetwork(state);
    if (QTest::currentTestFailed())
        return;
    edit(net);
    saveNetwork(state, net);
}
