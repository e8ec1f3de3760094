#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class SoundFile;
struct SoundLibrary;
struct _SDL_AudioStream;

// One playing sound. The sound thread decodes it from its file a block at a time, converts it
// to the audio device's format (stereo floats at the device's rate) and puts it into a buffer of
// its own; the audio thread mixes from that buffer. The two threads share only the buffer and
// its two counters, so the audio thread never waits, and the memory a sound holds is the same
// for a second as for an hour.
class SoundVoice
{
public:
    // The buffer: 48000 frames, 375 KiB, 1 s at 48 kHz and 1.09 s at 44.1 kHz. The sound thread
    // tops it up every 20 ms or so; the rest covers the sound thread getting no processor (or
    // waiting for the disk) for a while on a busy machine, where a buffer of 0.19 s left gaps of
    // up to 0.69 s in a sound.
    static constexpr int kBufferFrames = 48000;
    // The most frames decoded in one go; the sound thread's scratch space holds this many.
    static constexpr int kReadFrames = 1024;

    // Starts converting file to deviceRate; nullptr when SDL makes no converter for it, which for
    // a file that opened (SoundFile's bounds) and a device rate within the same bounds does not
    // happen.
    static std::unique_ptr<SoundVoice> Start(std::unique_ptr<SoundFile> file, const SoundLibrary& sdl,
                                             int deviceRate);
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    // Sound thread: decodes and converts up to most frames into the buffer, fewer when it is full
    // or the sound has ended: how many. scratch is the thread's space for decoded samples, grown
    // here as needed.
    int Fill(std::vector<float>& scratch, int most);
    // Sound thread: every frame of the sound has been mixed.
    bool Finished() const;

    // Audio thread: adds what the buffer holds, up to frames stereo frames, to out.
    void MixInto(float* out, int frames);

private:
    SoundVoice() = default;
    // Frames of the sound at the device's rate not yet put into the buffer, as far as the frames
    // decoded so far go.
    std::uint64_t FramesDue() const;

    std::unique_ptr<SoundFile> file_;
    const SoundLibrary* sdl_ = nullptr;
    _SDL_AudioStream* converter_ = nullptr;
    int deviceRate_ = 0;
    std::uint64_t decoded_ = 0; // frames of the file put into the converter
    bool fileEnded_ = false;
    bool flushed_ = false;

    std::unique_ptr<float[]> buffer_; // kBufferFrames stereo frames, used round
    std::atomic<std::uint64_t> written_{0}; // frames put in, by the sound thread
    std::atomic<std::uint64_t> mixed_{0};   // frames taken out, by the audio thread
    std::atomic<bool> converted_{false};    // nothing more will be written
};
