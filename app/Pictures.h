#pragma once

#include <QImage>
#include <QString>

// The one place where the program opens picture files. A file that is not a picture, is
// truncated or would need more memory than a sane limit gives a null image, never a crash.
namespace Pictures {

// Largest decoded picture accepted, in megabytes of pixel data.
constexpr int AllocationLimitMB = 512;

QImage Open(const QString& path);

// The size of the picture as it is shown (after the orientation it carries), read from the
// file's header without decoding; an invalid size when the file is not a picture.
QSize Size(const QString& path);

// Opens the picture decoded straight at the given size (as shown), for a window that draws it
// smaller than it is: decoders that can (JPEG) skip the detail that size cannot show. Same
// files and limits as Open.
QImage Open(const QString& path, QSize size);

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
