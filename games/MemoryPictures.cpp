#include "MemoryPictures.h"

#include "GameRules.h"
#include "Pictures.h"

const QImage* MemoryPictures::Eingepasst(const QString& path, QSize karte)
{
    auto found = entries_.find(path);
    if (found == entries_.end() || found->karte != karte) {
        Entry entry;
        entry.karte = karte;
        const QSize voll = Pictures::Size(path);
        if (voll.isValid()) {
            const QSize passend = GameRules::FitRect(karte, voll).size();
            // A picture that fits as it is is opened as it is; a larger one is decoded at the
            // size it is drawn at. Opening at least one pixel tells whether the file opens.
            const QImage bild = passend == voll ? Pictures::Open(path)
                                                : Pictures::Open(path, passend.expandedTo(QSize(1, 1)));
            entry.oeffnet = !bild.isNull();
            if (entry.oeffnet && !passend.isEmpty())
                entry.bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        found = entries_.insert(path, entry);
    }
    return found->oeffnet ? &found->bild : nullptr;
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
