#include "PicturePreparer.h"

#include "DecodeBudget.h"
#include "FirstFrame.h"
#include "PictureWorkers.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Waiting jobs run in this order: the strips of a kept picture, a request's decode, then packing
// for the cache and preparing ahead.
constexpr int UnpackPriority = 3;
constexpr int RequestPriority = 2;
constexpr int BackgroundPriority = 0;

// A single-picture game decodes one picture ahead at a time, fewer than the board games
// (PictureWorkers::MaxAhead): a phone photo's decoding takes about 16 MB for a moment, and one at a
// time keeps up with a child's keys once the next step's picture is known.
constexpr int MaxDecodesAhead = 1;

// Packed pictures come and go in the workers' heaps; the pages their leaving frees go back to the
// system after each job, so the memory stays at what the cache holds.
void ReturnFreedPages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

PicturePreparer::PicturePreparer(std::function<void(Pictures::Prepared)> answer, qint64 cacheBudget)
    : answer_(std::move(answer))
    , cache_(cacheBudget)
{
}

PicturePreparer::~PicturePreparer()
{
    for (const Decoding& decoding : inFlight_)
        decoding.stop->Stop();
}

void PicturePreparer::Request(const PreparedKey& key)
{
    wanted_ = key;
    waiting_ = true;
    latest_->store(++serial_);
    StopUnwanted();
    Serve();
}

void PicturePreparer::Cancel()
{
    waiting_ = false;
    latest_->store(++serial_);
    StopUnwanted();
    // Once the step that cancelled is over: it may go on to ask for its own picture.
    QMetaObject::invokeMethod(this, [this] { PrepareNextAhead(); }, Qt::QueuedConnection);
}

void PicturePreparer::PrepareAhead(const QStringList& paths, QSize canvas, qreal devicePixelRatio)
{
    aheadSize_ = PreparedKey{QString(), canvas, devicePixelRatio, FileStamp()};
    cache_.KeepOnlySizeOf(aheadSize_);
    StopUnwanted();
    ahead_.clear();
    ahead_.assign(paths.begin(), paths.end());
    nextSeen_ = false;
    PrepareNextAhead();
}

void PicturePreparer::PrepareNext(const QString& path)
{
    if (!caching_)
        return;
    nextPath_ = path;
    nextSeen_ = false;
    PrepareNextAhead();
}

void PicturePreparer::SetCaching(bool on)
{
    caching_ = on;
    if (!on) {
        ahead_.clear();
        nextPath_.clear();
    }
}

void PicturePreparer::Serve()
{
    if (!waiting_ || servedSerial_ == serial_)
        return;
    if (caching_) {
        if (const PackedPicture* packed = cache_.Find(wanted_)) {
            servedSerial_ = serial_;
            Unpack(*packed);
            return;
        }
    }
    if (const Decoding* decoding = InFlight(wanted_)) {
        decoding->urgency->Hurry(); // begun ahead, it is now the one the screen waits for
        return; // answered when that decode is done
    }
    if (decodeRunning_)
        return; // served when the running one is done, unless a newer request comes first
    servedSerial_ = serial_;
    StartDecode(wanted_, false);
}

void PicturePreparer::StartDecode(const PreparedKey& key, bool ahead)
{
    // A request's picture is the one the screen waits for; those prepared ahead wait.
    const auto urgency = std::make_shared<DecodeBudget::Urgency>(!ahead);
    const auto stop = std::make_shared<DecodeStop>();
    inFlight_.push_back(Decoding{key, ahead, urgency, stop});
    ++jobs_;
    if (ahead)
        ++aheadRunning_;
    else
        decodeRunning_ = true;
    PictureWorkers::Run<Decoded>(
        this,
        [key, ahead, urgency, stop] {
            Decoded decoded{key,
                            PrepareForCanvas(key.path, key.canvas, key.devicePixelRatio, urgency.get(), stop.get()),
                            PackedPicture()};
            // A picture prepared ahead is packed for the cache at once; a request's is packed
            // after its answer (Pack). Of a decode told to stop nothing is kept.
            if (stop->Stopped())
                decoded.picture = Pictures::Prepared();
            else if (ahead)
                decoded.packed = PackedPicture::Pack(decoded.picture, PackedPicture::StorageFor(key.path, decoded.picture));
            ReturnFreedPages();
            return decoded;
        },
        [this, ahead](Decoded decoded) { TakeDecoded(std::move(decoded), ahead); },
        ahead ? BackgroundPriority : RequestPriority);
}

void PicturePreparer::TakeDecoded(Decoded decoded, bool ahead)
{
    --jobs_;
    const auto decoding = std::find_if(inFlight_.begin(), inFlight_.end(),
                                       [&decoded](const Decoding& d) { return d.key == decoded.key; });
    // A decode told to stop gave no picture, which says nothing about its file.
    const bool stopped = decoding->stop->Stopped() && decoded.picture.image.isNull();
    inFlight_.erase(decoding);
    if (ahead) {
        --aheadRunning_;
        if (!stopped && caching_ && decoded.key.SameSize(aheadSize_))
            Keep(decoded.key, std::move(decoded.packed), true);
    } else {
        decodeRunning_ = false;
        if (!stopped && caching_)
            Pack(decoded.key, decoded.picture);
    }
    if (!stopped && waiting_ && wanted_ == decoded.key)
        Answer(std::move(decoded.picture));
    Serve();
    PrepareNextAhead();
}

