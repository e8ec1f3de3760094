#include "SoundFile.h"

#include "LocalFile.h"
#include "MpegFrames.h"
#include "SoundDecoder.h"
#include "SoundLibrary.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// The block decoded while opening.
constexpr int kFirstBlockFrames = 1024;

// Where the sound begins: after any ID3v2 tags, one after another. An MP3's tags (its words and
// pictures, often megabytes of cover art) come before its frames; each tag's header gives its
// size, and the next is looked for after it. Each header is a request of the opening budget,
// which so bounds a chain of empty tags; small tags one after another lie in one read's window.
qint64 SoundStart(SoundBytes& bytes)
{
    qint64 start = 0;
    unsigned char header[10];
    while (bytes.ReadAt(start, header, 10) == 10 && std::memcmp(header, "ID3", 3) == 0 && header[3] != 0xFF
           && header[4] != 0xFF && (header[6] | header[7] | header[8] | header[9]) < 0x80) {
        const qint64 tagBytes = qint64(header[6]) << 21 | qint64(header[7]) << 14 | qint64(header[8]) << 7 | header[9];
        const bool footer = header[5] & 0x10;
        start += 10 + tagBytes + (footer ? 10 : 0);
    }
    return std::min(start, bytes.FileSize());
}

// A FLAC file is "fLaC", metadata blocks (STREAMINFO first; then seek tables, comments, pictures,
// padding, often megabytes of them) and its frames. libFLAC reads every block through; the
// decoder is handed instead "fLaC", the STREAMINFO alone and the frames, the other blocks
// stepped over by the sizes in their headers. The STREAMINFO's count of samples is cleared (0:
// unknown), as libsndfile would stop there. Empty when the blocks don't lead to frames; framesAt
// gets where the frames begin.
QByteArray FlacHead(SoundBytes& bytes, qint64 start, qint64* framesAt)
{
    constexpr int kStreamInfoBytes = 34;
    unsigned char streamInfo[4 + kStreamInfoBytes];
    qint64 at = start + 4;
    if (bytes.ReadAt(at, streamInfo, sizeof streamInfo) != qint64(sizeof streamInfo) || (streamInfo[0] & 0x7F) != 0
        || (streamInfo[1] << 16 | streamInfo[2] << 8 | streamInfo[3]) != kStreamInfoBytes)
        return QByteArray();
    bool last = streamInfo[0] & 0x80;
    at += sizeof streamInfo;
    while (!last) {
        unsigned char header[4];
        if (bytes.ReadAt(at, header, 4) != 4 || (header[0] & 0x7F) == 127)
            return QByteArray();
        last = header[0] & 0x80;
        at += 4 + (header[1] << 16 | header[2] << 8 | header[3]);
    }
    if (at >= bytes.FileSize())
        return QByteArray();
    streamInfo[0] = 0x80; // the last block
    streamInfo[4 + 13] &= 0xF0; // the 36 bits of the sample count
    std::memset(streamInfo + 4 + 14, 0, 4);
    *framesAt = at;
    return QByteArray("fLaC") + QByteArray(reinterpret_cast<const char*>(streamInfo), sizeof streamInfo);
}

// A WAV is "RIFF", its size, "WAVE" and chunks, each an id, its size and as many bytes (and one
// more where the size is odd); the samples are the data chunk's. A recorder stopped before it
// finished the header (by a crash, a full disk) leaves a data chunk that says 0 bytes, and one
// cut short leaves one that says more than the file holds. Either size is shown to libsndfile as
// what the file holds after it, so that the samples are read to the end of the file (where the
// size said 0, libsndfile read none of them and took them for further chunks). A size the file
// holds stays, and so do the chunks after the data. Each chunk header is a request of the
// opening budget.
void ShowWavDataToTheEnd(SoundBytes& bytes, qint64 start)
{
    unsigned char header[12];
    if (bytes.ReadAt(start, header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0
        || std::memcmp(header + 8, "WAVE", 4) != 0)
        return;
    for (qint64 at = start + 12;;) {
        unsigned char chunk[8];
        if (bytes.ReadAt(at, chunk, 8) != 8)
            return;
        const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            const qint64 held = std::min<qint64>(bytes.FileSize() - (at + 8), 0xFFFFFFFF);
            if (size == 0 || size > held) {
                char sizeField[4];
                qToLittleEndian(quint32(held), sizeField);
                bytes.Replace(at + 4, QByteArray(sizeField, 4));
            }
            return;
        }
        at += 8 + qint64(size) + (size & 1);
    }
}

