#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SoundFile;
class SoundVoice;
struct SoundLibrary;

// Plays sound files without ever holding up the GUI thread for long. Play() opens the file as a
// sound (SoundFile reads a bounded part of it and decodes its first block) and hands it over;
// one sound thread, at the priority SDL gives audio, owns the audio device and every SDL call:
// it loads SDL, opens the device, and decodes each playing sound a block at a time into its
// voice (SoundVoice), from which the device's audio thread mixes. A sound plays to its end
// whatever its length, and none stops another, up to kMaxSounds at once.
class SoundPlayer
{
public:
    // Sounds playing at once: more than a child's hands start while sounds last (64 keys in
    // ten seconds). Only beyond it is a sound let go early: the one that started first.
    static constexpr int kMaxSounds = 64;

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // True when path opens as a sound (SoundFile::Open): it is handed to the sound thread and
    // starts playing shortly; all that starting it takes was decided when it opened. Decodes no
    // more than a block and never waits for the sound thread; the first call loads libsndfile
    // (SoundFileLibrary), the first MP3 libmpg123. False once the sound thread found no SDL or
    // no audio device at all, not even SDL's dummy one.
    bool Play(const QString& path);

    // Hold() keeps the sound thread from loading SDL, opening the audio device and decoding
    // until Start(); sounds handed over meanwhile wait. A new player is started.
    void Hold();
    void Start();

    // For tests: waits until every handed-over sound has started playing (or been let go);
    // false on timeout.
    bool WaitUntilStarted(int milliseconds);
    int SoundsStarted() const { return started_; } // since creation
    int SoundsLetGo() const { return letGo_; }     // ended early, to make room
    int SoundsPlaying() const { return playing_; } // now

private:
    void Run();
    bool OpenAudio();
    void CloseAudio();
    void StartVoices(std::deque<std::unique_ptr<SoundFile>>& sounds);
    void FillVoices();
    static void Mix(void* player, std::uint8_t* stream, int bytes);

    // Shared with the GUI thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::unique_ptr<SoundFile>> waiting_;
    bool allowed_ = true;
    bool stopping_ = false;
    bool starting_ = false;

    std::atomic<bool> unavailable_{false};
    std::atomic<int> started_{0};
    std::atomic<int> letGo_{0};
    std::atomic<int> playing_{0};
    std::thread thread_;

    // The sound thread's own; voices_ changes only under the audio device's lock, which the
    // audio thread holds while it mixes.
    const SoundLibrary* sdl_ = nullptr;
    std::uint32_t device_ = 0;
    int deviceRate_ = 0;
    std::vector<std::unique_ptr<SoundVoice>> voices_;
    std::vector<float> scratch_;
};
