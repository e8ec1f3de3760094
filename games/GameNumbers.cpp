#include "GameNumbers.h"

#include "GameRules.h"
#include "GlobaleDaten.h"
#include "KeyText.h"
#include "Pictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace {

// The central widget below the menu bar, parent of every control. It paints nothing of its
// own (the window's background shows), but each of its paints is the window's paint event,
// which keeps the layout fitted.
class ZahlenFlaeche : public QWidget
{
public:
    ZahlenFlaeche(std::function<void()> onPaint, QWidget* parent)
        : QWidget(parent), onPaint_(std::move(onPaint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { onPaint_(); }

private:
    std::function<void()> onPaint_;
};

// The captions' size is given in the classic screen's font unit, where a point is a pixel.
void SetzeSchriftgroesse(QPushButton* button, std::int64_t size)
{
    if (size <= 0)
        return; // a zero-sized button shows no caption; Qt refuses a size below 1
    QFont font = button->font();
    font.setPixelSize(int(size));
    button->setFont(font);
}

} // namespace

GameNumbersBild::GameNumbersBild(std::int64_t index, QWidget* parent)
    : QWidget(parent), index_(index)
{
}

void GameNumbersBild::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    emit Paint(this, g);
}

void GameNumbersBild::keyPressEvent(QKeyEvent* event)
{
    const QString key = KeyText(*event);
    if (!key.isNull())
        emit KeyDown(this, key);
    event->accept();
}

GameNumbersRateZahl::GameNumbersRateZahl(std::int64_t index, QWidget* parent)
    : QPushButton(parent), index_(index)
{
}

void GameNumbersRateZahl::mousePressEvent(QMouseEvent* event)
{
    // The guess happens on the press itself; the button's own click machinery is not used,
    // so a button hidden by its own press is never left pressed.
    const QPoint p = event->position().toPoint();
    emit MouseDown(this, p.x(), p.y());
    event->accept();
}

QPointer<GameNumbers> GameNumbers::instance_;

GameNumbers* GameNumbers::Instance()
{
    return SingleInstance(instance_);
}

namespace {

// The set's pictures at the size of a place: up to 255 of them, and those past this bound are
// prepared when their turn comes.
constexpr qint64 BilderBytes = qint64(48) << 20;

} // namespace

GameNumbers::GameNumbers()
    : GameWindow(QSize(690, 515)), spiel_(*this), bilder_(BilderBytes)
{
    connect(&bilder_, &BoardPictures::Bereit, this, &GameNumbers::BildBereit);
    setCentralWidget(new ZahlenFlaeche([this] { Event_Paint(); }, this));
    CreateControls();
}

GameNumbers::~GameNumbers() = default;

void GameNumbers::CreateControls()
{
    QWidget* area = centralWidget();

    auto makeBild = [this, area](std::int64_t k) {
        auto* canvas = new GameNumbersBild(k, area);
        canvas->setObjectName(QStringLiteral("Bild"));
        bild_.Add(canvas);
        canvas->setGeometry(int(5 + 140 * ((k - 1) % 5)), int(5 + 140 * ((k - 1) / 5)), 120, 120);
        canvas->setFocusPolicy(Qt::NoFocus);
        canvas->setAutoFillBackground(false); // transparent: the window shows around a picture
        canvas->setVisible(true);
        canvas->setEnabled(true);
        connect(canvas, &GameNumbersBild::KeyDown, this, &GameNumbers::Bild_KeyDown);
        connect(canvas, &GameNumbersBild::Paint, this, &GameNumbers::Bild_Paint);
    };
    auto makeRateZahl = [this, area](std::int64_t i) {
        auto* button = new GameNumbersRateZahl(i, area);
        button->setObjectName(QStringLiteral("RateZahl"));
        rateZahl_.Add(button);
        button->setGeometry(int(6 + 76 * (i - 1)), 425, 70, 70);
        button->setText(QString::number(i));
        QFont font = button->font();
        font.setBold(true);
        font.setItalic(false);
        font.setUnderline(false);
        button->setFont(font);
        SetzeSchriftgroesse(button, 25);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(palette);
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(true);
        button->setEnabled(true);
        connect(button, &GameNumbersRateZahl::MouseDown, this, &GameNumbers::RateZahl_MouseDown);
    };

    for (std::int64_t k : {1, 2, 6, 7, 8, 9, 3, 4, 5})
        makeBild(k);
    for (std::int64_t i = 1; i <= ZahlenRaten::Zahlen; ++i)
        makeRateZahl(i);
    for (std::int64_t k = 10; k <= ZahlenRaten::Plaetze; ++k)
        makeBild(k);

    showAnswer_ = new QTimer(this);
    showAnswer_->setObjectName(QStringLiteral("ShowAnswer"));
    showAnswer_->setInterval(ZahlenRaten::HinweisPeriodeMs);
    showAnswer_->setTimerType(Qt::PreciseTimer); // a coarse timer drifts by up to 5 %
    showAnswer_->setSingleShot(true);
    showAnswer_->start();
    connect(showAnswer_, &QTimer::timeout, this, &GameNumbers::ShowAnswer_Action);
}

void GameNumbers::StarteEinmal()
{
    // The 10 seconds count from when the places show the turn's picture: a child can't count
    // what isn't there yet. A picture that comes late starts them when it comes (BildBereit).
    showAnswer_->stop();
    hinweisWartet_ = BildDesZugsFehlt();
    if (hinweisWartet_)
        return;
    showAnswer_->setSingleShot(true);
    showAnswer_->start(ZahlenRaten::HinweisPeriodeMs);
}

void GameNumbers::Aus()
{
    showAnswer_->stop();
    hinweisWartet_ = false;
}

