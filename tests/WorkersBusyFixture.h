/*
 * Fills the picture worker pool with one blocking task per thread, each signalling `started_` and
 * then waiting on `release_`, so queued pictures wait until `Release` or destruction.
 */
#pragma once

#include "PictureWorkers.h"

#include <QSemaphore>

// Keeps every picture worker busy until released, so that nothing gets prepared meanwhile.
class WorkersBusy
{
public:
    WorkersBusy() : workers_(PictureWorkers::Pool().maxThreadCount())
    {
        for (int i = 0; i < workers_; ++i) {
            PictureWorkers::Pool().start(
                [this] {
                    started_.release();
                    release_.acquire();
                },
                100);
        }
        // Returns only once every task runs, so the pool is full.
        started_.acquire(workers_);
    }
    ~WorkersBusy() { Release(); }
    void Release()
    {
        // The flag stops the destructor releasing a second time after an explicit `Release`.
        if (!released_)
            release_.release(workers_);
        released_ = true;
    }

private:
    const int workers_;
    QSemaphore started_;
    QSemaphore release_;
    bool released_ = false;
};
