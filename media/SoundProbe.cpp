#include "SoundProbe.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace SoundProbe {

namespace {

constexpr double kTooLong = std::numeric_limits<double>::infinity();

// Reads up to count bytes at offset; fewer at the end of the file or on an error.
QByteArray ReadAt(int fd, qint64 offset, qint64 count)
{
    QByteArray bytes(int(std::max<qint64>(count, 0)), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(offset + got));
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(int(got));
    return bytes;
}

quint32 Little16(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8; }
quint32 Little32(const uchar* p) { return Little16(p) | Little16(p + 2) << 16; }
quint32 Big32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

// ---- WAV ----

// How many sample frames a WAV's data chunk of dataBytes holds, at most; -1 for a format that
// does not decode. Counted from the sample layout, never from the header's byte rate, which a
// damaged header may set to anything.
double WavFrames(const QByteArray& fmt, quint32 dataBytes)
{
    if (fmt.size() < 16)
        return -1;
    const auto* p = reinterpret_cast<const uchar*>(fmt.constData());
    quint32 tag = Little16(p);
    const quint32 channels = Little16(p + 2);
    const quint32 bits = Little16(p + 14);
    if (tag == 0xFFFE && fmt.size() >= 26) // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format
        tag = Little16(p + 24);
    if (channels == 0)
        return -1;
    switch (tag) {
    case 1: // PCM
    case 3: // IEEE float
        if (bits == 0 || bits > 64)
            return -1;
        return double(dataBytes) / double(channels * ((bits + 7) / 8));
    case 6: // A-law
    case 7: // mu-law
        return double(dataBytes) / double(channels);
    case 2:    // Microsoft ADPCM
    case 0x11: // IMA ADPCM: four bits a sample, so two samples a byte at most
        return double(dataBytes) * 2.0 / double(channels) + 2.0;
    default:
        return -1;
    }
}

Result ProbeWav(int fd, qint64 size)
{
    const QByteArray head = ReadAt(fd, 0, 12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return {};
    QByteArray fmt;
    qint64 at = 12;
    // The chunks are walked by their headers alone; a file with no "data" among its first
    // chunks is no sound.
    for (int chunk = 0; chunk < 64 && at + 8 <= size; ++chunk) {
        const QByteArray header = ReadAt(fd, at, 8);
        if (header.size() < 8)
            break;
        const quint32 length = Little32(reinterpret_cast<const uchar*>(header.constData()) + 4);
        if (header.startsWith("fmt ")) {
            fmt = ReadAt(fd, at + 8, std::min<quint32>(length, 64));
        } else if (header.startsWith("data")) {
            const double frames = WavFrames(fmt, length);
            if (frames < 0)
                return {};
            const quint32 rate = Little32(reinterpret_cast<const uchar*>(fmt.constData()) + 4);
            if (rate == 0)
                return {};
            return {Format::Wav, frames / double(rate), 0};
        }
        at += 8 + qint64(length) + (length & 1);
    }
    return {};
}

// ---- MP3 ----

struct Mp3Frame
{
    int bytes = 0;
    int samples = 0;
    int rate = 0;
};

enum class HeaderKind { Invalid, FreeFormat, Valid };

// Reads an MPEG audio frame header (layers I to III, MPEG 1, 2 and 2.5).
HeaderKind ParseMp3Header(const uchar* h, Mp3Frame& frame)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return HeaderKind::Invalid;
    const int version = (h[1] >> 3) & 3; // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
    const int layer = 4 - ((h[1] >> 1) & 3); // 4: reserved
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    if (version == 1 || layer == 4 || bitrateIndex == 15 || rateIndex == 3)
        return HeaderKind::Invalid;
    if (bitrateIndex == 0)
        return HeaderKind::FreeFormat;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 1) {
        frame.samples = 384;
        frame.bytes = (12 * bitrate / frame.rate + padding) * 4;
    } else if (layer == 2 || mpeg1) {
        frame.samples = 1152;
        frame.bytes = 144 * bitrate / frame.rate + padding;
    } else {
        frame.samples = 576;
        frame.bytes = 72 * bitrate / frame.rate + padding;
    }
    return HeaderKind::Valid;
}

