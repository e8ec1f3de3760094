#pragma once

#include <atomic>

// Whether anybody still waits for the picture a decode prepares. A decode looks at it as it goes
// (at every read of the file, every few rows or scans) and, once nobody does, stops soon and gives
// no picture: its window has closed, a newer step has replaced its picture, or the program quits.
// Nothing then waits for a decode that nobody wants any more, quitting least of all.
class DecodeStop
{
public:
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_ || everyStopped_; }

    // Whether a decode with that flag (nullptr: none of its own) is to stop.
    static bool Stopped(const DecodeStop* stop) { return stop ? stop->Stopped() : everyStopped_.load(); }
    // Every decode stops, whatever its own flag says, until ResumeEvery: the workers stop.
    static void StopEvery() { everyStopped_ = true; }
    static void ResumeEvery() { everyStopped_ = false; }

private:
    std::atomic<bool> stopped_{false};
    static inline std::atomic<bool> everyStopped_{false};
};
