// However long a picture takes to prepare, the games show what their steps left and their rules
// run as if it were there at once: pictures held back on the worker threads on purpose.
#include "DecodeBudget.h"
#include "GameLetter.h"
#include "GameNumbers.h"
#include "GameRandom.h"
#include "GameRules.h"
#include "PictureWorkers.h"
#include "SinglePictureFixture.h"
#include "WorkersBusyFixture.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

using namespace SinglePictureFixture;

namespace {

// Holds back every decode on the worker threads at the point where it holds its share of the
// decode budget, and records the order in which they got there.
class DecodeGate
{
public:
    DecodeGate()
    {
        Pictures::SetDecodeGate([this](const QString& path, const DecodeStop&) {
            std::unique_lock<std::mutex> lock(mutex_);
            arrived_ << path;
            opened_.wait(lock, [this, &path] { return all_ || released_.contains(path); });
        });
    }
    ~DecodeGate()
    {
        ReleaseAll();
        PictureWorkers::Pool().waitForDone();
        Pictures::SetDecodeGate({});
    }
    QStringList Arrived() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return arrived_;
    }
    void ReleaseAll()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        all_ = true;
        opened_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    QStringList arrived_;
    QStringList released_;
    bool all_ = false;
};

QPoint Middle(const QWidget* widget)
{
    return QPoint(widget->width() / 2, widget->height() / 2);
}

} // namespace

class TestLatePictures : public QObject
{
    Q_OBJECT

private slots:
    void firstCanvasShowsTheStepsColourWhileItsPictureIsPrepared();
    void stepHoldsThePreviousFrameAMomentThenShowsItsColour();
    void wrongKeyMarksTheNewStepNotThePictureBefore();
    void numbersHintWaitsUntilThePlacesShowTheTurnsPicture();
    void pictureOnScreenIsDecodedBeforeThoseAhead();
    void budgetGoesToTheScreenBeforeThePicturesAhead();
};

// The window's first frame, painted at once, shows the step's colour while the picture is
// prepared, never a black frame or what lies behind the window; the picture fills in.
void TestLatePictures::firstCanvasShowsTheStepsColourWhileItsPictureIsPrepared()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::blue, QSize(400, 300));
    fake->fallbackRandom = 0.0; // Rot, the first picture
    WorkersBusy busy;
    OpenGame<GameRandom> window;
    QVERIFY(window->Spiel().PictureWaiting());
    QVERIFY(window->isVisible());
    QVERIFY(window->updatesEnabled()); // not held back for the picture
    QCOMPARE(PixelAt(window->Bild(), Middle(window->Bild())), GlobaleDaten::Rot);
    busy.Release();
    QVERIFY(WaitForPicture(window->Spiel()));
    QCOMPARE(PixelAt(window->Bild(), Middle(window->Bild())), QColor(Qt::blue));
}

// A step whose picture is not ready keeps the frame before it for a moment, so that a picture
// ready soon after appears with its colour as one change; then the step's colour shows alone,
// and the picture fills in when it comes. The rules' step is complete at once either way.
void TestLatePictures::stepHoldsThePreviousFrameAMomentThenShowsItsColour()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Eins.png"), Qt::red, QSize(200, 100));
    set.AddPicture(QStringLiteral("Zwei.png"), Qt::blue, QSize(200, 100));
    fake->fallbackRandom = 0.0; // Rot, picture 0
    OpenGame<GameRandom> window;
    QVERIFY(WaitForPicture(window->Spiel()));
    QWidget* bild = window->Bild();
    QCOMPARE(PixelAt(bild, Middle(bild)), QColor(Qt::red));

    WorkersBusy busy;
    fake->randoms = {0.5, 0.9}; // Gruen, picture 1
    QTest::keyClick(window.get(), 'x');
    QCOMPARE(window->Spiel().AktFarbe(), GlobaleDaten::Gruen);
    QVERIFY(window->Spiel().PictureWaiting());
    QVERIFY(window->AutoPlay()->isActive()); // the step's timer runs from the step
    QVERIFY(window->HoldTimer()->isActive());
    QCOMPARE(window->HoldTimer()->interval(), SinglePictureGame::StepHoldMs);
    QCOMPARE(PixelAt(bild, Middle(bild)), QColor(Qt::red));
    QCOMPARE(PixelAt(bild, QPoint(1, 1)), GlobaleDaten::Rot);

    window->HoldTimer_Action();
    QCOMPARE(PixelAt(bild, Middle(bild)), GlobaleDaten::Gruen);
    QCOMPARE(PixelAt(bild, QPoint(1, 1)), GlobaleDaten::Gruen);

    busy.Release();
    QVERIFY(WaitForPicture(window->Spiel()));
    QCOMPARE(PixelAt(bild, Middle(bild)), QColor(Qt::blue));
    QCOMPARE(PixelAt(bild, QPoint(1, 1)), GlobaleDaten::Gruen);
    QCOMPARE(window->Spiel().AktFarbe(), GlobaleDaten::Gruen);
}

