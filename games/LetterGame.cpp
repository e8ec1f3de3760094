#include "LetterGame.h"

#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Pictures.h"

#include <QPainter>

#include <algorithm>

void LetterGame::ZeigeBild()
{
    aktFarbe_ = GameRules::GetZufallsFarbe();
    QString path;
    if (BildAnzahl() >= 1) {
        const std::size_t i = std::size_t(GameRules::GetZufallsIndex(BildAnzahl()));
        bildTaste_ = GlobaleDaten::BildName[i];
        path = GlobaleDaten::BildPfad[i];
        if (!path.isEmpty()) // an empty path names no file: the picture at hand stays
            OeffneBild(path);
    }
    ShowWhenReady();
    GameRules::SpieleBildTon(path);
    showWrong_ = false;
    view_.TimerOff();
}

void LetterGame::TesteTaste(const QString& key)
{
    if (UpperFirstCharacter(bildTaste_) == UpperFirstCharacter(key)) {
        showWrong_ = false;
        ZeigeBild();
        view_.Repaint();
        return;
    }
    showWrong_ = true;
    // The mark belongs over this step's picture, never over the frame of the step before.
    ShowStep();
    view_.TimerOff();
    view_.Repaint();
    view_.TimerOn(true);
}

void LetterGame::ResetWrongPic()
{
    if (!showWrong_)
        return;
    view_.TimerOff();
    showWrong_ = false;
    view_.Repaint();
}

void LetterGame::Paint(QPainter& g, QSize canvas) const
{
    SinglePictureGame::Paint(g, canvas);
    if (!showWrong_)
        return;
    // Without its resource picture there is no mark to draw; the game goes on all the same.
    if (const QImage* mark = ResourcePictures::BildWrong()) {
        g.save();
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(WrongMarkRect(canvas, mark->size()), *mark, mark->rect());
        g.restore();
    }
}

QRect WrongMarkRect(QSize canvas, QSize mark)
{
    if (mark.width() <= 0 || mark.height() <= 0)
        return QRect();
    const double cw = canvas.width();
    const double ch = canvas.height();
    const double ww = mark.width();
    const double wh = mark.height();
    const double s = std::min(std::min(cw / ww, ch / wh) * 0.6, 1.0);
    const int dw = int(ww * s);
    const int dh = int(wh * s);
    const int x = int((cw - dw) * 0.5);
    const int y = int((ch - dh) * 0.5);
    return QRect(x, y, dw, dh);
}
