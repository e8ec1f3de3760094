#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QImage;
class QPainter;

namespace Pictures {
struct Prepared;
}

// The rules with numbers in them that the game windows share. Random draws come from the
// platform's one source, so tests can script them.
namespace GameRules {

// One of the four background colours: round(r * 3) picks Rot, Blau, Gruen or Gelb.
QColor GetZufallsFarbe();

// A random index into a list of n entries (n >= 1): round(r * (n - 1)), halves away from zero.
std::int64_t GetZufallsIndex(std::int64_t n);
// The index GetZufallsIndex(n) will give when it draws the number ahead draws from now (0: the
// next), read without drawing it.
std::int64_t PeekZufallsIndex(std::int64_t n, int ahead);

// Where a picture of the given size is drawn in a canvas: scaled by
// min(cw / pw, ch / ph, 1), never enlarged, sizes and offsets truncated, centred.
QRect FitRect(QSize canvas, QSize picture);

// Draws the picture (or nothing, for none) fitted into a canvas of the given size.
void ZeichneBildEingepasst(QPainter& g, QSize canvas, const QImage* picture);
// The same for a picture prepared for the screen (Pictures::PrepareFitted): drawn where and as
// large as the whole picture would be, its pixels one to one with the screen's where the
// prepared size is the drawn size.
void ZeichneBildEingepasst(QPainter& g, QSize canvas, const Pictures::Prepared& picture);

// The picture's path with everything after its last "." replaced by ext; a path without a
// "." gets "." and ext.
QString GetTonName(const QString& path, const QString& ext);

// The sound of a single-picture step, when sound output is on: the picture's mp3, else its
// wav, else a random sound of the set. A sound name with no file of exactly that name is looked
// up among the set's sounds without regard to letter case. At most one sound starts; none is
// ever stopped.
void SpieleBildTon(const QString& path);

// A random sound of the current set, when sound output is on and the set has sounds.
void SpieleTon();

// The vertical offset of a board layout: 0 while the menu bar is hidden, 15 while it shows.
int FullscreenVersatz();

} // namespace GameRules
