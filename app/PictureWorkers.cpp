#include "PictureWorkers.h"

#include <QThread>

#include <algorithm>

namespace PictureWorkers {

QThreadPool& Pool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // One core stays with the GUI thread.
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

void Stop()
{
    Pool().clear();
    Pool().waitForDone();
}

} // namespace PictureWorkers
