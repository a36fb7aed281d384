// The report in the program: the main window's button beside the last step,
// refused while no configuration is open; the dialog showing the report, its
// PDF (A4, not empty) and HTML files, and the file error message.

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "screenshot.h"
#include "app/langtext.h"
#include "app/prompter.h"
#include "reportfixture.h"
#include "ui/app/mainwindow.h"
#include "ui/generators/reportdialog.h"

using namespace reportfixture;

class TestReportDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LangText::fillDefaults(); }

    // The button sits in the row of the last step, right of its button.
    void buttonBesideTheLastStep_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type 0") << 0;
        QTest::newRow("type 7") << 7;
        QTest::newRow("type 15") << 15;
    }
    void buttonBesideTheLastStep()
    {
        QFETCH(int, type);
        QTemporaryDir dir;
        AppState state(type, dir.path());
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        w.show();
        QPushButton* report = w.reportButton();
        QVERIFY(report);
        QCOMPARE(report->text(), LT(1885));
        QPushButton* update = w.stepButton(Step::UpdateDevice);
        QVERIFY(report->isVisible());
        QCOMPARE(report->geometry().top(), update->geometry().top());
        QVERIFY(report->geometry().left() > update->geometry().right());
        QVERIFY(w.rect().contains(report->geometry()));

        // No configuration open: "Project not valid", nothing else.
        report->click();
        QCOMPARE(prompter.lastKind(), QStringLiteral("message"));
        QCOMPARE(prompter.lastText(), LT(21));
        QVERIFY(!w.findChild<ReportDialog*>());
    }

    void opensTheReportOfTheOpenConfiguration()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(c.state(), &prompter);
        w.show();
        QString shown;
        QTimer::singleShot(0, [&shown] {
            ReportDialog* d = nullptr;
            QTRY_VERIFY((d = qobject_cast<ReportDialog*>(QApplication::activeModalWidget())) != nullptr);
            shown = d->browser()->toPlainText();
            d->closeButton()->click();
        });
        w.reportButton()->click();
        QVERIFY(shown.contains(QStringLiteral("broker.plant.local")));
        QVERIFY(shown.contains(QStringLiteral("LEGO Mindstorms NXT")));
        QVERIFY(!shown.contains(kMqttPassword));
        QVERIFY(prompter.shown.isEmpty());
    }

    void savesPdfAndHtml()
    {
        ConfigFolder c = plantFolder(15);
        writeMqttConfig(c);
        ReportDialog d(c.state());
        d.refresh();
        d.show();
        QVERIFY(d.html().contains(QLatin1String("broker.plant.local")));
        QCOMPARE(d.windowTitle(), LT(1885));
        for (QPushButton* b : {d.printButton(), d.pdfButton(), d.htmlButton(), d.closeButton()})
            QVERIFY(d.rect().contains(b->geometry().translated(b->parentWidget()->mapTo(&d, QPoint()))));
        if (screenshot::wanted()) {
            // The dialog, and the first pages as an A4 page shows them (96 dpi).
            screenshot::save(d, "report.png");
            std::unique_ptr<QTextDocument> doc(d.browser()->document()->clone());
            const QSizeF page(794, 1123);
            doc->setPageSize(page);
            for (int i = 0; i < doc->pageCount() && i < 6; ++i) {
                QImage image(page.toSize(), QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.translate(0, -i * page.height());
                doc->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
                painter.end();
                screenshot::save(QPixmap::fromImage(image), QStringLiteral("report-page%1.png").arg(i + 1));
            }
        }

        const QString pdf = c.tempPath(QStringLiteral("report.pdf"));
        QString error;
        QVERIFY2(d.savePdf(pdf, &error), qPrintable(error));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.size() > 10000);
        QVERIFY(!bytes.contains(kMqttPassword.toUtf8()));

        const QString html = c.tempPath(QStringLiteral("report.html"));
        QVERIFY2(d.saveHtml(html, &error), qPrintable(error));
        QFile h(html);
        QVERIFY(h.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(h.readAll()), d.html());

        // A folder that does not exist: an error, no file.
        const QString bad = c.tempPath(QStringLiteral("none/report.pdf"));
        QVERIFY(!d.savePdf(bad, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(bad));
        QVERIFY(!d.saveHtml(c.tempPath(QStringLiteral("none/report.html")), &error));
    }
};

QTEST_MAIN(TestReportDialog)
#include "tst_reportdialog.moc"
