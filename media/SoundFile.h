#pragma once

#include "SoundBytes.h"

#include <QString>

#include <memory>
#include <vector>

class SoundDecoder;

// A file opened as a sound. What is a sound is told by the file's own bytes, whatever its name
// says: MPEG audio (MP3), decoded by libmpg123, and what libsndfile decodes: WAV, AIFF, Ogg Vorbis
// and Opus, FLAC and the rest of its formats. A sound plays until its data ends: no length, frame
// count or bit rate from a header decides how much of it plays. A WAV whose data size reads 0 or
// more than the file holds plays to the end of the file; an MP3 plays from its first frame,
// whatever bytes come before it, and on past damage and junk between its frames to its last.
//
// Opening runs on the GUI thread, so what it may read is bounded whatever the file holds
// (kOpeningBudget): tags and metadata before the sound are stepped over by their sizes, and a file
// whose sound doesn't begin within the bound does not open. Opening decodes the sound's first
// block, so a file that opens is one that plays; the rest is decoded block by block as it plays,
// so its length doesn't matter.
class SoundFile
{
public:
    // The sample rates and channel counts that the audio device's converter takes. Below the
    // lowest rate SDL's resampler makes hundreds of kilobytes of sound from each block (a
    // header claiming 1 Hz: 170 MB); no real sound comes near either bound.
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 768000;
    static constexpr int kMaxChannels = 8;

    // What opening a file may read at most: a chain of a million empty tags or of millions of
    // empty WAV chunks asks for a read each and stops at the requests, in about 1 ms; the bytes
    // before an MP3's first frame are looked through, and an Ogg's comments (cover art among
    // them) are read through without being parsed, until the bytes run out. The longest a file
    // then holds the GUI thread is an Ogg whose comments nearly fill the bytes: 8 to 10 ms as a
    // rule and 13 ms at most on a quiet machine (up to 60 ms seen on one busy with builds), spent
    // reading the comments' pages, which libogg checks and puts together; 4 MB of other data
    // looked through for an MP3 frame take about 1 ms, and an ordinary sound under 2 ms.
    static constexpr SoundBytes::Budget kOpeningBudget = {16384, 256, 4 << 20};

    // The sound in the regular file at path; nullptr for anything that does not open as a sound
    // (a FIFO, a device or a link to one, a folder, other data, a missing file, a sound outside
    // the bounds above or beyond the budget) or when its decoding library is not installed.
    static std::unique_ptr<SoundFile> Open(const QString& path);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int Channels() const;
    int SampleRate() const;

    // Decodes up to frames frames into samples, interleaved floats: how many came; 0 at the end
    // of the sound or where the file stops decoding.
    int Read(float* samples, int frames);

private:
    SoundFile() = default;

    SoundBytes bytes_; // read by decoder_
    std::unique_ptr<SoundDecoder> decoder_;
    std::vector<float> firstBlock_; // decoded while opening, handed out first
    size_t firstBlockRead_ = 0;
};
