#include "Menu.h"

#include <QAction>
#include <QTranslator>
#include <QtTest>

// A table that localises the quit item's shortcut letter to what the test asks for.
class QuitLetterTranslator : public QTranslator
{
public:
    QString letter;
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* key, const char*, int) const override
    {
        return qstrcmp(key, "Resourcen.MenueAblageBeendenShort") == 0 ? letter : QString();
    }
};

// The menu bar is built once per run, so this program builds it under a table whose quit
// letter is empty: the quit item then has no shortcut at all.
class TestMenuLocalised : public QObject
{
    Q_OBJECT

private slots:
    void emptyQuitLetterGivesNoShortcut()
    {
        QuitLetterTranslator table;
        table.letter = QStringLiteral(""); // empty, not missing
        QCoreApplication::installTranslator(&table);
        QAction* quit = Menu::Instance()->Item(QStringLiteral("AblageBeenden"));
        QCoreApplication::removeTranslator(&table);
        QVERIFY(quit);
        QVERIFY(quit->shortcut().isEmpty());
        QCOMPARE(quit->text(), QStringLiteral("Quit"));
        // The other shortcuts stay.
        QCOMPARE(Menu::Instance()->Item(QStringLiteral("AblageSpielwechseln"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_O));
    }
};

QTEST_MAIN(TestMenuLocalised)
#include "test_menu_localised.moc"
