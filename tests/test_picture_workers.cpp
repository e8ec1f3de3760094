// The picture workers stop with the application object, whatever ends the program: the jobs that
// run are waited for, those that wait are dropped, before anything of the program is torn down.
#include "PictureWorkers.h"

#include <QCoreApplication>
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
        for (int i = 0; i < workers; ++i) {
            PictureWorkers::Pool().start([state] {
                state->started.release();
                QThread::msleep(200);
                ++state->finished;
            });
        }
        state->started.acquire(workers);
        PictureWorkers::Pool().start([state] { state->waitingJobRan = true; });

        application.reset();
        QCOMPARE(state->finished.load(), workers);
        QVERIFY(!state->waitingJobRan);
    }
}

QTEST_APPLESS_MAIN(TestPictureWorkers)
#include "test_picture_workers.moc"
