#pragma once

#include "DecodeBudget.h"
#include "DecodeStop.h"
#include "PictureCache.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Prepares the pictures of a single-picture game for its canvas on the picture worker threads:
// the one the game asks for now and, at low priority, the ones it may ask for next (first the
// next step's, when the game knows it), kept packed in a bounded cache. Only the newest request
// is answered, and a request waits for at most one decode ahead of its own, so a burst of keys
// never piles up work: the decode for a request that a newer one replaced stops at once.
// Nothing here draws a random number or touches the game's rules.
class PicturePreparer : public QObject
{
    Q_OBJECT

public:
    // Enough for the pictures of the letters of a set of phone photos on a 1440 x 900 screen (a
    // photo kept as JPEG takes about 200 KB, one kept losslessly 1 to 1.5 MB), small enough that
    // the program stays within 80 MB: beside it, the program takes about 45 MB and a photo's
    // decoding about 16 MB more for a moment.
    static constexpr qint64 CacheBudget = 16 * 1024 * 1024;

    // answer is called on this object's thread with the picture of the newest request once it is
    // ready: never from within Request, and not at all for a request that a later one replaced.
    explicit PicturePreparer(std::function<void(Pictures::Prepared)> answer, qint64 cacheBudget = CacheBudget);
    ~PicturePreparer() override;

    // Asks for a picture; replaces any request not answered yet.
    void Request(const PreparedKey& key);
    // Withdraws the request not answered yet.
    void Cancel();
    // A request is not answered yet.
    bool Waiting() const { return waiting_; }

    // The pictures to prepare ahead, in this order, for a canvas and ratio, while the cache has
    // room; replaces the earlier list, and pictures prepared for another size leave the cache.
    void PrepareAhead(const QStringList& paths, QSize canvas, qreal devicePixelRatio);
    // The picture the next request will most likely ask for (none: empty): prepared before the
    // others ahead, for the size PrepareAhead gave, and kept at the front of the cache.
    void PrepareNext(const QString& path);
    const QString& Next() const { return nextPath_; }

    // No job of this object is queued or running.
    bool Idle() const { return jobs_ == 0; }
    // For benchmarks and tests: with caching off, every request decodes its file anew and nothing
    // is prepared ahead, as the game did before it had a cache.
    void SetCaching(bool on);
    bool Caching() const { return caching_; }
    const PictureCache& Cache() const { return cache_; }

private:
    struct Decoded
    {
        PreparedKey key;
        Pictures::Prepared picture;
        PackedPicture packed; // filled by the jobs that prepare ahead
    };

    // Sets the newest request going: unpacked from the cache, decoded, or left to the decode
    // already running for it.
    void Serve();
    void StartDecode(const PreparedKey& key, bool ahead);
    void TakeDecoded(Decoded decoded, bool ahead);
    void Unpack(const PackedPicture& packed);
    void Pack(const PreparedKey& key, const Pictures::Prepared& picture);
    // Keeps a packed picture: the next one at the front, a guess only where there is room, the
    // others at the back.
    void Keep(const PreparedKey& key, PackedPicture packed, bool guess);
    bool IsNext(const PreparedKey& key) const;
    void PrepareNextAhead();
    // Starts the next picture's decode unless it is kept or on its way. True while that decode
    // has just begun or waits for its turn: nothing else is begun ahead before it.
    bool StartNext();
    struct Decoding
    {
        PreparedKey key;
        bool ahead = false;
        // Whether the screen waits for it: a decode begun ahead comes to count as the screen's
        // when a request asks for its picture.
        std::shared_ptr<DecodeBudget::Urgency> urgency;
        std::shared_ptr<DecodeStop> stop;
    };
    // The decode running or queued for key; nullptr when there is none.
    const Decoding* InFlight(const PreparedKey& key) const;
    // Tells every decode that nobody waits for any more to stop: a request's that a newer one
    // replaced or that was withdrawn, and one prepared ahead for another canvas.
    void StopUnwanted();
    void Answer(Pictures::Prepared picture);

    std::function<void(Pictures::Prepared)> answer_;
    PictureCache cache_;
    bool caching_ = true;

    PreparedKey wanted_;
    bool waiting_ = false;
    quint64 serial_ = 0;       // of the newest request
    quint64 servedSerial_ = 0; // the newest request that has its own job
    // The newest request's serial, read by queued jobs that may skip their work.
    std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);

    bool decodeRunning_ = false; // a decode for a request
    std::deque<QString> ahead_;  // the paths still to prepare ahead
    QString nextPath_;
    bool nextSeen_ = false;      // the next picture was found kept or set going
    PreparedKey aheadSize_;      // the canvas and ratio they are prepared for
    int aheadRunning_ = 0;
    bool aheadAfterFirstFrame_ = false; // waits for the program's first frame
    std::vector<Decoding> inFlight_; // decodes running or queued
    int jobs_ = 0;
};
