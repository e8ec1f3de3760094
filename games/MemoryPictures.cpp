/*
 * Caches the pictures of the memory cards by path. The first request decodes the file at up to
 * twice the card size, and a later request at the same card size returns the stored fitted image.
 * A new card size rescales the decoded copy, or decodes again once the card has outgrown it.
 * Behalte drops the entries a new deal no longer uses.
 */
#include "MemoryPictures.h"

#include "GameRules.h"
#include "Pictures.h"

const QImage* MemoryPictures::Eingepasst(const QString& path, QSize karte)
{
    auto found = entries_.find(path);
    if (found == entries_.end())
        found = entries_.insert(path, Oeffne(path, karte));
    Entry& entry = *found;
    // A file that failed to open stays cached as failed, so it is not tried again until Behalte
    // drops it.
    if (!entry.oeffnet)
        return nullptr;
    if (entry.karte != karte) {
        const QSize passend = GameRules::FitRect(karte, entry.voll).size();
        // Scaling the decoded copy down is enough while the fitted size fits inside it: a copy
        // decoded for a 100-pixel card serves cards up to about 200 pixels.
        if (passend.width() > entry.vorlage.width() || passend.height() > entry.vorlage.height())
            entry = Oeffne(path, karte); // the card grew past what was decoded
        else
            Passe(entry, karte);
        if (!entry.oeffnet)
            return nullptr;
    }
    return &entry.bild;
}

MemoryPictures::Entry MemoryPictures::Oeffne(const QString& path, QSize karte)
{
    Entry entry;
    entry.voll = Pictures::Size(path);
    if (!entry.voll.isValid() || entry.voll.isEmpty())
        return entry;
    const QSize vorlage = GameRules::FitRect(karte * 2, entry.voll).size().expandedTo(QSize(1, 1));
    const QImage bild = vorlage == entry.voll ? Pictures::Open(path) : Pictures::Open(path, vorlage);
    if (bild.isNull())
        return entry;
    entry.oeffnet = true;
    entry.vorlage = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Passe(entry, karte);
    return entry;
}

void MemoryPictures::Passe(Entry& entry, QSize karte)
{
    entry.karte = karte;
    const QSize passend = GameRules::FitRect(karte, entry.voll).size();
    if (passend.isEmpty())
        entry.bild = QImage();
    else if (passend == entry.vorlage.size())
        entry.bild = entry.vorlage;
    else
        entry.bild = entry.vorlage.scaled(passend, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void MemoryPictures::Behalte(const QSet<QString>& paths)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (paths.contains(it.key()))
            ++it;
        else
            it = entries_.erase(it);
    }
}
