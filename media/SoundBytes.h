#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A sound file's bytes as a decoder reads them: read with pread from a regular file, never mapped,
// and never more than the file had when it opened. Small reads are served from a window of the
// file read in one go, so that a decoder asking for a few bytes at a time costs few reads.
//
// The decoder sees a stream that may differ from the file: bytes held in memory (a header put
// together anew) followed by the file from a given offset on, in which a few of the file's bytes
// may read otherwise (a header field set right).
//
// What the reads may come to can be limited (a Budget): past the limit every read gives nothing,
// as at the end of the file, and OverBudget() tells so.
class SoundBytes
{
public:
    struct Budget
    {
        qint64 requests = 0; // reads asked for (Read, ReadAt), however small
        qint64 reads = 0;    // reads of the file itself
        qint64 bytes = 0;    // bytes read from the file
    };

    SoundBytes() = default;
    ~SoundBytes();
    SoundBytes(const SoundBytes&) = delete;
    SoundBytes& operator=(const SoundBytes&) = delete;

    // Opens the regular file at path; false for anything else (LocalFile::OpenRegular).
    bool Open(const QString& path);
    qint64 FileSize() const { return fileSize_; }
    // Up to count bytes of the file from offset on: how many came (0 at its end, on an error, or
    // over the budget).
    qint64 ReadAt(qint64 offset, void* buffer, qint64 count);

    // The decoder's stream from now on: head, then the file from offset from on; read from its start.
    void Present(const QByteArray& head, qint64 from);
    // From now on the file's bytes from offset at on read as bytes, wherever they are read.
    void Replace(qint64 at, const QByteArray& bytes);
    qint64 Size() const { return head_.size() + fileSize_ - from_; }
    qint64 Tell() const { return position_; }
    // Moves in the stream as lseek does: the new position, or -1 for one before its start.
    qint64 Seek(qint64 offset, int whence);
    // Up to count bytes of the stream from its position on, which moves past them: how many came.
    qint64 Read(void* buffer, qint64 count);

    // From now on the reads may come to budget at most; Unlimit lifts the limit.
    void Limit(const Budget& budget);
    void Unlimit() { limited_ = false; }
    bool OverBudget() const { return overBudget_; }
    // What has been read since the last Limit.
    const Budget& Spent() const { return spent_; }

private:
    bool Request();
    qint64 ReadFile(qint64 offset, char* buffer, qint64 count);
    qint64 ReadOnce(qint64 offset, char* buffer, qint64 count);

    int fd_ = -1;
    qint64 fileSize_ = 0;

    QByteArray head_;
    qint64 from_ = 0;
    qint64 position_ = 0;

    QByteArray replacement_;
    qint64 replacedAt_ = 0;

    std::unique_ptr<char[]> window_;
    qint64 windowStart_ = 0;
    qint64 windowBytes_ = 0;

    bool limited_ = false;
    bool overBudget_ = false;
    Budget budget_;
    Budget spent_;
};
