#include "SoundFile.h"

#include "LocalFile.h"
#include "SoundLibrary.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

std::unique_ptr<SoundFile> SoundFile::Open(const QString& path)
{
    // The kind is looked at before opening, so that a FIFO or a device is never opened, and
    // again on the descriptor.
    if (!LocalFile::IsRegularFile(path))
        return nullptr;
    const SoundFileLibrary* library = SoundFileLibrary::Load();
    if (!library)
        return nullptr;
    std::unique_ptr<SoundFile> sound(new SoundFile);
    sound->library_ = library;
    sound->fd_ = LocalFile::OpenRegular(path, O_RDONLY, &sound->size_);
    if (sound->fd_ < 0)
        return nullptr;

    static SF_VIRTUAL_IO source = {
        [](void* file) -> sf_count_t { return static_cast<SoundFile*>(file)->size_; },
        [](sf_count_t offset, int whence, void* file) -> sf_count_t {
            auto* self = static_cast<SoundFile*>(file);
            const qint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? self->position_ : self->size_;
            if (base + offset < 0)
                return -1;
            self->position_ = base + offset;
            return self->position_;
        },
        [](void* buffer, sf_count_t count, void* file) -> sf_count_t {
            auto* self = static_cast<SoundFile*>(file);
            const qint64 wanted = std::min<qint64>(count, self->size_ - self->position_);
            if (wanted <= 0)
                return 0;
            const ssize_t got = ::pread(self->fd_, buffer, size_t(wanted), off_t(self->position_));
            if (got <= 0)
                return 0;
            self->position_ += got;
            return got;
        },
        [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
        [](void* file) -> sf_count_t { return static_cast<SoundFile*>(file)->position_; },
    };
    SF_INFO info = {};
    sound->file_ = library->OpenVirtual(&source, SFM_READ, &info, sound.get());
    if (!sound->file_ || info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinRate
        || info.samplerate > kMaxRate)
        return nullptr;
    sound->channels_ = info.channels;
    sound->sampleRate_ = info.samplerate;
    return sound;
}

SoundFile::~SoundFile()
{
    if (file_)
        library_->Close(file_);
    if (fd_ >= 0)
        ::close(fd_);
}

int SoundFile::Read(float* samples, int frames)
{
    const sf_count_t got = library_->ReadFramesFloat(file_, samples, frames);
    return got > 0 ? int(got) : 0;
}
