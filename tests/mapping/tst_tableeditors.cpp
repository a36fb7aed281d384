// The BDT and TLS certificate editors as a user meets them: opened from the
// main window's step, rows typed into the grid, a row copied and pasted, OK,
// and the same rows when the editor is opened again.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "screenshot.h"
#include "app/langtext.h"
#include "app/startup.h"
#include "mapping/tables.h"
#include "ui/app/mainwindow.h"
#include "ui/mapping/tablemodel.h"
#include "ui/mapping/tablesteps.h"
#include "ui/mapping/tableview.h"

namespace {

template <class D>
void whenShown(std::function<void(D*)> fn)
{
    QTimer::singleShot(0, [fn] {
        D* d = nullptr;
        QTRY_VERIFY((d = qobject_cast<D*>(QApplication::activeModalWidget())) != nullptr);
        fn(d);
    });
}

// The cell editor open in the view (a closed one is hidden until deleted).
QLineEdit* openEditor(TableView* view)
{
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types `text` into the cell (row, column) of the view as a user does.
void typeInto(TableView* view, int row, int column, const QString& text)
{
    const QModelIndex index = view->model()->index(row - 1, column);
    view->setCurrentIndex(index);
    view->edit(index);
    QLineEdit* edit = openEditor(view);
    if (!edit) {
        QFAIL("no cell editor opened");
        return;
    }
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!openEditor(view));
}

QString cell(TableDialog* d, int row, int column)
{
    return d->model(0)->index(row - 1, column).data(Qt::EditRole).toString();
}

}  // namespace

class TestTableEditors : public QObject {
    Q_OBJECT
private slots:
    void bdtThroughMainWindow()
    {
        QTemporaryDir dir;
        AppState state(7, dir.path());
        startUp(state);
        QVERIFY(QDir().mkpath(dir.filePath("PROJECTS/Plant/bin")));
        state.setConfigDir(dir.filePath("PROJECTS/Plant"));
        state.set_files();
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        w.show();

        whenShown<BdtAccessDialog>([](BdtAccessDialog* d) {
            QCOMPARE(d->windowTitle(), LT(1300));
            TableView* view = d->view(0);
            typeInto(view, 1, 2, "192.168.1.10");
            typeInto(view, 1, 3, "255.255.255.0");
            typeInto(view, 1, 4, "47808");
            typeInto(view, 1, 5, "peer A");
            typeInto(view, 2, 2, "10.0.0.2");
            typeInto(view, 2, 3, "255.0.255.0");
            typeInto(view, 2, 4, "47809");
            // Row 2 disabled by a click on its box.
            d->model(0)->setData(d->model(0)->index(1, 1), Qt::Unchecked, Qt::CheckStateRole);
            // Copy row 1 into row 3.
            view->setCurrentIndex(view->model()->index(0, 2));
            d->copyButton()->click();
            view->setCurrentIndex(view->model()->index(2, 2));
            d->pasteButton()->click();
            screenshot::save(*d, "bdt-editor.png");
            d->okButton()->click();
        });
        w.stepButton(Step::SetBdtAccess)->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.lastText()));
        QVERIFY(QFileInfo::exists(dir.filePath("PROJECTS/Plant/BACnet_BDT.xml")));

        whenShown<BdtAccessDialog>([](BdtAccessDialog* d) {
            QCOMPARE(cell(d, 1, 2), QString("192.168.1.10"));
            QCOMPARE(cell(d, 1, 5), QString("peer A"));
            QCOMPARE(cell(d, 2, 1), QString("N"));
            QCOMPARE(cell(d, 2, 3), QString("255.0.255.0"));
            QCOMPARE(cell(d, 3, 2), QString("192.168.1.10"));
            QCOMPARE(cell(d, 3, 4), QString("47808"));
            QCOMPARE(cell(d, 4, 2), QString());
            // Paste needs a copy in this opening.
            d->pasteButton()->click();
            d->cancelButton()->click();
        });
        w.stepButton(Step::SetBdtAccess)->click();
        QCOMPARE(prompter.lastText(), LT(1013));
    }

    void tlsThroughMainWindow()
    {
        QTemporaryDir dir;
        AppState state(14, dir.path());
        startUp(state);
        QVERIFY(QDir().mkpath(dir.filePath("PROJECTS/Plant/bin")));
        state.setConfigDir(dir.filePath("PROJECTS/Plant"));
        state.set_files();
        ScriptedPrompter prompter;
        TFPragmoreFirmWare w(state, &prompter);
        w.show();
        whenShown<KnownCertificatesDialog>([](KnownCertificatesDialog* d) {
            QCOMPARE(d->windowTitle(), LT(1500));
            d->model(0)->setData(d->model(0)->index(0, 2), "-----BEGIN CERTIFICATE-----\nnot really\n", Qt::EditRole);
            typeInto(d->view(0), 1, 3, "client");
            screenshot::save(*d, "tls-editor.png");
            d->okButton()->click();
        });
        w.stepButton(Step::TlsKnownCertificates)->click();
        // The enabled text that is no certificate is stored with a warning.
        QCOMPARE(prompter.lastKind(), QString("warning"));
        const mapping::ReadTable back =
            mapping::readTable(mapping::tlsCertSpec(), config::Configuration(dir.filePath("PROJECTS/Plant"), 14));
        QCOMPARE(back.data.groups[0], (mapping::Rows{{"Y", "-----BEGIN CERTIFICATE-----\nnot really\n", "client"}}));
    }

    // An unreadable file is shown as an error and the editor does not open,
    // so OK can never replace it with empty rows.
    void unreadableFileIsKept()
    {
        QTemporaryDir dir;
        AppState state(7, dir.path());
        startUp(state);
        QVERIFY(QDir().mkpath(dir.filePath("PROJECTS/Plant/bin")));
        state.setConfigDir(dir.filePath("PROJECTS/Plant"));
        state.set_files();
        const QString path = dir.filePath("PROJECTS/Plant/BACnet_BDT.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<BACnet_BDT><row");
        f.close();
        ScriptedPrompter prompter;
        BdtAccessDialog dialog(state);
        QVERIFY(!dialog.run(prompter));
        QCOMPARE(prompter.lastKind(), QString("error"));
        QVERIFY(prompter.lastText().contains("BACnet_BDT.xml"));
        QFile g(path);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), QByteArray("<BACnet_BDT><row"));
    }
};

QTEST_MAIN(TestTableEditors)
#include "tst_tableeditors.moc"
