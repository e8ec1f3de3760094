#pragma once

#include <QtGlobal>

#include <atomic>

// What a sound file's own bytes say about it, read without decoding it: whether it is a WAV or an
// MP3, and how long it plays. The header probe reads only the head of the file, so the GUI thread
// can afford it; the MP3 frame walk reads the whole file and belongs on the sound thread.
namespace SoundProbe {

enum class Format { None, Wav, Mp3 };

struct Result
{
    Format format = Format::None;
    // A WAV: the length its header claims, an upper bound of what decodes (a header that
    // claims hours gives hours). An MP3: the length its Xing header or first frame suggests,
    // exact for constant bit rates; MP3Seconds gives the length that really decodes.
    double seconds = 0.0;
    // Where an MP3's frames begin, after its ID3v2 tags.
    qint64 audioStart = 0;
};

// Reads the head of the open regular file fd of the given size.
Result Probe(int fd, qint64 size);

// The length of the MP3 in fd from audioStart on, by walking every frame header the way a
// decoder finds them (resyncing byte by byte over other data). Stops reading once the length
// passes limitSeconds or stop is set, and then returns a value above limitSeconds; a
// free-format frame, whose length no header tells, counts as too long as well.
double Mp3Seconds(int fd, qint64 size, qint64 audioStart, double limitSeconds, const std::atomic<bool>& stop);

} // namespace SoundProbe
