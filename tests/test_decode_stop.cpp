// Nothing waits for a decode that nobody wants any more: a decode stops soon once the program
// quits, once its window closes and once a newer step replaces its picture. The decodes in the
// games take as long as anybody waits for them, as a giant picture would; and the decode of a
// real picture that takes a second, in every format, stops mid-way and prints nothing.
#include "AfterQuit.h"
#include "DecodeStop.h"
#include "GameMemory.h"
#include "GameNumbers.h"
#include "GameRandom.h"
#include "KeypressGame.h"
#include "PictureWorkers.h"
#include "SinglePictureFixture.h"
#include "SlowPictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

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

// The processor time a thread has taken, in milliseconds.
double CpuMs(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) * 1000.0 + double(time.tv_nsec) / 1e6;
}

// A picture prepared on a thread of its own, as a worker prepares it, with the processor time the
// thread has taken: when the decode began on the pixels (holding its share of the budget) and
// when it returned. The thread is kept until Finish, so that its time can be read however soon it
// returns.
class TimedPreparation
{
public:
    TimedPreparation(const QString& path, const DecodeStop& stop)
    {
        Pictures::SetDecodeGate(
            [this](const QString&, const DecodeStop&) { decodingFromMs_ = CpuMs(CLOCK_THREAD_CPUTIME_ID); });
        thread_ = std::thread([this, path, &stop] {
            prepared_ = Pictures::PrepareFitted(path, QSize(1440, 900), 1.0, nullptr, &stop);
            returnedAtMs_ = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            returned_ = true;
            while (!released_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        pthread_getcpuclockid(thread_.native_handle(), &clock_);
    }
    ~TimedPreparation() { Finish(); }

    // The thread's processor time now.
    double NowMs() const { return CpuMs(clock_); }
    // Whether the decode has begun on the pixels, and the processor time it has taken since.
    bool Decoding() const { return decodingFromMs_ >= 0; }
    double DecodingMs() const { return NowMs() - decodingFromMs_; }
    bool Returned() const { return returned_; }
    // Waits for the thread to return; the picture.
    Pictures::Prepared Finish()
    {
        if (thread_.joinable()) {
            while (!returned_)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            released_ = true;
            thread_.join();
            Pictures::SetDecodeGate({});
        }
        return prepared_;
    }
    // After Finish: the thread's processor time when it returned, and what the decode took.
    double ReturnedAtMs() const { return returnedAtMs_; }
    double DecodedMs() const { return returnedAtMs_ - decodingFromMs_; }

private:
    std::thread thread_;
    clockid_t clock_{};
    std::atomic<double> decodingFromMs_{-1};
    double returnedAtMs_ = 0;
    std::atomic<bool> returned_{false};
    std::atomic<bool> released_{false};
    Pictures::Prepared prepared_;
};

// What the program prints while it lives: whatever reaches the standard error's descriptor (where
// libraries print) and Qt's messages.
class Printed
{
public:
    explicit Printed(const QString& file)
        : file_(file)
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        messages_.clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            const std::lock_guard<std::mutex> lock(mutex_);
            messages_ << message;
        });
    }
    // Everything printed, the standard error's bytes first.
    QStringList Text()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            qInstallMessageHandler(previous_);
        }
        QFile file(file_);
        QStringList text;
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            text << QString::fromLocal8Bit(file.readAll());
        const std::lock_guard<std::mutex> lock(mutex_);
        return text + messages_;
    }
    ~Printed() { Text(); }

private:
    const QString file_;
    int saved_ = -1;
    QtMessageHandler previous_ = nullptr;
    static inline std::mutex mutex_;
    static inline QStringList messages_;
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
    void aDecodeStopsMidWayWhateverItsFormat_data();
    void aDecodeStopsMidWayWhateverItsFormat();

private:
    QTemporaryDir dir_;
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
    QTRY_VERIFY_WITH_TIMEOUT(!decodes.Running().isEmpty(), TestFixtures::PatienceMs);

    if (quit) {
        AfterQuit::CloseDown();
        QVERIFY(!window->isVisible());
        QVERIFY(decodes.Running().isEmpty()); // the workers have stopped
    } else {
        Close(window.data());
        QVERIFY(!window);
        QTRY_VERIFY_WITH_TIMEOUT(decodes.Running().isEmpty(), TestFixtures::PatienceMs);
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
    QTRY_COMPARE_WITH_TIMEOUT(decodes.Running(), QStringList{apfel}, TestFixtures::PatienceMs);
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

void TestDecodeStop::aDecodeStopsMidWayWhateverItsFormat_data()
{
    QTest::addColumn<QString>("extension");
    for (const char* extension : {"jpg", "png", "gif", "bmp"})
        QTest::newRow(extension) << extension;
}

// A picture whose decode takes a worker a second or so, stopped an eighth of the way into its
// pixels, gives no picture and takes less than a quarter of that decode's time from then on
// (freeing what it held; decoding the rest would take more), printing nothing.
// Processor times, not the clock's: a busy machine makes each take longer by the clock, not by
// its work.
void TestDecodeStop::aDecodeStopsMidWayWhateverItsFormat()
{
    QFETCH(QString, extension);
    const QString path = TestFixtures::WriteFile(dir_.filePath(QStringLiteral("slow.") + extension),
                                                 SlowPictures::For(extension));
    const DecodeStop nobodyStops;
    double decodeMs = 0;
    {
        TimedPreparation whole(path, nobodyStops);
        QVERIFY(!whole.Finish().image.isNull());
        decodeMs = whole.DecodedMs();
    }

    Printed printed(dir_.filePath(QStringLiteral("printed.txt")));
    DecodeStop stop;
    TimedPreparation stopped(path, stop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!stopped.Returned() && !(stopped.Decoding() && stopped.DecodingMs() >= decodeMs / 8)
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QVERIFY2(!stopped.Returned(), "the decode ended before it was stopped");
    QVERIFY(stopped.Decoding());
    stop.Stop();
    const double stoppedAtMs = stopped.NowMs();
    QVERIFY(stopped.Finish().image.isNull());
    const double msAfterStop = stopped.ReturnedAtMs() - stoppedAtMs;
    QVERIFY2(msAfterStop < decodeMs / 4,
             qPrintable(QStringLiteral("%1 ms after the stop, of a decode of %2 ms").arg(msAfterStop).arg(decodeMs)));
    QCOMPARE(printed.Text(), QStringList());
    qInfo("a decode of %.0f ms took %.2f ms after its stop", decodeMs, msAfterStop);
}

QTEST_MAIN(TestDecodeStop)
#include "test_decode_stop.moc"
