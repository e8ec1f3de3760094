#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

// The pictures of the face-up memory cards. Each is opened once per deal, decoded at no more
// than twice the card's size, and kept both so and scaled to the size it is drawn at: painting
// a card only draws, and a new card size (a new layout) only scales again. A big board shows up
// to 24 photos at once; decoding them at every paint would make each click wait.
class MemoryPictures
{
public:
    // The picture at path fitted into a card of that size (as GameRules::FitRect places it),
    // or nullptr when the file does not open as a picture.
    const QImage* Eingepasst(const QString& path, QSize karte);

    // Forgets every picture whose path is not among those given (the pictures of a new deal).
    void Behalte(const QSet<QString>& paths);

    int Anzahl() const { return int(entries_.size()); }

private:
    struct Entry
    {
        bool oeffnet = false; // the file opened as a picture
        QSize voll;           // the picture's own size
        QImage vorlage;       // decoded at most twice the card's size, never enlarged
        QSize karte;          // the card size that bild was made for
        QImage bild;          // fitted into that card; null when the fitted size is empty
    };

    static Entry Oeffne(const QString& path, QSize karte);
    static void Passe(Entry& entry, QSize karte);

    QHash<QString, Entry> entries_;
};
