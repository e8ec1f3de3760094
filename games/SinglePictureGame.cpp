#include "SinglePictureGame.h"

#include "GameRules.h"
#include "GlobaleDaten.h"

#include <QPainter>

#include <algorithm>

void FittedPicture::Await(const PreparedKey& key)
{
    Clear();
    key_ = key;
    waiting_ = true;
}

void FittedPicture::AwaitAgain(const PreparedKey& key)
{
    key_ = key;
    waiting_ = true;
}

void FittedPicture::Take(const Pictures::Prepared& prepared)
{
    waiting_ = false;
    if (prepared.image.isNull() && !image_.isNull())
        return;
    image_ = prepared.image;
    fullSize_ = prepared.fullSize;
}

void FittedPicture::Clear()
{
    image_ = QImage();
    key_ = PreparedKey();
    fullSize_ = QSize();
    waiting_ = false;
}

void FittedPicture::Draw(QPainter& g, QSize canvas) const
{
    if (image_.isNull())
        return;
    // The place is always that of the whole picture, in logical pixels; the pixels are already
    // at its size on the screen unless the canvas has just changed.
    g.drawImage(QRectF(GameRules::FitRect(canvas, fullSize_)), image_, QRectF(image_.rect()));
}

const QImage* FittedPicture::Image() const
{
    return image_.isNull() ? nullptr : &image_;
}

QString UpperFirstCharacter(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Composed first, so that a letter with its combining mark is one character.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    const bool pair = composed.size() >= 2 && composed.at(0).isHighSurrogate() && composed.at(1).isLowSurrogate();
    return composed.left(pair ? 2 : 1).toUpper();
}

SinglePictureGame::SinglePictureGame(SinglePictureView& view)
    : view_(view)
    , preparer_([this](const Pictures::Prepared& prepared) { TakePrepared(prepared); })
{
}

SinglePictureGame::~SinglePictureGame() = default;

void SinglePictureGame::Paint(QPainter& g, QSize canvas) const
{
    g.fillRect(QRect(QPoint(0, 0), canvas), shownFarbe_);
    shownPic_.Draw(g, canvas);
}

void SinglePictureGame::CanvasResized(QSize canvas)
{
    const PreparedKey key = PreparedKey::For(aktPic_.Key().path, canvas, view_.DevicePixelRatio());
    if (!key.path.isEmpty() && !(aktPic_.Key() == key)) {
        aktPic_.AwaitAgain(key);
        preparer_.Request(key);
    }
    if (preparingAhead_)
        preparer_.PrepareAhead(PicturesAhead(), canvas, key.devicePixelRatio);
}

void SinglePictureGame::PrepareAhead()
{
    preparingAhead_ = true;
    preparer_.PrepareAhead(PicturesAhead(), view_.CanvasSize(), view_.DevicePixelRatio());
}

QStringList SinglePictureGame::PicturesAhead() const
{
    QStringList paths;
    for (std::int64_t i = 0; i < BildAnzahl(); ++i) {
        const QString& path = GlobaleDaten::BildPfad[std::size_t(i)];
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

void SinglePictureGame::OeffneBild(const QString& path)
{
    const PreparedKey key = PreparedKey::For(path, view_.CanvasSize(), view_.DevicePixelRatio());
    aktPic_.Await(key);
    preparer_.Request(key);
}

void SinglePictureGame::KeinBild()
{
    aktPic_.Clear();
    preparer_.Cancel();
}

void SinglePictureGame::ShowWhenReady()
{
    if (!aktPic_.Waiting() || !stepShown_) {
        ShowStep();
        return;
    }
    // Held from the first step that left the frame behind, not from the newest of a burst: the
    // hold never grows beyond StepHoldMs.
    if (!holding_) {
        holding_ = true;
        view_.StartHold();
    }
}

void SinglePictureGame::ShowStep()
{
    if (holding_) {
        holding_ = false;
        view_.EndHold();
    }
    shownPic_ = aktPic_; // without pixels while they are to come
    shownFarbe_ = aktFarbe_;
    stepShown_ = true;
}

void SinglePictureGame::HoldOver()
{
    if (!holding_)
        return;
    ShowStep();
    view_.Repaint();
}

void SinglePictureGame::TakePrepared(const Pictures::Prepared& prepared)
{
    // Only the picture fills in: the step itself, its colour and every rule's state stay.
    aktPic_.Take(prepared);
    ShowStep();
    view_.Repaint();
}

void RepeatingGame::AutoPlay_Action()
{
    if (!GlobaleDaten::PrefAutoPlay || autoPlayAnzahl_ >= MaxAutoPlay)
        return;
    ZeigeBildTon();
    ++autoPlayAnzahl_;
}

std::int64_t SinglePictureGame::BildAnzahl()
{
    return std::clamp<std::int64_t>(GlobaleDaten::BildAnzahl, 0, GlobaleDaten::MaxListEntries);
}
