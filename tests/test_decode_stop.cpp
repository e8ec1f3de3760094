// Nothing waits for a decode that nobody wants any more: a decode stops soon once the program
// quits, once its window closes and once a newer step replaces its picture. The decodes here take
// as long as anybody waits for them, as a giant picture would.
#include "AfterQuit.h"
#include "DecodeStop.h"
#include "GameMemory.h"
#include "GameNumbers.h"
#include "GameRandom.h"
#include "KeypressGame.h"
#include "PictureWorkers.h"
#include "SinglePictureFixture.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace SinglePictureFixture;

namespace {

// Every decode of a held picture, once it holds its share of the decode budget, runs until it is
// told to stop, or for a minute at most; a picture is held once, and the decodes of the others
// pass.
class LongDecodes
{
public:
    explicit LongDecodes(QStringList held = {})
        : held_(std::move(held))
        , all_(held_.isEmpty())
    {
        Pictures::SetDecodeGate([this](const QString& path, const DecodeStop& stop) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (!all_ && !held_.removeOne(path))
                    return;
                running_ << path;
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!stop.Stopped() && !released_ && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::lock_guard<std::mutex> lock(mutex_);
            running_.removeOne(path);
            (stop.Stopped() ? stopped_ : ranOut_) << path;
        });
    }
    ~LongDecodes()
    {
        released_ = true;
        PictureWorkers::Pool().waitForDone();
        Pictures::SetDecodeGate({});
    }
    // The held decodes running now, those that were told to stop, and those that ran their minute.
    QStringList Running() const { return Get(running_); }
    QStringList Stopped() const { return Get(stopped_); }
    QStringList RanOut() const { return Get(ranOut_); }

private:
    QStringList Get(const QStringList& list) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return list;
    }

    mutable std::mutex mutex_;
    QStringList held_;
    const bool all_;
    std::atomic<bool> released_{false};
    QStringList running_;
    QStringList stopped_;
    QStringList ranOut_;
};

// The window of a game, opened through its accessor.
GameWindow* OpenWindow(const QString& game)
{
    if (game == QLatin1String("memory"))
        return GameMemory::Instance();
    if (game == QLatin1String("numbers"))
        return GameNumbers::Instance();
    return GameRandom::Instance();
}

} // namespace

class TestDecodeStop : public QObject
{
    Q_OBJECT

private slots:
    void aDecodeStopsWhenItsWindowGoes_data();
    void aDecodeStopsWhenItsWindowGoes();
    void aNewerStepStopsTheDecodeOfThePictureItReplaced();
};

void TestDecodeStop::aDecodeStopsWhenItsWindowGoes_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("quit"); // else the window closes
    const std::pair<const char*, const char*> games[] = {
        {"Pictures by random", "random"}, {"Find same pictures", "memory"}, {"Guess Numbers", "numbers"}};
    for (const auto& [name, game] : games) {
        QTest::addRow("%s, quitting", name) << game << true;
        QTest::addRow("%s, window closed", name) << game << false;
    }
}

// Once the event loop has ended, by whatever route the program quit, the windows leave the
// screen and every decode running is told to stop, so that the program ends within moments; and
// the decodes of a window that closes are told to stop.
void TestDecodeStop::aDecodeStopsWhenItsWindowGoes()
{
    QFETCH(QString, game);
    QFETCH(bool, quit);
    ScopedFakePlatform fake;
    Set set(fake.get());
    // Six: enough for the memory game's small board.
    for (int i = 0; i < 6; ++i)
        set.AddPicture(QStringLiteral("Bild%1.png").arg(i), Qt::red, QSize(300, 200));
    LongDecodes decodes;
    QPointer<GameWindow> window = OpenWindow(game);
    QTRY_VERIFY(!decodes.Running().isEmpty());

    if (quit) {
        AfterQuit::CloseDown();
        QVERIFY(!window->isVisible());
        QVERIFY(decodes.Running().isEmpty()); // the workers have stopped
    } else {
        Close(window.data());
        QVERIFY(!window);
        QTRY_VERIFY(decodes.Running().isEmpty());
    }
    QVERIFY(!decodes.Stopped().isEmpty());
    QCOMPARE(decodes.RanOut(), QStringList());
    Close(window.data());
}

// A key pressed while the picture of the key before is decoded: that decode stops, and the new
// picture does not wait for it. What the stopped decode did not finish counts for nothing: the
// picture opens when it is asked for again.
void TestDecodeStop::aNewerStepStopsTheDecodeOfThePictureItReplaced()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString apfel = set.AddPicture(QStringLiteral("Apfel.png"), Qt::red, QSize(400, 300));
    set.AddPicture(QStringLiteral("Birne.png"), Qt::blue, QSize(400, 300));
    LongDecodes decodes({apfel});
    RecordingView view;
    KeypressGame game(view);

    game.KeyDown(QStringLiteral("a"));
    QTRY_COMPARE(decodes.Running(), QStringList{apfel});
    game.KeyDown(QStringLiteral("b"));
    QVERIFY(WaitForPicture(game));
    QVERIFY(game.AktPic().Image());
    QCOMPARE(game.AktPic().Image()->pixelColor(10, 10), QColor(Qt::blue));
    QCOMPARE(decodes.Stopped(), QStringList{apfel});

    game.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    QVERIFY(game.AktPic().Image());
    QCOMPARE(game.AktPic().Image()->pixelColor(10, 10), QColor(Qt::red));
}

QTEST_MAIN(TestDecodeStop)
#include "test_decode_stop.moc"
