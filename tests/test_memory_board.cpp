// The rules of "Find same pictures" without a window: board choice, layout, deal, turns.
#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "MemoryBoard.h"
#include "TestFixtures.h"

#include <QtTest>

#include <map>
#include <random>

namespace {

// Records what a turn asks of the window, in order.
class RecordingView : public MemoryBoard::View
{
public:
    // Each override appends one entry, so the log keeps the order of the board's calls on its
    // view.
    QStringList log;
    void ShowAnswerAus() override { log << QStringLiteral("timer off"); }
    void ShowAnswerEinmal() override { log << QStringLiteral("timer once"); }
    // Logs the index as passed, even one beyond the board, as the click on card 30 shows.
    void KarteNeuZeichnen(std::int64_t k) override { log << QStringLiteral("card %1").arg(k); }
    void FensterNeuZeichnen() override { log << QStringLiteral("window"); }
    void SpieleTon() override { log << QStringLiteral("sound"); }
};

// Lists the set flags over the whole array, the spare last entry included, so a flag set anywhere
// shows up in a comparison.
QList<int> Indices(const std::array<bool, MemoryBoard::KartenZahl + 1>& flags)
{
    QList<int> result;
    for (int k = 0; k < int(flags.size()); ++k) {
        if (flags[std::size_t(k)])
            result << k;
    }
    return result;
}

// A small board whose card k holds picture k / 2, so cards 2j and 2j + 1 are a pair.
MemoryBoard SmallBoardInPairs()
{
    MemoryBoard board;
    board.SetzeBrett(MemoryBoard::Brett::Klein);
    // Cards 2j and 2j + 1 share picture j: 0 with 1, 2 with 3, up to 10 with 11. These are the
    // pairs the click table relies on.
    for (int k = 0; k < 12; ++k)
        board.Bilder[std::size_t(k)] = k / 2;
    return board;
}

} // namespace