// Where the audio begins: past every ID3v2 tag at the start.
qint64 SkipId3Tags(int fd, qint64 size)
{
    qint64 at = 0;
    for (int tag = 0; tag < 8 && at + 10 <= size; ++tag) {
        const QByteArray header = ReadAt(fd, at, 10);
        const auto* p = reinterpret_cast<const uchar*>(header.constData());
        if (header.size() < 10 || !header.startsWith("ID3") || ((p[6] | p[7] | p[8] | p[9]) & 0x80))
            break;
        const qint64 body = qint64(p[6]) << 21 | qint64(p[7]) << 14 | qint64(p[8]) << 7 | p[9];
        at += 10 + body + ((p[5] & 0x10) ? 10 : 0);
    }
    return at;
}

// The frame count of a Xing/Info header in the first frame, or -1.
qint64 XingFrames(const QByteArray& firstFrame)
{
    for (const char* name : {"Xing", "Info"}) {
        const int at = firstFrame.indexOf(name, 4);
        if (at < 0 || at + 12 > firstFrame.size())
            continue;
        const auto* p = reinterpret_cast<const uchar*>(firstFrame.constData()) + at;
        if (Big32(p + 4) & 1)
            return Big32(p + 8);
    }
    return -1;
}

Result ProbeMp3(int fd, qint64 size)
{
    const qint64 start = SkipId3Tags(fd, size);
    const QByteArray head = ReadAt(fd, start, 4);
    Mp3Frame first;
    if (head.size() < 4 || ParseMp3Header(reinterpret_cast<const uchar*>(head.constData()), first) != HeaderKind::Valid)
        return {};
    // Any four bytes may look like one header; an MP3's next frame follows right after it.
    const qint64 next = start + first.bytes;
    if (next + 4 <= size) {
        const QByteArray following = ReadAt(fd, next, 4);
        Mp3Frame second;
        if (!following.startsWith("TAG")
            && ParseMp3Header(reinterpret_cast<const uchar*>(following.constData()), second) != HeaderKind::Valid)
            return {};
    }
    const qint64 xingFrames = XingFrames(ReadAt(fd, start, std::min(first.bytes, 200)));
    const double frames = xingFrames >= 0 ? double(xingFrames) : double(size - start) / double(first.bytes);
    return {Format::Mp3, frames * first.samples / first.rate, start};
}

} // namespace

Result Probe(int fd, qint64 size)
{
    if (fd < 0 || size < 4)
        return {};
    const Result wav = ProbeWav(fd, size);
    if (wav.format != Format::None)
        return wav;
    return ProbeMp3(fd, size);
}

double Mp3Seconds(int fd, qint64 size, qint64 audioStart, double limitSeconds, const std::atomic<bool>& stop)
{
    constexpr qint64 kBlock = 1 << 16;
    QByteArray block;
    qint64 blockStart = 0;
    double seconds = 0.0;
    qint64 at = audioStart;
    while (at + 4 <= size) {
        if (at + 4 > blockStart + block.size()) {
            if (stop.load(std::memory_order_relaxed))
                return kTooLong;
            blockStart = at;
            block = ReadAt(fd, at, kBlock);
            if (block.size() < 4)
                break;
        }
        const auto* h = reinterpret_cast<const uchar*>(block.constData()) + (at - blockStart);
        Mp3Frame frame;
        switch (ParseMp3Header(h, frame)) {
        case HeaderKind::Valid:
            seconds += double(frame.samples) / double(frame.rate);
            if (seconds > limitSeconds)
                return kTooLong;
            at += frame.bytes;
            break;
        case HeaderKind::FreeFormat:
            return kTooLong;
        case HeaderKind::Invalid:
            ++at;
            break;
        }
    }
    return seconds;
}

} // namespace SoundProbe
