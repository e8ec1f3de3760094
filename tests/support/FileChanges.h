#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// A picture file changed on disk the ways a parent's tools change one while the program runs: a
// copy that keeps times, an editor that saves safely.
namespace FileChanges {

// The bytes of a BMP of one colour: of the same length whatever the colour, so that a picture
// can be rewritten in place with its size kept.
QByteArray BmpBytes(QSize size, QColor colour);
// Writes bytes of the same length over the file at path, in place, and sets its modification
// time back, as a copy that keeps times does, or as a file system with coarse times shows it: of
// the file's times only the inode's change time moves. False, with a warning, when that could
// not be done.
bool RewriteKeepingTimes(const QString& path, const QByteArray& bytes);
// Puts a new file with the given bytes in the place of the one at path, by renaming: another
// inode, another modification time. False when that failed.
bool ReplaceByRename(const QString& path, const QByteArray& bytes);

} // namespace FileChanges