// The mark of a wrong key right after the right one lies over the new step, not over the
// picture that was guessed already.
void TestLatePictures::wrongKeyMarksTheNewStepNotThePictureBefore()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    // Larger than any canvas: each fills the canvas where the mark leaves it free.
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::red, QSize(4000, 3000));
    set.AddPicture(QStringLiteral("Birne.png"), Qt::green, QSize(4000, 3000));
    fake->fallbackRandom = 0.0; // Rot, Apfel
    OpenGame<GameLetter> window;
    QVERIFY(WaitForPicture(window->Spiel()));
    QWidget* bild = window->Bild();
    const QPoint corner = GameRules::FitRect(bild->size(), QSize(4000, 3000)).topLeft() + QPoint(2, 2);
    QCOMPARE(PixelAt(bild, corner), QColor(Qt::red));

    // The mark is to stay however long the picture takes to come: its timer does not run out.
    window->ShowAnswer()->setInterval(std::numeric_limits<int>::max());
    WorkersBusy busy;
    fake->randoms = {0.4, 0.9}; // Blau, Birne
    QTest::keyClick(window.get(), 'a');
    QTest::keyClick(window.get(), 'x');
    QVERIFY(window->Spiel().ShowWrong());
    QVERIFY(window->Spiel().PictureWaiting());
    QCOMPARE(PixelAt(bild, corner), GlobaleDaten::Blau);
    QCOMPARE(PixelAt(bild, Middle(bild)), WrongColour);
    busy.Release();
    QVERIFY(WaitForPicture(window->Spiel()));
    QCOMPARE(PixelAt(bild, corner), QColor(Qt::green));
    QCOMPARE(PixelAt(bild, Middle(bild)), WrongColour);
}

// The hint takes a number away 10 seconds after the places show the turn's picture: a child
// can't count what isn't there.
void TestLatePictures::numbersHintWaitsUntilThePlacesShowTheTurnsPicture()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Eins.png"), Qt::red, QSize(300, 300));
    fake->randoms = {0.99, 0.0}; // 9 copies of picture 0
    WorkersBusy busy;
    OpenGame<GameNumbers> window;
    QCOMPARE(int(window->Spiel().AktZahl), 9);
    QVERIFY(!window->ShowAnswer()->isActive());
    window->Spiel().RemoveWrong(); // the hint's step, had the timer run: it restarts the wait
    QVERIFY(!window->ShowAnswer()->isActive());
    busy.Release();
    QTRY_VERIFY_WITH_TIMEOUT(window->ShowAnswer()->isActive(), TestFixtures::PatienceMs);
    QVERIFY(!window->AktPic().isNull());
    QCOMPARE(window->ShowAnswer()->interval(), 10000);
}

