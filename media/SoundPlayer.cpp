#include "SoundPlayer.h"

#include "SoundFile.h"
#include "SoundLibrary.h"
#include "SoundVoice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// While sounds play, the sound thread tops up their buffers this often.
constexpr std::chrono::milliseconds kFillPeriod{20};
// The sound thread fills the voices' buffers this much at a time, voice after voice, so that a
// voice just started (which gets this much before it plays) has more before any other is full:
// 93 ms at 44.1 kHz.
constexpr int kFillSlice = 4096;

// Sends standard error to /dev/null for its lifetime.
class StandardErrorSilenced
{
public:
    StandardErrorSilenced()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~StandardErrorSilenced()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

private:
    int saved_ = -1;
};

} // namespace

SoundPlayer::SoundPlayer()
{
    thread_ = std::thread([this] { Run(); });
}

SoundPlayer::~SoundPlayer()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SoundPlayer::Hold()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    allowed_ = false;
}

void SoundPlayer::Start()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        allowed_ = true;
    }
    wake_.notify_all();
}

bool SoundPlayer::Play(const QString& path)
{
    if (unavailable_)
        return false;
    std::unique_ptr<SoundFile> sound = SoundFile::Open(path);
    if (!sound)
        return false;
    std::unique_ptr<SoundFile> letGo;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return false;
        // More waiting than can play at once (the sound thread held until the first frame):
        // the oldest would be let go as soon as they start.
        if (int(waiting_.size()) == kMaxSounds) {
            letGo = std::move(waiting_.front());
            waiting_.pop_front();
            ++letGo_;
        }
        waiting_.push_back(std::move(sound));
    }
    wake_.notify_all();
    return true;
}

bool SoundPlayer::WaitUntilStarted(int milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [this] { return waiting_.empty() && !starting_; });
}

void SoundPlayer::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const auto ready = [this] { return stopping_ || (allowed_ && !waiting_.empty()); };
        if (voices_.empty())
            wake_.wait(lock, ready);
        else
            wake_.wait_for(lock, kFillPeriod, ready);
        if (stopping_)
            break;
        std::deque<std::unique_ptr<SoundFile>> arrived;
        if (allowed_)
            arrived.swap(waiting_);
        starting_ = !arrived.empty();
        lock.unlock();
        StartVoices(arrived);
        FillVoices();
        lock.lock();
        starting_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    CloseAudio();
}

bool SoundPlayer::OpenAudio()
{
    sdl_ = SoundLibrary::Load();
    if (!sdl_) {
        unavailable_ = true;
        return false;
    }
    // The priority SDL gives its own audio thread, for the thread that feeds it. On Linux that is
    // a nice value of -20, or -10 for "high", which only some users may take (root, or a limit set
    // for the audio group), or one that RealtimeKit grants over D-Bus where it runs; otherwise the
    // thread stays at the program's own priority, and the voices' buffers cover it.
    if (sdl_->SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) != 0)
        sdl_->SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    // The program's own quit on SIGTERM stays in charge of signals.
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_AudioSpec wanted = {};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &SoundPlayer::Mix;
    wanted.userdata = this;
    SDL_AudioSpec obtained = {};
    const auto open = [&] {
        if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        // SDL converts to the device's own format and channels; the rate is the device's, so
        // that each sound is resampled once, by its voice, as long as it lies within the rates a
        // voice's converter takes (SoundFile's bounds); SDL converts from 44.1 kHz to any other.
        device_ = sdl_->OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ != 0 && (obtained.freq < SoundFile::kMinRate || obtained.freq > SoundFile::kMaxRate)) {
            sdl_->CloseAudioDevice(device_);
            device_ = sdl_->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        }
        if (device_ != 0)
            return true;
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    bool opened = false;
    {
        // The audio libraries complain on standard error while they look for a device that is
        // not there; the program copes, so the complaint is not passed on.
        const StandardErrorSilenced quiet;
        opened = open();
    }
    if (!opened) {
        // No audio device: SDL's dummy driver still plays in time, so which file plays, and
        // when it ends, stay the same.
        sdl_->SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        opened = open();
    }
    if (!opened) {
        sdl_ = nullptr;
        unavailable_ = true;
        return false;
    }
    deviceRate_ = obtained.freq;
    voices_.reserve(kMaxSounds);
    return true;
}

void SoundPlayer::CloseAudio()
{
    if (!sdl_)
        return;
    sdl_->CloseAudioDevice(device_); // ends the audio thread
    voices_.clear();
    playing_ = 0;
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    // CloseAudio runs on the sound thread, which SDL did not make: its data goes with it here.
    if (sdl_->TLSCleanup)
        sdl_->TLSCleanup();
    sdl_ = nullptr;
}

void SoundPlayer::StartVoices(std::deque<std::unique_ptr<SoundFile>>& sounds)
{
    if (sounds.empty() || (!sdl_ && (unavailable_ || !OpenAudio())))
        return;
    for (std::unique_ptr<SoundFile>& sound : sounds) {
        std::unique_ptr<SoundVoice> voice = SoundVoice::Start(std::move(sound), *sdl_, deviceRate_);
        if (!voice)
            continue;
        voice->Fill(scratch_, kFillSlice);
        std::unique_ptr<SoundVoice> letGo;
        sdl_->LockAudioDevice(device_);
        if (int(voices_.size()) == kMaxSounds) {
            letGo = std::move(voices_.front());
            voices_.erase(voices_.begin());
            ++letGo_;
        }
        voices_.push_back(std::move(voice));
        sdl_->UnlockAudioDevice(device_);
        playing_ = int(voices_.size());
        ++started_;
    }
    sdl_->PauseAudioDevice(device_, 0);
}

void SoundPlayer::FillVoices()
{
    if (voices_.empty())
        return;
    // As many rounds as fill an empty buffer: where decoding falls behind playing (a slow
    // machine), the thread still comes back to start new sounds and let ended ones go.
    bool filling = true;
    for (int round = 0; filling && round <= SoundVoice::kBufferFrames / kFillSlice; ++round) {
        filling = false;
        for (const std::unique_ptr<SoundVoice>& voice : voices_)
            filling = voice->Fill(scratch_, kFillSlice) > 0 || filling;
    }
    std::vector<std::unique_ptr<SoundVoice>> finished;
    sdl_->LockAudioDevice(device_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if ((*it)->Finished()) {
            finished.push_back(std::move(*it));
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    sdl_->UnlockAudioDevice(device_);
    playing_ = int(voices_.size());
    // Nothing to mix: the audio thread rests until the next sound.
    if (voices_.empty())
        sdl_->PauseAudioDevice(device_, 1);
}

void SoundPlayer::Mix(void* player, std::uint8_t* stream, int bytes)
{
    // Runs on the audio thread, which holds the device's lock: voices_ stays as it is.
    auto* self = static_cast<SoundPlayer*>(player);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / int(2 * sizeof(float));
    std::fill(out, out + 2 * frames, 0.0f);
    for (const std::unique_ptr<SoundVoice>& voice : self->voices_)
        voice->MixInto(out, frames);
    // Overlapping loud sounds add up past full scale: they are clipped, not wrapped round.
    std::for_each(out, out + 2 * frames, [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
}
