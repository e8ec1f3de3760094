#pragma once

#include <QString>

#include <memory>

struct SoundFileLibrary;
typedef struct sf_private_tag SNDFILE;

// A file opened as a sound. What is a sound is what libsndfile decodes, told by the file's own
// bytes whatever its name says: WAV, AIFF, MP3, Ogg Vorbis and Opus, FLAC and the rest of its
// formats. Opening reads the file's head (and for Ogg a page at its end; an MP3's tags are
// stepped over), never the whole file, so the GUI thread can afford it; the sound is then decoded
// block by block as it plays, so its length doesn't matter.
class SoundFile
{
public:
    // The sample rates and channel counts that the audio device's converter takes. Below the
    // lowest rate SDL's resampler makes hundreds of kilobytes of sound from each block (a
    // header claiming 1 Hz: 170 MB); no real sound comes near either bound.
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 768000;
    static constexpr int kMaxChannels = 8;

    // The sound in the regular file at path; nullptr for anything that does not open as a sound
    // (a FIFO, a device or a link to one, a folder, other data, a missing file, a sound outside
    // the bounds above) or when libsndfile is not installed. Opening takes well under a
    // millisecond, about one for an Ogg file.
    static std::unique_ptr<SoundFile> Open(const QString& path);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }

    // Decodes up to frames frames into samples, interleaved floats: how many came; 0 at the end
    // of the sound or where the file stops decoding.
    int Read(float* samples, int frames);

private:
    SoundFile() = default;

    const SoundFileLibrary* library_ = nullptr;
    // The file's bytes as libsndfile reads them: from start_ on, and never more than the file
    // had when it opened.
    int fd_ = -1;
    qint64 start_ = 0;
    qint64 size_ = 0;
    qint64 position_ = 0;
    SNDFILE* file_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
};
