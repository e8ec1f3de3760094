#pragma once

#include <QList>
#include <QString>

// The pictures of the sample sets, as listed in tools/sample-sets.txt.
namespace SamplePictures {

// One line of the list: the set folder, the picture's base name and its emoji.
struct Entry {
    QString setFolder;
    QString name;
    QString emoji;
};

// Reads the list; lines starting with '#' and blank lines are skipped. Sets ok to false and
// leaves an error message on a malformed line or an unreadable file.
QList<Entry> ReadList(const QString& listFile, bool* ok, QString* error);

// Draws every picture as <outputFolder>/<set folder>/<name>.png; returns false with a message
// as soon as one fails.
bool Write(const QList<Entry>& entries, const QString& outputFolder, QString* error);

} // namespace SamplePictures
