#include "PictureWorkers.h"

#include "DecodeStop.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace PictureWorkers {

namespace {

QThreadPool& Workers()
{
    static QThreadPool* pool = [] {
#if defined(__GLIBC__)
        // Decoding a photo allocates and frees blocks of many megabytes on the workers. Left to
        // itself, the C library soon serves such blocks from per-thread heaps that stay resident
        // (about 20 MB more per worker); mapped and unmapped one by one, they go back to the
        // system when freed.
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
        auto* p = new QThreadPool;
        // One core stays with the GUI thread.
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

// Whether the stop is among the routines that the application object's destructor runs. Each
// destructor runs them once and forgets them: a later application object needs it again.
std::atomic<bool> g_stopsWithApplication{false};

void StopWithApplication()
{
    g_stopsWithApplication = false;
    Stop();
}

} // namespace

QThreadPool& Pool()
{
    // Registered also while no application object exists: the next one to go runs it.
    if (!g_stopsWithApplication.exchange(true))
        qAddPostRoutine(StopWithApplication);
    return Workers();
}

int MaxAhead()
{
    return std::max(1, Pool().maxThreadCount() / 3);
}

void Stop()
{
    Workers().clear();
    DecodeStop::StopEvery();
    Workers().waitForDone();
    DecodeStop::ResumeEvery();
}

} // namespace PictureWorkers
