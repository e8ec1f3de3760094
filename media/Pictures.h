#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class DecodeStop;
namespace DecodeBudget {
class Urgency;
}

// The one place where the program opens picture files, by the bytes of their paths (see
// LocalFile), only when they are regular files. A file that is not a picture, is truncated or
// would need more memory than a sane limit gives a null image, never a crash. Every function
// here may run on any thread, several at once; a decode that nobody waits for any more
// (DecodeStop) stops soon and gives no picture.
//
// Whatever a file's storage (palette, grey, alpha, 16 bits per channel, CMYK), a picture comes
// back in 32-bit colour (RGB32, or ARGB32_Premultiplied when it has alpha), and one opened at a
// smaller size equals the whole picture decoded, converted to 32-bit colour and then scaled
// smoothly. Only JPEG decodes straight at a reduced size, where libjpeg does so exactly in colour.
namespace Pictures {

// The most memory one decode may hold at its peak, in megabytes: the pixels as decoded, a
// progressive JPEG's coefficients, their copies in 32-bit colour and at the drawn size. A picture
// that would need more does not open. Also the largest picture, in 32-bit colour, that opens.
constexpr int AllocationLimitMB = 512;

QImage Open(const QString& path);

// Opens a picture that is only ever drawn at a smaller size: drawSize gets the picture's full
// size, as it appears (turned by its orientation tag), and gives the size it is drawn at. When
// that is smaller and not empty, the picture comes back at exactly that size.
QImage Open(const QString& path, const std::function<QSize(QSize)>& drawSize);

// A picture made ready to be drawn fitted into a box: image holds the pixels at the size it is
// drawn at on the screen (FitRect of the box, in logical pixels, times the screen's device pixel
// ratio, never above the picture's own size) and carries that ratio; fullSize is the picture's own
// size, as it appears. Both null/invalid when the file does not open as a picture.
struct Prepared
{
    QImage image;
    QSize fullSize;
};

// The one way every game window prepares a picture file for the screen: box is the logical size
// of the canvas or card it is fitted into, devicePixelRatio that of the window's screen. Worker
// threads decoding side by side stay within a shared memory budget (DecodeBudget): a giant
// decodes alone, and a decode for the picture the screen waits for (urgency) goes before those
// prepared ahead (nullptr). stop tells it when nobody waits for the picture any more.
Prepared PrepareFitted(const QString& path, QSize box, qreal devicePixelRatio,
                       const DecodeBudget::Urgency* urgency = nullptr, const DecodeStop* stop = nullptr);

// The size of the picture as it is shown (turned by its orientation tag), read from the file's
// header without decoding; an invalid size when the file is not a picture.
QSize Size(const QString& path);

// For tests: a function that every decode on a worker thread calls with its path and its stop
// once it holds its share of the decode budget, just before it decodes the pixels; it may block,
// to hold the decode back, or stand for a decode that takes long. An empty function removes it.
void SetDecodeGate(std::function<void(const QString& path, const DecodeStop& stop)> gate);

} // namespace Pictures

// The five pictures among the application's resources. Each loads on its first use and is kept
// for the whole run; while a load fails, every later call tries again. A null pointer means
// the picture could not be opened.
namespace ResourcePictures {

const QImage* AboutBild();
const QImage* BildWrong();
const QImage* Rueckseite();
const QImage* QuitButon();
const QImage* Schriftzug();

// Forgets every loaded picture (used by tests that change the resources folder).
void ResetCache();

} // namespace ResourcePictures
