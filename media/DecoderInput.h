#pragma once

#include <QtGlobal>

#include <memory>

class DecodeStop;

// A picture file as the program's own decoders (PictureDecoder) read it: forward from its start,
// in blocks of 64 KB read with pread at an offset of its own (the descriptor's position is left
// alone; never mapped, so a file that shrinks just ends sooner). Once nobody waits for the
// decode (DecodeStop), the next block is not read: the file seems to end there, and the decoder
// gives up at its next read, every few kilobytes of the file.
class DecoderInput
{
public:
    DecoderInput(int fd, const DecodeStop* stop);
    ~DecoderInput();
    DecoderInput(const DecoderInput&) = delete;
    DecoderInput& operator=(const DecoderInput&) = delete;

    // The bytes not yet taken of the block read last, or else the next block; taken at once.
    // count 0: the file has ended, can't be read or is no longer wanted.
    struct Block
    {
        const uchar* bytes = nullptr;
        qint64 count = 0;
    };
    Block Next();
    // Up to count bytes copied into to: how many came, fewer only where the file ends (or can't be
    // read, or is no longer wanted).
    qint64 Read(void* to, qint64 count);
    // Passes over count bytes.
    void Skip(qint64 count);

private:
    bool Fill();

    int fd_;
    const DecodeStop* stop_;
    std::unique_ptr<uchar[]> buffer_;
    qint64 fileOffset_ = 0; // where the next block begins
    qint64 taken_ = 0;      // of the block in buffer_
    qint64 held_ = 0;
};
