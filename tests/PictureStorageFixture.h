#pragma once

// Picture files in each storage a parent's set may hold, written byte by byte so that the
// storage is exactly the one named (Qt's own writers choose bit depths by themselves), and the
// reference a prepared picture must equal: the whole picture decoded at full size, converted to
// 32-bit colour and then scaled smoothly.
#include "TestFixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>

namespace PictureStorage {

// A drawn picture: colour ramps, a fine check and one-pixel lines, half of it see-through when
// alpha is asked for. Every lossless storage must keep it exactly.
inline QImage Motif(QSize size, bool alpha = false)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int r = (x * 255) / std::max(1, size.width() - 1);
            const int g = (y * 255) / std::max(1, size.height() - 1);
            const int b = ((x / 7 + y / 5) % 2) ? 200 : 60;
            const bool rule = x % 16 == 0 || y % 16 == 0;
            const int a = alpha ? (x < size.width() / 2 ? 255 : 96 + (y % 64)) : 255;
            line[x] = rule ? qRgba(0, 0, 0, a) : qRgba(r, g, b, a);
        }
    }
    return image;
}

// A photograph-like picture: smooth colour fields with fine grain, what JPEG files hold.
// (libjpeg's reduced decoding is a low-pass of its own: on one-pixel lines it rings where a
// smooth scaling averages, while on photographs the two agree.)
inline QImage Photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const int r = std::clamp(((x + 97) % 1024) / 4 + grain, 0, 255);
            const int g = std::clamp(((y * 3 + 40) % 768) / 3 + grain, 0, 255);
            const int b = std::clamp(((x + y) / 31 + 40) % 256 + grain, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

inline quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray typed = QByteArray(type) + data;
    out += typed;
    QByteArray crc(4, '\0');
    qToBigEndian(Crc32(typed), crc.data());
    return out + crc;
}

// PNG colour types.
enum PngType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// A PNG of the motif in the given colour type and bit depth. A palette holds the motif's
// colours reduced to 2^depth entries (or one colour only, when flat); grey is the motif's
// luminance. trns, when given, is the body of a tRNS chunk.
inline QByteArray Png(QSize size, PngType type, int depth, bool flat = false, const QByteArray& trns = QByteArray())
{
    const QImage motif = Motif(size, type == GreyAlpha || type == Rgba);
    QByteArray palette;
    QImage indexed;
    if (type == Palette) {
        // 2^depth colours of their own; the motif is mapped onto them.
        QList<QRgb> table;
        const int colours = 1 << depth;
        for (int i = 0; i < colours; ++i)
            table << QColor::fromHsv(i * 360 / colours, 160, 120 + 135 * i / colours).rgb();
        indexed = depth == 8 ? motif.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                             : motif.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
        if (flat)
            indexed.fill(colours - 1); // one colour: the light last entry
        for (int i = 0; i < colours; ++i) {
            const QRgb c = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
            palette += char(qRed(c));
            palette += char(qGreen(c));
            palette += char(qBlue(c));
        }
    }
    const int channels = type == Grey || type == Palette ? 1 : type == GreyAlpha ? 2 : type == Rgb ? 3 : 4;
    QByteArray raw;
    for (int y = 0; y < size.height(); ++y) {
        raw += char(0); // no filter
        QByteArray row;
        int bits = 0;
        int acc = 0;
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = motif.pixel(x, y);
            const int grey = qGray(p);
            int samples[4] = {0, 0, 0, 0};
            if (type == Palette)
                samples[0] = indexed.pixelIndex(x, y);
            else if (type == Grey)
                samples[0] = grey;
            else if (type == GreyAlpha)
                samples[0] = grey, samples[1] = qAlpha(p);
            else
                samples[0] = qRed(p), samples[1] = qGreen(p), samples[2] = qBlue(p), samples[3] = qAlpha(p);
            for (int c = 0; c < channels; ++c) {
                if (depth == 16) {
                    // 16 bits: the low byte varies too, as in a real 16-bit photo.
                    const int v = samples[c] * 257 + ((x * 31 + y * 17 + c * 7) % 200) - 100;
                    const int w = std::clamp(v, 0, 65535);
                    row += char(w >> 8);
                    row += char(w & 0xFF);
                } else if (depth == 8) {
                    row += char(samples[c]);
                } else {
                    const int value = type == Palette ? samples[c] : samples[c] >> (8 - depth);
                    acc = (acc << depth) | value;
                    bits += depth;
                    if (bits == 8) {
                        row += char(acc);
                        acc = bits = 0;
                    }
                }
            }
        }
        if (bits > 0)
            row += char(acc << (8 - bits));
        raw += row;
    }
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(size.width()), ihdr.data());
    qToBigEndian(quint32(size.height()), ihdr.data() + 4);
    ihdr[8] = char(depth);
    ihdr[9] = char(type);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += PngChunk("IHDR", ihdr);
    if (type == Palette)
        png += PngChunk("PLTE", palette);
    if (!trns.isNull())
        png += PngChunk("tRNS", trns);
    png += PngChunk("IDAT", qCompress(raw).mid(4)); // qCompress puts the length before the zlib stream
    png += PngChunk("IEND", QByteArray());
    return png;
}

