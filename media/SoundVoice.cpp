#include "SoundVoice.h"

#include "SoundFile.h"
#include "SoundLibrary.h"

#include <algorithm>

namespace {

constexpr int kFrameBytes = 2 * int(sizeof(float));

} // namespace

std::unique_ptr<SoundVoice> SoundVoice::Start(std::unique_ptr<SoundFile> file, const SoundLibrary& sdl,
                                              int deviceRate)
{
    std::unique_ptr<SoundVoice> voice(new SoundVoice);
    voice->sdl_ = &sdl;
    voice->converter_ = sdl.NewAudioStream(AUDIO_F32SYS, Uint8(file->Channels()), file->SampleRate(), AUDIO_F32SYS,
                                           2, deviceRate);
    if (!voice->converter_)
        return nullptr;
    voice->file_ = std::move(file);
    voice->buffer_.reset(new float[2 * kBufferFrames]);
    return voice;
}

SoundVoice::~SoundVoice()
{
    if (converter_)
        sdl_->FreeAudioStream(converter_);
}

void SoundVoice::Fill(std::vector<float>& scratch)
{
    std::uint64_t written = written_.load(std::memory_order_relaxed);
    while (!converted_.load(std::memory_order_relaxed)) {
        const int room = int(kBufferFrames - (written - mixed_.load(std::memory_order_acquire)));
        if (room == 0)
            return;
        if (const int ready = sdl_->AudioStreamAvailable(converter_) / kFrameBytes; ready > 0) {
            const int at = int(written % kBufferFrames);
            const int count = std::min({room, ready, kBufferFrames - at});
            const int got = sdl_->AudioStreamGet(converter_, buffer_.get() + 2 * at, count * kFrameBytes) / kFrameBytes;
            if (got <= 0) {
                converted_.store(true, std::memory_order_release);
                return;
            }
            written += std::uint64_t(got);
            written_.store(written, std::memory_order_release);
        } else if (!fileEnded_) {
            // A block at a time: the converter holds at most one block's worth beyond the buffer.
            const int channels = file_->Channels();
            scratch.resize(size_t(kReadFrames * channels));
            const int got = file_->Read(scratch.data(), kReadFrames);
            fileEnded_ = got == 0
                         || sdl_->AudioStreamPut(converter_, scratch.data(), got * channels * int(sizeof(float))) != 0;
        } else if (!flushed_) {
            // The converter keeps back the last part of a block until it knows no more comes.
            flushed_ = true;
            sdl_->AudioStreamFlush(converter_);
        } else {
            converted_.store(true, std::memory_order_release);
        }
    }
}

bool SoundVoice::Finished() const
{
    return converted_.load(std::memory_order_acquire)
           && mixed_.load(std::memory_order_acquire) == written_.load(std::memory_order_relaxed);
}

void SoundVoice::MixInto(float* out, int frames)
{
    const std::uint64_t mixed = mixed_.load(std::memory_order_relaxed);
    const std::uint64_t held = written_.load(std::memory_order_acquire) - mixed;
    const int count = int(std::min<std::uint64_t>(std::uint64_t(frames), held));
    for (int i = 0; i < count; ++i) {
        const float* frame = buffer_.get() + 2 * ((mixed + std::uint64_t(i)) % kBufferFrames);
        out[2 * i] += frame[0];
        out[2 * i + 1] += frame[1];
    }
    mixed_.store(mixed + std::uint64_t(count), std::memory_order_release);
}
