#pragma once

#include <QImage>
#include <QSize>

// A decoder of the program's own for one format of picture file, where Qt's readers can be
// neither stopped nor asked beforehand for all the memory they will take. Each reads the file by
// its descriptor (DecoderInput), prints nothing, whatever the file holds, and stops within a few
// rows once nobody waits for the picture (DecodeStop), giving no picture then. The file must have
// passed PictureFileCheck.
class PictureDecoder
{
public:
    virtual ~PictureDecoder() = default;

    // Reads the header; false when it holds no picture the decoder takes.
    virtual bool ReadHeader() = 0;
    // The size as stored in the file, before any orientation tag turns it.
    virtual QSize StoredSize() const = 0;
    // Decodes at eighths / 8 of the stored size (1, 2, 4 or 8) where the format allows it exactly
    // in colour; the others decode whole. False for a broken header.
    virtual bool SetEighths(int eighths) { return eighths > 0; }
    virtual QSize DecodedSize() const { return StoredSize(); }
    virtual QImage::Format DecodedFormat() const = 0;
    // The bytes the decode holds at its peak, the pixels as decoded among them.
    virtual qint64 Bytes() const = 0;
    // The pixels, DecodedSize() in DecodedFormat(); null when the data are broken or end early,
    // or nobody waits for them any more.
    virtual QImage Read() = 0;

protected:
    PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
};
