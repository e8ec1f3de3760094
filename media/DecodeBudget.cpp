#include "DecodeBudget.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace DecodeBudget {
namespace {

struct Budget
{
    std::mutex mutex;
    std::condition_variable changed;
    int freeMB = BudgetMB;
    // The urgencies of the decodes that wait for their share (nullptr: prepared ahead).
    std::vector<const Urgency*> waiting;

    bool ScreenWaits() const
    {
        return std::any_of(waiting.begin(), waiting.end(), [](const Urgency* u) { return u && u->Now(); });
    }
};

Budget& TheBudget()
{
    // Never destroyed: a worker may still release its share while static destruction runs.
    static Budget* budget = new Budget;
    return *budget;
}

bool IsGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

} // namespace

void Urgency::Hurry()
{
    if (now_.exchange(true))
        return;
    Budget& budget = TheBudget();
    const std::lock_guard<std::mutex> lock(budget.mutex);
    budget.changed.notify_all();
}

Share::Share(qint64 bytes, const Urgency* urgency)
    : megabytes_(IsGuiThread() ? 0 : int(std::clamp<qint64>(bytes >> 20, 1, BudgetMB)))
{
    if (megabytes_ == 0)
        return;
    Budget& budget = TheBudget();
    std::unique_lock<std::mutex> lock(budget.mutex);
    // A decode prepared ahead also waits while one for the screen does, even where it would fit:
    // the one for the screen must not find the budget taken again when its turn comes.
    auto mayGo = [&] {
        return budget.freeMB >= megabytes_ && ((urgency && urgency->Now()) || !budget.ScreenWaits());
    };
    if (mayGo()) {
        budget.freeMB -= megabytes_;
        return;
    }
    budget.waiting.push_back(urgency);
    budget.changed.wait(lock, mayGo);
    budget.waiting.erase(std::find(budget.waiting.begin(), budget.waiting.end(), urgency));
    budget.freeMB -= megabytes_;
    budget.changed.notify_all(); // a decode prepared ahead may go on once none for the screen waits
}

Share::~Share()
{
    if (megabytes_ == 0)
        return;
    Budget& budget = TheBudget();
    const std::lock_guard<std::mutex> lock(budget.mutex);
    budget.freeMB += megabytes_;
    budget.changed.notify_all();
}

int FreeMB()
{
    Budget& budget = TheBudget();
    const std::lock_guard<std::mutex> lock(budget.mutex);
    return budget.freeMB;
}

int Waiting()
{
    Budget& budget = TheBudget();
    const std::lock_guard<std::mutex> lock(budget.mutex);
    return int(budget.waiting.size());
}

} // namespace DecodeBudget
