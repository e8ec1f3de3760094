#include "Resourcen.h"

#include <QCoreApplication>

namespace Resourcen {

QString Lookup(const char* key, const QString& defaultText, const QString& /*language*/)
{
    // The installed translators answer for the user's current language. A key that no table
    // holds comes back unchanged (or as nothing without an application object): then the
    // default applies. A translation may be empty on purpose (the quit item's shortcut letter):
    // the build compiles it as a marker, because a compiled table cannot hold an empty text.
    static const QString emptyTranslation(QChar(0xFDD0));
    if (!QCoreApplication::instance())
        return defaultText;
    const QString translated = QCoreApplication::translate(nullptr, key);
    if (translated.isNull() || translated == QLatin1String(key))
        return defaultText;
    if (translated == emptyTranslation)
        return QLatin1String("");
    return translated;
}

#define PIMBOLO_DEFINE_TEXT(name, text)                                                           \
    QString name(const QString& language)                                                         \
    {                                                                                             \
        return Lookup("Resourcen." #name, QStringLiteral(text), language);                        \
    }
PIMBOLO_RESOURCEN(PIMBOLO_DEFINE_TEXT)
#undef PIMBOLO_DEFINE_TEXT

} // namespace Resourcen
