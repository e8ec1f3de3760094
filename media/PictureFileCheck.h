#pragma once

class QIODevice;

// What the bytes of a picture file must show before its pixels are decoded. Qt's readers decode
// a JPEG, BMP or GIF cut short without complaint and fill in what is missing (grey, blank rows,
// black): such a file gives no picture. Nor does a JPEG of more scans than the decoder takes
// (JpegDecoder::MaxScans), found here before any memory is taken for it. Other formats pass and
// their readers decide. The file is read forward in large blocks, never a few bytes at a time: a
// few milliseconds per megabyte, whatever the bytes are.
namespace PictureFileCheck {

// Whether the file, read from its start, passes; its position is left anywhere.
bool Passes(QIODevice& file);

} // namespace PictureFileCheck
