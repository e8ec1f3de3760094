#pragma once

#include "DecodeBudget.h"
#include "DecodeStop.h"
#include "PictureCache.h"
#include "Pictures.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

// The pictures a board game may show next, prepared on the worker threads (PictureWorkers) for
// one box size at a time, so that turning a card or starting a turn only draws. The game says
// which pictures belong to the board and how large their box is; a picture that is not ready
// yet is reported by Bereit once it is. At most PictureWorkers::MaxAhead pictures are prepared
// ahead at once, so that the picture the screen waits for (Vorziehen) finds a worker free and
// waits at most for the decodes already running. A picture is known by its file's stamp, as the
// single-picture games' cache knows it (PreparedKey): a file rewritten or replaced is prepared
// anew. Only the GUI thread calls in; results that have gone stale (another board, another box,
// another version of the file, this object gone) are dropped, and the pictures kept stay within
// a bound of bytes.
class BoardPictures : public QObject
{
    Q_OBJECT

public:
    explicit BoardPictures(qint64 maxBytes, QObject* parent = nullptr);
    ~BoardPictures() override;

    // The pictures of the board, in the order they are wanted, for a box of that logical size on
    // a screen of that device pixel ratio. Pictures of other paths are forgotten, and so are those
    // whose file has changed since (PruefeDatei); those at hand for another box stay drawable
    // until their new preparation is ready. Preparation starts at once, in the order given, as
    // far as the bound allows.
    void Bereite(const QStringList& paths, QSize box, qreal ratio);
    // Looks at the file of path again, as a card is about to show it: what was prepared, or is
    // being prepared, from another version of it (rewritten in place, replaced, removed) is
    // dropped, and the picture is Unterwegs until the file as it is now has been prepared.
    void PruefeDatei(const QString& path);
    // The picture of path is needed now: it is prepared ahead of the others, kept even past the
    // bound (at the cost of others), and its state is reported by Bereit.
    void Vorziehen(const QString& path);

    enum class Stand { Unterwegs, Fertig, Keines };
    // Fertig once the picture of path is ready for the current box, Keines when its file does
    // not open as a picture, Unterwegs while it is being prepared or not yet asked for. The file
    // is not looked at here: as last prepared or looked at (PruefeDatei).
    Stand StandVon(const QString& path) const;
    // The picture to draw for path: the one for the current box, else one prepared earlier for
    // another box; nullptr while none is at hand or the file does not open.
    const Pictures::Prepared* Bild(const QString& path) const;

    QSize Box() const { return box_; }
    qreal Ratio() const { return ratio_; }
    // The bytes of pixel data held, and the bound they stay within.
    qint64 Bytes() const { return bytes_; }
    qint64 MaxBytes() const { return maxBytes_; }

signals:
    // The state of path has become Fertig or Keines.
    void Bereit(const QString& path);

private:
    // A job on the worker threads; the first worker to take it prepares it, a later duplicate
    // (a path asked for again at a higher priority) does nothing, and a job called off (its
    // picture left the board, the box changed, the window closed) stops, or does nothing.
    struct Job
    {
        explicit Job(PreparedKey key)
            : key(std::move(key))
        {
        }
        const PreparedKey key; // the version of the file and the box it prepares for
        std::atomic<bool> genommen{false};
        DecodeStop abgesagt;
        DecodeBudget::Urgency dringend; // the screen waits for this picture
    };

    struct Entry
    {
        // The version of the file and the box bild was prepared from and for; an empty path
        // while nothing has been prepared.
        PreparedKey key;
        Pictures::Prepared bild;
        bool keines = false; // the file, in key's version, does not open as a picture
        std::shared_ptr<Job> job;
        quint64 zuletzt = 0; // when it was last wanted, for choosing what to drop first
    };

    // Whether entry holds what it shows prepared for the current box and ratio.
    bool Aktuell(const Entry& entry) const;
    // Drops what entry holds and prepares of another version of its file than stamp.
    void Vergleiche(Entry& entry, const FileStamp& stamp);
    // Calls off the entry's job.
    static void Absagen(Entry& entry);
    // Drops the entry's picture, taking its bytes off the count.
    void Vergessen(Entry& entry);
    void Starte(const QString& path, Entry& entry, int priority);
    void StarteWeitere();
    void Fertig(const QString& path, const std::shared_ptr<Job>& job, std::optional<Pictures::Prepared> bild);
    // Calls off the entry's job and drops its picture; the caller erases it.
    QHash<QString, Entry>::iterator Entfernt(QHash<QString, Entry>::iterator it);
    void HalteGrenze(const QString& behalten);
    static qint64 BytesOf(const Pictures::Prepared& bild);
    qint64 Schaetzung() const;

    const qint64 maxBytes_;
    QStringList reihe_; // the board's pictures, in the order they are wanted
    QHash<QString, Entry> entries_;
    QSize box_;
    qreal ratio_ = 1.0;
    qint64 bytes_ = 0;
    quint64 uhr_ = 0;
    QString vorgezogen_;
};
