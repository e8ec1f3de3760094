/*
 * Reads the sample-set list and turns each entry into a 512 x 512 PNG with its emoji centred.
 * ReadList parses lines of the form set folder|name|code points into Entry values. Write renders
 * each entry through Emoji, fits it into the inner box and saves it under its set folder. Both
 * functions stop at the first problem and leave a message in the error string.
 */
#include "SamplePictures.h"

#include "Emoji.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace SamplePictures {

namespace {

// Large enough to fill a screen when the games scale it, small enough to decode at once.
constexpr int PictureSide = 512;
// The emoji keeps a margin so that it never touches the edge of a card or of the screen.
constexpr int EmojiBox = 448;

} // namespace

QList<Entry> ReadList(const QString& listFile, bool* ok, QString* error)
{
    QList<Entry> entries;
    *ok = false;
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(listFile);
        return entries;
    }
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        // Lines are trimmed first, so an indented '#' still marks a comment.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        // Anything but exactly three fields, such as a fourth '|' or a name containing '|', leaves
        // the emoji empty and is reported as a malformed line.
        const QString emoji = fields.size() == 3 ? Emoji::FromCodePoints(fields[2]) : QString();
        if (emoji.isEmpty() || fields[0].trimmed().isEmpty() || fields[1].trimmed().isEmpty()) {
            *error = QStringLiteral("%1:%2: expected 'set folder|name|code points'").arg(listFile).arg(lineNumber);
            return entries;
        }
        // Repeated set folder and name pairs are both kept; Write then saves each to the same
        // file, so the last one remains.
        entries.append({fields[0].trimmed(), fields[1].trimmed(), emoji});
    }
    *ok = true;
    return entries;
}

bool Write(const QList<Entry>& entries, const QString& outputFolder, QString* error)
{
    for (const Entry& entry : entries) {
        QDir folder(outputFolder);
        // mkpath resolves the set folder relative to outputFolder and creates outputFolder as well
        // if it is missing.
        if (!folder.mkpath(entry.setFolder)) {
            *error = QStringLiteral("cannot create %1").arg(folder.filePath(entry.setFolder));
            return false;
        }
        const QImage glyph = Emoji::Render(entry.emoji);
        // A null glyph means the font lacks one of the emoji's characters or draws nothing for it;
        // the run stops rather than write an empty or substituted picture.
        if (glyph.isNull()) {
            *error = QStringLiteral("the emoji font has no picture for '%1'").arg(entry.name);
            return false;
        }
        QImage picture(PictureSide, PictureSide, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // (512 - 448) / 2 gives a 32-pixel margin on every side.
        const int margin = (PictureSide - EmojiBox) / 2;
        Emoji::DrawFitted(painter, glyph, QRectF(margin, margin, EmojiBox, EmojiBox));
        painter.end();
        const QString path = QDir(folder.filePath(entry.setFolder)).filePath(entry.name + QStringLiteral(".png"));
        if (!picture.save(path, "PNG")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace SamplePictures
