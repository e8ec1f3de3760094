// Draws the content that a build of Pimbolo brings along: the sample sets' pictures, the five
// resource pictures and the user guide's PDF. Runs without a display.
//
//   pimbolo_content pictures <list file> <folder>   sample pictures into <folder>/<set>/
//   pimbolo_content resources <folder>              the five resource pictures
//   pimbolo_content guide <html source> <pdf file>  the user guide

#include "Emoji.h"
#include "ResourcePictures.h"
#include "SamplePictures.h"
#include "UserGuide.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "pimbolo_content: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const QString command = arguments.value(0);
    QString error;

    if (command == QLatin1String("pictures") && arguments.size() == 3) {
        if (!Emoji::FontAvailable())
            return Fail(QStringLiteral("the font \"Noto Color Emoji\" is missing (Debian: fonts-noto-color-emoji)"));
        bool ok = false;
        const QList<SamplePictures::Entry> entries = SamplePictures::ReadList(arguments[1], &ok, &error);
        if (!ok || !SamplePictures::Write(entries, arguments[2], &error))
            return Fail(error);
        return 0;
    }
    if (command == QLatin1String("resources") && arguments.size() == 2) {
        if (!Emoji::FontAvailable())
            return Fail(QStringLiteral("the font \"Noto Color Emoji\" is missing (Debian: fonts-noto-color-emoji)"));
        return ResourcePictures::Write(arguments[1], &error) ? 0 : Fail(error);
    }
    if (command == QLatin1String("guide") && arguments.size() == 3)
        return UserGuide::Write(arguments[1], arguments[2], &error) ? 0 : Fail(error);

    return Fail(QStringLiteral("usage: pimbolo_content pictures <list> <folder> | resources <folder> | guide <html> <pdf>"));
}
