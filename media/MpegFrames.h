#pragma once

#include <QtGlobal>

class SoundBytes;

// Where the frames of MPEG audio (MP3) lie in a stream that may hold other bytes before and
// between them: junk or padding a tagger left, a stray tag, damage. A frame is told the way a
// decoder that lost its place tells one: a frame header followed, where its length says, by the
// header of a next frame of the same kind (version, layer and sample rate). A lone header is a
// match in one of about 5000 places of random bytes; a header and its next one, in one of
// billions.
namespace MpegFrames {

// A header of an MPEG audio frame (layer I, II or III of MPEG 1, 2 or 2.5) begins at header.
bool IsHeader(const unsigned char header[4]);

// Where the first frame at or after from in stream begins, told as above: -1 when none does
// before the stream ends or its reads run out of budget. Reads the stream a block at a time,
// from from on only as far as that frame; the stream's position is left anywhere.
qint64 Next(SoundBytes& stream, qint64 from);

} // namespace MpegFrames
