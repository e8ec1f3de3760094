#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

// The pictures of the face-up memory cards, each opened once per deal and card size and kept
// scaled to the size it is drawn at, so that painting a card only draws. A big board shows up
// to 24 photos at once; decoding them at every paint would make each click wait.
class MemoryPictures
{
public:
    // The picture at path fitted into a card of that size (as GameRules::FitRect places it),
    // or nullptr when the file does not open as a picture. The first call for a path and a
    // card size opens the file; later calls only look it up.
    const QImage* Eingepasst(const QString& path, QSize karte);

    // Forgets every picture whose path is not among those given (the pictures of a new deal).
    void Behalte(const QSet<QString>& paths);

    int Anzahl() const { return int(entries_.size()); }

private:
    struct Entry
    {
        QSize karte;
        bool oeffnet = false; // the file opened as a picture
        QImage bild;          // its fitted copy; null when the fitted size is empty
    };

    QHash<QString, Entry> entries_;
};
