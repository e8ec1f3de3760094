#pragma once

// Sound files built in code for the sound tests and the sound benchmark: tones encoded by
// libsndfile (WAV, AIFF, Ogg, FLAC; MP3 through LAME), sounds framed as sloppy tools and broken
// recordings leave them (a WAV's size left at 0, bytes before and between MP3 frames), and files
// a set may hold that are built to hold the program up (chains of tags, metadata and chunks
// before the sound); and what opening them reads.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <ogg/ogg.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SoundFixtures {

inline QByteArray Le32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray Le16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 2);
}

// The header of a PCM WAV of the given layout whose data chunk claims dataBytes; chunks (a WAV's
// other chunks, whole) come between its format and its data.
inline QByteArray WavHeader(quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes,
                            const QByteArray& chunks = QByteArray())
{
    const quint16 block = quint16(channels * ((bits + 7) / 8));
    return "RIFF" + Le32(quint32(36 + chunks.size()) + dataBytes) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(channels)
           + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits) + chunks + "data" + Le32(dataBytes);
}

// A WAV header as above with writtenBytes of samples (each 0x80) after it.
inline QByteArray Wav(quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes, int writtenBytes)
{
    return WavHeader(channels, rate, bits, dataBytes) + QByteArray(writtenBytes, char(0x80));
}

// seconds of a sine tone at half of full scale, the same on every channel, interleaved.
inline std::vector<float> Sine(double seconds, double frequency, int rate, int channels = 1)
{
    std::vector<float> samples(size_t(std::lround(seconds * rate)) * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * M_PI * frequency * double(i / size_t(channels)) / rate));
    return samples;
}

// How libsndfile encodes a sound.
struct Encoding
{
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    int rate = 8000;
    int channels = 1;
    int mp3Kbps = 0;    // MP3: this constant bit rate; 0: a variable one at LAME's best (lame -V0)
    QByteArray comment; // the file's comment string (in Ogg a Vorbis comment)
};

inline QByteArray Encode(const Encoding& encoding, const std::vector<float>& samples)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound"));
    SF_INFO info = {};
    info.samplerate = encoding.rate;
    info.channels = encoding.channels;
    info.format = encoding.format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return QByteArray();
    if ((encoding.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        int mode = encoding.mp3Kbps > 0 ? SF_BITRATE_MODE_CONSTANT : SF_BITRATE_MODE_VARIABLE;
        // libsndfile's scale: 0 the highest bit rate or quality, 1 the lowest (32 kbit/s from 32 kHz up).
        double level = encoding.mp3Kbps > 0 ? (320.0 - encoding.mp3Kbps) / (320.0 - 32.0) : 0.0;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    if (!encoding.comment.isEmpty())
        sf_set_string(file, SF_STR_COMMENT, encoding.comment.constData());
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()) / encoding.channels);
    sf_close(file);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

// A mono sine tone encoded as given (encoding.channels is taken as 1).
inline QByteArray Tone(Encoding encoding, double seconds, double frequency)
{
    encoding.channels = 1;
    return Encode(encoding, Sine(seconds, frequency, encoding.rate));
}

// An MP3 (MPEG-1 layer III, 32 to 48 kHz) without the Info or Xing frame in which LAME states
// the stream's length and its encoder delay: as "lame -t" writes it. Joined one after another,
// such pieces make a stream whose first frame says nothing of the rest.
inline QByteArray WithoutInfoFrame(QByteArray mp3)
{
    static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[] = {44100, 48000, 32000, 0};
    if (mp3.size() < 40)
        return mp3;
    const auto* header = reinterpret_cast<const uchar*>(mp3.constData());
    const int rate = kRates[header[2] >> 2 & 3];
    const int sideInfoBytes = (header[3] >> 6) == 3 ? 17 : 32; // mono : stereo
    const QByteArray tag = mp3.mid(4 + sideInfoBytes, 4);
    if (rate != 0 && (tag == "Info" || tag == "Xing"))
        mp3.remove(0, 144000 * kKbps[header[2] >> 4] / rate + (header[2] >> 1 & 1));
    return mp3;
}

