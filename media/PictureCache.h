#pragma once

#include "LocalFile.h"
#include "Pictures.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <list>
#include <utility>
#include <vector>

// The picture at path prepared for a canvas of that logical size on a screen of that device pixel
// ratio (Pictures::PrepareFitted), in the format the raster engine draws fastest. Reentrant: the
// worker threads call it.
Pictures::Prepared PrepareForCanvas(const QString& path, QSize canvas, qreal devicePixelRatio,
                                    const DecodeBudget::Urgency* urgency = nullptr, const DecodeStop* stop = nullptr);

// A prepared picture kept compressed: its rows in a few horizontal strips, so that several worker
// threads unpack one picture at once. A picture whose exact pixels matter (a PNG, GIF or BMP, a
// palette, alpha) is kept as PNG strips and unpacks to exactly the pixels packed; a photo that
// came as a JPEG was lossy already and is kept as JPEG strips, a sixth of the bytes and several
// times faster to unpack. A picture whose file did not open packs as none (no strips).
struct PackedPicture
{
    static constexpr int Strips = 4;

    enum class Storage { Png, Jpeg };
    // How the picture prepared from the file at path is kept: as JPEG when the file is a JPEG.
    static Storage StorageFor(const QString& path, const Pictures::Prepared& prepared);

    QSize fullSize;   // the whole picture's size, as it appears; invalid for none
    QSize pixelSize;  // the prepared pixels' size
    qreal devicePixelRatio = 1.0;
    QImage::Format format = QImage::Format_RGB32;
    Storage storage = Storage::Png;
    std::vector<QByteArray> strips;

    bool None() const { return strips.empty(); }
    // The rows strip i covers.
    int StripTop(int i) const;
    int StripHeight(int i) const;
    // The memory the packed form holds.
    qint64 Bytes() const;

    static PackedPicture Pack(const Pictures::Prepared& prepared, Storage storage = Storage::Png);

    // Unpacking: a frame for the whole picture (a kept buffer, FrameBuffers), each strip unpacked
    // into its rows of the frame, on any thread and several at once, and the picture finished.
    QImage NewFrame() const;
    // Strip i's pixels, exactly as packed, into its rows of the frame whose bits are given.
    bool UnpackStripInto(int i, uchar* frameBits, qsizetype bytesPerLine) const;
    // The prepared picture of a frame whose strips have all been unpacked.
    Pictures::Prepared Finish(QImage frame) const;
    // All strips unpacked on the calling thread.
    Pictures::Prepared Unpack() const;

private:
    // The format the strips are stored in: premultiplied pixels are kept as they are.
    QImage::Format StoredFormat() const;
};

// What a prepared picture is kept by: its file and what it was prepared for.
struct PreparedKey
{
    QString path;
    QSize canvas;
    qreal devicePixelRatio = 1.0;
    FileStamp stamp;

    // The key of the file at path as it is now.
    static PreparedKey For(const QString& path, QSize canvas, qreal devicePixelRatio)
    {
        return PreparedKey{path, canvas, devicePixelRatio, FileStamp::Of(path)};
    }
    bool operator==(const PreparedKey& other) const
    {
        return path == other.path && SameSize(other) && stamp == other.stamp;
    }
    bool SameSize(const PreparedKey& other) const
    {
        return canvas == other.canvas && devicePixelRatio == other.devicePixelRatio;
    }
};

// Packed pictures within a budget of bytes, in a line that they leave from its back. A picture
// used again goes to the front. A picture kept in case it is shown again joins at the back: when
// a set does not fit, a child going round its letters would otherwise push out, under "least
// recently used", exactly the picture that comes next, and every key would miss; joining at the
// back, all but one of the pictures kept stay, and what is used again stays longest. A picture
// that is wanted soon (the next step's) joins at the front.
class PictureCache
{
public:
    enum class Place { Front, Back };

    explicit PictureCache(qint64 budgetBytes);

    // The picture kept for key, now at the front; nullptr when none is kept.
    const PackedPicture* Find(const PreparedKey& key);
    bool Contains(const PreparedKey& key) const;
    // Keeps a picture at that place, making room by dropping pictures from the back.
    void Insert(const PreparedKey& key, PackedPicture picture, Place place);
    // Whether a picture of that many bytes fits beside the ones kept, without dropping any.
    bool HasRoomFor(qint64 bytes) const { return bytes_ + bytes <= budget_; }
    // Drops every picture prepared for another size than key's.
    void KeepOnlySizeOf(const PreparedKey& key);

    qint64 Bytes() const { return bytes_; }
    qint64 Budget() const { return budget_; }
    int Count() const { return int(entries_.size()); }

private:
    using Entry = std::pair<PreparedKey, PackedPicture>;

    void Drop(std::list<Entry>::iterator entry);

    qint64 budget_;
    qint64 bytes_ = 0;
    std::list<Entry> entries_; // the front first
};
