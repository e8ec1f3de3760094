// The rules of "Guess Numbers" without a window: layout, turns, guesses and the hint.
#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "TestFixtures.h"
#include "ZahlenRaten.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

namespace {

// Records what the rules do with the hint timer.
struct UhrProtokoll : ZahlenRaten::HinweisUhr
{
    // starts counts StarteEinmal calls and stops counts Aus calls; laeuft tells whether the last
    // call started the timer. The tests count on the game calling this very object, so assigning a
    // fresh UhrProtokoll to it zeroes the counts between steps.
    int starts = 0;
    int stops = 0;
    bool laeuft = false;
    void StarteEinmal() override { ++starts; laeuft = true; }
    void Aus() override { ++stops; laeuft = false; }
};

// Ascending places from 1 to ZahlenRaten::Plaetze that currently show a picture.
QList<int> SichtbarePlaetze(const ZahlenRaten& spiel)
{
    QList<int> places;
    for (int k = 1; k <= ZahlenRaten::Plaetze; ++k)
        if (spiel.BildSichtbar(k))
            places << k;
    return places;
}

// Ascending buttons from 1 to ZahlenRaten::Zahlen that are currently shown.
QList<int> SichtbareKnoepfe(const ZahlenRaten& spiel)
{
    QList<int> buttons;
    for (int i = 1; i <= ZahlenRaten::Zahlen; ++i)
        if (spiel.KnopfSichtbar(i))
            buttons << i;
    return buttons;
}

// The nine buttons minus the hidden ones, in ascending order: {7, 8} gives 1–6 and 9.
QList<int> AlleKnoepfeAusser(QList<int> hidden)
{
    QList<int> buttons;
    for (int i = 1; i <= 9; ++i)
        if (!hidden.contains(i))
            buttons << i;
    return buttons;
}

// Switches the C library's number format to one with a decimal comma; false when the machine
// has no such locale.
bool UseNumbersWithDecimalComma()
{
    // Tries each name in turn; setlocale gives null when the locale is not installed. A locale
    // that exists but keeps a decimal point stays set while the loop goes on, so the caller has to
    // restore the old setting.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point == QByteArray(","))
            return true;
    }
    return false;
}

} // namespace

