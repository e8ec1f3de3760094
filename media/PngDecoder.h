#pragma once

#include "PictureDecoder.h"

#include <memory>

class DecodeStop;
struct PngDecoderState;

// Decodes a PNG with libpng, row by row (pass by pass when interlaced), into the very picture Qt's
// PNG reader gives: 1-bit grey and 1-bit palettes in Mono, other palettes and low-bit or
// transparent grey in Indexed8 (an index past the palette shows its first colour), 8-bit grey in
// Grayscale8, 16-bit grey in Grayscale16, other 16-bit storage in RGBA64 or RGBX64, the rest in
// ARGB32 or RGB32; a tRNS chunk makes its colour transparent (for 16-bit colour too, which Qt's
// reader garbles). Only the chunks that make up the pixels are read: texts, colour profiles and
// the like are passed over, so that no chunk takes memory beyond the pixels, libpng's two rows and
// zlib's window, all known from the header.
class PngDecoder final : public PictureDecoder
{
public:
    // Reads the open file fd (kept open by the caller) from its start, whatever its position.
    PngDecoder(int fd, const DecodeStop* stop);
    ~PngDecoder() override;

    bool ReadHeader() override;
    QSize StoredSize() const override;
    QImage::Format DecodedFormat() const override;
    qint64 Bytes() const override;
    QImage Read() override;

private:
    std::unique_ptr<PngDecoderState> d_;
};
