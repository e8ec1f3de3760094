/*
 * Paints the five fixed pictures of the program with QPainter and writes them as PNG files. Each
 * picture function builds its own image and painter independently, using the helpers for a
 * transparent canvas, smooth rendering and a star path. AboutBild also draws emoji through the
 * Emoji functions, so it needs the colour emoji font. Write draws all five in memory first and
 * then saves them one by one under fixed file names.
 */
#include "ResourcePictures.h"

#include "Emoji.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace ResourcePictures {

namespace {

QImage Transparent(int width, int height)
{
    // A new QImage's pixels are not initialised, so every transparent picture must be filled
    // before painting.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Smooth(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A five-pointed star around a centre, for the card back.
QPainterPath Star(QPointF centre, qreal outer, qreal inner)
{
    // The ten vertices alternate between the outer and inner radius, 36 degrees apart. They start
    // at -90 degrees, which points straight up because y grows downward, so the star's first tip
    // is at the top.
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QImage AboutBild()
{
    QImage image = Transparent(201, 216);
    QPainter painter(&image);
    Smooth(painter);
    // The frame is inset by 2 pixels so that the 3-pixel white rim drawn at the end, half of which
    // lies outside the path, stays inside the image.
    const QRectF frame(2, 2, 197, 212);
    QPainterPath card;
    card.addRoundedRect(frame, 18, 18);
    QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
    sky.setColorAt(0.0, QColor(120, 200, 245));
    sky.setColorAt(1.0, QColor(200, 236, 250));
    painter.fillPath(card, sky);
    // The clip keeps the hills, whose ellipses reach past the image, and the emoji inside the
    // rounded card.
    painter.setClipPath(card);

    // Sun, hills and the three friends standing on them.
    QRadialGradient sun(QPointF(160, 40), 26);
    sun.setColorAt(0.0, QColor(255, 240, 120));
    sun.setColorAt(1.0, QColor(255, 200, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(160, 40), 24, 24);
    painter.setBrush(QColor(140, 205, 90));
    painter.drawEllipse(QRectF(-60, 140, 220, 140));
    painter.setBrush(QColor(110, 185, 70));
    painter.drawEllipse(QRectF(60, 155, 220, 130));

    // Each emoji is rendered separately. When the font lacks one, Render returns a null image and
    // DrawFitted draws nothing, so the picture still comes out, only without that figure.
    Emoji::DrawFitted(painter, Emoji::Render(Emoji::FromCodePoints(QStringLiteral("1F992"))), QRectF(8, 30, 90, 150));
    Emoji::DrawFitted(painter, Emoji::Render(Emoji::FromCodePoints(QStringLiteral("1F418"))), QRectF(92, 92, 100, 100));
    Emoji::DrawFitted(painter, Emoji::Render(Emoji::FromCodePoints(QStringLiteral("1F9F8"))), QRectF(58, 140, 66, 66));

    // Clipping is switched off before the rim so that the outer half of its stroke is not cut
    // away.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255), 3));
    painter.drawPath(card);
    return image;
}

QImage Schriftzug()
{
    QImage image = Transparent(320, 70);
    QPainter painter(&image);
    Smooth(painter);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);

    // Each letter its own colour, as a child would colour them in.
    static const QColor colours[] = {QColor(235, 64, 52), QColor(250, 140, 30), QColor(235, 190, 0),
                                     QColor(80, 180, 60), QColor(40, 150, 220), QColor(130, 80, 200),
                                     QColor(230, 80, 160)};
    const QString word = QStringLiteral("Pimbolo");
    QList<QPainterPath> letters;
    qreal x = 0;
    const QFontMetricsF metrics(font);
    // Every letter gets its own path so that it can be coloured on its own. Each step advances 4
    // pixels less than the font's advance, so neighbouring letters overlap slightly.
    for (const QChar letter : word) {
        QPainterPath path;
        path.addText(x, 0, font, QString(letter));
        letters.append(path);
        x += metrics.horizontalAdvance(letter) - 4;
    }
    // addText places y = 0 on the baseline, so the letters lie mostly at negative y. Only the
    // union of their boxes says where the word really is.
    QRectF bounds;
    for (const QPainterPath& path : letters)
        bounds = bounds.united(path.boundingRect());

    const QRectF box(8, 6, 304, 58);
    // The word is scaled to fit the inset box while keeping its proportions.
    const qreal scale = qMin(box.width() / bounds.width(), box.height() / bounds.height());
    // Read in reverse order, these three calls move the word's centre to the origin, scale it, and
    // then place it at the box centre.
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    // Outline first, so that the white rim lies around every letter, also where they touch.
    for (const QPainterPath& path : letters)
        painter.strokePath(path, QPen(QColor(60, 60, 90), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The narrower white stroke over the dark one leaves a dark edge 3 units wide on each side,
    // before scaling. The fill that follows covers the inner half of both strokes.
    for (const QPainterPath& path : letters)
        painter.strokePath(path, QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < letters.size(); ++i)
        painter.fillPath(letters[i], colours[i % 7]);
    return image;
}

QImage BildWrong()
{
    QImage image = Transparent(512, 512);
    QPainter painter(&image);
    Smooth(painter);
    const QLineF first(120, 120, 392, 392), second(392, 120, 120, 392);
    // A soft shadow, a white rim and a warm red: clear, not frightening.
    painter.translate(6, 8);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 130, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(first);
    painter.drawLine(second);
    painter.resetTransform();
    painter.setPen(QPen(Qt::white, 130, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(first);
    painter.drawLine(second);
    // The red stroke is 96 wide inside the 130-wide white one, which leaves a 17-pixel white rim
    // on each side.
    painter.setPen(QPen(QColor(235, 64, 52), 96, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(first);
    painter.drawLine(second);
    return image;
}

QImage Rueckseite()
{
    // A pattern of stars on tiles of 64 pixels: however the card crops it from the top left,
    // it looks whole.
    constexpr int tile = 64;
    // This picture is filled opaque, unlike the others, since it serves as a card's whole back.
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(70, 110, 215));
    QPainter painter(&image);
    Smooth(painter);
    static const QColor stars[] = {QColor(255, 215, 60), QColor(255, 150, 200), QColor(170, 235, 120)};
    // 512 / 64 gives 8 rows and 8 columns, so the tiles cover the image exactly with nothing left
    // over.
    for (int row = 0; row < image.height() / tile; ++row) {
        for (int column = 0; column < image.width() / tile; ++column) {
            const QPointF centre(column * tile + tile / 2.0, row * tile + tile / 2.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 45));
            // The faint dot sits on the tile's corner, not its centre, so that dots from
            // neighbouring tiles meet at shared corners.
            painter.drawEllipse(QPointF(column * tile, row * tile), 5, 5);
            // Adding the row and column makes the three colours run in diagonal stripes.
            painter.setBrush(stars[(row + column) % 3]);
            painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
            painter.drawPath(Star(centre, 20, 9));
        }
    }
    return image;
}

QImage QuitButon()
{
    QImage image = Transparent(56, 51);
    QPainter painter(&image);
    Smooth(painter);
    // The 22.5 radius plus half of the 3-pixel pen reaches 24, which stays within the 25.5 pixels
    // above and below the centre.
    const QPointF centre(28, 25.5);
    QRadialGradient button(centre - QPointF(6, 8), 30);
    button.setColorAt(0.0, QColor(255, 130, 110));
    button.setColorAt(1.0, QColor(220, 50, 40));
    painter.setBrush(button);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(centre, 22.5, 22.5);
    // The familiar on/off sign: an open ring with a stroke through its gap.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring(centre.x() - 11, centre.y() - 10, 22, 22);
    // Qt measures arc angles in sixteenths of a degree. Starting at 125 degrees and spanning 290
    // ends at 55 degrees, leaving a 70-degree gap centred on the top.
    painter.drawArc(ring, 125 * 16, 290 * 16);
    // The stroke runs from 14 above the centre down to 1 above it, through the ring's gap.
    painter.drawLine(QPointF(centre.x(), centre.y() - 14), QPointF(centre.x(), centre.y() - 1));
    return image;
}

bool Write(const QString& outputFolder, QString* error)
{
    QDir folder(outputFolder);
    // mkpath of "." creates the folder itself together with any missing parents, and succeeds if
    // it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot create %1").arg(outputFolder);
        return false;
    }
    // All five pictures are drawn before any is saved. A failed save stops the loop and leaves the
    // files already written in place.
    const QList<QPair<QString, QImage>> pictures = {
        {QStringLiteral("AboutBild.png"), AboutBild()},   {QStringLiteral("Schriftzug.png"), Schriftzug()},
        {QStringLiteral("BildWrong.png"), BildWrong()},   {QStringLiteral("Rueckseite.png"), Rueckseite()},
        {QStringLiteral("QuitButon.png"), QuitButon()}};
    for (const auto& [name, picture] : pictures) {
        if (!picture.save(folder.filePath(name), "PNG")) {
            *error = QStringLiteral("cannot write %1").arg(folder.filePath(name));
            return false;
        }
    }
    return true;
}

} // namespace ResourcePictures
