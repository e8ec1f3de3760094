#pragma once

// JPEG files written byte by byte: pictures of any size in a few bytes, as a hostile file makes
// them, that libjpeg decodes. Every coefficient is zero, so the picture is a flat grey; what
// matters is the structure. A baseline file codes each block in two bits; a progressive file is a
// number of scans of runs of empty blocks (a few bytes each, whatever the picture's size) and no
// DC scan, which libjpeg takes with a warning.
#include <QByteArray>
#include <QSize>

#include <algorithm>

namespace SyntheticJpeg {

// Entropy-coded bits, most significant first, with a 0x00 stuffed after every 0xFF byte.
class Bits
{
public:
    void Put(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = (byte_ << 1) | ((value >> i) & 1);
            if (++used_ == 8)
                Flush();
        }
    }
    // The last byte padded with ones, as the standard asks.
    QByteArray Finish()
    {
        while (used_ != 0)
            Put(1, 1);
        return out_;
    }
    // count zero bits at once, for a baseline file's blocks.
    void Zeros(qint64 count)
    {
        while (used_ != 0 && count > 0) {
            Put(0, 1);
            --count;
        }
        out_.append(QByteArray(qsizetype(count / 8), '\0'));
        Put(0, int(count % 8));
    }

private:
    void Flush()
    {
        out_ += char(byte_);
        if (byte_ == 0xFF)
            out_ += '\0';
        byte_ = 0;
        used_ = 0;
    }

    QByteArray out_;
    quint32 byte_ = 0;
    int used_ = 0;
};

inline QByteArray Segment(uchar marker, const QByteArray& body)
{
    QByteArray out;
    out += char(0xFF);
    out += char(marker);
    out += char((body.size() + 2) >> 8);
    out += char((body.size() + 2) & 0xFF);
    return out + body;
}

// A flat grey picture of that size and 1 or 3 components, each sampled 1 x 1. Baseline: one
// interleaved scan. Progressive: scans scans, each over one component's coefficients 1 to 63.
inline QByteArray Flat(QSize size, int components, bool progressive, int scans = 1)
{
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += Segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1')); // quantisation table 0: all ones
    QByteArray frame;
    frame += char(8);
    frame += char(size.height() >> 8);
    frame += char(size.height() & 0xFF);
    frame += char(size.width() >> 8);
    frame += char(size.width() & 0xFF);
    frame += char(components);
    for (int c = 1; c <= components; ++c) {
        frame += char(c);
        frame += char(0x11);
        frame += char(0);
    }
    jpeg += Segment(progressive ? 0xC2 : 0xC0, frame);
    // DC: one code, "0", for a difference of 0. AC: baseline, one code "0" for the end of the
    // block; progressive, 4-bit codes for end-of-band runs of 2^0 to 2^14 blocks.
    QByteArray dc("\x00", 1);
    dc += char(1);
    dc += QByteArray(15, '\0');
    dc += char(0);
    QByteArray ac("\x10", 1);
    if (progressive) {
        ac += QByteArray(3, '\0');
        ac += char(15);
        ac += QByteArray(12, '\0');
        for (int n = 0; n <= 14; ++n)
            ac += char(n << 4);
    } else {
        ac += char(1);
        ac += QByteArray(15, '\0');
        ac += char(0);
    }
    jpeg += Segment(0xC4, dc + ac);

    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    if (!progressive) {
        QByteArray scan;
        scan += char(components);
        for (int c = 1; c <= components; ++c) {
            scan += char(c);
            scan += char(0x00);
        }
        scan += QByteArray("\x00\x3F\x00", 3);
        jpeg += Segment(0xDA, scan);
        Bits bits;
        bits.Zeros(blocks * components * 2);
        jpeg += bits.Finish();
    } else {
        for (int s = 0; s < scans; ++s) {
            QByteArray scan;
            scan += char(1);
            scan += char(1 + s % components);
            scan += char(0x00);
            scan += QByteArray("\x01\x3F\x00", 3);
            jpeg += Segment(0xDA, scan);
            Bits bits;
            for (qint64 left = blocks; left > 0;) {
                const qint64 run = std::min<qint64>(left, 32767);
                int n = 0;
                while ((qint64(2) << n) <= run)
                    ++n;
                bits.Put(quint32(n), 4);
                bits.Put(quint32(run - (qint64(1) << n)), n);
                left -= run;
            }
            jpeg += bits.Finish();
        }
    }
    return jpeg + QByteArray("\xFF\xD9", 2);
}

} // namespace SyntheticJpeg