// The header of the Ogg page at at ("OggS", 27 bytes in all whose last counts the page's
// segments, then a byte for each, its length) into page: its length, 0 where no page begins at
// at; bodyBytes gets the length of the page's packets, the segments' lengths added up.
int OggPageHeader(SoundBytes& bytes, qint64 at, unsigned char page[27 + 255], qint64* bodyBytes)
{
    constexpr int kFixedBytes = 27;
    if (bytes.ReadAt(at, page, kFixedBytes) != kFixedBytes || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
        return 0;
    const int segments = page[26];
    if (bytes.ReadAt(at + kFixedBytes, page + kFixedBytes, segments) != segments)
        return 0;
    *bodyBytes = 0;
    for (int i = 0; i < segments; ++i)
        *bodyBytes += page[kFixedBytes + i];
    return kFixedBytes + segments;
}

// In Ogg Vorbis the first page holds the identification header, and the second begins the
// comment header: a vendor and comments, often megabytes of cover art, which libvorbis reads a
// byte at a time and libsndfile copies (50 ms for 4 MB), while the program needs none of them.
// Where that header runs on past its page (every segment of the page full, 255 bytes), the page
// is shown to libsndfile with the vendor and the list of comments empty and its checksum made
// anew; the comments' further pages are still read, but no longer looked at. A page whose
// checksum is wrong stays as it is, for libsndfile to refuse. A page holds 64 KB at most.
void ShowLongVorbisCommentsEmpty(SoundBytes& bytes, qint64 start)
{
    unsigned char first[27 + 255];
    qint64 firstBody = 0;
    const int firstHeader = OggPageHeader(bytes, start, first, &firstBody);
    if (firstHeader == 0)
        return;
    const qint64 at = start + firstHeader + firstBody;
    unsigned char header[27 + 255];
    qint64 bodyBytes = 0;
    const int headerBytes = OggPageHeader(bytes, at, header, &bodyBytes);
    // Of the same stream as the first page, beginning a packet rather than going on with one, and
    // every segment full.
    if (headerBytes == 0 || std::memcmp(header + 14, first + 14, 4) != 0 || (header[5] & 1) != 0 || header[26] == 0
        || bodyBytes != 255 * qint64(header[26]))
        return;
    const OggLibrary* ogg = OggLibrary::Load();
    QByteArray page(headerBytes + bodyBytes, Qt::Uninitialized);
    auto* pageBytes = reinterpret_cast<unsigned char*>(page.data());
    unsigned char* body = pageBytes + headerBytes;
    if (!ogg || bytes.ReadAt(at + headerBytes, body, bodyBytes) != bodyBytes || std::memcmp(body, "\x03vorbis", 7) != 0)
        return;
    std::memcpy(pageBytes, header, size_t(headerBytes));
    ogg_page oggPage = {pageBytes, headerBytes, body, long(bodyBytes)};
    unsigned char checksum[4];
    std::memcpy(checksum, pageBytes + 22, 4);
    ogg->ChecksumSet(&oggPage);
    if (std::memcmp(checksum, pageBytes + 22, 4) != 0)
        return;
    // After "\x03vorbis": the vendor's length 0, no comments, and the bit that ends the header.
    static const unsigned char kNoComments[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::memcpy(body + 7, kNoComments, sizeof kNoComments);
    ogg->ChecksumSet(&oggPage);
    bytes.Replace(at, page);
}

// An MP3 whose first frame doesn't begin the stream: junk, padding or a stray tag before it.
std::unique_ptr<SoundDecoder> OpenMpegAfterJunk(SoundBytes& bytes, qint64 start)
{
    bytes.Present(QByteArray(), start);
    const qint64 frame = MpegFrames::Next(bytes, 0);
    if (frame < 0)
        return nullptr;
    bytes.Present(QByteArray(), start + frame);
    return SoundDecoder::OpenMpeg(bytes);
}

} // namespace

std::unique_ptr<SoundFile> SoundFile::Open(const QString& path)
{
    // The kind is looked at before opening, so that a FIFO or a device is never opened, and
    // again on the descriptor.
    if (!LocalFile::IsRegularFile(path))
        return nullptr;
    std::unique_ptr<SoundFile> sound(new SoundFile);
    SoundBytes& bytes = sound->bytes_;
    if (!bytes.Open(path))
        return nullptr;
    bytes.Limit(kOpeningBudget);
    const qint64 start = SoundStart(bytes);
    unsigned char magic[4] = {};
    bytes.ReadAt(start, magic, sizeof magic);
    if (MpegFrames::IsHeader(magic)) {
        bytes.Present(QByteArray(), start);
        sound->decoder_ = SoundDecoder::OpenMpeg(bytes);
    } else if (std::memcmp(magic, "fLaC", 4) == 0) {
        qint64 framesAt = 0;
        const QByteArray head = FlacHead(bytes, start, &framesAt);
        if (head.isEmpty())
            return nullptr;
        bytes.Present(head, framesAt);
        sound->decoder_ = SoundDecoder::OpenSndfile(bytes);
    } else {
        if (std::memcmp(magic, "RIFF", 4) == 0)
            ShowWavDataToTheEnd(bytes, start);
        else if (std::memcmp(magic, "OggS", 4) == 0)
            ShowLongVorbisCommentsEmpty(bytes, start);
        bytes.Present(QByteArray(), start);
        sound->decoder_ = SoundDecoder::OpenSndfile(bytes);
        // What libsndfile doesn't take may be an MP3 behind other bytes.
        if (!sound->decoder_)
            sound->decoder_ = OpenMpegAfterJunk(bytes, start);
    }
    const SoundDecoder* decoder = sound->decoder_.get();
    if (!decoder || decoder->Channels() < 1 || decoder->Channels() > kMaxChannels || decoder->SampleRate() < kMinRate
        || decoder->SampleRate() > kMaxRate)
        return nullptr;
    // The sound must begin within the budget: a file whose first block doesn't decode (a header
    // without samples, a sound behind more than the budget reads) does not open, so that the
    // next candidate is tried rather than nothing heard.
    std::vector<float>& first = sound->firstBlock_;
    first.resize(size_t(kFirstBlockFrames * decoder->Channels()));
    first.resize(size_t(sound->decoder_->Read(first.data(), kFirstBlockFrames) * decoder->Channels()));
    if (first.empty() || bytes.OverBudget())
        return nullptr;
    bytes.Unlimit();
    return sound;
}

SoundFile::~SoundFile() = default;

int SoundFile::Channels() const
{
    return decoder_->Channels();
}

int SoundFile::SampleRate() const
{
    return decoder_->SampleRate();
}

int SoundFile::Read(float* samples, int frames)
{
    const size_t channels = size_t(decoder_->Channels());
    if (firstBlockRead_ < firstBlock_.size()) {
        const size_t count = std::min(firstBlock_.size() - firstBlockRead_, size_t(frames) * channels);
        std::copy_n(firstBlock_.data() + firstBlockRead_, count, samples);
        firstBlockRead_ += count;
        if (firstBlockRead_ == firstBlock_.size())
            std::vector<float>().swap(firstBlock_);
        return int(count / channels);
    }
    return decoder_->Read(samples, frames);
}
