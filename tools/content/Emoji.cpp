/*
 * Draws single emoji from the colour emoji font into images cropped to their visible pixels, and
 * places such images in boxes. FromCodePoints turns hex code points into text, Render draws that
 * text large on a transparent canvas, checks the font's coverage and crops it, and DrawFitted
 * scales the result into a target box. Render relies on the two helpers: OpaqueBounds finds the
 * crop, and CoveredByFont rejects text the font cannot draw itself.
 */
#include "Emoji.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRectF>
#include <QStringList>

namespace Emoji {

namespace {

// Drawn this large, the glyph needs little scaling to fill a sample picture.
constexpr int GlyphPixelSize = 400;

QRect OpaqueBounds(const QImage& image)
{
    // The bounds start inverted (left at the width, right at -1). Any pixel that is not fully
    // transparent pulls them outward, so right stays -1 only when no such pixel exists.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb values relies on a 32-bit-per-pixel format, which Render's
        // ARGB32_Premultiplied canvas is.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    // The two-point QRect is inclusive, so a single visible pixel at (5, 7) gives a 1 x 1
    // rectangle. A wholly transparent image gives a null QRect, which Render turns into a null
    // image.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Without this check a missing glyph would silently come out as a box from some other font.
bool CoveredByFont(const QFont& font, const QString& emoji)
{
    const QFontMetrics metrics(font);
    for (const char32_t codePoint : emoji.toUcs4()) {
        // The zero-width joiner and variation selector 16 join or modify a sequence rather than
        // stand for a glyph, so they are not looked up.
        const bool joinerOrSelector = codePoint == 0x200D || codePoint == 0xFE0F;
        if (!joinerOrSelector && !metrics.inFontUcs4(codePoint))
            return false;
    }
    return true;
}

} // namespace

bool FontAvailable()
{
    return QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji"));
}

QString FromCodePoints(const QString& hexCodePoints)
{
    QString text;
    // Parts are separated by spaces, and repeated spaces are skipped. For "1F9D1 200D", the first
    // value lies above 0xFFFF and fromUcs4 stores it as a surrogate pair, so the result has length
    // 3. An empty input also yields an empty string, which callers treat as an error.
    for (const QString& part : hexCodePoints.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const char32_t codePoint = part.toUInt(&ok, 16);
        if (!ok)
            return QString();
        text += QString::fromUcs4(&codePoint, 1);
    }
    return text;
}

QImage Render(const QString& emoji)
{
    // The canvas is twice the glyph size so that a glyph wider or taller than its pixel size, once
    // centred, is not clipped before cropping.
    const int canvas = GlyphPixelSize * 2;
    QImage image(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(GlyphPixelSize);
    painter.setFont(font);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawText(image.rect(), Qt::AlignCenter, emoji);
    painter.end();
    const QRect bounds = OpaqueBounds(image);
    if (!CoveredByFont(font, emoji))
        return QImage();
    // Empty text, or a glyph that draws nothing, yields a null image, just as missing coverage
    // does.
    return bounds.isEmpty() ? QImage() : image.copy(bounds);
}

void DrawFitted(QPainter& painter, const QImage& glyph, const QRectF& box)
{
    if (glyph.isNull())
        return;
    // The smaller ratio keeps the whole glyph inside the box. For example, a 380 x 400 glyph in a
    // 448 x 448 box gives min(1.179, 1.12) = 1.12, so it becomes 425.6 x 448 and is offset 11.2 to
    // the right. Small glyphs are enlarged as well.
    const qreal scale = qMin(box.width() / glyph.width(), box.height() / glyph.height());
    const QSizeF size(glyph.width() * scale, glyph.height() * scale);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, glyph);
    painter.restore();
}

} // namespace Emoji
