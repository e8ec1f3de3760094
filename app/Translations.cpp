#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

Translations::Translations()
{
    const QLocale language;
    const QString separator = QStringLiteral("_");
    if (qt_.load(language, QStringLiteral("qtbase"), separator, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    // Installed last, so it is asked first; the two tables share no key in any case.
    if (program_.load(language, QStringLiteral("pimbolo"), separator, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&program_);
}
