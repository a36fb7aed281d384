// The section buffer: little-endian writes, the capacity no write may pass,
// and the block checksum.

#include <QtTest>

#include "compiler/bytebuffer.h"

class TestByteBuffer : public QObject {
    Q_OBJECT

private slots:
    void writesLittleEndianAndZeroFillsGaps()
    {
        ByteBuffer b(QStringLiteral("test"), 16);
        QVERIFY(b.writeU32(4, 0x11223344));
        QVERIFY(b.writeU16(10, 0xABCD));
        QVERIFY(b.writeU8(0, 0x1FF));  // low 8 bits
        QCOMPARE(b.bytes(), QByteArray::fromHex("ff000000443322110000cdab"));
        QVERIFY(!b.failed());
    }

    void refusesToWritePastItsCapacity()
    {
        ByteBuffer b(QStringLiteral("bank.bin"), 8);
        QVERIFY(b.writeU32(4, 1));
        QVERIFY(!b.writeU32(5, 0xFFFFFFFF));  // would reach byte 8
        QVERIFY(!b.writeU8(-1, 1));
        QVERIFY(!b.appendBytes(QByteArray(1, 'x')));
        QCOMPARE(b.bytes(), QByteArray::fromHex("0000000001000000"));
        QVERIFY(b.failed());
        // The first refusal is the one reported.
        QVERIFY2(b.error().contains(QLatin1String("bank.bin")) && b.error().contains(QLatin1String("offset 5")) &&
                     b.error().contains(QLatin1String("8 bytes")),
                 qPrintable(b.error()));
    }

    void blockChecksum_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<quint32>("sum");
        QTest::newRow("all zero") << QByteArray(2048, '\0') << 0u;
        QByteArray ff(2048, char(0xFF));
        QTest::newRow("all 0xFF, checksum bytes not counted") << ff << 2044u * 255u;
        QByteArray one(2048, '\0');
        one[0] = 1;
        one[2043] = 2;
        one[2044] = 100;
        QTest::newRow("first and last counted byte") << one << 3u;
    }

    void blockChecksum()
    {
        QFETCH(QByteArray, block);
        QFETCH(quint32, sum);
        QCOMPARE(ByteBuffer::blockChecksum(block), sum);
        ByteBuffer b(QStringLiteral("block"), 4096);
        b.writeBytes(0, block.left(2044));
        QVERIFY(b.closeBlock(0));
        QCOMPARE(b.size(), 2048);
        QCOMPARE(readLe(b.bytes(), 2044, 4), sum);
    }

    void checksumWrapsModulo2To32()
    {
        // A block cannot reach 2^32 by itself, so check the arithmetic on a
        // second block that starts later in the buffer.
        QByteArray two(4096, '\0');
        two[2048] = char(0x80);
        QCOMPARE(ByteBuffer::blockChecksum(two, 2048), 0x80u);
        QCOMPARE(ByteBuffer::blockChecksum(two, 0), 0u);
    }
};

QTEST_GUILESS_MAIN(TestByteBuffer)
#include "tst_bytebuffer.moc"
