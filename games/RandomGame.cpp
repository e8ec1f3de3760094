/*
 * Runs "Pictures by random": a key or a click runs one step and resets the autoplay count, and
 * each step shows a random picture path before calling PrepareNext.
 */
#include "RandomGame.h"

#include "GameRules.h"
#include "GlobaleDaten.h"

void RandomGame::KeyOrClick()
{
    ZeigeBildTon();
    autoPlayAnzahl_ = 0;
}

void RandomGame::ZeigeBildTon()
{
    view_.TimerOff();
    aktFarbe_ = GameRules::GetZufallsFarbe();
    // The old picture is cleared first, so an empty set or an empty path shows only the new
    // colour.
    KeinBild();
    QString path;
    if (BildAnzahl() > 0) {
        path = GlobaleDaten::BildPfad[std::size_t(GameRules::GetZufallsIndex(BildAnzahl()))];
        if (!path.isEmpty()) // an empty path names no file
            OeffneBild(path);
    }
    ShowWhenReady();
    GameRules::SpieleBildTon(path);
    view_.Repaint();
    view_.TimerOn(false);
    PrepareNext();
}

QString RandomGame::NextPicture() const
{
    return RandomPictureAhead();
}
