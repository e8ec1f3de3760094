// The picture workers stop with the application object, whatever ends the program: the jobs that
// run are waited for, those that wait are dropped, before anything of the program is torn down.
#include "DecodeStop.h"
#include "PictureWorkers.h"
#include "TestFixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// What the jobs of one round report, shared with them so that it outlives the test's frame.
struct Round
{
    QSemaphore started;
    std::atomic<int> toldToStop{0};
    std::atomic<int> finished{0};
    std::atomic<bool> waitingJobRan{false};
};

} // namespace

class TestPictureWorkers : public QObject
{
    Q_OBJECT

private slots:
    void workersStopWhenTheApplicationObjectGoes();
};

// Only the program's main stopped the workers: at the end of a test program a worker still
// packed a picture while the program's state went, and crashed in the image writer.
void TestPictureWorkers::workersStopWhenTheApplicationObjectGoes()
{
    int argc = 1;
    char name[] = "test_picture_workers";
    char* argv[] = {name, nullptr};
    // Twice: each application object that goes stops the workers, also a later one.
    for (int round = 0; round < 2; ++round) {
        auto application = std::make_unique<QCoreApplication>(argc, argv);
        const int workers = PictureWorkers::Pool().maxThreadCount();
        auto state = std::make_shared<Round>();
        // Each job runs until the workers are told to stop, as a decode does: so every one still
        // runs when the application object goes, and the job behind them still waits.
        for (int i = 0; i < workers; ++i) {
            PictureWorkers::Pool().start([state] {
                state->started.release();
                const QDeadlineTimer giveUp(TestFixtures::PatienceMs);
                while (!DecodeStop::Stopped(nullptr) && !giveUp.hasExpired())
                    QThread::msleep(1);
                state->toldToStop += DecodeStop::Stopped(nullptr) ? 1 : 0;
                ++state->finished;
            });
        }
        state->started.acquire(workers);
        PictureWorkers::Pool().start([state] { state->waitingJobRan = true; });

        application.reset();
        QCOMPARE(state->toldToStop.load(), workers);
        QCOMPARE(state->finished.load(), workers);
        QVERIFY(!state->waitingJobRan);
    }
}

QTEST_APPLESS_MAIN(TestPictureWorkers)
#include "test_picture_workers.moc"
