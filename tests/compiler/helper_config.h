#pragma once
// The expected bytes of a section from offset -> value tables, for the
// compiler tests (their configuration folders: configfolder.h, configxml.h).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "compiler/bankdump.h"
#include "configfolder.h"
#include "configxml.h"
#include "verifyok.h"

// 2048 bytes: zero except the given values, bytes 2044..2047 = the sum of
// bytes 0..2043 (computed here, independently of the compiler).
QByteArray expectedBlock(const QList<QPair<int, QByteArray>>& values);
QByteArray le16(quint32 v);
QByteArray le32(quint32 v);
QByteArray bytes(std::initializer_list<int> values);

// The first differing offset of two byte arrays as text, for QVERIFY2.
QString firstDifference(const QByteArray& actual, const QByteArray& expected);

// The dump of a bank file must show each of `parts`.
#define VERIFY_DUMP(bytes, type, name, parts)                                                     \
    do {                                                                                          \
        const Result<QString> dumpedResult = bank::dumpBankFile(bytes, type, QStringLiteral(name));   \
        QVERIFY_OK(dumpedResult);                                                                 \
        const QString& dumped = *dumpedResult;                                                    \
        for (const char* part : parts)                                                            \
            QVERIFY2(dumped.contains(QLatin1String(part)), qPrintable(QString::fromLatin1(part) + " not in\n" + dumped)); \
    } while (0)

// A configuration folder as "New Configuration" creates it (with bin/), and
// the stand-in GSD copy TEST.GSD that DeviceXml's slaves name.
ConfigFolder newConfiguration(ConverterType type = 0);
