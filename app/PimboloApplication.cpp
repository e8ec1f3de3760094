/*
 * Catches any exception that escapes the delivery of an event and reports it, both on stderr and
 * in a message box, naming what was thrown and the receiver's class, object name and event type.
 * It then returns false so that the event loop keeps running.
 */
#include "PimboloApplication.h"

#include "Platform.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

PimboloApplication::PimboloApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool PimboloApplication::notify(QObject* receiver, QEvent* event)
{
    QString what;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        what = QString::fromLocal8Bit(error.what());
    } catch (...) {
        what = QStringLiteral("unknown error");
    }
    const QString where = QStringLiteral("%1 \"%2\", event %3")
                              .arg(QString::fromLatin1(receiver ? receiver->metaObject()->className() : "?"),
                                   receiver ? receiver->objectName() : QString())
                              .arg(int(event->type()));
    const QString message = QStringLiteral("Pimbolo met an unexpected error and goes on.\n\n"
                                           "What failed: %1\nWhere: %2").arg(what, where);
    std::fprintf(stderr, "pimbolo: %s\n", qPrintable(message));
    // Before start-up has installed a platform, a plain Qt warning box shows the message instead.
    if (Platform* platform = InstalledPlatform())
        platform->ShowMessage(message);
    else
        QMessageBox::warning(nullptr, QStringLiteral("Pimbolo"), message);
    // False reports the event as not handled.
    return false;
}
