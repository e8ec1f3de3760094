#include "StartupWarmUp.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>

StartupWarmUp::StartupWarmUp()
    : pictureFormats_([] {
        // The first reader of a picture asks every format plug-in whether it reads the data,
        // loading each one (and the JPEG library) on the way.
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader(&nothing, "png").canRead();
    })
    , fonts_([] {
        // Reads the font configuration and lists the installed fonts, once per process.
        QFontDatabase::families();
    })
{
}

StartupWarmUp::~StartupWarmUp()
{
    pictureFormats_.join();
    fonts_.join();
}