class TestMemoryBoard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function: it resets the program's state and sets the
    // colours the comparisons name.
    void init()
    {
        TestFixtures::ResetProgramState();
        GlobaleDaten::SetzeFarben();
    }

    void boardFollowsPictureCountAndKind_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("brett");
        QTest::addColumn<int>("cards");
        using B = MemoryBoard::Brett;
        // Kind 4 asks for the small board and 5 for the big one; with 5 pictures neither is
        // possible, so no board and no cards.
        QTest::newRow("5, small") << 5 << 4 << int(B::Keines) << 0;
        QTest::newRow("5, big") << 5 << 5 << int(B::Keines) << 0;
        QTest::newRow("6, small") << 6 << 4 << int(B::Klein) << 12;
        QTest::newRow("6, big") << 6 << 5 << int(B::Klein) << 12;
        QTest::newRow("23, small") << 23 << 4 << int(B::Klein) << 12;
        QTest::newRow("23, big: small board without a word") << 23 << 5 << int(B::Klein) << 12;
        QTest::newRow("24, small") << 24 << 4 << int(B::Klein) << 12;
        // The big board's 48 cards need 24 pictures; from 6 to 23 pictures a request for it falls
        // back to the small board.
        QTest::newRow("24, big") << 24 << 5 << int(B::Gross) << 48;
        QTest::newRow("100, small") << 100 << 4 << int(B::Klein) << 12;
        QTest::newRow("100, big") << 100 << 5 << int(B::Gross) << 48;
    }
    void boardFollowsPictureCountAndKind()
    {
        QFETCH(int, pictures);
        QFETCH(int, kind);
        QFETCH(int, brett);
        QFETCH(int, cards);
        const MemoryBoard::Brett chosen = MemoryBoard::BrettFuer(pictures, kind);
        QCOMPARE(int(chosen), brett);
        MemoryBoard board;
        board.SetzeBrett(chosen);
        QCOMPARE(board.MemoryAnzahl, cards);
        // Every board is a full rectangle: 4 x 3 for 12 cards and 8 x 6 for 48.
        QCOMPARE(board.MemoryBreite * board.MemoryHoehe, cards);
        if (cards == 48)
            QCOMPARE(board.MemoryBreite, 8);
        if (cards == 12)
            QCOMPARE(board.MemoryBreite, 4);
    }

    void tooFewPicturesMessageJoinsFivePieces()
    {
        // The two paragraphs are separated by two carriage returns.
        QCOMPARE(MemoryBoard::ZuWenigBilderText(),
                 QStringLiteral("You need at least 6 pictures for this game.\r\r"
                                "Please, put the sufficient number of pictures into the set."));
    }

    void layoutFitsTheWindow_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("f");
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("card");
        QTest::addColumn<QPoint>("place");
        // With the menu bar the board is 914 high in 900: (900 - 914) / 2 = -7.5 halves to -7
        // (toward zero), which puts card 0 at 44, not 43.
        QTest::newRow("small, bar, card 0") << 1440 << 900 << 15 << 4 << 3 << 256 << 0 << QPoint(153, 44);
        // Card 1 lies beside card 0 at the same height, so the cards run along the rows, here 293
        // apart for a side of 256.
        QTest::newRow("small, bar, card 1") << 1440 << 900 << 15 << 4 << 3 << 256 << 1 << QPoint(446, 44);
        // Card 11 is row 2, column 3 of the 4 x 3 board, its bottom right place.
        QTest::newRow("small, bar, card 11") << 1440 << 900 << 15 << 4 << 3 << 256 << 11 << QPoint(1031, 629);
        QTest::newRow("small, no bar, card 0") << 1440 << 900 << 0 << 4 << 3 << 252 << 0 << QPoint(162, 36);
        QTest::newRow("small, no bar, card 11") << 1440 << 900 << 0 << 4 << 3 << 252 << 11 << QPoint(1026, 612);
        QTest::newRow("big, bar, card 0") << 1440 << 900 << 15 << 8 << 6 << 130 << 0 << QPoint(134, 28);
        // Card 47 is the last place of the 8 x 6 board, row 5, column 7.
        QTest::newRow("big, bar, card 47") << 1440 << 900 << 15 << 8 << 6 << 130 << 47 << QPoint(1174, 770);
        // A narrow window: the width limits the side (trunc(7 * 400 / 33) = 84).
        QTest::newRow("small, narrow, card 5") << 400 << 900 << 15 << 4 << 3 << 84 << 5 << QPoint(110, 423);
    }
    void layoutFitsTheWindow()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, f);
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        QFETCH(int, side);
        QFETCH(int, card);
        QFETCH(QPoint, place);
        QCOMPARE(MemoryBoard::KartenSeite(w, h, f, breite, hoehe), side);
        const std::vector<QRect> places = MemoryBoard::KartenPlaetze(w, h, f, breite, hoehe);
        QCOMPARE(int(places.size()), breite * hoehe);
        // Each place is a square with the side length, set at its corner point.
        QCOMPARE(places[std::size_t(card)], QRect(place, QSize(side, side)));
    }

    void layoutMovesNothingWhileTheSideStays()
    {
        MemoryBoard board;
        board.SetzeBrett(MemoryBoard::Brett::Klein);
        // The first call lays out the board and keeps the side, 256, in LetztBreite.
        QVERIFY(board.SetzeGroesse(1440, 900, 15).has_value());
        QCOMPARE(board.LetztBreite, 256);
        // The same size again gives the same side, so there is nothing to move and no value comes
        // back.
        QVERIFY(!board.SetzeGroesse(1440, 900, 15).has_value());
        // The narrow window: the side stays 84 with and without the bar, so the offset stays old.
        QVERIFY(board.SetzeGroesse(400, 900, 15).has_value());
        QVERIFY(!board.SetzeGroesse(400, 900, 0).has_value());
        // Back in the wide window without the bar, the side becomes 252, and all 12 places come
        // back, the first as in the layout table.
        const auto relaid = board.SetzeGroesse(1440, 900, 0);
        QVERIFY(relaid.has_value());
        QCOMPARE(int(relaid->size()), 12);
        QCOMPARE(relaid->front(), QRect(162, 36, 252, 252));
        board.LetztBreite = 0; // forces a new layout
        QVERIFY(board.SetzeGroesse(1440, 900, 0).has_value());
    }

    // A deal from the scripted randoms: the start, then one step per placement.
    void dealPutsEveryPictureOfItsRunOnTwoCards_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("kind");
        QTest::addColumn<unsigned>("seed");
        // Five seeds for each of two sizes, plus the smallest picture count for each board below.
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            QTest::addRow("30 pictures, small, seed %u", seed) << 30 << 4 << seed;
            QTest::addRow("100 pictures, big, seed %u", seed) << 100 << 5 << seed;
        }
        QTest::newRow("24 pictures, big") << 24 << 5 << 9u;
        QTest::newRow("6 pictures, small") << 6 << 4 << 9u;
    }
    void dealPutsEveryPictureOfItsRunOnTwoCards()
    {
        QFETCH(int, pictures);
        QFETCH(int, kind);
        QFETCH(unsigned, seed);
        ScopedFakePlatform platform;
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        // The first random picks where the run of pictures starts; the 48 after it give at most
        // one step for each card of the big board.
        const double r0 = uniform(random);
        platform->randoms.push_back(r0);
        for (int i = 0; i < 48; ++i)
            platform->randoms.push_back(uniform(random));

        GlobaleDaten::BildAnzahl = pictures;
        MemoryBoard board;
        board.SetzeBrett(MemoryBoard::BrettFuer(pictures, kind));
        // Flags left from an earlier game, which the deal must clear.
        board.Offen[3] = board.Geloest[4] = true; // a deal starts every card afresh
        board.SetzeBilder();

        const std::int64_t pairs = board.MemoryAnzahl / 2;
        // For 30 pictures on the small board, the 6 pairs can start anywhere from 0 to 24; r0 =
        // 0.5 gives round(12) = 12, so pictures 12 to 17 are dealt.
        const std::int64_t start = std::int64_t(std::round(r0 * double(pictures - pairs)));
        QVERIFY(start >= 0 && start <= pictures - pairs);
        std::map<std::int64_t, int> count;
        for (std::int64_t k = 0; k < board.MemoryAnzahl; ++k) {
            QVERIFY(!board.Offen[std::size_t(k)]);
            QVERIFY(!board.Geloest[std::size_t(k)]);
            ++count[board.Bilder[std::size_t(k)]];
        }
        // The deal uses exactly pairs distinct pictures, each on two cards, all from start to
        // start + pairs - 1.
        QCOMPARE(std::int64_t(count.size()), pairs);
        for (std::int64_t e = 0; e < pairs; ++e)
            QCOMPARE(count[start + e], 2);
        QCOMPARE(board.Bilder[48], 0); // the spare entry is never written
    }

    // The running position: each placement steps on from the card the last one took.
    void dealStepsOnFromTheLastCard_data()
    {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<QList<int>>("bilder");
        // Step 0: the next free card each time.
        QTest::newRow("steps of 0") << QList<double>{0.0}
                                    << QList<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
        // Step 6: 6, then 12 wraps once to 0, then 6 is taken so 7, 13 - 12 = 1, ...
        QTest::newRow("steps of 6") << QList<double>{0.5}
                                    << QList<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5};
        // Step 11 to card 11, then 11 is taken and the search wraps to card 0.
        QTest::newRow("taken card wraps to 0") << QList<double>{11.0 / 12.0, 0.0}
                                               << QList<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0};
    }
    void dealStepsOnFromTheLastCard()
    {
        QFETCH(QList<double>, steps);
        QFETCH(QList<int>, bilder);
        ScopedFakePlatform platform;
        platform->randoms.push_back(0.7); // the start: with 6 pictures always 0
        for (double step : steps)
            platform->randoms.push_back(step);
        // Any placement beyond the scripted steps repeats the last step.
        platform->fallbackRandom = steps.last();
        GlobaleDaten::BildAnzahl = 6;
        MemoryBoard board;
        board.SetzeBrett(MemoryBoard::Brett::Klein);
        board.SetzeBilder();
        QList<int> dealt;
        for (int k = 0; k < 12; ++k)
            dealt << int(board.Bilder[std::size_t(k)]);
        // Placements come two per picture, in picture order, so each value appears on exactly two
        // cards.
        QCOMPARE(dealt, bilder);
    }

    void dealColourIsTheRandomColour()
    {
        ScopedFakePlatform platform;
        MemoryBoard board;
        platform->randoms = {0.4};  // round(1.2) = 1
        board.SetzeHintergrund();
        QCOMPARE(board.AktFarbe, GlobaleDaten::Blau);
        platform->randoms = {0.9};  // round(2.7) = 3
        board.SetzeHintergrund();
        // The colour index is round(3 r): 1 gives Blau, 3 gives Gelb, and 0.0 gives Rot in the
        // solved-board test below.
        QCOMPARE(board.AktFarbe, GlobaleDaten::Gelb);
    }

    // One row per line of the click table: the open and solved cards before, the click, and
    // what the turn leaves and asks of the window.
    void clickTable_data()
    {
        QTest::addColumn<QList<int>>("openBefore");
        QTest::addColumn<QList<int>>("solvedBefore");
        QTest::addColumn<int>("click");
        QTest::addColumn<QList<int>>("openAfter");
        QTest::addColumn<QList<int>>("solvedAfter");
        QTest::addColumn<QStringList>("log");
        // Every click first switches the answer timer off; a single card opening asks for no
        // timer.
        QTest::newRow("none open: the card opens")
            << QList<int>{} << QList<int>{} << 4 << QList<int>{4} << QList<int>{}
            << QStringList{"timer off", "card 4"};
        QTest::newRow("none open: a solved card opens too")
            << QList<int>{} << QList<int>{2, 3} << 2 << QList<int>{2} << QList<int>{2, 3}
            << QStringList{"timer off", "card 2"};
        QTest::newRow("one open: the open card turns back")
            << QList<int>{4} << QList<int>{} << 4 << QList<int>{} << QList<int>{}
            << QStringList{"timer off", "timer once", "card 4", "card 4"};
        QTest::newRow("one open: its partner makes a pair")
            << QList<int>{5} << QList<int>{} << 4 << QList<int>{} << QList<int>{4, 5}
            << QStringList{"timer off", "timer once", "card 5", "sound", "card 4", "card 4"};
        QTest::newRow("one open: another picture stays open for the timer")
            << QList<int>{4} << QList<int>{} << 9 << QList<int>{4, 9} << QList<int>{}
            << QStringList{"timer off", "timer once", "card 9"};
        QTest::newRow("one open: a solved card opens as well")
            << QList<int>{6} << QList<int>{0, 1} << 0 << QList<int>{0, 6} << QList<int>{0, 1}
            << QStringList{"timer off", "timer once", "card 0"};
        QTest::newRow("one solved open: its partner counts as a pair again")
            << QList<int>{0} << QList<int>{0, 1} << 1 << QList<int>{} << QList<int>{0, 1}
            << QStringList{"timer off", "timer once", "card 0", "sound", "card 1", "card 1"};
        QTest::newRow("two open: both turn back, the clicked card stays closed")
            << QList<int>{9, 2} << QList<int>{} << 7 << QList<int>{} << QList<int>{}
            << QStringList{"timer off", "card 2", "card 9", "card 7"};
        QTest::newRow("two open: a click on one of them only turns both back")
            << QList<int>{3, 10} << QList<int>{} << 10 << QList<int>{} << QList<int>{}
            << QStringList{"timer off", "card 3", "card 10", "card 10"};
    }
    void clickTable()
    {
        QFETCH(QList<int>, openBefore);
        QFETCH(QList<int>, solvedBefore);
        QFETCH(int, click);
        QFETCH(QList<int>, openAfter);
        QFETCH(QList<int>, solvedAfter);
        QFETCH(QStringList, log);
        ScopedFakePlatform platform;
        MemoryBoard board = SmallBoardInPairs();
        for (int k : openBefore)
            board.Offen[std::size_t(k)] = true;
        for (int k : solvedBefore)
            board.Geloest[std::size_t(k)] = true;
        RecordingView view;
        board.TesteBild(click, view);
        QCOMPARE(Indices(board.Offen), openAfter);
        QCOMPARE(Indices(board.Geloest), solvedAfter);
        QCOMPARE(view.log, log);
        QCOMPARE(platform->randomCalls, 0); // no deal, no colour
    }

    void clickOnASolvedBoardDealsAnew()
    {
        ScopedFakePlatform platform;
        GlobaleDaten::BildAnzahl = 30;
        MemoryBoard board = SmallBoardInPairs();
        board.Geloest.fill(false);
        // All 12 cards are solved, so the next click finds the board complete.
        for (int k = 0; k < 12; ++k)
            board.Geloest[std::size_t(k)] = true;
        platform->randoms = {1.0 - 1e-9};   // start round(24 - tiny) = 24
        platform->fallbackRandom = 0.0;      // steps of 0, then the colour Rot
        // DealNummer counts the deals, so the step of one below shows exactly one new deal.
        const std::uint64_t deals = board.DealNummer();
        RecordingView view;
        board.TesteBild(7, view);
        // A full redraw replaces the card check; the clicked card 7 is redrawn but stays closed.
        QCOMPARE(view.log, (QStringList{"timer off", "window", "card 7"}));
        QCOMPARE(board.DealNummer(), deals + 1);
        QCOMPARE(Indices(board.Offen), QList<int>{});
        QCOMPARE(Indices(board.Geloest), QList<int>{});
        QCOMPARE(board.Bilder[0], 24);
        // With steps of 0 the run from 24 to 29 is laid in order: cards 0 and 1 get 24, and cards
        // 10 and 11 get 29.
        QCOMPARE(board.Bilder[11], 29);
        QCOMPARE(board.AktFarbe, GlobaleDaten::Rot);
    }

    // Without a board (too few pictures) every click finds the empty board solved.
    void clickWithoutABoardDealsNothing()
    {
        ScopedFakePlatform platform;
        GlobaleDaten::BildAnzahl = 5;
        // A default board has no cards, so it counts as solved and the click deals anew, which
        // with 5 pictures still gives no board.
        MemoryBoard board;
        RecordingView view;
        board.TesteBild(30, view);
        QCOMPARE(view.log, (QStringList{"timer off", "window", "card 30"}));
        QCOMPARE(Indices(board.Offen), QList<int>{});
        QCOMPARE(Indices(board.Geloest), QList<int>{});
        // Every entry, the spare one included, stays 0.
        for (std::int64_t nr : board.Bilder)
            QCOMPARE(nr, 0);
    }

    void timerTurnsTheOpenCardsBack_data()
    {
        QTest::addColumn<QList<int>>("openBefore");
        QTest::newRow("a mismatched pair") << QList<int>{8, 3};
        QTest::newRow("one card") << QList<int>{5};
        QTest::newRow("none") << QList<int>{};
        // Card 0 matters because GetLetztOffen also gives 0 when nothing is open; it must still be
        // turned back like any other card.
        QTest::newRow("card 0 and another") << QList<int>{0, 11};
    }
    void timerTurnsTheOpenCardsBack()
    {
        QFETCH(QList<int>, openBefore);
        MemoryBoard board = SmallBoardInPairs();
        // A solved pair stays solved through the timer.
        board.Geloest[6] = board.Geloest[7] = true;
        for (int k : openBefore)
            board.Offen[std::size_t(k)] = true;
        board.ShowAnswerAbgelaufen();
        QCOMPARE(Indices(board.Offen), QList<int>{});
        QCOMPARE(Indices(board.Geloest), (QList<int>{6, 7}));
    }

    void countingHelpers()
    {
        MemoryBoard board = SmallBoardInPairs();
        QCOMPARE(board.CalcOffenAnzahl(), 0);
        // With nothing open, GetLetztOffen gives 0, the same as when card 0 alone is open.
        QCOMPARE(board.GetLetztOffen(), 0);
        QVERIFY(!board.KomplettGeloest());
        board.Offen[9] = board.Offen[5] = true;
        QCOMPARE(board.GetLetztOffen(), 5); // the lowest, not the highest
        QCOMPARE(board.CalcOffenAnzahl(), 2);
        // Cards outside the board are not counted.
        board.Offen[20] = true;
        QCOMPARE(board.CalcOffenAnzahl(), 2);
        for (int k = 0; k < 12; ++k)
            board.Geloest[std::size_t(k)] = true;
        QVERIFY(board.KomplettGeloest());
        QVERIFY(MemoryBoard().KomplettGeloest()); // no card in play
    }
};

// QTEST_GUILESS_MAIN creates only a core application, since the board's rules run without widgets.
QTEST_GUILESS_MAIN(TestMemoryBoard)
#include "test_memory_board.moc"
