/*
 * Checks the program's English texts when no translation table is installed, and that an installed
 * translator replaces them key by key. Resourcen, GlobaleDaten and app hand out each text through
 * a function call, so installing or removing a translator changes the next call's result.
 * TableTranslator answers from an in-memory hash keyed by the source text, which here is a key
 * such as "Resourcen.SpielRandom" rather than English.
 */
#include "App.h"
#include "GlobaleDaten.h"
#include "Resourcen.h"

#include <QTranslator>
#include <QtTest>

// A translation table made in code: answers only for the keys it was given.
class TableTranslator : public QTranslator
{
public:
    explicit TableTranslator(QHash<QString, QString> table) : table_(std::move(table)) {}
    // A QTranslator with no file loaded reports itself empty; this one holds its texts in table_
    // and says so.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        // Only sourceText picks the entry; context, disambiguation and count are ignored.
        const auto found = table_.find(QString::fromUtf8(sourceText));
        // A missing key yields a null QString, while a stored empty text comes back as a non-null
        // empty one, the difference the test below relies on.
        return found == table_.end() ? QString() : *found;
    }

private:
    QHash<QString, QString> table_;
};

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutTables_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Several texts are pieces that callers join, so the blanks at their ends are part of the
        // expected value.
        QTest::newRow("memory piece B begins with a blank") << Resourcen::GameMemory01B() << QStringLiteral(" pictures for this game.");
        QTest::newRow("memory piece A ends in a blank") << Resourcen::GameMemory01A() << QStringLiteral("You need at least ");
        QTest::newRow("sets message piece C ends in a blank")
            << Resourcen::ErstellDateiListe02C() << QStringLiteral("Please, create this again or copy it from the original archive. ");
        QTest::newRow("preferences piece C ends in a blank")
            << Resourcen::VoreinMenue01C() << QStringLiteral("Please, create this again or copy it from the original archive. ");
        QTest::newRow("sets message piece A") << Resourcen::ErstellDateiListe02A() << QStringLiteral("The folder 'Set ");
        QTest::newRow("file list header has one tab") << Resourcen::VoreinMenue04() << QStringLiteral("Title\tType");
        QTest::newRow("quit check box keeps its quotes") << Resourcen::VoreinMenue06() << QStringLiteral("Show Button \"Quit\"");
        QTest::newRow("quit letter") << Resourcen::MenueAblageBeendenShort() << QStringLiteral("Q");
        QTest::newRow("version template") << Resourcen::VersionsAusgabe() << QStringLiteral("Version ^0 M");
        QTest::newRow("guide file") << GlobaleDaten::DokuDatei() << QStringLiteral("User guide.pdf");
        QTest::newRow("sets folder request")
            << app::ResSetOrdnerNichtGefunden()
            << QStringLiteral("The folder with the sets was not found.\n\nPlease select the folder with the sets (Set 1, Set 2,...) in the following dialog.");
        QTest::newRow("not a sets folder")
            << app::ResNichtSetOrdner() << QStringLiteral("This selected folder does not contain the necessary sets (Set 1, Set 2...)");
    }

    void defaultsWithoutTables()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void headerSplitsIntoTwoColumns()
    {
        const QString header = Resourcen::VoreinMenue04();
        // Title, one tab and Type give 5 + 1 + 4 = 10 characters, so the tab is one real
        // character, not a backslash and a t.
        QCOMPARE(header.size(), 10);
        QCOMPARE(header.split(QLatin1Char('\t')), (QStringList{QStringLiteral("Title"), QStringLiteral("Type")}));
        // Show Button "Quit" counts 18 characters only when each quote is a single character.
        QCOMPARE(Resourcen::VoreinMenue06().size(), 18);
    }

    // A translated text wins; an empty translation is a text of its own, not a missing one.
    void translationsReplaceDefaults()
    {
        TableTranslator table({{QStringLiteral("Resourcen.SpielRandom"), QStringLiteral("Bilder per Zufall")},
                               {QStringLiteral("Resourcen.MenueAblageBeendenShort"), QStringLiteral("")}});
        QCoreApplication::installTranslator(&table);
        QCOMPARE(Resourcen::SpielRandom(), QStringLiteral("Bilder per Zufall"));
        QCOMPARE(Resourcen::MenueAblageBeendenShort(), QString());
        // A key the table lacks still gives the English default.
        QCOMPARE(Resourcen::SpielKeyPress(), QStringLiteral("Picture by Keypress"));
        QCoreApplication::removeTranslator(&table);
        // Nothing is cached: the default is back once the table is gone.
        QCOMPARE(Resourcen::SpielRandom(), QStringLiteral("Pictures by random"));
    }
};

QTEST_MAIN(TestTexts)
#include "test_texts.moc"