// A GIF of the motif in its 256-colour palette. The image data are written as 9-bit codes with
// a clear code before every 254 pixels, which any GIF reader takes: valid LZW that never grows.
inline QByteArray Gif(QSize size)
{
    const QImage indexed = Motif(size).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QByteArray gif("GIF89a");
    auto u16 = [&gif](int v) { gif += char(v & 0xFF); gif += char(v >> 8); };
    u16(size.width());
    u16(size.height());
    gif += char(0xF7); // global colour table of 256 entries
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
        gif += char(qRed(c));
        gif += char(qGreen(c));
        gif += char(qBlue(c));
    }
    gif += ',';
    u16(0);
    u16(0);
    u16(size.width());
    u16(size.height());
    gif += char(0);
    gif += char(8); // minimum code size
    QByteArray codes;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 9;
        while (bits >= 8) {
            codes += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    int run = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (run % 254 == 0)
                put(256); // clear
            put(indexed.pixelIndex(x, y));
            ++run;
        }
    }
    put(257); // end of information
    if (bits > 0)
        codes += char(acc & 0xFF);
    for (int at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += ';';
    return gif;
}

inline QByteArray Written(const QImage& image, const char* format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A JPEG in full colour (YCbCr) or grey, as cameras and scanners write them.
inline QByteArray Jpeg(QSize size, bool grey)
{
    const QImage photo = Photo(size);
    return Written(grey ? photo.convertToFormat(QImage::Format_Grayscale8) : photo, "JPEG");
}

// A CMYK JPEG with Adobe's marker, as print workflows write them; Qt writes none, so libjpeg does.
inline QByteArray CmykJpeg(QSize size)
{
    const QImage motif = Photo(size);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    QByteArray row(size.width() * 4, '\0');
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = motif.pixel(x, y);
            // Adobe's inverted CMYK: 255 is no ink.
            const int k = std::max({qRed(p), qGreen(p), qBlue(p)});
            row[4 * x] = char(k ? qRed(p) * 255 / k : 255);
            row[4 * x + 1] = char(k ? qGreen(p) * 255 / k : 255);
            row[4 * x + 2] = char(k ? qBlue(p) * 255 / k : 255);
            row[4 * x + 3] = char(k);
        }
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// A BMP: 8-bit palette or 24-bit.
inline QByteArray Bmp(QSize size, bool palette)
{
    const QImage motif = Motif(size);
    return Written(palette ? motif.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither) : motif, "BMP");
}

// The reference: the whole picture decoded at full size by Qt, converted to 32-bit colour,
// then scaled smoothly to the drawn size.
inline QImage Reference(const QString& path, QSize drawn)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage whole = reader.read();
    whole.convertTo(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return whole.size() == drawn ? whole : whole.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct Difference
{
    double mean = 0;   // over every channel of every pixel, in levels of 255
    int max = 0;
    double colour = 0; // between the two pictures' average colours, the channel most apart
};

// How far two pictures of the same size lie apart, channel by channel (alpha included),
// compared as premultiplied colours, which is what is drawn.
inline Difference Compare(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    double sum = 0;
    double channelSum[2][4] = {};
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int channel[4] = {std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))};
            for (int c : channel) {
                sum += c;
                d.max = std::max(d.max, c);
            }
            const QRgb both[2] = {p[col], q[col]};
            for (int i = 0; i < 2; ++i) {
                channelSum[i][0] += qRed(both[i]);
                channelSum[i][1] += qGreen(both[i]);
                channelSum[i][2] += qBlue(both[i]);
                channelSum[i][3] += qAlpha(both[i]);
            }
        }
    }
    const double pixels = double(x.width()) * x.height();
    if (pixels > 0) {
        d.mean = sum / (4.0 * pixels);
        for (int c = 0; c < 4; ++c)
            d.colour = std::max(d.colour, std::abs(channelSum[0][c] - channelSum[1][c]) / pixels);
    }
    return d;
}

} // namespace PictureStorage
