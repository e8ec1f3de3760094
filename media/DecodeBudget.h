#pragma once

#include <QtGlobal>

#include <atomic>

// Decoding takes memory in proportion to the whole picture. Worker threads decode side by side
// only while their pictures fit a shared budget together; a giant takes all of it and so decodes
// alone. A decode for the picture the screen waits for now takes its share before any decode of
// a picture prepared ahead, so that it waits at most for the decodes already running. The GUI
// thread never waits for the budget: it decodes one picture at a time anyway.
namespace DecodeBudget {

constexpr int BudgetMB = 384;

// Whether a decode is for the picture the screen waits for. A picture prepared ahead becomes so
// when the screen comes to wait for it while its decode waits for the budget (Hurry).
class Urgency
{
public:
    explicit Urgency(bool now = false) : now_(now) {}
    bool Now() const { return now_.load(); }
    // From now on the decode is for the screen; a wait for the budget takes that up at once.
    void Hurry();

private:
    std::atomic<bool> now_;
};

// A share of the budget for one decode of that many bytes of pixels, held while it lives. On the
// GUI thread (or with no application) it takes nothing. urgency: nullptr for a picture prepared
// ahead.
class Share
{
public:
    Share(qint64 bytes, const Urgency* urgency);
    ~Share();
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    // The decode runs on a worker thread and holds a share.
    bool Taken() const { return megabytes_ > 0; }

private:
    const int megabytes_;
};

// For tests: the megabytes not taken now, and the decodes waiting for their share.
int FreeMB();
int Waiting();

} // namespace DecodeBudget
