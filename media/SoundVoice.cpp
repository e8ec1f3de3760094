/*
 * Carries one sound from its decoder, through an SDL audio stream that converts it to stereo
 * floats at the device rate, into a ring buffer of kBufferFrames frames. Fill, on the sound
 * thread, takes converted frames into the buffer when some are ready, and otherwise feeds the
 * converter another decoded block; at the file's end it adds one block of silence and flushes.
 * MixInto, on the audio thread, only advances mixed_, and Fill only advances written_, so their
 * difference is what the buffer holds. Finished turns true once conversion is over and mixing has
 * caught up.
 */
#include "SoundVoice.h"

#include "SoundFile.h"
#include "SoundLibrary.h"

#include <algorithm>

namespace {

// One stereo float frame, 8 bytes: every converter byte count is divided by it.
constexpr int kFrameBytes = 2 * int(sizeof(float));

} // namespace

std::unique_ptr<SoundVoice> SoundVoice::Start(std::unique_ptr<SoundFile> file, const SoundLibrary& sdl,
                                              int deviceRate)
{
    std::unique_ptr<SoundVoice> voice(new SoundVoice);
    voice->sdl_ = &sdl;
    voice->converter_ = sdl.NewAudioStream(AUDIO_F32SYS, Uint8(file->Channels()), file->SampleRate(), AUDIO_F32SYS,
                                           2, deviceRate);
    // The destructor frees the converter only when it exists, so this early return leaves nothing
    // behind.
    if (!voice->converter_)
        return nullptr;
    voice->file_ = std::move(file);
    voice->deviceRate_ = deviceRate;
    voice->buffer_.reset(new float[2 * kBufferFrames]);
    return voice;
}

SoundVoice::~SoundVoice()
{
    if (converter_)
        sdl_->FreeAudioStream(converter_);
}

std::uint64_t SoundVoice::FramesDue() const
{
    // The length of what was decoded, at the device's rate, its last part frame included.
    const std::uint64_t rate = std::uint64_t(file_->SampleRate());
    // Rounded up so the last part frame plays: 1000 frames at 44.1 kHz for a 48 kHz device give
    // 1088.4, so 1089. Frames beyond this come from the trailing silence and are never taken.
    return (decoded_ * std::uint64_t(deviceRate_) + rate - 1) / rate - written_.load(std::memory_order_relaxed);
}

int SoundVoice::Fill(std::vector<float>& scratch, int most)
{
    const std::uint64_t first = written_.load(std::memory_order_relaxed);
    std::uint64_t written = first;
    const int channels = file_->Channels();
    while (!converted_.load(std::memory_order_relaxed)) {
        const std::uint64_t held = written - mixed_.load(std::memory_order_acquire);
        // Example: most 4096 and 47000 frames held give room 1000.
        const int room = int(std::min<std::uint64_t>(kBufferFrames - held, std::uint64_t(most) - (written - first)));
        if (room == 0)
            break;
        const int ready = sdl_->AudioStreamAvailable(converter_) / kFrameBytes;
        const std::uint64_t due = FramesDue();
        if (ready > 0 && due > 0) {
            const int at = int(written % kBufferFrames);
            // Capped at the buffer's end so one get never runs past it; the rest wraps to index 0
            // on the next pass.
            const int count = int(std::min<std::uint64_t>({std::uint64_t(room), std::uint64_t(ready), due,
                                                           std::uint64_t(kBufferFrames - at)}));
            const int got = sdl_->AudioStreamGet(converter_, buffer_.get() + 2 * at, count * kFrameBytes) / kFrameBytes;
            if (got <= 0) {
                converted_.store(true, std::memory_order_release);
                break;
            }
            written += std::uint64_t(got);
            // Release pairs with MixInto's acquire, so the samples are in place before the audio
            // thread sees the count.
            written_.store(written, std::memory_order_release);
        } else if (!fileEnded_) {
            // A block at a time: the converter holds at most one block's worth beyond the buffer.
            scratch.resize(size_t(kReadFrames * channels));
            const int got = file_->Read(scratch.data(), kReadFrames);
            // An empty read or a rejected put both end the file; decoded_ counts only frames the
            // converter accepted.
            fileEnded_ = got == 0
                         || sdl_->AudioStreamPut(converter_, scratch.data(), got * channels * int(sizeof(float))) != 0;
            decoded_ += fileEnded_ ? 0 : std::uint64_t(got);
        } else if (!flushed_) {
            // Even flushed, the converter keeps back up to about 512 of the last frames it was given
            // (for some rates: 64 ms of an 8-kHz sound). A block of silence after the sound pushes
            // them out; what comes of the silence itself is left out (FramesDue).
            flushed_ = true;
            scratch.assign(size_t(kReadFrames * channels), 0.0f);
            sdl_->AudioStreamPut(converter_, scratch.data(), kReadFrames * channels * int(sizeof(float)));
            sdl_->AudioStreamFlush(converter_);
        } else {
            converted_.store(true, std::memory_order_release);
        }
    }
    return int(written - first);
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
    // Release lets Fill's acquire see these frames' space as free to overwrite.
    mixed_.store(mixed + std::uint64_t(count), std::memory_order_release);
}