void PicturePreparer::Unpack(const PackedPicture& kept)
{
    if (kept.None()) {
        const quint64 serial = serial_;
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                if (serial == serial_)
                    Answer(Pictures::Prepared());
            },
            Qt::QueuedConnection);
        return;
    }
    // The strips are unpacked in parallel straight into one frame; only a pointer to its pixels
    // goes to the workers, so the frame is never shared while it is written.
    struct Frame
    {
        PackedPicture packed;
        QImage image;
        uchar* bits = nullptr;
        qsizetype bytesPerLine = 0;
        int left = PackedPicture::Strips;
        bool failed = false;
    };
    auto frame = std::make_shared<Frame>();
    frame->packed = kept;
    frame->image = kept.NewFrame();
    frame->failed = frame->image.isNull();
    if (!frame->failed) {
        frame->bits = frame->image.bits();
        frame->bytesPerLine = frame->image.bytesPerLine();
    }
    const quint64 serial = serial_;
    for (int i = 0; i < PackedPicture::Strips; ++i) {
        ++jobs_;
        PictureWorkers::Run<bool>(
            this,
            [frame, i, serial, latest = latest_] {
                // A newer request came while this waited: its answer would be thrown away.
                if (!frame->bits || latest->load() != serial)
                    return false;
                return frame->packed.UnpackStripInto(i, frame->bits, frame->bytesPerLine);
            },
            [this, frame, serial](bool unpacked) {
                --jobs_;
                frame->failed = frame->failed || !unpacked;
                if (--frame->left > 0 || serial != serial_ || !waiting_)
                    return;
                Answer(frame->failed ? Pictures::Prepared() : frame->packed.Finish(std::move(frame->image)));
            },
            UnpackPriority);
    }
}

void PicturePreparer::Pack(const PreparedKey& key, const Pictures::Prepared& picture)
{
    ++jobs_;
    PictureWorkers::Run<PackedPicture>(
        this,
        [key, picture] {
            PackedPicture packed = PackedPicture::Pack(picture, PackedPicture::StorageFor(key.path, picture));
            ReturnFreedPages();
            return packed;
        },
        [this, key](PackedPicture packed) {
            --jobs_;
            if (caching_)
                Keep(key, std::move(packed), false);
        },
        BackgroundPriority);
}

void PicturePreparer::Keep(const PreparedKey& key, PackedPicture packed, bool guess)
{
    if (IsNext(key)) {
        cache_.Insert(key, std::move(packed), PictureCache::Place::Front);
        return;
    }
    if (!guess) {
        cache_.Insert(key, std::move(packed), PictureCache::Place::Back);
        return;
    }
    // Prepared ahead only while the cache has room: what is kept is never pushed out by a guess,
    // and once full the workers rest.
    if (cache_.HasRoomFor(packed.Bytes()))
        cache_.Insert(key, std::move(packed), PictureCache::Place::Back);
    else
        ahead_.clear();
}

bool PicturePreparer::IsNext(const PreparedKey& key) const
{
    return !nextPath_.isEmpty() && key.path == nextPath_ && key.SameSize(aheadSize_);
}

void PicturePreparer::PrepareNextAhead()
{
    // Nothing is begun ahead while a request waits: its decode has the cores and the memory to
    // itself, and the answer sets the work ahead going again. At start-up the first frame goes
    // to the screen first.
    if (!caching_ || waiting_)
        return;
    if (FirstFrame::Waiting()) {
        if (!aheadAfterFirstFrame_) {
            aheadAfterFirstFrame_ = true;
            FirstFrame::AfterShown(this, [this] {
                aheadAfterFirstFrame_ = false;
                PrepareNextAhead();
            });
        }
        return;
    }
    if (StartNext())
        return;
    while (aheadRunning_ < MaxDecodesAhead && !ahead_.empty()) {
        if (!cache_.HasRoomFor(0)) {
            ahead_.clear();
            return;
        }
        // The file as it is when its turn comes.
        const PreparedKey key = PreparedKey::For(ahead_.front(), aheadSize_.canvas, aheadSize_.devicePixelRatio);
        ahead_.pop_front();
        if (!cache_.Contains(key) && !InFlight(key))
            StartDecode(key, true);
    }
}

bool PicturePreparer::StartNext()
{
    if (nextSeen_ || nextPath_.isEmpty() || aheadSize_.canvas.isEmpty())
        return false;
    if (aheadRunning_ >= MaxDecodesAhead)
        return true; // its turn comes when the decode ahead is done
    nextSeen_ = true;
    const PreparedKey key = PreparedKey::For(nextPath_, aheadSize_.canvas, aheadSize_.devicePixelRatio);
    if (cache_.Find(key) || InFlight(key))
        return false; // kept, now at the front, or kept at the front once decoded
    StartDecode(key, true);
    return true;
}

void PicturePreparer::StopUnwanted()
{
    for (const Decoding& decoding : inFlight_) {
        const bool wanted = (waiting_ && decoding.key == wanted_) || (decoding.ahead && decoding.key.SameSize(aheadSize_));
        if (!wanted)
            decoding.stop->Stop();
    }
}

const PicturePreparer::Decoding* PicturePreparer::InFlight(const PreparedKey& key) const
{
    const auto found = std::find_if(inFlight_.begin(), inFlight_.end(), [&key](const Decoding& d) { return d.key == key; });
    return found == inFlight_.end() ? nullptr : &*found;
}

void PicturePreparer::Answer(Pictures::Prepared picture)
{
    waiting_ = false;
    answer_(std::move(picture));
    PrepareNextAhead();
}
