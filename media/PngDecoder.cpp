#include "PngDecoder.h"

#include "DecodeStop.h"
#include "DecoderInput.h"

#include <QList>

#include <csetjmp>
#include <cstring>
#include <png.h>

// libpng's state for one file, and how its pixels reach the picture.
struct PngDecoderState
{
    PngDecoderState(int fd, const DecodeStop* stop)
        : input(fd, stop)
        , stop(stop)
    {
    }
    ~PngDecoderState() { png_destroy_read_struct(&png, &info, &endInfo); }

    DecoderInput input;
    const DecodeStop* stop;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    bool failed = false;
    bool readingEnd = false; // past the pixels, in the chunks after them
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    int passes = 1;
    // Mono and Indexed8: the table's length and the colours set in it, from index 0 on.
    int colourCount = 0;
    QList<QRgb> colours;
    bool paletteIndexes = false; // the rows hold indexes into the file's palette
};

namespace {

// libpng's two rows (the row as read and the one before it, at most 8 bytes a pixel), zlib's
// window and the block of the file read last.
qint64 LibpngBytes(QSize size)
{
    return 2 * (8 * qint64(size.width()) + 64) + 128 * 1024;
}

// The bytes of a picture of that size and format, its rows padded to 32 bits as QImage pads them.
qint64 PixelBytes(QSize size, QImage::Format format)
{
    const qint64 bitsPerLine = qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    return (bitsPerLine + 31) / 32 * 4 * size.height();
}

// Runs libpng's steps with its errors caught: an error jumps back here and the decode has failed
// for good. Nothing between here and libpng may need a destructor: the jump skips them all.
template <typename Steps>
bool Guarded(PngDecoderState& s, Steps&& steps)
{
    if (s.failed || !s.png)
        return false;
    if (setjmp(png_jmpbuf(s.png))) {
        s.failed = true;
        return false;
    }
    steps();
    return true;
}

[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings (a broken ancillary chunk, data after the pixels) are not printed.
void NoMessage(png_structp, png_const_charp) {}

void ReadInput(png_structp png, png_bytep to, size_t count)
{
    auto* s = static_cast<PngDecoderState*>(png_get_io_ptr(png));
    if (s->input.Read(to, qint64(count)) == qint64(count))
        return;
    // A file that lacks only the checksum of its end chunk, as some writers leave it: Qt's reader
    // has always taken it as whole, and so does this one.
    static const png_byte EndChecksum[4] = {0xae, 0x42, 0x60, 0x82};
    if (s->readingEnd && count == 4 && !DecodeStop::Stopped(s->stop)) {
        std::memcpy(to, EndChecksum, 4);
        return;
    }
    png_error(png, "the file ends early");
}

// The grey levels of a grey file of that depth, as an Indexed8 table.
QList<QRgb> GreyLevels(int count)
{
    QList<QRgb> levels;
    for (int i = 0; i < count; ++i) {
        const int grey = i * 255 / (count - 1);
        levels << qRgb(grey, grey, grey);
    }
    return levels;
}

// Asks libpng for the pixels in the form of the QImage format Qt's reader takes for this file,
// and notes that format and its colour table.
void ChooseFormat(PngDecoderState& s)
{
    png_structp png = s.png;
    png_infop info = s.info;
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
    const bool hasTrns = png_get_tRNS(png, info, &alphas, &alphaCount, &transparent) != 0;
    png_colorp palette = nullptr;
    int paletteCount = 0;

    if (type == PNG_COLOR_TYPE_GRAY && depth == 1) {
        png_set_invert_mono(png); // 0 is white in Mono's table
        s.format = QImage::Format_Mono;
        s.colourCount = 2;
        s.colours = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
        if (hasTrns && transparent && transparent->gray <= 1)
            s.colours[transparent->gray ? 0 : 1] &= RGB_MASK;
    } else if (type == PNG_COLOR_TYPE_GRAY && depth == 16 && !hasTrns) {
        s.format = QImage::Format_Grayscale16;
    } else if (type == PNG_COLOR_TYPE_GRAY && depth == 16) {
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        s.format = QImage::Format_RGBA64;
    } else if (type == PNG_COLOR_TYPE_GRAY && depth == 8 && !hasTrns) {
        s.format = QImage::Format_Grayscale8;
    } else if (type == PNG_COLOR_TYPE_GRAY) {
        if (depth < 8)
            png_set_packing(png);
        s.format = QImage::Format_Indexed8;
        s.colourCount = depth < 8 ? 1 << depth : 256;
        s.colours = GreyLevels(s.colourCount);
        if (hasTrns && transparent && transparent->gray < s.colourCount)
            s.colours[transparent->gray] = 0;
    } else if (type == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteCount)
               && paletteCount <= 256) {
        if (depth != 1)
            png_set_packing(png);
        s.format = depth == 1 ? QImage::Format_Mono : QImage::Format_Indexed8;
        s.colourCount = depth == 1 ? 2 : paletteCount;
        for (int i = 0; i < paletteCount; ++i) {
            const int alpha = hasTrns && alphas && i < alphaCount ? alphas[i] : 255;
            s.colours << qRgba(palette[i].red, palette[i].green, palette[i].blue, alpha);
        }
        s.paletteIndexes = s.format == QImage::Format_Indexed8;
    } else if (depth == 16) {
        // A tRNS colour becomes alpha; Qt's reader left it out and read 6 bytes a pixel as 8.
        if (hasTrns)
            png_set_tRNS_to_alpha(png);
        else if (!(type & PNG_COLOR_MASK_ALPHA))
            png_set_filler(png, 0xffff, PNG_FILLER_AFTER);
        if (!(type & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png);
        s.format = hasTrns || (type & PNG_COLOR_MASK_ALPHA) ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    } else {
        png_set_expand(png);
        if (type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        s.format = QImage::Format_ARGB32;
        if (!(type & PNG_COLOR_MASK_ALPHA) && !hasTrns) {
            png_set_filler(png, 0xff, littleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
            s.format = QImage::Format_RGB32;
        }
        // ARGB32 is B, G, R, A in memory on a little-endian machine, A, R, G, B on a big-endian one.
        if (littleEndian)
            png_set_bgr(png);
        else
            png_set_swap_alpha(png);
    }
    // 16-bit samples in the machine's byte order.
    if (depth == 16 && littleEndian)
        png_set_swap(png);
}

} // namespace

PngDecoder::PngDecoder(int fd, const DecodeStop* stop)
    : d_(std::make_unique<PngDecoderState>(fd, stop))
{
}

PngDecoder::~PngDecoder() = default;

bool PngDecoder::ReadHeader()
{
    PngDecoderState& s = *d_;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, NoMessage);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    s.endInfo = png_create_info_struct(s.png);
    if (!s.info || !s.endInfo)
        return false;
    return Guarded(s, [&s] {
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
        // Takes files whose zlib stream claims too small a window, as Qt's reader does.
        png_set_option(s.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
        // Every chunk but the header, the palette, tRNS, the pixels and the end is passed over
        // unread: texts and colour profiles would take memory that nothing counts (a 2-MB file of
        // compressed texts took 11 GB in Qt's reader), and the pixels do not depend on them.
        png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_read_fn(s.png, &s, ReadInput);
        png_read_info(s.png, s.info);
        s.size = QSize(int(png_get_image_width(s.png, s.info)), int(png_get_image_height(s.png, s.info)));
        s.passes = png_set_interlace_handling(s.png);
        ChooseFormat(s);
        png_read_update_info(s.png, s.info);
    });
}

QSize PngDecoder::StoredSize() const
{
    return d_->size;
}

QImage::Format PngDecoder::DecodedFormat() const
{
    return d_->format;
}

qint64 PngDecoder::Bytes() const
{
    return PixelBytes(d_->size, d_->format) + LibpngBytes(d_->size);
}

QImage PngDecoder::Read()
{
    PngDecoderState& s = *d_;
    if (s.failed || s.format == QImage::Format_Invalid)
        return QImage();
    QImage image(s.size, s.format);
    if (image.isNull() || qsizetype(png_get_rowbytes(s.png, s.info)) > image.bytesPerLine())
        return QImage();
    if (s.colourCount > 0) {
        image.setColorCount(s.colourCount);
        for (int i = 0; i < s.colours.size(); ++i)
            image.setColor(i, s.colours[i]);
    }
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int height = s.size.height();
    const bool read = Guarded(s, [&s, bits, bytesPerLine, height] {
        for (int pass = 0; pass < s.passes; ++pass) {
            for (int y = 0; y < height; ++y) {
                if (DecodeStop::Stopped(s.stop))
                    png_error(s.png, "nobody waits for the picture");
                png_read_row(s.png, bits + qsizetype(y) * bytesPerLine, nullptr);
            }
        }
        s.readingEnd = true;
        png_read_end(s.png, s.endInfo);
    });
    if (!read)
        return QImage();
    if (s.paletteIndexes) {
        // An index past the palette shows its first colour.
        const int width = s.size.width();
        for (int y = 0; y < height; ++y) {
            uchar* index = bits + qsizetype(y) * bytesPerLine;
            for (int x = 0; x < width; ++x) {
                if (index[x] >= s.colourCount)
                    index[x] = 0;
            }
        }
    }
    return image;
}
