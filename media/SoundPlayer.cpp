#include "SoundPlayer.h"

#include "LocalFile.h"
#include "SoundLibrary.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The player whose thread opened the mixer: the mixer's channel-finished callback takes no
// context of its own.
std::atomic<SoundPlayer*> g_mixerOwner{nullptr};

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

// The bytes of an open file as SDL reads them: never more than the size the file had when it
// was looked at, and nothing more once the player stops, so no decode outlasts quitting.
struct FileSource
{
    int fd = -1;
    qint64 size = 0;
    qint64 position = 0;
    const std::atomic<bool>* stop = nullptr;
};

FileSource* SourceOf(SDL_RWops* rw)
{
    return static_cast<FileSource*>(rw->hidden.unknown.data1);
}

SDL_RWops* ReaderFor(int fd, qint64 size, const std::atomic<bool>& stop)
{
    auto* rw = new SDL_RWops{};
    rw->hidden.unknown.data1 = new FileSource{fd, size, 0, &stop};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops* context) -> Sint64 { return SourceOf(context)->size; };
    rw->seek = [](SDL_RWops* context, Sint64 offset, int whence) -> Sint64 {
        FileSource* source = SourceOf(context);
        const qint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? source->position : source->size;
        if (base + offset < 0)
            return -1;
        source->position = base + offset;
        return source->position;
    };
    rw->read = [](SDL_RWops* context, void* buffer, size_t size, size_t count) -> size_t {
        FileSource* source = SourceOf(context);
        if (size == 0 || source->stop->load(std::memory_order_relaxed) || source->position >= source->size)
            return 0;
        const qint64 wanted = std::min<qint64>(qint64(size * count), source->size - source->position);
        const ssize_t got = ::pread(source->fd, buffer, size_t(wanted), off_t(source->position));
        if (got <= 0)
            return 0;
        source->position += got;
        return size_t(got) / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* context) -> int {
        FileSource* source = SourceOf(context);
        ::close(source->fd);
        delete source;
        delete context;
        return 0;
    };
    return rw;
}

// Opens a regular file of at most maxBytes for reading; -1 for anything else. The kind is
// looked at before opening, so a FIFO is never opened, and again on the descriptor.
int OpenRegularFile(const QString& path, qint64 maxBytes, qint64& size)
{
    if (!LocalFile::IsRegularFile(path))
        return -1;
    const int fd = LocalFile::OpenRegular(path, O_RDONLY, &size);
    if (fd >= 0 && size > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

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
    stop_ = true;
    wake_.notify_all();
    thread_.join();
    for (const Job& job : jobs_)
        ::close(job.fd);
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
    Job job;
    job.fd = OpenRegularFile(path, kMaxFileBytes, job.size);
    if (job.fd < 0)
        return false;
    job.probe = SoundProbe::Probe(job.fd, job.size);
    job.reservedBytes = DecodedBytes(job.probe.seconds);
    bool handedOver = false;
    if (job.probe.format != SoundProbe::Format::None && job.probe.seconds <= kMaxSeconds) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_ && heldSounds_ < kMaxSounds && heldBytes_ + job.reservedBytes <= kMaxDecodedBytes) {
            ++heldSounds_;
            heldBytes_ += job.reservedBytes;
            jobs_.push_back(job);
            handedOver = true;
        }
    }
    if (!handedOver) {
        ::close(job.fd);
        return false;
    }
    wake_.notify_all();
    return true;
}

bool SoundPlayer::WaitUntilDecoded(int milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return decoded_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [this] { return jobs_.empty() && !decoding_; });
}

int SoundPlayer::SoundsHeld() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return heldSounds_;
}

qint64 SoundPlayer::DecodedBytes(double seconds) const
{
    return qint64(seconds * double(bytesPerSecond_.load()));
}

void SoundPlayer::Release(qint64 bytes)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    --heldSounds_;
    heldBytes_ -= bytes;
}

bool SoundPlayer::Resize(qint64& held, qint64 bytes)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (bytes > held && heldBytes_ - held + bytes > kMaxDecodedBytes)
        return false;
    heldBytes_ += bytes - held;
    held = bytes;
    return true;
}