// An MP3 tone of a constant bit rate (44.1 kHz) without its Info frame.
inline QByteArray Mp3Tone(double seconds, double frequency, int kbps)
{
    return WithoutInfoFrame(Tone({SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1, kbps, {}}, seconds, frequency));
}

// count bytes of noise, the same for the same seed.
inline QByteArray RandomBytes(int count, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// samples as 16-bit little-endian PCM.
inline QByteArray Pcm16(const std::vector<float>& samples)
{
    QByteArray data;
    for (const float sample : samples)
        data += Le16(quint16(qint16(std::lround(sample * 32767))));
    return data;
}

// A mono 16-bit WAV of samples, whose data chunk says dataBytes (0: as a recorder stopped before
// it finished the header leaves it) and is followed by after (further chunks).
inline QByteArray Wav16(quint32 rate, const std::vector<float>& samples, quint32 dataBytes,
                        const QByteArray& after = QByteArray())
{
    return WavHeader(1, rate, 16, dataBytes) + Pcm16(samples) + after;
}

// count bytes of text, as a tagger may leave it before a sound.
inline QByteArray Prose(int count)
{
    return QByteArray("Aufgenommen mit einem alten Programm. ").repeated(count / 38 + 1).left(count);
}

// sound with count bytes of noise written over it from its middle on, as damage leaves it.
inline QByteArray DamagedInTheMiddle(QByteArray sound, int count)
{
    return sound.replace(sound.size() / 2, count, RandomBytes(count, 2));
}

// ogg (Ogg Vorbis as libsndfile writes it: the identification header alone on the first page,
// the comment header beginning the second) with the length of the comment header's vendor string
// far beyond the header, which libvorbis refuses; the page's checksum is made anew.
inline QByteArray WithVorbisVendorTooLong(QByteArray ogg)
{
    const auto pageAt = [&ogg](int at, int* headerBytes) {
        const int segments = uchar(ogg[at + 26]);
        int bodyBytes = 0;
        for (int i = 0; i < segments; ++i)
            bodyBytes += uchar(ogg[at + 27 + i]);
        *headerBytes = 27 + segments;
        return bodyBytes;
    };
    int firstHeader = 0;
    const int firstBody = pageAt(0, &firstHeader);
    const int second = firstHeader + firstBody;
    int headerBytes = 0;
    const int bodyBytes = pageAt(second, &headerBytes);
    ogg.replace(second + headerBytes + 7, 4, Le32(0x7FFFFFFF));
    auto* page = reinterpret_cast<unsigned char*>(ogg.data() + second);
    ogg_page checked = {page, headerBytes, page + headerBytes, bodyBytes};
    ogg_page_checksum_set(&checked);
    return ogg;
}

// An ID3v2.3 tag header for a tag of tagBytes after it.
inline QByteArray Id3Header(qint64 tagBytes)
{
    const char header[10] = {'I', 'D', '3', 3, 0, 0, char(tagBytes >> 21 & 0x7F), char(tagBytes >> 14 & 0x7F),
                             char(tagBytes >> 7 & 0x7F), char(tagBytes & 0x7F)};
    return QByteArray(header, 10);
}

// Writes at path: head, then a hole of zeros of holeBytes (written in no time), then tail.
inline QString WriteAround(const QString& path, const QByteArray& head, qint64 holeBytes, const QByteArray& tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.seek(head.size() + holeBytes)
        || file.write(tail) != tail.size() || !file.resize(head.size() + holeBytes + tail.size()))
        return QString();
    return path;
}

// A sound behind an ID3v2 tag of tagBytes: cover art of that size (a hole of zeros).
inline QString WriteTagged(const QString& path, qint64 tagBytes, const QByteArray& sound)
{
    return WriteAround(path, Id3Header(tagBytes), tagBytes, sound);
}

