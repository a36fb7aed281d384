/*
 * Checks that callbacks registered with LanguageChange run by their SetLangOrder place, and that
 * deleting an object takes its callback out of the list.
 */
#include <QtTest>

#include "app/languagechange.h"

class TestLanguageChange : public QObject {
    Q_OBJECT
private slots:
    // Windows re-read their texts in the fixed order, whatever order they
    // were created in; a destroyed window drops out.
    void order()
    {
        QStringList calls;
        auto* open = new QObject;
        auto* main = new QObject;
        auto* later = new QObject;
        auto* newConf = new QObject;
        // The objects are added as open, later, main, new, so the expected result cannot come from
        // the order of registration.
        LanguageChange::add(SetLangOrder::OpenConfiguration, open, [&] { calls << "open"; });
        LanguageChange::add(SetLangOrder::Other, later, [&] { calls << "later"; });
        LanguageChange::add(SetLangOrder::MainWindow, main, [&] { calls << "main"; });
        LanguageChange::add(SetLangOrder::NewConfiguration, newConf, [&] { calls << "new"; });
        LanguageChange::Change_Language();
        QCOMPARE(calls, (QStringList{"main", "new", "open", "later"}));

        delete newConf;
        calls.clear();
        LanguageChange::Change_Language();
        QCOMPARE(calls, (QStringList{"main", "open", "later"}));
        delete open;
        delete main;
        delete later;
        // The list outlives this test and the callbacks refer to the local calls, so none may
        // remain.
        QCOMPARE(LanguageChange::count(), 0);
    }
};

QTEST_MAIN(TestLanguageChange)
#include "tst_languagechange.moc"