class TestNumbersRules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test function starts from reset program globals and a new fake platform, so no
        // queued random values or recorded calls carry over from another test.
        TestFixtures::ResetProgramState();
        platform_ = std::make_unique<ScopedFakePlatform>();
    }
    void cleanup() { platform_.reset(); }

    // W and H are the window size, f is the extra top offset of the rows when the bar is shown
    // (15, else 0), b is the button side and v the picture side. In every row, b = (W − 70) / 9
    // cut toward zero, and the buttons sit at H − b − 7 (900 − 152 − 7 = 741). Rows start at f + 7
    // and columns at 7, each b + 7 or v + 7 apart. v matches the smaller of (W − 42) / 5 and (H −
    // b − 50) / 3: for 1440x900 that is min(279, 232) = 232.
    void layoutFollowsTheWindowSize_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("f");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("v");
        QTest::addColumn<QList<int>>("rowTops");
        QTest::addColumn<QList<int>>("columnLefts");
        QTest::addColumn<int>("buttonTop");
        QTest::addColumn<QList<int>>("buttonLefts");

        QTest::newRow("1440x900, bar shown") << 1440 << 900 << 15 << 152 << 232
            << QList<int>{22, 261, 500} << QList<int>{7, 246, 485, 724, 963}
            << 741 << QList<int>{7, 166, 325, 484, 643, 802, 961, 1120, 1279};
        QTest::newRow("1440x900, bar hidden") << 1440 << 900 << 0 << 152 << 232
            << QList<int>{7, 246, 485} << QList<int>{7, 246, 485, 724, 963}
            << 741 << QList<int>{7, 166, 325, 484, 643, 802, 961, 1120, 1279};
        QTest::newRow("1024x768, bar hidden: the width decides") << 1024 << 768 << 0 << 106 << 196
            << QList<int>{7, 210, 413} << QList<int>{7, 210, 413, 616, 819}
            << 655 << QList<int>{7, 120, 233, 346, 459, 572, 685, 798, 911};
        QTest::newRow("1024x768, bar shown") << 1024 << 768 << 15 << 106 << 196
            << QList<int>{22, 225, 428} << QList<int>{7, 210, 413, 616, 819}
            << 655 << QList<int>{7, 120, 233, 346, 459, 572, 685, 798, 911};
        QTest::newRow("1920x1080, bar shown: the height decides") << 1920 << 1080 << 15 << 205 << 275
            << QList<int>{22, 304, 586} << QList<int>{7, 289, 571, 853, 1135}
            << 868 << QList<int>{7, 219, 431, 643, 855, 1067, 1279, 1491, 1703};
        QTest::newRow("1920x1080, bar hidden") << 1920 << 1080 << 0 << 205 << 275
            << QList<int>{7, 289, 571} << QList<int>{7, 289, 571, 853, 1135}
            << 868 << QList<int>{7, 219, 431, 643, 855, 1067, 1279, 1491, 1703};
        QTest::newRow("1280x1024, bar hidden") << 1280 << 1024 << 0 << 134 << 247
            << QList<int>{7, 261, 515} << QList<int>{7, 261, 515, 769, 1023}
            << 883 << QList<int>{7, 148, 289, 430, 571, 712, 853, 994, 1135};
        QTest::newRow("design size 690x515, bar shown") << 690 << 515 << 15 << 68 << 129
            << QList<int>{22, 158, 294} << QList<int>{7, 143, 279, 415, 551}
            << 440 << QList<int>{7, 82, 157, 232, 307, 382, 457, 532, 607};
        // (64 - 70) / 9 = -0.67 is cut toward zero: b is 0, not -1.
        QTest::newRow("64 wide") << 64 << 600 << 0 << 0 << 4
            << QList<int>{7, 18, 29} << QList<int>{7, 18, 29, 40, 51}
            << 593 << QList<int>{7, 14, 21, 28, 35, 42, 49, 56, 63};
    }

    void layoutFollowsTheWindowSize()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(int, f);
        QFETCH(int, b);
        QFETCH(int, v);
        QFETCH(QList<int>, rowTops);
        QFETCH(QList<int>, columnLefts);
        QFETCH(int, buttonTop);
        QFETCH(QList<int>, buttonLefts);

        // bild and knopf are indexed from 1. Place k lies in column (k − 1) % 5 and row (k − 1) /
        // 5, so place 7 is column 1, row 1.
        const ZahlenLayout layout = BerechneZahlenLayout(W, H, f);
        QCOMPARE(int(layout.knopfSeite), b);
        QCOMPARE(int(layout.bildSeite), v);
        for (int k = 1; k <= 15; ++k)
            QCOMPARE(layout.bild[k], QRect(columnLefts[(k - 1) % 5], rowTops[(k - 1) / 5], v, v));
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(layout.knopf[i], QRect(buttonLefts[i - 1], buttonTop, b, b));
    }

    // In each row the second size leaves the picture side unchanged, so the second SetzeGroesse
    // must not lay out again. For example, 1448 wide would make b = (1448 − 70) / 9 = 153, but v
    // stays 232.
    void layoutMovesNothingWhileThePictureSideStays_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<int>("firstF");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<int>("secondF");
        QTest::addColumn<int>("side");

        // b would become 153, but v stays 232.
        QTest::newRow("1440 to 1448 wide") << QSize(1440, 900) << 15 << QSize(1448, 900) << 15 << 232;
        // The buttons would move up to 637; the width keeps v at 196.
        QTest::newRow("768 to 750 high") << QSize(1024, 768) << 0 << QSize(1024, 750) << 0 << 196;
        // "Fullscreen" on an unchanged size: the rows keep their old offset.
        QTest::newRow("bar hidden") << QSize(1440, 900) << 15 << QSize(1440, 900) << 0 << 232;
        // On 800x600, b = 81 and v = min(151, 156) = 151.
        QTest::newRow("a paint right after a layout") << QSize(800, 600) << 0 << QSize(800, 600) << 0 << 151;
    }

    void layoutMovesNothingWhileThePictureSideStays()
    {
        QFETCH(QSize, first);
        QFETCH(int, firstF);
        QFETCH(QSize, second);
        QFETCH(int, secondF);
        QFETCH(int, side);

        UhrProtokoll uhr;
        ZahlenRaten spiel(uhr);
        QVERIFY(spiel.SetzeGroesse(first.width(), first.height(), firstF).has_value());
        QCOMPARE(int(spiel.LetztBildGroesse), side);
        // An empty result means that nothing moves, although b, f or the button row alone would
        // have changed.
        QVERIFY(!spiel.SetzeGroesse(second.width(), second.height(), secondF).has_value());
        QCOMPARE(int(spiel.LetztBildGroesse), side);

        // A size that changes the side lays out again and remembers the new side.
        const auto again = spiel.SetzeGroesse(first.width() / 2, first.height(), firstF);
        QVERIFY(again.has_value());
        QCOMPARE(spiel.LetztBildGroesse, again->bildSeite);
    }

    // The first queued random picks the number and the second picks the picture. The rows match
    // AktBild = r · (BildAnzahl − 1), rounded with halves away from zero: 0.5 · 9 = 4.5 → 5. For
    // an empty set, 0.5 · (−1) = −0.5 → −1, while 0.4 gives −0.4 → 0. AktZahl fits r · 8 rounded,
    // plus one: 0.99 → 9, and 0.2 → 1.6 → 3.
    void turnPicksNumberAndPicture_data()
    {
        QTest::addColumn<int>("bildAnzahl");
        QTest::addColumn<double>("rZahl");
        QTest::addColumn<double>("rBild");
        QTest::addColumn<int>("aktZahl");
        QTest::addColumn<int>("aktBild");

        QTest::newRow("lowest") << 10 << 0.0 << 0.0 << 1 << 0;
        QTest::newRow("highest") << 10 << 0.99 << 0.99 << 9 << 9;
        QTest::newRow("halves round up") << 10 << 0.5 << 0.5 << 5 << 5;
        QTest::newRow("one picture") << 1 << 0.3 << 0.9 << 3 << 0;
        QTest::newRow("empty set, low r") << 0 << 0.2 << 0.4 << 3 << 0;
        QTest::newRow("empty set, high r names no picture") << 0 << 0.2 << 0.5 << 3 << -1;
    }

    void turnPicksNumberAndPicture()
    {
        QFETCH(int, bildAnzahl);
        QFETCH(double, rZahl);
        QFETCH(double, rBild);
        QFETCH(int, aktZahl);
        QFETCH(int, aktBild);

        GlobaleDaten::BildAnzahl = bildAnzahl;
        (*platform_)->randoms = {rZahl, rBild};
        UhrProtokoll uhr;
        ZahlenRaten spiel(uhr);
        const int zug = spiel.Zug();
        spiel.SetzeAktWerte();
        QCOMPARE(int(spiel.AktZahl), aktZahl);
        QCOMPARE(int(spiel.AktBild), aktBild);
        // Each SetzeAktWerte advances the turn count by exactly one.
        QCOMPARE(spiel.Zug(), zug + 1);
        // A random number is drawn for the picture even for a list of one or none.
        QCOMPARE((*platform_)->randomCalls, 2);
    }

    // The rows match a drawn place of r · 15 cut toward zero, plus one: 0.5 → 8, 0.6 → 10 and 0.95
    // → 15. A taken place passes the copy on to the next free one.
    void turnShowsItsCopiesOnDistinctPlaces_data()
    {
        QTest::addColumn<int>("aktZahl");
        QTest::addColumn<QList<double>>("randoms");
        QTest::addColumn<QList<int>>("places");

        QTest::newRow("one copy") << 1 << QList<double>{0.5} << QList<int>{8};
        // Every copy draws place 1: each walks on to the next free place.
        QTest::newRow("nine copies on one drawn place") << 9 << QList<double>(9, 0.0)
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Every copy draws place 15: the walk wraps from 15 to 1.
        QTest::newRow("nine copies wrapping") << 9 << QList<double>(9, 0.99)
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 15};
        QTest::newRow("nine copies spread") << 9
            << QList<double>{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.95}
            << QList<int>{1, 2, 4, 5, 7, 8, 10, 11, 15};
    }

    void turnShowsItsCopiesOnDistinctPlaces()
    {
        QFETCH(int, aktZahl);
        QFETCH(QList<double>, randoms);
        QFETCH(QList<int>, places);

        (*platform_)->randoms.assign(randoms.begin(), randoms.end());
        UhrProtokoll uhr;
        ZahlenRaten spiel(uhr);
        spiel.AktZahl = aktZahl;
        // RemoveWrong uses up queued randoms itself, so the list is filled again before
        // SetzeBilder, and the counts of the timer's restart are cleared.
        spiel.RemoveWrong(); // some buttons gone from an earlier turn
        (*platform_)->randoms.assign(randoms.begin(), randoms.end());
        uhr = UhrProtokoll();

        spiel.SetzeBilder();
        QCOMPARE(SichtbarePlaetze(spiel), places);
        // New pictures bring back every button the hint had hidden.
        QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser({}));
        // SetzeBilder stops the hint timer once and then starts it once, leaving it running.
        QCOMPARE(uhr.stops, 1);
        QCOMPARE(uhr.starts, 1);
        QVERIFY(uhr.laeuft);
    }

    // TextZahlWert reads the decimal number at the start of the text (sign, fraction and exponent
    // included) and stops at the first character that cannot continue it. No number at the start
    // gives 0, and "1e" stops before the bare e, giving 1.
    void keyTextReadsTheNumberAtItsStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");

        QTest::newRow("digit") << "7" << 7.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("letter") << "a" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("return") << QString(QChar(13)) << 0.0;
        QTest::newRow("number then text") << "12abc" << 12.0;
        QTest::newRow("leading blank") << " 5" << 5.0;
        QTest::newRow("sign") << "-3" << -3.0;
        QTest::newRow("fraction") << "3.5" << 3.5;
        QTest::newRow("bare fraction") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e1" << 10.0;
        QTest::newRow("exponent without digits") << "1e" << 1.0;
        QTest::newRow("sign alone") << "+" << 0.0;
        QTest::newRow("text then number") << "x7" << 0.0;
        QTest::newRow("non-latin digit") << QString(QChar(0x0663)) << 0.0;
        QTest::newRow("decimal comma ends the number") << "3,5" << 3.0;
        QTest::newRow("too large") << "1e999" << qInf();
        // What the C library's conversion reads beyond decimal numbers is no number here.
        QTest::newRow("hexadecimal") << "0x1A" << 0.0;
        QTest::newRow("infinity") << "inf" << 0.0;
        QTest::newRow("not a number") << "nan" << 0.0;
    }

    void keyTextReadsTheNumberAtItsStart()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TextZahlWert(text), value);
    }

    // The C library's conversion follows the user's number format: under a German locale
    // "3.5" was read as 3 and ".5" as 0.
    void keyTextReadsTheSameUnderADecimalComma_data() { keyTextReadsTheNumberAtItsStart_data(); }
    void keyTextReadsTheSameUnderADecimalComma()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The text setlocale returns can be overwritten by its next call, so it is copied first.
        // The scope guard then restores the old setting on every way out, QSKIP and failed
        // comparisons included.
        const QByteArray before = std::setlocale(LC_NUMERIC, nullptr);
        const auto restore = qScopeGuard([&before] { std::setlocale(LC_NUMERIC, before.constData()); });
        if (!UseNumbersWithDecimalComma())
            QSKIP("no locale with a decimal comma is installed");
        QCOMPARE(TextZahlWert(text), value);
    }

    // byKey chooses RateTaste with the text or RateKnopf with its number. Keys that name no button
    // (0, a letter, escape) give Nichts and hide nothing, while a wrong number hides its own
    // button.
    void guessJudgesTheAnswer_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("hidden");

        const int nichts = int(ZahlenRaten::Ergebnis::Nichts);
        const int falsch = int(ZahlenRaten::Ergebnis::Falsch);
        const int richtig = int(ZahlenRaten::Ergebnis::Richtig);
        QTest::newRow("key, right") << true << "3" << richtig << QList<int>{};
        QTest::newRow("key, wrong") << true << "7" << falsch << QList<int>{7};
        QTest::newRow("key, wrong 9") << true << "9" << falsch << QList<int>{9};
        QTest::newRow("key 0") << true << "0" << nichts << QList<int>{};
        QTest::newRow("key letter") << true << "q" << nichts << QList<int>{};
        QTest::newRow("key escape") << true << QString(QChar(27)) << nichts << QList<int>{};
        QTest::newRow("click, right") << false << "3" << richtig << QList<int>{};
        QTest::newRow("click, wrong") << false << "1" << falsch << QList<int>{1};
    }

    void guessJudgesTheAnswer()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(QList<int>, hidden);

        QTemporaryDir dir;
        GlobaleDaten::PrefTonAusgabe = true;
        GlobaleDaten::TonAnzahl = 1;
        // With one sound in the set and sound output on, a right answer has exactly one file to
        // play.
        GlobaleDaten::TonPfad[0] = TestFixtures::WriteWav(dir.filePath("ja.wav"));
        UhrProtokoll uhr;
        ZahlenRaten spiel(uhr);
        spiel.AktZahl = 3;
        spiel.SetzeBilder();
        spiel.RateKnopf(5); // a button already ruled out comes back only with a right answer
        uhr = UhrProtokoll();
        // The sound of the set's one sound, then the next turn: number 9 (r 0.99), picture,
        // nine places.
        (*platform_)->randoms = {0.0, 0.99};

        const auto ergebnis = byKey ? spiel.RateTaste(answer) : spiel.RateKnopf(answer.toInt());
        QCOMPARE(int(ergebnis), result);
        // A right answer plays the sound, starts the next turn on number 9 with nine copies, shows
        // all buttons again and starts the hint timer once.
        if (result == int(ZahlenRaten::Ergebnis::Richtig)) {
            QCOMPARE((*platform_)->playedSounds, QStringList{GlobaleDaten::TonPfad[0]});
            QCOMPARE(int(spiel.AktZahl), 9);
            QCOMPARE(SichtbarePlaetze(spiel).size(), 9);
            QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser({}));
            QCOMPARE(uhr.starts, 1);
            QVERIFY(uhr.laeuft);
        } else {
            // Button 5, ruled out before the guess, stays hidden alongside any newly wrong one;
            // the number stays 3, and no sound is even tried.
            hidden << 5;
            QCOMPARE(int(spiel.AktZahl), 3);
            QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser(hidden));
            QVERIFY((*platform_)->triedSounds.isEmpty());
            // A wrong answer leaves the hint timer alone.
            QCOMPARE(uhr.starts + uhr.stops, 0);
        }
    }

    void rightAnswerIsSilentWithoutSoundsOrSoundOutput()
    {
        QTemporaryDir dir;
        GlobaleDaten::TonAnzahl = 1;
        GlobaleDaten::TonPfad[0] = TestFixtures::WriteWav(dir.filePath("ja.wav"));
        GlobaleDaten::PrefTonAusgabe = false;
        UhrProtokoll uhr;
        ZahlenRaten spiel(uhr);
        spiel.AktZahl = 2;
        // Sound output is off, so even a right answer with a sound available stays silent.
        QCOMPARE(spiel.RateTaste("2"), ZahlenRaten::Ergebnis::Richtig);
        GlobaleDaten::PrefTonAusgabe = true;
        GlobaleDaten::TonAnzahl = 0;
        spiel.AktZahl = 4;
        QCOMPARE(spiel.RateKnopf(4), ZahlenRaten::Ergebnis::Richtig);
        QVERIFY((*platform_)->triedSounds.isEmpty());
        // Two right answers, two turns: each one moved on to a new turn.
        QCOMPARE(spiel.Zug(), 2);
    }

    void hintHidesWrongNumbersUntilTheRightOneIsAlone()
    {
        UhrProtokoll uhr;
        ZahlenRaten spiel(uhr);
        spiel.AktZahl = 3;
        spiel.SetzeBilder();
        uhr = UhrProtokoll();

        // Start 7 (r 0.7): 7 goes first.
        (*platform_)->randoms = {0.7};
        spiel.RemoveWrong();
        QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser({7}));
        QCOMPARE(uhr.starts, 1);

        // Start 7 again: 7 is gone, so the hint passes on to 8; from 9 it wraps to 1.
        (*platform_)->randoms = {0.7, 0.9};
        spiel.RemoveWrong();
        QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser({7, 8}));
        spiel.RemoveWrong();
        QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser({7, 8, 9}));
        // From start 1 it passes over the right number 3.
        (*platform_)->fallbackRandom = 0.0;
        // fallbackRandom 0.0 gives start 1 for every later call: the first hides 1, the next
        // passes from hidden 1 to 2. The calls after that skip the right 3 and hide 4, 5 and 6 in
        // turn.
        spiel.RemoveWrong();
        spiel.RemoveWrong();
        QCOMPARE(SichtbareKnoepfe(spiel), AlleKnoepfeAusser({1, 2, 7, 8, 9}));
        spiel.RemoveWrong();
        spiel.RemoveWrong();
        spiel.RemoveWrong();
        QCOMPARE(SichtbareKnoepfe(spiel), QList<int>{3});
        // Eight buttons were hidden in all, and each hide started the timer once.
        QCOMPARE(uhr.starts, 8);

        // Only the right number is left: nothing is hidden and the timer is not restarted.
        for (double r : {0.0, 0.25, 0.5, 0.99}) {
            (*platform_)->randoms = {r};
            spiel.RemoveWrong();
        }
        QCOMPARE(SichtbareKnoepfe(spiel), QList<int>{3});
        QCOMPARE(uhr.starts, 8);
        QCOMPARE(uhr.stops, 0);
    }

private:
    // Held through a pointer so that init can create the fake and cleanup can destroy it around
    // each test function; the tests reach it through (*platform_)->.
    std::unique_ptr<ScopedFakePlatform> platform_;
};

// These rules need no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestNumbersRules)
#include "test_numbers_rules.moc"
