// The window check the picture slots assert with (tests/common/shownwindow.h):
// it names each fault a person would see, and none in a window laid out whole.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "shownwindow.h"

class TestShownWindow : public QObject {
    Q_OBJECT
private slots:
    void wholeWindowHasNoFault()
    {
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        layout->addWidget(new QLabel(QStringLiteral("A caption of some length")));
        layout->addWidget(new QPushButton(QStringLiteral("&Insert a Module")));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(shownWindowFaults(d), QStringList());
    }

    void faultsAreNamed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("not shown") << "not shown";
        QTest::newRow("too large") << "larger than a 1366×768 screen leaves";
        QTest::newRow("button caption clipped") << "QPushButton \"Moves Module in Position\" cut off:";
        QTest::newRow("label clipped") << "QLabel \"Module Configuration Bytes\" cut off:";
        QTest::newRow("button outside") << "QPushButton \"OK\" cut off by the edge";
    }
    void faultsAreNamed()
    {
        QFETCH(QString, fault);
        QDialog d;
        d.resize(300, 200);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag == "too large")
            d.resize(1400, 700);
        if (tag == "button caption clipped")
            (new QPushButton(QStringLiteral("Moves Module in Position"), &d))->setGeometry(10, 10, 40, 25);
        if (tag == "label clipped")
            (new QLabel(QStringLiteral("Module Configuration Bytes"), &d))->setGeometry(10, 10, 40, 25);
        if (tag == "button outside")
            (new QPushButton(QStringLiteral("OK"), &d))->setGeometry(270, 180, 80, 30);
        if (tag != "not shown") {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
        }
        const QStringList faults = shownWindowFaults(d);
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults[0].contains(fault), qPrintable(faults[0]));
    }
};

QTEST_MAIN(TestShownWindow)
#include "tst_shownwindow.moc"
