/*
 * Runs "Picture by Keypress": each entry point sets or keeps the last key and runs one picture
 * step, which looks that key up in the global picture list and hands the path it finds to the
 * single-picture machinery for preparing, showing and timing.
 */
#include "KeypressGame.h"

#include "GameRules.h"
#include "GlobaleDaten.h"

#include <QSet>

void KeypressGame::Start()
{
    aktTaste_ = QStringLiteral("A");
    ZeigeBildTon();
}

void KeypressGame::KeyDown(const QString& key)
{
    aktTaste_ = key;
    ZeigeBildTon();
}

void KeypressGame::MouseDown()
{
    ZeigeBildTon();
}

void KeypressGame::ZeigeBildTon()
{
    aktFarbe_ = GameRules::GetZufallsFarbe();
    QString path;
    // With an empty set the picture at hand is left as it is, and SpieleBildTon gets an empty
    // path.
    if (BildAnzahl() >= 1) {
        path = GetTastenBild();
        if (path.isEmpty())
            KeinBild();
        else
            OeffneBild(path);
    }
    ShowWhenReady();
    GameRules::SpieleBildTon(path);
    view_.TimerOff();
    view_.Repaint();
    view_.TimerOn(false);
}

QString KeypressGame::GetTastenBild() const
{
    // Only the upper-cased first character counts on both sides, so key "a" finds a name starting
    // with "A", and a key text of several characters is matched on its first one.
    const QString k = UpperFirstCharacter(aktTaste_);
    for (std::int64_t i = 0; i < BildAnzahl(); ++i) {
        if (UpperFirstCharacter(GlobaleDaten::BildName[std::size_t(i)]) == k)
            return GlobaleDaten::BildPfad[std::size_t(i)];
    }
    return QString();
}

QStringList KeypressGame::PicturesAhead() const
{
    // The search finds at most one picture per first character: the first listed.
    QStringList paths;
    QSet<QString> characters;
    for (std::int64_t i = 0; i < BildAnzahl(); ++i) {
        const QString k = UpperFirstCharacter(GlobaleDaten::BildName[std::size_t(i)]);
        if (characters.contains(k))
            continue;
        characters.insert(k);
        if (!GlobaleDaten::BildPfad[std::size_t(i)].isEmpty())
            paths << GlobaleDaten::BildPfad[std::size_t(i)];
    }
    return paths;
}
