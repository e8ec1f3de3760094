#include "App.h"

#include "Resourcen.h"

// TODO: the sets folder and the lists.
bool app::ErstellDateiListe()
{
    return true;
}

QString app::ResSetOrdnerNichtGefunden(const QString& language)
{
    return Resourcen::Lookup("app.ResSetOrdnerNichtGefunden",
                             QStringLiteral("The folder with the sets was not found.\n\n"
                                            "Please select the folder with the sets (Set 1, Set 2,...) in the following dialog."),
                             language);
}

QString app::ResNichtSetOrdner(const QString& language)
{
    return Resourcen::Lookup("app.ResNichtSetOrdner",
                             QStringLiteral("This selected folder does not contain the necessary sets (Set 1, Set 2...)"),
                             language);
}
