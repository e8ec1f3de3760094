// The German string table as the program ships it: a user whose language is German sees German
// texts, every localisable key has its translation, and the blanks and tabs that the pieces of
// joined messages rely on survive the translation.

#include "App.h"
#include "GlobaleDaten.h"
#include "Resourcen.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTranslator>

namespace {

struct Text {
    const char* key;
    QString defaultText;
    QString (*lookup)(const QString&);
};

QList<Text> ResourcenTexts()
{
    QList<Text> texts;
#define PIMBOLO_LIST_TEXT(name, text) texts.append({"Resourcen." #name, QStringLiteral(text), &Resourcen::name});
    PIMBOLO_RESOURCEN(PIMBOLO_LIST_TEXT)
#undef PIMBOLO_LIST_TEXT
    return texts;
}

// Texts whose German is the same as the English (or German) default on purpose.
const QStringList SameInGerman = {QStringLiteral("Resourcen.VersionsAusgabe"),
                                  QStringLiteral("Resourcen.MenueAblageBeendenShort"),
                                  QStringLiteral("Resourcen.GameMemory01B"), QStringLiteral("Resourcen.ResSetsDP"),
                                  QStringLiteral("GlobaleDaten.DokuDatei")};

} // namespace

// The table loaded the way main() loads it, for the user's language.
class TestTranslations : public QObject {
    Q_OBJECT

    QTranslator translator_;

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
        QVERIFY(translator_.load(QLocale(), QStringLiteral("pimbolo"), QStringLiteral("_"), QStringLiteral(":/i18n")));
        QVERIFY(QCoreApplication::installTranslator(&translator_));
    }

    void germanUserSeesGermanTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("german");
        QTest::newRow("File menu") << Resourcen::MenuAblage() << QStringLiteral("Ablage");
        QTest::newRow("quit item") << Resourcen::MenueAblageBeenden() << QStringLiteral("Beenden");
        QTest::newRow("quit shortcut") << Resourcen::MenueAblageBeendenShort() << QStringLiteral("Q");
        QTest::newRow("game") << Resourcen::SpielRandom() << QStringLiteral("Bilder nach Zufall");
        QTest::newRow("big memory") << Resourcen::SpielMemoryGross() << QStringLiteral("Gleiche Bilder finden (groß)");
        QTest::newRow("quotes kept") << Resourcen::VoreinMenue06() << QStringLiteral("Knopf \"Beenden\" zeigen");
        QTest::newRow("one real tab") << Resourcen::VoreinMenue04() << QStringLiteral("Titel\tTyp");
        QTest::newRow("German default stays") << Resourcen::GameMemory01B() << QStringLiteral(" Bilder für dieses Spiel.");
        QTest::newRow("guide file name") << GlobaleDaten::DokuDatei() << QStringLiteral("User guide.pdf");
        QTest::newRow("sets folder message")
            << app::ResNichtSetOrdner() << QStringLiteral("Der gewählte Ordner enthält nicht die nötigen Sets (Set 1, Set 2...)");
    }

    void germanUserSeesGermanTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, german);
        QCOMPARE(text, german);
    }

    // A key missing from the table would silently show English in a German menu.
    void everyResourcenKeyHasAGermanText()
    {
        const QList<Text> texts = ResourcenTexts();
        QCOMPARE(texts.size(), 48);
        for (const Text& text : texts) {
            const QString german = translator_.translate(nullptr, text.key);
            QVERIFY2(!german.isEmpty(), text.key);
            QCOMPARE(text.lookup(QString()), german);
            if (!SameInGerman.contains(QLatin1String(text.key)))
                QVERIFY2(german != text.defaultText, text.key);
        }
    }

    // Messages are joined from pieces: "Der Ordner 'Set " + "3" + "' existiert nicht." needs
    // the blanks at the ends exactly where the English has them.
    void blanksAndTabsAtTheEndsMatchTheDefaults()
    {
        for (const Text& text : ResourcenTexts()) {
            const QString german = translator_.translate(nullptr, text.key);
            QVERIFY2(german.startsWith(QLatin1Char(' ')) == text.defaultText.startsWith(QLatin1Char(' ')), text.key);
            QVERIFY2(german.endsWith(QLatin1Char(' ')) == text.defaultText.endsWith(QLatin1Char(' ')), text.key);
            QVERIFY2(german.count(QLatin1Char('\t')) == text.defaultText.count(QLatin1Char('\t')), text.key);
        }
    }

    void otherKeysHaveGermanTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("guide") << QStringLiteral("GlobaleDaten.DokuDatei");
        QTest::newRow("sets folder not found") << QStringLiteral("app.ResSetOrdnerNichtGefunden");
        QTest::newRow("not a sets folder") << QStringLiteral("app.ResNichtSetOrdner");
        QTest::newRow("preferences: not a sets folder") << QStringLiteral("VoreinMenue.ResNichtSetOrdner");
        QTest::newRow("preferences not saved") << QStringLiteral("app.ResPrefNichtGeschrieben");
    }

    void otherKeysHaveGermanTexts()
    {
        QFETCH(QString, key);
        QVERIFY(!translator_.translate(nullptr, key.toUtf8().constData()).isEmpty());
    }

    void setsFolderRequestKeepsItsParagraphBreak()
    {
        const QString request = app::ResSetOrdnerNichtGefunden();
        QVERIFY(request.startsWith(QStringLiteral("Der Ordner mit den Sets")));
        QVERIFY(request.contains(QStringLiteral("\n\n")));
    }
};

int main(int argc, char** argv)
{
    // A German user: the language comes from LANG alone, as on a typical desktop.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", "de_DE.UTF-8");
    QCoreApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
