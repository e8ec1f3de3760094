#include "MpegFrames.h"

#include "SoundBytes.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The longest frame: layer II of MPEG 2.5 at 160 kbit/s and 8 kHz.
constexpr int kLongestFrameBytes = 2881;
// The places looked at per read; each read takes the longest frame and a header more, so that
// the next header of a frame in the block is in memory too.
constexpr int kBlockBytes = 16 << 10;

// The length of the frame in bytes, header included; 0 for a frame of free format, whose length
// only the frame after it tells.
int FrameBytes(const unsigned char header[4])
{
    // kbit/s by [MPEG 1, MPEG 2 and 2.5][layer I, II, III][the header's index]
    static const short kKbps[2][3][16] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kMpeg1Rates[3] = {44100, 48000, 32000}; // halved for MPEG 2, quartered for 2.5
    const int version = header[1] >> 3 & 3; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    const int layer = 4 - (header[1] >> 1 & 3);
    const int kbps = kKbps[version == 3 ? 0 : 1][layer - 1][header[2] >> 4];
    const int rate = kMpeg1Rates[header[2] >> 2 & 3] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = header[2] >> 1 & 1;
    if (layer == 1)
        return (12000 * kbps / rate + padding) * 4;
    // A layer III frame of MPEG 2 and 2.5 holds half as many samples.
    return (layer == 3 && version != 3 ? 72000 : 144000) * kbps / rate + padding;
}

// A frame begins at frame, whose next one's header lies within the bytes that end at end.
bool IsFrame(const unsigned char* frame, const unsigned char* end)
{
    if (end - frame < 4 || !MpegFrames::IsHeader(frame))
        return false;
    const int length = FrameBytes(frame);
    const unsigned char* next = frame + length;
    // The sync bits, version and layer alike (the CRC bit may differ), and the sample rate.
    return length > 0 && end - next >= 4 && MpegFrames::IsHeader(next) && (next[1] & 0xFE) == (frame[1] & 0xFE)
           && (next[2] & 0x0C) == (frame[2] & 0x0C);
}

} // namespace

namespace MpegFrames {

bool IsHeader(const unsigned char header[4])
{
    const int version = header[1] >> 3 & 3;
    const int layer = header[1] >> 1 & 3;
    const int bitRate = header[2] >> 4;
    const int sampleRate = header[2] >> 2 & 3;
    return header[0] == 0xFF && (header[1] & 0xE0) == 0xE0 && version != 1 && layer != 0 && bitRate != 15
           && sampleRate != 3;
}

qint64 Next(SoundBytes& stream, qint64 from)
{
    std::vector<unsigned char> block(kBlockBytes + kLongestFrameBytes + 4);
    for (qint64 at = from;; at += kBlockBytes) {
        if (stream.Seek(at, SEEK_SET) < 0)
            return -1;
        const qint64 got = stream.Read(block.data(), qint64(block.size()));
        const unsigned char* end = block.data() + got;
        // The places after the block are looked at with the next one, unless the stream ends here.
        const bool last = got < qint64(block.size());
        const unsigned char* placesEnd = last ? end : block.data() + kBlockBytes;
        for (const unsigned char* place = block.data(); place < placesEnd; ++place) {
            place = static_cast<const unsigned char*>(std::memchr(place, 0xFF, size_t(placesEnd - place)));
            if (!place)
                break;
            if (IsFrame(place, end))
                return at + (place - block.data());
        }
        if (last)
            return -1;
    }
}

} // namespace MpegFrames
