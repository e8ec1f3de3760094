#include "SinglePictureGame.h"

#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Pictures.h"

#include <QPainter>

#include <algorithm>

void FittedPicture::Open(const QString& path, QSize canvas)
{
    QSize fullSize;
    QImage image = Pictures::Open(path, [&fullSize, canvas](QSize full) {
        fullSize = full;
        return GameRules::FitRect(canvas, full).size();
    });
    Clear();
    if (image.isNull())
        return;
    // Painted many times: the format the raster engine draws fastest.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image_ = std::move(image);
    path_ = path;
    fullSize_ = fullSize.isValid() ? fullSize : image_.size();
}

void FittedPicture::Clear()
{
    image_ = QImage();
    path_.clear();
    fullSize_ = QSize();
}

void FittedPicture::CanvasResized(QSize canvas)
{
    if (image_.isNull())
        return;
    const QSize wanted = GameRules::FitRect(canvas, fullSize_).size();
    // Already at that size, or drawn at none (an extreme shape): nothing to open.
    if (wanted == image_.size() || wanted.isEmpty())
        return;
    FittedPicture reopened;
    reopened.Open(path_, canvas);
    if (reopened.image_.isNull())
        return;
    *this = std::move(reopened);
}

void FittedPicture::Draw(QPainter& g, QSize canvas) const
{
    if (image_.isNull())
        return;
    // The place is always that of the whole picture; the pixels are already at its size unless
    // the canvas has just changed.
    g.drawImage(GameRules::FitRect(canvas, fullSize_), image_, image_.rect());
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
{
}

SinglePictureGame::~SinglePictureGame() = default;

void SinglePictureGame::Paint(QPainter& g, QSize canvas) const
{
    g.fillRect(QRect(QPoint(0, 0), canvas), aktFarbe_);
    aktPic_.Draw(g, canvas);
}

void SinglePictureGame::CanvasResized(QSize canvas)
{
    aktPic_.CanvasResized(canvas);
}

void RepeatingGame::AutoPlay_Action()
{
    if (!GlobaleDaten::PrefAutoPlay || autoPlayAnzahl_ >= MaxAutoPlay)
        return;
    ZeigeBildTon();
    ++autoPlayAnzahl_;
}

void SinglePictureGame::OeffneBild(const QString& path)
{
    aktPic_.Open(path, view_.CanvasSize());
}

std::int64_t SinglePictureGame::BildAnzahl()
{
    return std::clamp<std::int64_t>(GlobaleDaten::BildAnzahl, 0, GlobaleDaten::MaxListEntries);
}