// The picture on screen goes before those prepared ahead: it waits at most for the decodes that
// are already running, never for a queue of pictures ahead.
void TestLatePictures::pictureOnScreenIsDecodedBeforeThoseAhead()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    for (int i = 0; i < 20; ++i)
        set.AddPicture(QStringLiteral("Bild%1.png").arg(i), Qt::red, QSize(300, 300));
    // One copy of picture 19, then, after the right answer, one copy of picture 10.
    fake->randoms = {0.0, 0.99, 0.0, 0.0, 0.5, 0.0};
    const int workers = PictureWorkers::Pool().maxThreadCount();
    PictureWorkers::Pool().setMaxThreadCount(4);
    {
        DecodeGate gate;
        OpenGame<GameNumbers> window;
        QCOMPARE(window->PfadDesZugs(), GlobaleDaten::BildPfad[19]);
        QTRY_VERIFY_WITH_TIMEOUT(gate.Arrived().contains(GlobaleDaten::BildPfad[19]), TestFixtures::PatienceMs);
        window->RateZahl_MouseDown(window->RateZahl(1), 0, 0);
        const QString turn = window->PfadDesZugs();
        QCOMPARE(turn, GlobaleDaten::BildPfad[10]);
        QTRY_VERIFY_WITH_TIMEOUT(gate.Arrived().contains(turn), TestFixtures::PatienceMs);
        QStringList ahead = gate.Arrived();
        ahead.removeAll(GlobaleDaten::BildPfad[19]);
        ahead.removeAll(turn);
        QVERIFY2(ahead.size() <= PictureWorkers::MaxAhead(), qPrintable(ahead.join(' ')));
        QVERIFY(!window->ShowAnswer()->isActive());
        gate.ReleaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(window->ShowAnswer()->isActive(), TestFixtures::PatienceMs);
    }
    PictureWorkers::Pool().setMaxThreadCount(workers);
}

// A decode prepared ahead never takes the budget while a decode for the screen waits for its
// share, even where it would fit beside the decodes running: the screen's decode waits only for
// those. A decode prepared ahead that the screen comes to wait for counts as the screen's.
// The screen's decode is large enough that the one ahead cannot run beside it either, so each
// records its name while the other still waits: the order recorded is the order of the shares.
void TestLatePictures::budgetGoesToTheScreenBeforeThePicturesAhead()
{
    std::mutex mutex;
    QStringList order;
    auto decode = [&](const QString& name, int megabytes, const DecodeBudget::Urgency* urgency) {
        return std::thread([&, name, megabytes, urgency] {
            const DecodeBudget::Share share(qint64(megabytes) << 20, urgency);
            const std::lock_guard<std::mutex> lock(mutex);
            order << name;
        });
    };

    for (const bool hurried : {false, true}) {
        order.clear();
        const DecodeBudget::Urgency now(true);
        DecodeBudget::Urgency later;
        // A giant decoding on a worker (the GUI thread takes no share), until released.
        std::mutex hold;
        hold.lock();
        std::thread running([&] {
            const DecodeBudget::Share share(qint64(300) << 20, nullptr);
            const std::lock_guard<std::mutex> release(hold);
        });
        QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::FreeMB(), DecodeBudget::BudgetMB - 300, TestFixtures::PatienceMs);
        // Needs the giant's share; then leaves too little for the decode ahead.
        std::thread screen = decode(QStringLiteral("screen"), 350, hurried ? &later : &now);
        QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::Waiting(), 1, TestFixtures::PatienceMs);
        if (hurried)
            later.Hurry();
        std::thread ahead = decode(QStringLiteral("ahead"), 50, nullptr); // would fit beside the giant
        QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::Waiting(), 2, TestFixtures::PatienceMs);
        QVERIFY(order.isEmpty());
        hold.unlock();
        running.join();
        screen.join();
        ahead.join();
        QCOMPARE(order, (QStringList{"screen", "ahead"}));
        QCOMPARE(DecodeBudget::FreeMB(), DecodeBudget::BudgetMB);
    }
}

QTEST_MAIN(TestLatePictures)
#include "test_late_pictures.moc"
