#pragma once

#include "PictureDecoder.h"

#include <memory>

class DecodeStop;
struct JpegDecoderState;

// Decodes a JPEG file with libjpeg within bounds that no file can push it past: what the decode
// will hold in memory is known from the header before it starts (Bytes), a file of more than
// MaxScans scans gives no picture, and the decode stops within a few rows or one scan's worth of
// work once nobody waits for it (DecodeStop). Qt's reader allows none of this, and libjpeg keeps a
// progressive JPEG's coefficients for the whole picture, whatever size it is decoded at. The file
// must have passed PictureFileCheck: one that ends early now has changed since, and gives no
// picture (where libjpeg itself would fill the rest with grey).
class JpegDecoder final : public PictureDecoder
{
public:
    // The most scans a JPEG may have. Ordinary progressive files have about ten: libjpeg's standard
    // script writes 10 for colour, 6 for grey and 18 for CMYK, and photo tools stay within that.
    // Every scan, however few bytes it takes in the file, is a pass over the coefficients of a
    // whole colour plane: a file of 300 tiny scans kept a worker busy for 23 s. At 64 the largest
    // picture that opens costs a worker a few seconds at most, and stops when nobody waits.
    static constexpr int MaxScans = 64;

    // Reads the open file fd (kept open by the caller) from its start, whatever its position.
    // libjpeg's own memory is held to what the pixels leave of memoryLimit bytes.
    JpegDecoder(int fd, const DecodeStop* stop, qint64 memoryLimit);
    ~JpegDecoder() override;

    // Reads the header; false when libjpeg takes no picture from it.
    bool ReadHeader() override;
    QSize StoredSize() const override;
    // Decodes at eighths / 8 of the stored size (1, 2, 4 or 8; libjpeg rounds up): libjpeg's
    // reduced decoding, exact in colour and several times faster. False for a broken header.
    bool SetEighths(int eighths) override;
    QSize DecodedSize() const override;
    // RGB32, or Grayscale8 for a grey file.
    QImage::Format DecodedFormat() const override;
    // The bytes the decode holds at its peak: the pixels as decoded and, for a file of several
    // scans (progressive), the whole picture's coefficients, kept until the last scan is in.
    qint64 Bytes() const override;
    // The pixels, in DecodedFormat; null when the data are broken, beyond the bounds or no longer
    // wanted. libjpeg's memory is freed before it returns.
    QImage Read() override;

private:
    std::unique_ptr<JpegDecoderState> d_;
};