// A sound behind a chain of empty ID3v2 tags, 10 bytes each, chainBytes of them.
inline QString WriteBehindEmptyTags(const QString& path, qint64 chainBytes, const QByteArray& sound)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray block = Id3Header(0).repeated(1 << 16);
    for (qint64 left = chainBytes / 10; left > 0; left -= 1 << 16)
        file.write(block.constData(), 10 * std::min<qint64>(left, 1 << 16));
    file.write(sound);
    return path;
}

// A FLAC (as libsndfile writes it) with metadata blocks of the given type and size (at most
// 16 MB - 1 each) between its STREAMINFO and the rest: type 1 padding, a hole of zeros; type 6 a
// picture, a front cover said to be a JPEG whose bytes are a hole of zeros.
inline QString WriteFlacBehindBlocks(const QString& path, const QByteArray& flac, int type, int blocks,
                                     qint64 blockBytes)
{
    constexpr int kStreamInfoEnd = 4 + 4 + 34;
    if (!flac.startsWith("fLaC") || flac.size() < kStreamInfoEnd || blocks < 1)
        return QString();
    const auto be32 = [](quint32 value) {
        char bytes[4];
        qToBigEndian(value, bytes);
        return QByteArray(bytes, 4);
    };
    QByteArray picture = be32(3) + be32(10) + "image/jpeg" + be32(0) + be32(600) + be32(600) + be32(24) + be32(0);
    picture += be32(quint32(blockBytes - picture.size() - 4));
    const bool streamInfoLast = flac[4] & 0x80;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray head = flac.left(kStreamInfoEnd);
    head[4] = char(head[4] & 0x7F);
    qint64 at = 0;
    for (int i = 0; i < blocks; ++i) {
        const bool last = streamInfoLast && i == blocks - 1;
        head += char((last ? 0x80 : 0) | type) + be32(quint32(blockBytes)).mid(1);
        if (type == 6)
            head += picture;
        file.seek(at);
        file.write(head);
        at += head.size() + blockBytes - (type == 6 ? picture.size() : 0);
        head.clear();
    }
    file.seek(at);
    file.write(flac.mid(kStreamInfoEnd));
    return path;
}

// A WAV with chunks empty chunks ("junk", no bytes) between its format and its data.
inline QString WriteWavBehindEmptyChunks(const QString& path, int chunks, quint32 rate, const std::vector<float>& mono)
{
    const QByteArray samples = Pcm16(mono);
    return WriteAround(path, WavHeader(1, rate, 16, quint32(samples.size()), ("junk" + Le32(0)).repeated(chunks)), 0,
                       samples);
}

// What a recording of the audio device holds (stereo floats, as SDL's disk driver writes them)
// from its first frame that is not silence to its last, interleaved. A tone at half of full scale
// is below the threshold only within a sample of its zero crossings.
inline std::vector<float> HeardPart(const QByteArray& recording)
{
    const auto* samples = reinterpret_cast<const float*>(recording.constData());
    const auto loud = [samples](size_t frame) {
        return std::fabs(samples[2 * frame]) >= 0.01f || std::fabs(samples[2 * frame + 1]) >= 0.01f;
    };
    size_t first = 0;
    size_t end = size_t(recording.size()) / (2 * sizeof(float));
    while (first < end && !loud(first))
        ++first;
    while (end > first && !loud(end - 1))
        --end;
    return std::vector<float>(samples + 2 * first, samples + 2 * end);
}

// What the calling thread has read from files so far, as the system counts it: read calls and
// bytes.
struct ThreadReads
{
    qint64 calls = 0;
    qint64 bytes = 0;

    static ThreadReads Now()
    {
        ThreadReads reads;
        QFile io(QStringLiteral("/proc/thread-self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return reads;
        for (const QByteArray& line : io.readAll().split('\n')) {
            if (line.startsWith("syscr:"))
                reads.calls = line.mid(6).trimmed().toLongLong();
            else if (line.startsWith("rchar:"))
                reads.bytes = line.mid(6).trimmed().toLongLong();
        }
        return reads;
    }
};

} // namespace SoundFixtures
