#pragma once

class QIODevice;

// What the bytes of a picture file must show before its pixels are decoded, and which format
// they are in. A JPEG, BMP or GIF cut short decodes without complaint in Qt's readers, which fill
// in what is missing (grey, blank rows, black): such a file gives no picture, whichever decoder
// takes it. Nor does a JPEG of more scans than the decoder takes (JpegDecoder::MaxScans), found
// here before any memory is taken for it. Other formats pass and their decoders decide. The file
// is read forward in large blocks, never a few bytes at a time: a few milliseconds per megabyte,
// whatever the bytes are.
namespace PictureFileCheck {

// The formats told apart by a file's first bytes, as Qt's readers tell them (whatever the name).
enum class Format { Jpeg, Png, Gif, Bmp, Other };

// The file's format; its position is left anywhere.
Format FormatOf(QIODevice& file);

// Whether the file, read from its start, passes; its position is left anywhere.
bool Passes(QIODevice& file);

} // namespace PictureFileCheck
