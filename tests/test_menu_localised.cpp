#include "Menu.h"
#include "Resourcen.h"

#include <QAction>
#include <QTranslator>
#include <QtTest>

// The menu bar is built once per run, so this program builds it under a table of its own,
// compiled by the build exactly as the program's tables, whose quit letter is empty: the quit
// item then has no shortcut at all.
class TestMenuLocalised : public QObject
{
    Q_OBJECT

    QTranslator table_;

private slots:
    void initTestCase()
    {
        QVERIFY(table_.load(QStringLiteral(":/i18n/empty_quit_letter.qm")));
        QVERIFY(QCoreApplication::installTranslator(&table_));
    }

    void emptyQuitLetterGivesNoShortcut()
    {
        QCOMPARE(Resourcen::MenueAblageBeendenShort(), QString());
        QAction* quit = Menu::Instance()->Item(QStringLiteral("AblageBeenden"));
        QVERIFY(quit);
        QVERIFY(quit->shortcut().isEmpty());
        QCOMPARE(quit->text(), QStringLiteral("Beenden"));
        // The other shortcuts stay.
        QCOMPARE(Menu::Instance()->Item(QStringLiteral("AblageSpielwechseln"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
    }

    // An unfinished translation is no translation: the built-in text stays.
    void unfinishedTranslationKeepsTheDefault()
    {
        QCOMPARE(Resourcen::MenuAblageFullscreen(), QStringLiteral("Fullscreen"));
        QCOMPARE(Menu::Instance()->Item(QStringLiteral("AblageFullscreen"))->text(), QStringLiteral("Fullscreen"));
    }
};

QTEST_MAIN(TestMenuLocalised)
#include "test_menu_localised.moc"
