#include "SoundFile.h"

#include "LocalFile.h"
#include "SoundLibrary.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the sound begins: after any ID3v2 tags. An MP3's tags (its words and pictures, often
// megabytes of cover art) come before its frames, and libsndfile hands them to the MP3 decoder,
// which reads each tag whole as it opens: 21 ms on the GUI thread for 5 MB of pictures, 850 ms
// for 250 MB. A tag's header gives its size; the sound is read from after it.
qint64 SoundStart(int fd, qint64 size)
{
    qint64 start = 0;
    unsigned char header[10];
    while (start + 10 <= size && ::pread(fd, header, 10, off_t(start)) == 10 && std::memcmp(header, "ID3", 3) == 0
           && header[3] != 0xFF && header[4] != 0xFF && (header[6] | header[7] | header[8] | header[9]) < 0x80) {
        const qint64 tagBytes = qint64(header[6]) << 21 | qint64(header[7]) << 14 | qint64(header[8]) << 7 | header[9];
        const bool footer = header[5] & 0x10;
        start += 10 + tagBytes + (footer ? 10 : 0);
    }
    return std::min(start, size);
}

} // namespace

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
    qint64 fileBytes = 0;
    sound->fd_ = LocalFile::OpenRegular(path, O_RDONLY, &fileBytes);
    if (sound->fd_ < 0)
        return nullptr;
    sound->start_ = SoundStart(sound->fd_, fileBytes);
    sound->size_ = fileBytes - sound->start_;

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
            const ssize_t got = ::pread(self->fd_, buffer, size_t(wanted), off_t(self->start_ + self->position_));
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
