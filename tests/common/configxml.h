#pragma once
// The files of a configuration folder written as raw XML, for the tests of the
// readers and the compiler: exactly the elements given, in the order given,
// with nothing of the program's own writers in between. (ConfigFolder in
// configfolder.h writes them through the program's writers instead.)

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Element name -> text, in file order.
using Keys = QList<QPair<QString, QString>>;

// Writes `text` (UTF-8) or `bytes` to `path`, replacing the file; false when
// it cannot.
bool writeText(const QString& path, const QString& text);
bool writeBytes(const QString& path, const QByteArray& bytes);
// A whole file (empty when missing or unreadable).
QByteArray readAll(const QString& path);

// pargen.xml in `dir` with these keys (in this order) under Par_Gen.
void writePargen(const QString& dir, const Keys& keys);

// One <Device> element of Net_Profi.xml. Every required element is present
// unless removed with `drop`; `extra` holds raw XML appended inside.
struct DeviceXml {
    int id = 3;
    QString idText;  // overrides `id` when set
    QString idModbus;               // empty: element left out
    QString nameGsd = QStringLiteral("TEST.GSD");
    QString indexN = QStringLiteral("4660");  // 0x1234
    QString prmDataLen = QStringLiteral("0");
    QList<int> prmData;
    QList<int> prmDataModify;
    QString numInp = QStringLiteral("0");
    QString numOut = QStringLiteral("0");
    QString minSlaveInterval = QStringLiteral("6");
    QString modConfFromDev = QStringLiteral("0");
    QString modSel;     // raw children of <Mod_Sel>
    QString modSelPrm;  // raw children of <Mod_Sel_Prm>; empty: element left out
    QString extra;
    QStringList drop;   // element names left out
    QString toXml() const;
};

// Net_Profi.xml in `dir` with these devices.
void writeNetwork(const QString& dir, const QList<DeviceXml>& devices);
// Profi_Opt.xml in `dir` with the two watchdog factors.
void writeProfiOpt(const QString& dir, const QString& wd1, const QString& wd2);

// GSD_File/`name` in the configuration folder `dir` holding the smallest GSD
// file (the header line and an Ident_Number): check and compile refuse a slave
// whose GSD copy is missing. False when it cannot be written.
bool writeStandInGsd(const QString& dir, const QString& name = QStringLiteral("TEST.GSD"));
// GSD_File/`name` copied from the real GSD files of tests/fixtures/gsd.
bool copyGsd(const QString& dir, const QString& name);
// The real GSD file `name` of tests/fixtures/gsd.
QString realGsdPath(const QString& name);

// Copies the folder `from` with everything below it to `to` (created).
bool copyFolder(const QString& from, const QString& to);
