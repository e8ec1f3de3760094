#pragma once

#include "PictureDecoder.h"

#include <memory>

class DecodeStop;
struct GifDecoderState;

// Decodes a GIF's first picture with giflib, row by row, as Qt's GIF reader has always shown it:
// composed on the file's logical screen (the picture's own extent when the screen's size is 0),
// in RGB32, or ARGB32 when a graphic control block before it names a transparent colour. Where
// the picture leaves the screen uncovered, the screen shows the transparent colour, else the
// background colour of the global colour table, else black. An index past its colour table shows
// as see-through white (white where nothing is transparent). All the memory is known from the
// header: the screen's pixels and one row of the picture.
class GifDecoder final : public PictureDecoder
{
public:
    // Reads the open file fd (kept open by the caller) from its start, whatever its position.
    GifDecoder(int fd, const DecodeStop* stop);
    ~GifDecoder() override;

    bool ReadHeader() override;
    QSize StoredSize() const override;
    QImage::Format DecodedFormat() const override;
    qint64 Bytes() const override;
    QImage Read() override;

private:
    std::unique_ptr<GifDecoderState> d_;
};
