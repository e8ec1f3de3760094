#pragma once

#include <QTranslator>

// The tables that put the program into the user's language: the program's own texts (compiled
// into the program) and Qt's for what Qt draws itself: the folder chooser, the message boxes'
// buttons, a text field's context menu, the names of the keys in the menus' shortcuts. Qt's
// tables come with Qt (Debian: qt6-translations-l10n); where the system has none for the
// language, Qt's own texts stay English.
class Translations
{
public:
    // Loads and installs the tables for the user's language (QLocale()); the application object
    // must exist. They stay installed while this object lives.
    Translations();

    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QTranslator qt_;
    QTranslator program_;
};