void SoundPlayer::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || channelFinished_ || (allowed_ && !jobs_.empty()); });
        if (stopping_)
            break;
        channelFinished_ = false;
        std::deque<Job> jobs;
        if (allowed_)
            jobs.swap(jobs_);
        decoding_ = !jobs.empty();
        // The mixer's callback takes this lock from the audio thread while it holds the
        // mixer's own lock: no mixer call is made while holding it.
        lock.unlock();
        FreeFinished();
        for (Job& job : jobs)
            Decode(job);
        lock.lock();
        decoding_ = false;
        decoded_.notify_all();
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
    // The program's own quit on SIGTERM stays in charge of signals.
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const auto open = [this] {
        if (sdl_->InitSubSystem(SDL_INIT_AUDIO) == 0 && sdl_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0)
            return true;
        if (sdl_->WasInit(SDL_INIT_AUDIO))
            sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    bool opened = false;
    {
        // The sound libraries complain on standard error while they look for a device that is
        // not there; the program copes, so the complaint is not passed on.
        const StandardErrorSilenced quiet;
        opened = open();
    }
    if (!opened) {
        // No audio device: SDL's dummy driver still decodes, so which file plays stays the same.
        sdl_->SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        opened = open();
    }
    if (!opened) {
        sdl_ = nullptr;
        unavailable_ = true;
        return false;
    }
    sdl_->Init(MIX_INIT_MP3);
    sdl_->AllocateChannels(kMaxSounds);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (sdl_->QuerySpec(&frequency, &format, &channels))
        bytesPerSecond_ = qint64(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    g_mixerOwner = this;
    sdl_->ChannelFinished(&SoundPlayer::ChannelFinished);
    return true;
}

void SoundPlayer::CloseAudio()
{
    if (!sdl_)
        return;
    SoundPlayer* self = this;
    if (g_mixerOwner.compare_exchange_strong(self, nullptr))
        sdl_->ChannelFinished(nullptr);
    for (const Playing& sound : playing_)
        sdl_->FreeChunk(sound.chunk); // halts its channel first
    playing_.clear();
    sdl_->CloseAudio();
    sdl_->Quit();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    // CloseAudio runs on the sound thread, which SDL did not make: its data goes with it here.
    if (sdl_->TLSCleanup)
        sdl_->TLSCleanup();
    sdl_ = nullptr;
}

void SoundPlayer::ChannelFinished(int)
{
    // Runs on the mixer's audio thread: the chunk is freed by the sound thread.
    if (SoundPlayer* player = g_mixerOwner.load()) {
        {
            const std::lock_guard<std::mutex> lock(player->mutex_);
            player->channelFinished_ = true;
        }
        player->wake_.notify_all();
    }
}

void SoundPlayer::FreeFinished()
{
    if (!sdl_)
        return;
    const auto finished = std::remove_if(playing_.begin(), playing_.end(), [this](const Playing& sound) {
        if (sdl_->Playing(sound.channel))
            return false;
        sdl_->FreeChunk(sound.chunk);
        Release(sound.bytes);
        return true;
    });
    playing_.erase(finished, playing_.end());
}

void SoundPlayer::Decode(Job& job)
{
    const auto refuse = [&] {
        if (job.fd >= 0)
            ::close(job.fd);
        Release(job.reservedBytes);
        ++refusedLate_;
    };
    if (stop_ || (!sdl_ && (unavailable_ || !OpenAudio())))
        return refuse();
    double seconds = job.probe.seconds;
    if (job.probe.format == SoundProbe::Format::Mp3)
        seconds = SoundProbe::Mp3Seconds(job.fd, job.size, job.probe.audioStart, kMaxSeconds, stop_);
    if (seconds > kMaxSeconds || !Resize(job.reservedBytes, DecodedBytes(seconds)))
        return refuse();
    Mix_Chunk* chunk = sdl_->LoadWAV_RW(ReaderFor(job.fd, job.size, stop_), 1);
    job.fd = -1; // the reader has closed it
    if (!chunk)
        return refuse();
    if (!Resize(job.reservedBytes, qint64(chunk->alen))) {
        sdl_->FreeChunk(chunk);
        return refuse();
    }
    FreeFinished();
    const int channel = sdl_->PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0) {
        sdl_->FreeChunk(chunk);
        return refuse();
    }
    // A sound still listed on the channel just taken has finished; its chunk goes now.
    for (Playing& sound : playing_) {
        if (sound.channel == channel) {
            sdl_->FreeChunk(sound.chunk);
            Release(sound.bytes);
            sound.chunk = nullptr;
        }
    }
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](const Playing& sound) { return !sound.chunk; }),
                   playing_.end());
    playing_.push_back({channel, chunk, job.reservedBytes});
    ++started_;
}
