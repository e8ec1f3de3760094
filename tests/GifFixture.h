#pragma once

// GIF files written with giflib's encoder, block by block, so that each holds exactly the
// structure named: the logical screen, colour tables global and local, a transparent colour,
// pictures placed anywhere on the screen, interlaced or not, several of them. The pixel data are
// real LZW, as a drawing program writes them: a picture of one colour takes a few bytes.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <functional>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace GifFixture {

struct Picture
{
    QRect rect;
    // The colour index of each pixel of the picture, row by row.
    std::function<int(int x, int y)> index;
    QList<QRgb> localTable; // empty: the global table holds
    int transparent = -1;   // the index a graphic control block before it names transparent
    bool interlaced = false;
};

struct File
{
    QSize screen;
    QList<QRgb> globalTable; // empty: none; a length of a power of two, 2 to 256
    int background = 0;
    QList<Picture> pictures;
};

namespace Detail {

inline int Append(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

inline ColorMapObject* Table(const QList<QRgb>& colours)
{
    if (colours.isEmpty())
        return nullptr;
    std::vector<GifColorType> entries;
    for (const QRgb c : colours)
        entries.push_back({GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
    return GifMakeMapObject(int(entries.size()), entries.data());
}

struct TableDeleter
{
    void operator()(ColorMapObject* table) const { GifFreeMapObject(table); }
};
using TablePtr = std::unique_ptr<ColorMapObject, TableDeleter>;

} // namespace Detail

// The file's bytes; empty when giflib refuses the structure (a table that is no power of two).
inline QByteArray Write(const File& file)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, Detail::Append, &error);
    if (!gif)
        return QByteArray();
    EGifSetGifVersion(gif, true);
    bool written = true;
    const Detail::TablePtr global(Detail::Table(file.globalTable));
    written = EGifPutScreenDesc(gif, file.screen.width(), file.screen.height(), 8, file.background, global.get())
              == GIF_OK;
    for (const Picture& picture : file.pictures) {
        if (!written)
            break;
        if (picture.transparent >= 0) {
            const GifByteType control[4] = {1, 0, 0, GifByteType(picture.transparent)};
            written = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        const Detail::TablePtr local(Detail::Table(picture.localTable));
        const QRect& r = picture.rect;
        written = written
                  && EGifPutImageDesc(gif, r.x(), r.y(), r.width(), r.height(), picture.interlaced, local.get())
                         == GIF_OK;
        // The rows in the order the file keeps them: an interlaced picture's in its four passes.
        std::vector<int> rows;
        const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        for (const auto& pass : passes) {
            for (int y = picture.interlaced ? pass[0] : 0; y < r.height(); y += picture.interlaced ? pass[1] : 1)
                rows.push_back(y);
            if (!picture.interlaced)
                break;
        }
        std::vector<GifPixelType> line(std::size_t(std::max(r.width(), 1)));
        for (const int y : rows) {
            if (!written)
                break;
            for (int x = 0; x < r.width(); ++x)
                line[std::size_t(x)] = GifPixelType(picture.index(x, y));
            written = EGifPutLine(gif, line.data(), r.width()) == GIF_OK;
        }
    }
    if (EGifCloseFile(gif, &error) != GIF_OK || !written)
        return QByteArray();
    return bytes;
}

// A picture of one colour filling a screen of that size: a few bytes per thousand pixels.
inline QByteArray OneColour(QSize size, QRgb colour)
{
    return Write({size, {colour, colour}, 0, {{QRect(QPoint(0, 0), size), [](int, int) { return 0; }}}});
}

} // namespace GifFixture
