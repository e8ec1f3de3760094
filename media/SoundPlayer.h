#pragma once

#include "SoundProbe.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct Mix_Chunk;
struct SoundLibrary;

// Plays sound files without ever holding up the GUI thread. Play() decides at once, from the
// file's kind, size and header, whether the file is a sound that may play; one sound thread owns
// every SDL and mixer call: it loads the audio libraries, opens the audio device, decodes each
// sound, plays it and frees it once its channel has finished. Overlapping sounds are bounded in
// number and in decoded memory; a sound beyond those bounds does not start, and none is stopped.
class SoundPlayer
{
public:
    // The longest sound that plays: children's sounds last seconds, songs a few minutes.
    static constexpr double kMaxSeconds = 180.0;
    // The largest file looked at: a three-minute WAV of 48 kHz 24-bit stereo fits.
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;
    // At most this many sounds queued, decoding or playing at once...
    static constexpr int kMaxSounds = 16;
    // ...holding at most this much decoded audio together (one longest sound fits).
    static constexpr qint64 kMaxDecodedBytes = qint64(48) << 20;

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // True when path names a regular file that reads as a WAV or MP3 of at most kMaxSeconds and
    // the bounds leave room for it: it is handed to the sound thread and plays shortly. A sound
    // that passes here and then fails to decode, or proves longer than kMaxSeconds when its
    // frames are counted, silently does not play. Takes well under a millisecond.
    bool Play(const QString& path);

    // Hold() keeps the sound thread from loading the audio libraries, opening the device and
    // decoding until Start(); sounds handed over meanwhile wait. A new player is started.
    void Hold();
    void Start();

    // For tests: waits until every handed-over sound has been decoded (or refused); false on
    // timeout.
    bool WaitUntilDecoded(int milliseconds);
    int SoundsStarted() const { return started_; }      // decoded and playing, since creation
    int SoundsRefusedLate() const { return refusedLate_; } // handed over but did not play
    int SoundsHeld() const;                              // queued, decoding or playing now

private:
    struct Job
    {
        int fd = -1;
        qint64 size = 0;
        SoundProbe::Result probe;
        qint64 reservedBytes = 0;
    };
    struct Playing
    {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        qint64 bytes = 0;
    };

    void Run();
    bool OpenAudio();
    void CloseAudio();
    void Decode(Job& job);
    void FreeFinished();
    void Release(qint64 bytes);
    bool Resize(qint64& held, qint64 bytes);
    qint64 DecodedBytes(double seconds) const;
    static void ChannelFinished(int channel);

    // Shared with the GUI thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::deque<Job> jobs_;
    bool allowed_ = true;
    bool stopping_ = false;
    bool decoding_ = false;
    bool channelFinished_ = false;
    int heldSounds_ = 0;
    qint64 heldBytes_ = 0;

    std::atomic<bool> stop_{false};
    std::atomic<bool> unavailable_{false};
    std::atomic<qint64> bytesPerSecond_{44100 * 4};
    std::atomic<int> started_{0};
    std::atomic<int> refusedLate_{0};
    std::thread thread_;

    // The sound thread's own.
    const SoundLibrary* sdl_ = nullptr;
    std::vector<Playing> playing_;
};
