#include "SoundDecoder.h"

#include "MpegFrames.h"
#include "SoundBytes.h"
#include "SoundLibrary.h"

#include <algorithm>
#include <cstdio>

namespace {

class SndfileDecoder final : public SoundDecoder
{
public:
    SndfileDecoder(const SoundFileLibrary& library, SNDFILE* file, const SF_INFO& info)
        : library_(library)
        , file_(file)
    {
        channels_ = info.channels;
        sampleRate_ = info.samplerate;
    }
    ~SndfileDecoder() override { library_.Close(file_); }

    int Read(float* samples, int frames) override
    {
        const sf_count_t got = library_.ReadFramesFloat(file_, samples, frames);
        return got > 0 ? int(got) : 0;
    }

private:
    const SoundFileLibrary& library_;
    SNDFILE* file_;
};

SF_VIRTUAL_IO sndfileStream = {
    [](void* stream) -> sf_count_t { return static_cast<SoundBytes*>(stream)->Size(); },
    [](sf_count_t offset, int whence, void* stream) -> sf_count_t {
        return static_cast<SoundBytes*>(stream)->Seek(offset, whence);
    },
    [](void* buffer, sf_count_t count, void* stream) -> sf_count_t {
        return static_cast<SoundBytes*>(stream)->Read(buffer, count);
    },
    [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
    [](void* stream) -> sf_count_t { return static_cast<SoundBytes*>(stream)->Tell(); },
};

class MpegDecoder final : public SoundDecoder
{
public:
    MpegDecoder(const MpegLibrary& library, mpg123_handle* handle)
        : library_(library)
        , handle_(handle)
    {
    }
    ~MpegDecoder() override { library_.Delete(handle_); }

    bool Open(SoundBytes& stream)
    {
        // Odd frames make the decoder complain on standard error; it copes, and so does the
        // program. ID3v2 tags within the stream (where files were joined) are stepped over rather
        // than read into memory. Not set: MPG123_NO_FRANKENSTEIN (libsndfile sets it), which ends
        // the sound where the first file's Info frame says its frames end, and would stop joined
        // files there. The Info frame is still read: its encoder delay and padding are silence
        // the encoder added, which the decoder leaves out; frames past the count it gives play.
        stream_ = &stream;
        if (library_.Param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0) != MPG123_OK
            || library_.ReplaceReaderHandle(handle_, &MpegDecoder::ReadStream, &MpegDecoder::SeekStream, nullptr)
                   != MPG123_OK
            || !AllowFloats(0, MPG123_MONO | MPG123_STEREO) || library_.OpenHandle(handle_, &stream) != MPG123_OK)
            return false;
        long rate = 0;
        int encoding = 0;
        if (library_.GetFormat(handle_, &rate, &channels_, &encoding) != MPG123_OK)
            return false;
        sampleRate_ = int(rate);
        // The first frame's layout holds for the whole sound: frames of another rate or channel
        // count further on (files joined) are converted to it.
        return AllowFloats(rate, channels_);
    }

    int Read(float* samples, int frames) override
    {
        const size_t frameBytes = size_t(channels_) * sizeof(float);
        const size_t wanted = size_t(frames) * frameBytes;
        size_t done = 0;
        while (done < wanted && !ended_) {
            size_t got = 0;
            const int result = library_.Read(handle_, reinterpret_cast<unsigned char*>(samples) + done,
                                             wanted - done, &got);
            done += got;
            // MPG123_DONE at the end of the stream; an error where it found no frame within 1 KB
            // of where it lost its place (damage, junk between frames), and decodes on from the
            // next frame on.
            if (result == MPG123_DONE || (result == MPG123_NEW_FORMAT && !SameFormat()))
                ended_ = true;
            else if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
                ended_ = !GoOnAtNextFrame();
        }
        return int(done / frameBytes);
    }

private:
    // Moves the stream to the next frame after the decoder's place, and after the last frame it
    // went on at, so that each time it moves on: false when no frame follows. Looked for a block
    // at a time rather than by the decoder a byte at a time, which took 3 s for 100 MB of
    // zeros between two frames while the other sounds went without.
    bool GoOnAtNextFrame()
    {
        const qint64 frame = MpegFrames::Next(*stream_, std::max(stream_->Tell(), wentOnAt_ + 1));
        if (frame < 0)
            return false;
        wentOnAt_ = frame;
        stream_->Seek(frame, SEEK_SET);
        return true;
    }

    // The decoder's output from now on: floats at rate (0: at every rate it decodes) and with
    // channels (MPG123_MONO, MPG123_STEREO or both).
    bool AllowFloats(long rate, int channels)
    {
        const long* rates = &rate;
        size_t count = 1;
        if (rate == 0)
            library_.Rates(&rates, &count);
        bool allowed = library_.FormatNone(handle_) == MPG123_OK;
        for (size_t i = 0; i < count; ++i)
            allowed = allowed && library_.Format(handle_, rates[i], channels, MPG123_ENC_FLOAT_32) == MPG123_OK;
        return allowed;
    }

    bool SameFormat()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return library_.GetFormat(handle_, &rate, &channels, &encoding) == MPG123_OK && rate == sampleRate_
               && channels == channels_ && encoding == MPG123_ENC_FLOAT_32;
    }

    static mpg123_ssize_t ReadStream(void* stream, void* buffer, size_t count)
    {
        return mpg123_ssize_t(static_cast<SoundBytes*>(stream)->Read(buffer, qint64(count)));
    }
    static off_t SeekStream(void* stream, off_t offset, int whence)
    {
        return off_t(static_cast<SoundBytes*>(stream)->Seek(qint64(offset), whence));
    }

    const MpegLibrary& library_;
    mpg123_handle* handle_;
    SoundBytes* stream_ = nullptr;
    qint64 wentOnAt_ = -1;
    bool ended_ = false;
};

} // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::OpenSndfile(SoundBytes& stream)
{
    const SoundFileLibrary* library = SoundFileLibrary::Load();
    if (!library)
        return nullptr;
    SF_INFO info = {};
    SNDFILE* file = library->OpenVirtual(&sndfileStream, SFM_READ, &info, &stream);
    if (!file)
        return nullptr;
    return std::make_unique<SndfileDecoder>(*library, file, info);
}

std::unique_ptr<SoundDecoder> SoundDecoder::OpenMpeg(SoundBytes& stream)
{
    const MpegLibrary* library = MpegLibrary::Load();
    if (!library)
        return nullptr;
    int error = 0;
    mpg123_handle* handle = library->New(nullptr, &error);
    if (!handle)
        return nullptr;
    auto decoder = std::make_unique<MpegDecoder>(*library, handle);
    if (!decoder->Open(stream))
        return nullptr;
    return decoder;
}
