#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <utility>

// The worker threads that prepare pictures away from the GUI thread, at low priority so that
// the GUI thread always answers first. Every game window's background decoding runs here.
namespace PictureWorkers {

// The pool. Once it is used, the workers stop (as by Stop) when the application object goes,
// first thing in its destructor: whatever ends the program, its main or a test's, no worker
// still decodes or packs a picture while the program's state is torn down.
QThreadPool& Pool();

// How many pictures one preparer decodes ahead at once: most of the pool stays free for the
// picture the screen waits for, and few whole pictures are in memory together.
int MaxAhead();

// Jobs not yet started are dropped; the decodes running are told to stop (DecodeStop) and,
// like every other job running, waited for: a few milliseconds, whatever they decode.
void Stop();

// Runs work on a worker thread and hands its result to done on the GUI thread, unless context (an
// object of the GUI thread) is gone by then. priority orders jobs that wait (higher first).
template <typename Result>
void Run(QObject* context, std::function<Result()> work, std::function<void(Result)> done, int priority = 0)
{
    QPointer<QObject> guard(context);
    Pool().start(
        [guard, work = std::move(work), done = std::move(done)]() mutable {
            Result result = work();
            // Posted to the application object, which outlives every worker: context may go on
            // the GUI thread at any moment, and is asked whether it is still there only there.
            QCoreApplication* application = QCoreApplication::instance();
            if (!application)
                return;
            QMetaObject::invokeMethod(
                application,
                [guard, done = std::move(done), result = std::move(result)]() mutable {
                    if (guard)
                        done(std::move(result));
                },
                Qt::QueuedConnection);
        },
        priority);
}

} // namespace PictureWorkers
