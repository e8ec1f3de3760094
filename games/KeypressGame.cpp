#include "KeypressGame.h"

#include "GameRules.h"
#include "GlobaleDaten.h"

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
    if (BildAnzahl() >= 1) {
        path = GetTastenBild();
        if (path.isEmpty())
            aktPic_.Clear();
        else
            OeffneBild(path);
    }
    GameRules::SpieleBildTon(path);
    view_.TimerOff();
    view_.Repaint();
    view_.TimerOn(false);
}

QString KeypressGame::GetTastenBild() const
{
    const QString k = UpperFirstCharacter(aktTaste_);
    for (std::int64_t i = 0; i < BildAnzahl(); ++i) {
        if (UpperFirstCharacter(GlobaleDaten::BildName[std::size_t(i)]) == k)
            return GlobaleDaten::BildPfad[std::size_t(i)];
    }
    return QString();
}
