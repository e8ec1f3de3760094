#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;

// Draws emoji from the colour emoji font, trimmed to what the glyph really covers.
namespace Emoji {

// Whether the colour emoji font (Debian: fonts-noto-color-emoji) is installed.
bool FontAvailable();

// The text of an emoji given as hexadecimal code points ("1F9D1 200D 1F680"); empty when one
// of them is not a hexadecimal number.
QString FromCodePoints(const QString& hexCodePoints);

// The emoji alone, on a transparent background, cut to the pixels it covers; a null image when
// the font lacks one of its characters.
QImage Render(const QString& emoji);

// A rendered emoji scaled to fit the box, centred in it, keeping its proportions.
void DrawFitted(QPainter& painter, const QImage& glyph, const QRectF& box);

} // namespace Emoji
