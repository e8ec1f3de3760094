#include "GifDecoder.h"

#include "DecodeStop.h"
#include "DecoderInput.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <gif_lib.h>

// giflib's handle on one file, and what the decoder learns from the blocks before the picture.
struct GifDecoderState
{
    GifDecoderState(int fd, const DecodeStop* stop)
        : input(fd, stop)
        , stop(stop)
    {
    }
    ~GifDecoderState()
    {
        if (gif)
            DGifCloseFile(gif, nullptr);
    }

    DecoderInput input;
    const DecodeStop* stop;
    GifFileType* gif = nullptr;
    QSize screen;
    QRect picture;
    int transparent = -1; // the transparent colour's index, -1 for none
};

namespace {

// An index past its colour table: a colour that shows through where anything is transparent.
constexpr QRgb SeeThroughWhite = 0x00ffffff;

// What giflib holds besides the screen's pixels and a row: its code tables (some 30 KB) and the
// block of the file read last.
constexpr qint64 FixedBytes = 128 * 1024;

int ReadInput(GifFileType* gif, GifByteType* to, int count)
{
    return int(static_cast<GifDecoderState*>(gif->UserData)->input.Read(to, count));
}

// The colour of an index in a table; where there is no table at all, black that shows through
// where anything is transparent.
QRgb Entry(const ColorMapObject* table, int index)
{
    if (!table)
        return 0;
    if (index >= table->ColorCount)
        return SeeThroughWhite;
    const GifColorType& c = table->Colors[index];
    return qRgb(c.Red, c.Green, c.Blue);
}

// The rows of an interlaced picture come in four passes: every eighth row from the first, every
// eighth from the fifth, every fourth from the third, every second from the second.
struct Pass
{
    int first;
    int step;
};
constexpr std::array<Pass, 4> InterlacedPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
constexpr std::array<Pass, 1> RowByRow{{{0, 1}}};

} // namespace

GifDecoder::GifDecoder(int fd, const DecodeStop* stop)
    : d_(std::make_unique<GifDecoderState>(fd, stop))
{
}

GifDecoder::~GifDecoder() = default;

bool GifDecoder::ReadHeader()
{
    GifDecoderState& s = *d_;
    s.gif = DGifOpen(&s, ReadInput, nullptr);
    if (!s.gif)
        return false;
    // The extensions before the first picture, then its descriptor; a trailer first: no picture.
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(s.gif, &record) == GIF_ERROR)
            return false;
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
        if (record != EXTENSION_RECORD_TYPE)
            return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(s.gif, &code, &block) == GIF_ERROR)
            return false;
        // A graphic control block: its length, the flags, the delay (two bytes), the index. The
        // last one before the picture holds for it.
        if (code == GRAPHICS_EXT_FUNC_CODE && block)
            s.transparent = block[0] >= 4 && (block[1] & 1) ? block[4] : -1;
        while (block) {
            if (DGifGetExtensionNext(s.gif, &block) == GIF_ERROR)
                return false;
        }
    }
    if (DGifGetImageDesc(s.gif) == GIF_ERROR)
        return false;
    const GifImageDesc& image = s.gif->Image;
    s.picture = QRect(image.Left, image.Top, image.Width, image.Height);
    s.screen = QSize(s.gif->SWidth > 0 ? s.gif->SWidth : image.Left + image.Width,
                     s.gif->SHeight > 0 ? s.gif->SHeight : image.Top + image.Height);
    return !s.screen.isEmpty();
}

QSize GifDecoder::StoredSize() const
{
    return d_->screen;
}

QImage::Format GifDecoder::DecodedFormat() const
{
    return d_->transparent >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

qint64 GifDecoder::Bytes() const
{
    const QSize screen = d_->screen;
    return qint64(screen.width()) * screen.height() * 4 + d_->picture.width() + FixedBytes;
}

QImage GifDecoder::Read()
{
    GifDecoderState& s = *d_;
    if (!s.gif)
        return QImage();
    QImage image(s.screen, DecodedFormat());
    if (image.isNull())
        return QImage();
    // RGB32 is opaque whatever a colour's alpha says.
    const QRgb opaque = image.hasAlphaChannel() ? 0 : 0xff000000;
    const ColorMapObject* global = s.gif->SColorMap;
    const ColorMapObject* table = s.gif->Image.ColorMap ? s.gif->Image.ColorMap : global;
    std::array<QRgb, 256> colours;
    for (int i = 0; i < 256; ++i)
        colours[std::size_t(i)] = (i == s.transparent ? Entry(table, i) & SeeThroughWhite : Entry(table, i)) | opaque;

    if (!s.picture.contains(QRect(QPoint(0, 0), s.screen))) {
        // The background colour is an index into the global table.
        const QRgb background = s.transparent >= 0 ? 0 : global ? Entry(global, s.gif->SBackGroundColor) : 0;
        image.fill(background | opaque);
    }

    const int width = s.picture.width();
    const int left = s.picture.left();
    const int visibleEnd = std::min(s.picture.right() + 1, s.screen.width()); // past the last column shown
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    std::unique_ptr<GifPixelType[]> row(new GifPixelType[std::size_t(std::max(width, 1))]);
    const auto readPasses = [&](const auto& passes) {
        for (const Pass& pass : passes) {
            for (int y = pass.first; y < s.picture.height(); y += pass.step) {
                if (DecodeStop::Stopped(s.stop) || DGifGetLine(s.gif, row.get(), width) == GIF_ERROR)
                    return false;
                const int screenY = s.picture.top() + y;
                if (screenY >= s.screen.height())
                    continue;
                auto* line = reinterpret_cast<QRgb*>(bits + qsizetype(screenY) * bytesPerLine);
                for (int x = left; x < visibleEnd; ++x)
                    line[x] = colours[row[std::size_t(x - left)]];
            }
        }
        return true;
    };
    if (width > 0 && !(s.gif->Image.Interlace ? readPasses(InterlacedPasses) : readPasses(RowByRow)))
        return QImage();
    return image;
}
