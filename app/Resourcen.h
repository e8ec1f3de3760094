/*
 * Declares one function per localisable text through an X-macro list. Each function calls Lookup
 * with the key "Resourcen." followed by its name and with the quoted default text. Resourcen.cpp
 * expands the same list with its own macro to define them, so one list entry gives both the
 * declaration and the definition, and the key always matches the function's name. Lookup returns
 * the default when there is no application object, or when the installed translators give nothing
 * or the key itself back. A translation equal to the marker character U+FDD0 comes back as an
 * empty string. Adding, renaming or removing an X line changes the function, its key and the
 * translation tables' expected key together.
 */
#pragma once

#include <QString>

// The localisable texts. Each constant is looked up by its key ("Resourcen.SpielRandom") in the
// translation tables that are installed for the user's language; without a translation the
// built-in default text below is used. Nothing is cached: every call looks the text up again.
namespace Resourcen {

// The lookup rule shared by every localisable constant of the program.
QString Lookup(const char* key, const QString& defaultText, const QString& language = QString());

// X(name, default text): the 48 constants in the order the module defines them.
#define PIMBOLO_RESOURCEN(X)                                                                      \
    X(VersionsAusgabe, "Version ^0 M")                                                            \
    X(MenueAblageBeenden, "Quit")                                                                 \
    X(SpielRandom, "Pictures by random")                                                          \
    X(SpielKeyPress, "Picture by Keypress")                                                       \
    X(SpielMemory, "Find same pictures")                                                          \
    X(SpielLetter, "Guess first letter")                                                          \
    X(SpielMemoryKlein, "Find same pictures (Small)")                                             \
    X(SpielMemoryGross, "Find same pictures (Big)")                                               \
    X(ErstellDateiListe01, "No game set was selected. No pictures can therefore be shown.")       \
    X(ErstellDateiListe02A, "The folder 'Set ")                                                   \
    X(ErstellDateiListe02B, "' doesn't exist.")                                                   \
    X(ErstellDateiListe02C, "Please, create this again or copy it from the original archive. ")   \
    X(ErstellDateiListe02D,                                                                       \
      "Pimbolo needs this folder to work correctly and therefore Pimbolo will end.")              \
    X(About01, "My special gratitude is for Jorin Kalvet for the lovely animal pictures.")        \
    X(MenuAppleAbout, "About Pimbolo...")                                                         \
    X(MenuAblage, "File")                                                                         \
    X(MenuAblageSpielwechseln, "Choose game...")                                                  \
    X(MenuAblageFullscreen, "Fullscreen")                                                         \
    X(MenuHelpQuellbarkWeb, "Quell Bark GbR on the web...")                                       \
    X(MenuHelpQuellbarkMail, "Mail to Quell Bark GbR")                                            \
    X(MenuHelpPimboloWeb, "Pimbolo on the web...")                                                \
    X(VoreinMenue01, "General")                                                                   \
    X(VoreinMenue00, "Preferences")                                                               \
    X(VoreinMenue02, "Output of sound")                                                           \
    X(VoreinMenue03, "Automatic repetition")                                                      \
    X(CancelCaption, "Cancel")                                                                    \
    X(VoreinMenue05, "Usable for:")                                                               \
    X(VoreinMenue04, "Title\tType")                                                               \
    X(VoreinMenue01A, "The folder 'Set ")                                                         \
    X(VoreinMenue01B, "' doesn't exist.")                                                         \
    X(VoreinMenue01C, "Please, create this again or copy it from the original archive. ")         \
    X(VoreinMenue01D, "Pimbolo needs this folder to work correctly and therefore Pimbolo will end.") \
    X(Open01, "Kind of game:")                                                                    \
    X(Open02, "Gameset:")                                                                         \
    X(Open00, "Choose game")                                                                      \
    X(GameMemory01A, "You need at least ")                                                        \
    X(GameMemory01B, " pictures for this game.")                                                  \
    X(GameMemory01C, "Please, put the sufficient number of pictures into the set.")               \
    X(MenueAblageBeendenShort, "Q")                                                               \
    X(LeeresSet, "Empty")                                                                         \
    X(MenuHelp, "Help")                                                                           \
    X(VoreinMenue06, "Show Button \"Quit\"")                                                      \
    X(Figuren, "Figures")                                                                         \
    X(Tierbilder, "Animals")                                                                      \
    X(SpielZahlenRaten, "Guess Numbers")                                                          \
    X(MenuAblageVoreinstellungen, "Preferences...")                                               \
    X(ResSetsDP, "Sets:")                                                                         \
    X(MenDoku, "User guide...")

// Keeps only the name of each entry and drops the default text, which matters only in the
// definitions. For example, X(SpielRandom, ...) becomes the declaration QString SpielRandom(const
// QString& language = QString()).
#define PIMBOLO_DECLARE_TEXT(name, text) QString name(const QString& language = QString());
// The #undef right after it stops the helper macro from reaching any file that includes this
// header.
PIMBOLO_RESOURCEN(PIMBOLO_DECLARE_TEXT)
#undef PIMBOLO_DECLARE_TEXT

} // namespace Resourcen
