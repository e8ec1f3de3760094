#include "BoardPictures.h"

#include "PictureWorkers.h"

namespace {

// The picture a board needs now goes ahead of those prepared in advance.
constexpr int VorziehenPrioritaet = 10;

} // namespace

BoardPictures::BoardPictures(qint64 maxBytes, QObject* parent)
    : QObject(parent), maxBytes_(maxBytes)
{
}

BoardPictures::~BoardPictures()
{
    for (Entry& entry : entries_)
        Absagen(entry);
}

void BoardPictures::Bereite(const QStringList& paths, QSize box, qreal ratio)
{
    const bool neueBox = box != box_ || ratio != ratio_;
    box_ = box;
    ratio_ = ratio;
    reihe_ = paths;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!paths.contains(it.key()) && it.key() != vorgezogen_) {
            it = entries_.erase(Entfernt(it));
            continue;
        }
        Vergleiche(*it, FileStamp::Of(it.key()));
        // What is at hand stays drawable; its preparation for the new box starts below.
        if (neueBox)
            Absagen(*it);
        ++it;
    }
    if (neueBox && entries_.contains(vorgezogen_))
        Vorziehen(vorgezogen_);
    StarteWeitere();
}

void BoardPictures::PruefeDatei(const QString& path)
{
    const auto it = entries_.find(path);
    if (it != entries_.end())
        Vergleiche(*it, FileStamp::Of(path));
}

void BoardPictures::Vorziehen(const QString& path)
{
    vorgezogen_ = path;
    Entry& entry = entries_[path];
    entry.zuletzt = ++uhr_;
    if (Aktuell(entry))
        return;
    if (entry.job && entry.job->dringend.Now())
        return; // already on its way first
    Starte(path, entry, VorziehenPrioritaet);
}

BoardPictures::Stand BoardPictures::StandVon(const QString& path) const
{
    const auto it = entries_.constFind(path);
    if (it == entries_.cend() || !Aktuell(*it))
        return Stand::Unterwegs;
    return it->keines ? Stand::Keines : Stand::Fertig;
}

const Pictures::Prepared* BoardPictures::Bild(const QString& path) const
{
    const auto it = entries_.constFind(path);
    if (it == entries_.cend() || it->keines || it->bild.image.isNull())
        return nullptr;
    return &it->bild;
}

bool BoardPictures::Aktuell(const Entry& entry) const
{
    return !entry.job && !entry.key.path.isEmpty() && entry.key.canvas == box_ && entry.key.devicePixelRatio == ratio_;
}

void BoardPictures::Vergleiche(Entry& entry, const FileStamp& stamp)
{
    if (entry.job && !(entry.job->key.stamp == stamp))
        Absagen(entry);
    if (!entry.key.path.isEmpty() && !(entry.key.stamp == stamp))
        Vergessen(entry);
}

void BoardPictures::Absagen(Entry& entry)
{
    if (entry.job)
        entry.job->abgesagt.Stop();
    entry.job.reset();
}

void BoardPictures::Vergessen(Entry& entry)
{
    bytes_ -= BytesOf(entry.bild);
    entry.bild = Pictures::Prepared();
    entry.keines = false;
    entry.key = PreparedKey();
}

void BoardPictures::Starte(const QString& path, Entry& entry, int priority)
{
    // A job already under way is offered once more, at the new priority; whichever worker
    // takes it first prepares it. A new one prepares the file as it is now.
    if (!entry.job) {
        entry.job = std::make_shared<Job>(PreparedKey::For(path, box_, ratio_));
        if (!entry.key.path.isEmpty() && !(entry.key.stamp == entry.job->key.stamp))
            Vergessen(entry); // what is at hand is another version of the file
    }
    const std::shared_ptr<Job> job = entry.job;
    if (priority == VorziehenPrioritaet)
        job->dringend.Hurry();
    PictureWorkers::Run<std::optional<Pictures::Prepared>>(
        this,
        [job]() -> std::optional<Pictures::Prepared> {
            if (job->abgesagt.Stopped() || job->genommen.exchange(true))
                return std::nullopt;
            return Pictures::PrepareFitted(job->key.path, job->key.canvas, job->key.devicePixelRatio, &job->dringend,
                                           &job->abgesagt);
        },
        [this, path, job](std::optional<Pictures::Prepared> bild) { Fertig(path, job, std::move(bild)); },
        priority);
}

void BoardPictures::StarteWeitere()
{
    // Each picture takes at most its box in device pixels; the bound counts what is under way.
    const qint64 schaetzung = Schaetzung();
    qint64 unterwegs = 0;
    int voraus = 0; // pictures being prepared ahead
    for (const Entry& entry : std::as_const(entries_)) {
        if (!entry.job)
            continue;
        unterwegs += schaetzung;
        if (!entry.job->dringend.Now())
            ++voraus;
    }
    for (const QString& path : std::as_const(reihe_)) {
        if (voraus >= PictureWorkers::MaxAhead())
            return;
        auto it = entries_.find(path);
        if (it != entries_.end() && (Aktuell(*it) || it->job))
            continue;
        if (bytes_ + unterwegs + schaetzung > maxBytes_)
            return;
        if (it == entries_.end())
            it = entries_.insert(path, Entry());
        it->zuletzt = ++uhr_;
        Starte(path, *it, 0);
        unterwegs += schaetzung;
        ++voraus;
    }
}

void BoardPictures::Fertig(const QString& path, const std::shared_ptr<Job>& job,
                           std::optional<Pictures::Prepared> bild)
{
    // Taken by another worker, or called off; a decode told to stop says nothing about its file.
    if (!bild || (bild->image.isNull() && job->abgesagt.Stopped()))
        return;
    const auto it = entries_.find(path);
    if (it == entries_.end() || it->job != job)
        return; // stale: another board, another box or another version of the file since
    it->job.reset();
    bytes_ -= BytesOf(it->bild);
    it->key = job->key;
    it->keines = bild->image.isNull();
    it->bild = std::move(*bild);
    bytes_ += BytesOf(it->bild);
    HalteGrenze(path);
    emit Bereit(path);
    StarteWeitere();
}

QHash<QString, BoardPictures::Entry>::iterator BoardPictures::Entfernt(QHash<QString, Entry>::iterator it)
{
    Absagen(*it);
    Vergessen(*it);
    return it;
}

void BoardPictures::HalteGrenze(const QString& behalten)
{
    while (bytes_ > maxBytes_) {
        auto aeltester = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it.key() == behalten || it.key() == vorgezogen_ || it->job || it->bild.image.isNull())
                continue;
            if (aeltester == entries_.end() || it->zuletzt < aeltester->zuletzt)
                aeltester = it;
        }
        if (aeltester == entries_.end())
            return;
        entries_.erase(Entfernt(aeltester));
    }
}

qint64 BoardPictures::BytesOf(const Pictures::Prepared& bild)
{
    return bild.image.sizeInBytes();
}

qint64 BoardPictures::Schaetzung() const
{
    const QSizeF device = QSizeF(box_) * ratio_;
    return qint64(device.width() + 1) * qint64(device.height() + 1) * 4;
}