QString GameNumbers::PfadDesZugs() const
{
    const std::int64_t index = spiel_.AktBild;
    const bool namesPicture = index >= 0 && index < GlobaleDaten::BildAnzahl && index < GlobaleDaten::MaxListEntries;
    return namesPicture ? GlobaleDaten::BildPfad[std::size_t(index)] : QString();
}

bool GameNumbers::BildDesZugsFehlt() const
{
    const QString pfad = PfadDesZugs();
    return !pfad.isEmpty() && !bilder_.Bild(pfad) && bilder_.StandVon(pfad) == BoardPictures::Stand::Unterwegs;
}

void GameNumbers::ZeigeZustand()
{
    if (geladenerZug_ != spiel_.Zug()) {
        geladenerZug_ = spiel_.Zug();
        aktPfad_ = PfadDesZugs();
        ZeigeAktPic();
    }
    for (const auto& [k, canvas] : bild_.Members())
        canvas->setVisible(spiel_.BildSichtbar(k));
    for (const auto& [i, button] : rateZahl_.Members())
        button->setVisible(spiel_.KnopfSichtbar(i));
}

void GameNumbers::ZeigeAktPic()
{
    BereiteBilder();
    if (!aktPfad_.isEmpty() && bilder_.StandVon(aktPfad_) == BoardPictures::Stand::Unterwegs)
        bilder_.Vorziehen(aktPfad_);
    // Until it is ready for this size: as prepared for an earlier size, or nothing.
    const Pictures::Prepared* bild = aktPfad_.isEmpty() ? nullptr : bilder_.Bild(aktPfad_);
    aktPic_ = bild ? *bild : Pictures::Prepared();
    // A place that stays visible into the new turn must show the new picture too.
    for (const auto& [k, canvas] : bild_.Members())
        canvas->update();
}

void GameNumbers::BildBereit(const QString& path)
{
    if (path != aktPfad_)
        return;
    ZeigeAktPic();
    if (hinweisWartet_)
        StarteEinmal();
}

bool GameNumbers::BereiteBilder()
{
    // Every place has the same size.
    const QSize platz = Bild(1)->size();
    const qreal ratio = Bild(1)->devicePixelRatioF();
    if (bilder_.Box() == platz && bilder_.Ratio() == ratio)
        return false;
    // The turn's own picture first: the places wait for it.
    QStringList pfade;
    if (const QString zug = PfadDesZugs(); !zug.isEmpty())
        pfade << zug;
    const std::int64_t anzahl = std::min<std::int64_t>(GlobaleDaten::BildAnzahl, GlobaleDaten::MaxListEntries);
    for (std::int64_t i = 0; i < anzahl; ++i)
        pfade << GlobaleDaten::BildPfad[std::size_t(i)];
    pfade.removeDuplicates();
    bilder_.Bereite(pfade, platz, ratio);
    return true;
}

void GameNumbers::Event_Open()
{
    Initialize();
}

void GameNumbers::Initialize()
{
    SetzeFullscreen();
    StarteEinmal();
    spiel_.LetztBildGroesse = 0;
    SetzeGroesse();
    SetzeAktWerte();
    SetzeBilder();
}

void GameNumbers::Event_Close()
{
    Aus();
}

void GameNumbers::Event_Paint()
{
    SetzeGroesse();
}

void GameNumbers::SetzeGroesse()
{
    LayoutInWindow([this](QSize fenster) {
        const std::optional<ZahlenLayout> layout =
            spiel_.SetzeGroesse(fenster.width(), fenster.height(), GameRules::FullscreenVersatz());
        if (!layout)
            return false;
        for (const auto& [k, canvas] : bild_.Members())
            PlaceInWindow(canvas, layout->bild[std::size_t(k)]);
        for (const auto& [i, button] : rateZahl_.Members()) {
            PlaceInWindow(button, layout->knopf[std::size_t(i)]);
            SetzeSchriftgroesse(button, layout->knopfSeite);
        }
        return true;
    });
}

void GameNumbers::SetzeAktWerte()
{
    spiel_.SetzeAktWerte();
    ZeigeZustand();
}

void GameNumbers::SetzeBilder()
{
    spiel_.SetzeBilder();
    ZeigeZustand();
}

void GameNumbers::RemoveWrong()
{
    spiel_.RemoveWrong();
    ZeigeZustand();
}

void GameNumbers::SpieleTon()
{
    GameRules::SpieleTon();
}

bool GameNumbers::RateZahl_MouseDown(GameNumbersRateZahl* button, int, int)
{
    spiel_.RateKnopf(button->Index());
    ZeigeZustand();
    return false;
}

bool GameNumbers::Event_KeyDown(const QString& key)
{
    const ZahlenRaten::Ergebnis ergebnis = spiel_.RateTaste(key);
    ZeigeZustand();
    if (ergebnis == ZahlenRaten::Ergebnis::Richtig)
        update();
    return false;
}

bool GameNumbers::Bild_KeyDown(GameNumbersBild*, const QString& key)
{
    return Event_KeyDown(key);
}

void GameNumbers::Bild_Paint(GameNumbersBild* canvas, QPainter& g)
{
    // A new size of the places, seen here first after a layout, prepares the pictures anew.
    if (BereiteBilder())
        ZeigeAktPic();
    // No background: around the picture the window shows through.
    GameRules::ZeichneBildEingepasst(g, canvas->size(), aktPic_);
}

void GameNumbers::ShowAnswer_Action()
{
    RemoveWrong();
}

bool GameNumbers::AblageFullscreen_Action()
{
    GameWindow::AblageFullscreen_Action();
    SetzeGroesse();
    return false;
}
