#pragma once

#include <QByteArray>
#include <QString>

// Text that must come back as exactly the bytes it was stored in: set names and the sets path of
// the preference file, and file names as they lie on disk. Bytes that are valid UTF-8 become
// their characters; every other byte b becomes the lone code unit U+DC00 + b, which no valid text
// holds, so ToBytes(FromBytes(x)) == x for any bytes x. Such a string must reach the disk or the
// preference file only through ToBytes (QString::toUtf8 and QFile::encodeName lose those bytes).
namespace StoredText {

QString FromBytes(const QByteArray& bytes);
QByteArray ToBytes(const QString& text);

// Whether the text holds a byte that is not UTF-8.
bool HasForeignBytes(const QString& text);

// The text as a person sees it: valid UTF-8 as it is; otherwise every byte in the 8-bit fall-back,
// Windows-1252 (its five unassigned bytes shown as U+FFFD), so that a Latin-1 name reads right and
// any other name shows a character for each byte.
QString Shown(const QString& text);

// The bytes of text, cut to at most maxBytes without splitting a character (a foreign byte is a
// character of its own).
QByteArray CutBytes(const QString& text, int maxBytes);

} // namespace StoredText
