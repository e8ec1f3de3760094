#pragma once

// Pictures in each format the program decodes that keep a decoder busy for about a second on an
// ordinary machine, all within the decode budget, and a few kilobytes on disk where the format
// allows it (a BMP's pixels are its bytes).
#include "GifFixture.h"
#include "PictureStorageFixture.h"
#include "SyntheticJpeg.h"

#include <QByteArray>
#include <QSize>

#include <csetjmp>
#include <png.h>
#include <vector>

namespace SlowPictures {

namespace Detail {

inline void Append(png_structp png, png_bytep bytes, size_t count)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), qsizetype(count));
}

inline void Flush(png_structp) {}

} // namespace Detail

// An RGB PNG of one colour written by libpng with the Paeth filter on every row: its data
// compress to next to nothing, and undoing the filter costs the decoder a few operations a byte.
inline QByteArray Png(QSize size, QRgb colour)
{
    QByteArray bytes;
    std::vector<png_byte> row;
    for (int x = 0; x < size.width(); ++x)
        row.insert(row.end(), {png_byte(qRed(colour)), png_byte(qGreen(colour)), png_byte(qBlue(colour))});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &bytes, Detail::Append, Detail::Flush);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < size.height(); ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The picture for a file name's extension (jpg, png, gif, bmp): a progressive grey JPEG of 6000 x
// 6000 pixels and the most scans the program takes (5 KB), an 8000 x 6000 PNG (150 KB) and GIF
// (35 KB) of one colour, a 6000 x 4000 BMP in 24 bits (72 MB).
inline QByteArray For(const QString& extension)
{
    if (extension == QLatin1String("jpg"))
        return SyntheticJpeg::Flat(QSize(6000, 6000), 1, true, 64);
    if (extension == QLatin1String("png"))
        return Png(QSize(8000, 6000), qRgb(20, 160, 90));
    if (extension == QLatin1String("gif"))
        return GifFixture::OneColour(QSize(8000, 6000), qRgb(20, 160, 90));
    return PictureStorage::Bmp(QSize(6000, 4000), false);
}

} // namespace SlowPictures
