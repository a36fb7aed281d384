#pragma once
// Builds small configuration folders for the compiler tests and the expected
// bytes of a section from offset -> value tables.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "compiler/bankdump.h"

// Element name -> text, in file order.
using Keys = QList<QPair<QString, QString>>;

// pargen.xml with these keys (in this order) under Par_Gen.
void writePargen(const QString& dir, const Keys& keys);
void writeText(const QString& path, const QString& text);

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

void writeNetwork(const QString& dir, const QList<DeviceXml>& devices);
// GSD_File/`name` holding the smallest GSD file (an Ident_Number line): the
// compile needs every slave's GSD file.
void writeGsdStandIn(const QString& dir, const QString& name = QStringLiteral("TEST.GSD"));
void writeProfiOpt(const QString& dir, const QString& wd1, const QString& wd2);

// 2048 bytes: zero except the given values, bytes 2044..2047 = the sum of
// bytes 0..2043 (computed here, independently of the compiler).
QByteArray expectedBlock(const QList<QPair<int, QByteArray>>& values);
QByteArray le16(quint32 v);
QByteArray le32(quint32 v);
QByteArray bytes(std::initializer_list<int> values);

// Reads a whole file (empty when missing).
QByteArray readAll(const QString& path);

// The first differing offset of two byte arrays as text, for QVERIFY2.
QString firstDifference(const QByteArray& actual, const QByteArray& expected);

// The dump of a bank file must show each of `parts`.
#define VERIFY_DUMP(bytes, type, name, parts)                                                     \
    do {                                                                                          \
        QString dumpError;                                                                        \
        const QString dumped = bank::dumpBankFile(bytes, type, QStringLiteral(name), &dumpError); \
        QVERIFY2(dumpError.isEmpty(), qPrintable(dumpError));                                     \
        for (const char* part : parts)                                                            \
            QVERIFY2(dumped.contains(QLatin1String(part)), qPrintable(QString::fromLatin1(part) + " not in\n" + dumped)); \
    } while (0)
