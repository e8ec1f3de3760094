#include "PictureFileCheck.h"

#include "JpegDecoder.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace PictureFileCheck {

namespace {

// A file read forward in blocks, by reads whose results are checked. Never through a map:
// a picture rewritten while it is read (a sync tool, a copy made again) shrinks under the reader,
// and a mapped page past its new end would end the program with SIGBUS. Here the file just ends
// sooner.
class FileBytes
{
public:
    explicit FileBytes(QIODevice& file)
        : file_(file)
    {
    }

    // The byte at offset at; -1 past the end of the file.
    int At(qint64 at)
    {
        return Load(at) ? uchar(block_.at(at - start_)) : -1;
    }

    // The offset of the first 0xFF at or after from; -1 when the file ends before one.
    qint64 NextFF(qint64 from)
    {
        while (Load(from)) {
            const char* begin = block_.constData();
            const void* ff = std::memchr(begin + (from - start_), 0xFF, size_t(start_ + block_.size() - from));
            if (ff)
                return start_ + (static_cast<const char*>(ff) - begin);
            from = start_ + block_.size();
        }
        return -1;
    }

    // The offset of the first byte other than 0xFF at or after from; -1 when the file ends first.
    qint64 PastFF(qint64 from)
    {
        while (Load(from)) {
            const char* begin = block_.constData();
            const char* end = begin + block_.size();
            for (const char* p = begin + (from - start_); p != end; ++p) {
                if (uchar(*p) != 0xFF)
                    return start_ + (p - begin);
            }
            from = start_ + block_.size();
        }
        return -1;
    }

private:
    static constexpr qint64 BlockBytes = 256 * 1024;

    // Whether the byte at offset at is in the block, reading the block that starts there if not.
    bool Load(qint64 at)
    {
        if (at >= start_ && at < start_ + block_.size())
            return true;
        if (at < 0 || !file_.seek(at))
            return false;
        block_ = file_.read(BlockBytes);
        start_ = at;
        return !block_.isEmpty();
    }

    QIODevice& file_;
    QByteArray block_;
    qint64 start_ = 0;
};

// Whether the JPEG data run to their end-of-image marker, in at most JpegDecoder::MaxScans scans.
// Marker segments are skipped by their length, so a thumbnail's own end marker inside them does
// not count, and data after the end marker (some cameras append a video) do not matter.
bool JpegPasses(FileBytes& bytes)
{
    if (bytes.At(0) != 0xFF || bytes.At(1) != 0xD8)
        return false;
    int scans = 0;
    qint64 i = 2;
    for (;;) {
        // The next marker, past any fill bytes; libjpeg passes over stray bytes before it, and so
        // does this walk.
        i = bytes.NextFF(i);
        if (i < 0)
            return false;
        i = bytes.PastFF(i);
        const int marker = bytes.At(i);
        if (marker < 0)
            return false;
        ++i;
        if (marker == 0xD9)
            return true; // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        const int high = bytes.At(i);
        const int low = bytes.At(i + 1);
        if (high < 0 || low < 0)
            return false;
        const int length = (high << 8) | low;
        if (length < 2)
            return false;
        i += length;
        if (marker != 0xDA)
            continue;
        if (++scans > JpegDecoder::MaxScans)
            return false;
        // After a start-of-scan header come the coded data: 0xFF there is a stuffed byte
        // (0xFF 0x00) or a restart marker, anything else is the next marker.
        for (;;) {
            const qint64 next = bytes.NextFF(i);
            if (next < 0)
                return false;
            const int after = bytes.At(next + 1);
            if (after < 0)
                return false;
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
                i = next + 2;
                continue;
            }
            i = next;
            break; // the marker search above takes it from here
        }
    }
}

// Whether an uncompressed BMP holds all the pixel rows that its header announces. Run-length
// coded BMPs and unknown headers are left to the reader.
bool BmpPasses(QIODevice& file)
{
    file.seek(0);
    const QByteArray h = file.read(34);
    if (h.size() < 26)
        return false;
    const auto* d = reinterpret_cast<const uchar*>(h.constData());
    const qint64 offBits = qFromLittleEndian<quint32>(d + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(d + 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitCount = 0;
    if (infoSize == 12) { // OS/2 core header
        width = qFromLittleEndian<quint16>(d + 18);
        height = qFromLittleEndian<quint16>(d + 20);
        bitCount = qFromLittleEndian<quint16>(d + 24);
    } else if (infoSize >= 40 && h.size() >= 34) {
        const quint32 compression = qFromLittleEndian<quint32>(d + 30);
        if (compression != 0 && compression != 3 && compression != 6)
            return true; // run-length or embedded JPEG/PNG data: no fixed size
        width = qAbs(qint64(qFromLittleEndian<qint32>(d + 18)));
        height = qAbs(qint64(qFromLittleEndian<qint32>(d + 22)));
        bitCount = qFromLittleEndian<quint16>(d + 28);
    } else {
        return true;
    }
    if (width > 0xFFFFFF || height > 0xFFFFFF || bitCount > 64)
        return true; // beyond any real picture: the reader's own limits decide
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    return file.size() >= offBits + rowBytes * height;
}

// The offset just past a chain of GIF data sub-blocks (each a length byte and that many bytes,
// ended by a length of 0) that begins at i; -1 when the file ends first.
qint64 PastSubBlocks(FileBytes& bytes, qint64 i)
{
    for (;;) {
        const int length = bytes.At(i);
        if (length < 0)
            return -1;
        i += 1 + length;
        if (length == 0)
            return i;
    }
}

// Whether a GIF holds the whole of its first picture's data, the one a reader shows. Blocks are
// walked by their lengths: the colour tables, the extensions, then the picture's data.
bool GifPasses(FileBytes& bytes)
{
    const int screenFlags = bytes.At(10);
    if (screenFlags < 0)
        return false;
    qint64 i = 13;
    if (screenFlags & 0x80)
        i += 3 << ((screenFlags & 7) + 1); // global colour table
    for (;;) {
        const int block = bytes.At(i);
        if (block == 0x21) { // extension: its label, then its data
            i = PastSubBlocks(bytes, i + 2);
            if (i < 0)
                return false;
            continue;
        }
        if (block != 0x2C)
            return block >= 0; // no picture before the trailer or other bytes: the reader decides
        const int pictureFlags = bytes.At(i + 9);
        if (pictureFlags < 0)
            return false;
        i += 10;
        if (pictureFlags & 0x80)
            i += 3 << ((pictureFlags & 7) + 1); // local colour table
        return PastSubBlocks(bytes, i + 1) >= 0; // after the code size, the coded pixels
    }
}

} // namespace

Format FormatOf(QIODevice& file)
{
    if (!file.seek(0))
        return Format::Other;
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8"))
        return Format::Jpeg;
    if (head == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return Format::Png;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return Format::Gif;
    if (head.startsWith("BM"))
        return Format::Bmp;
    return Format::Other;
}

bool Passes(QIODevice& file)
{
    switch (FormatOf(file)) {
    case Format::Jpeg: {
        FileBytes bytes(file);
        return JpegPasses(bytes);
    }
    case Format::Bmp:
        return BmpPasses(file);
    case Format::Gif: {
        FileBytes bytes(file);
        return GifPasses(bytes);
    }
    default:
        return true;
    }
}

} // namespace PictureFileCheck
