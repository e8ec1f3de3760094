#include "PictureWorkers.h"

#include <QThread>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace PictureWorkers {

QThreadPool& Pool()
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

int MaxAhead()
{
    return std::max(1, Pool().maxThreadCount() / 3);
}

void Stop()
{
    Pool().clear();
    Pool().waitForDone();
}

} // namespace PictureWorkers
