#pragma once

#include <memory>

class SoundBytes;

// Decodes a sound from the stream of a SoundBytes, block by block, into interleaved floats.
// The stream stays its caller's and must outlive the decoder.
class SoundDecoder
{
public:
    virtual ~SoundDecoder() = default;

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Decodes up to frames frames into samples: how many came; 0 at the end of the sound or where
    // the stream stops decoding.
    virtual int Read(float* samples, int frames) = 0;

    // libsndfile's formats, told by their bytes (WAV, AIFF, Ogg Vorbis and Opus, FLAC and more);
    // nullptr when the stream is none of them or libsndfile is not installed.
    static std::unique_ptr<SoundDecoder> OpenSndfile(SoundBytes& stream);
    // MPEG audio (MP3) with libmpg123, read frame after frame until the stream ends, whatever a
    // header says of its length, and on past damage and junk between frames (MpegFrames);
    // nullptr when no MPEG frame begins the stream or libmpg123 is not installed.
    static std::unique_ptr<SoundDecoder> OpenMpeg(SoundBytes& stream);

protected:
    int channels_ = 0;
    int sampleRate_ = 0;
};
