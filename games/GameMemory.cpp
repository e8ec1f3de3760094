#include "GameMemory.h"

#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Pictures.h"
#include "Platform.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

MemoryBild::MemoryBild(std::int64_t index, QWidget* parent)
    : QWidget(parent)
    , index_(index)
{
}

void MemoryBild::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(this, p.x(), p.y());
    event->accept();
}

void MemoryBild::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    emit Paint(this, g);
}

QPointer<GameMemory> GameMemory::instance_;

GameMemory* GameMemory::Instance()
{
    return SingleInstance(instance_);
}

namespace {

// The deal's pictures at card size: 24 cards of 400 x 400 device pixels fit.
constexpr qint64 BilderBytes = 24 * 400 * 400 * 4;

} // namespace

GameMemory::GameMemory()
    : GameWindow(QSize(978, 747)), bilder_(BilderBytes)
{
    connect(&bilder_, &BoardPictures::Bereit, this, &GameMemory::BildBereit);
    // The window paints no colour of its own: around the cards its default background shows.
    auto* flaeche = new QWidget(this);
    setCentralWidget(flaeche);
    flaeche->installEventFilter(this);
    CreateControls();
}

GameMemory::~GameMemory() = default;

void GameMemory::CreateControls()
{
    CreateControls0();
    CreateControls1();
}

void GameMemory::CreateControls0()
{
    for (std::int64_t k = 0; k <= 29; ++k)
        ErzeugeKarte(k);
}

void GameMemory::CreateControls1()
{
    for (std::int64_t k = 30; k <= 47; ++k)
        ErzeugeKarte(k);
    showAnswer_ = new QTimer(this);
    showAnswer_->setObjectName(QStringLiteral("ShowAnswer"));
    showAnswer_->setInterval(2000);
    showAnswer_->setTimerType(Qt::PreciseTimer); // a coarse timer drifts by up to 5 %
    showAnswer_->stop();
    connect(showAnswer_, &QTimer::timeout, this, &GameMemory::ShowAnswer_Action);
}

void GameMemory::ErzeugeKarte(std::int64_t k)
{
    auto* karte = new MemoryBild(k, centralWidget());
    bild_.Add(karte);
    // The design places the cards as an 8 x 6 grid with a pitch of 40 pixels; the third row
    // sits one pixel lower.
    const int spalte = int(k % 8);
    const int zeile = int(k / 8);
    karte->setGeometry(5 + 40 * spalte, zeile == 2 ? 86 : 5 + 40 * zeile, 35, 35);
    karte->setFocusPolicy(Qt::NoFocus);
    karte->setAutoFillBackground(false); // transparent: the window shows where nothing is drawn
    karte->setVisible(true);
    karte->setEnabled(true);
    connect(karte, &MemoryBild::MouseDown, this, &GameMemory::Bild_MouseDown);
    connect(karte, &MemoryBild::Paint, this, &GameMemory::Bild_Paint);
}

MemoryBild* GameMemory::Bild(std::int64_t index) const
{
    return bild_(index);
}

void GameMemory::Event_Open()
{
    Initialize();
}

void GameMemory::Event_Close()
{
    showAnswer_->stop();
}

void GameMemory::Event_Paint()
{
    SetzeGroesse();
}

bool GameMemory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Paint)
        Event_Paint();
    return GameWindow::eventFilter(watched, event);
}

void GameMemory::Initialize()
{
    SetzeFullscreen();
    showAnswer_->stop();
    spiel_.LetztBreite = 0;
    const MemoryBoard::Brett brett = MemoryBoard::BrettFuer(GlobaleDaten::BildAnzahl, GlobaleDaten::AktSpielArt);
    if (brett == MemoryBoard::Brett::Keines) {
        // The message stands over the window's own colour, not over what lay there before.
        ShowFrameNow();
        CurrentPlatform().ShowMessage(MemoryBoard::ZuWenigBilderText());
        return;
    }
    spiel_.SetzeBrett(brett);
    if (brett == MemoryBoard::Brett::Gross)
        ShowNeeded();
    else
        HideUnneeded();
    SetzeGroesse();
    SetzeBilder();
    SetzeHintergrund();
    FensterNeuZeichnen();
    BereiteBilder();
}

void GameMemory::BereiteBilder()
{
    if (spiel_.MemoryAnzahl <= 0 || spiel_.DealNummer() == 0)
        return; // no deal yet
    const QSize karte = Bild(0)->size();
    const qreal ratio = Bild(0)->devicePixelRatioF();
    if (bilderDeal_ == spiel_.DealNummer() && bilder_.Box() == karte && bilder_.Ratio() == ratio)
        return;
    bilderDeal_ = spiel_.DealNummer();
    QStringList pfade;
    for (std::int64_t k = 0; k < spiel_.MemoryAnzahl; ++k) {
        const QString pfad = PfadVon(k);
        if (!pfad.isEmpty() && !pfade.contains(pfad))
            pfade << pfad;
    }
    bilder_.Bereite(pfade, karte, ratio);
}

void GameMemory::BildBereit(const QString& path)
{
    // Painted at once, and marked as the picture filling in: no turn paints the card here, so
    // no rule of a card's paint may run.
    const bool bevor = bildNachgereicht_;
    bildNachgereicht_ = true;
    for (std::int64_t k = 0; k < spiel_.MemoryAnzahl; ++k) {
        const std::size_t karte = std::size_t(k);
        if ((spiel_.Offen[karte] || spiel_.Geloest[karte]) && PfadVon(k) == path)
            Bild(k)->repaint();
    }
    bildNachgereicht_ = bevor;
}

QString GameMemory::PfadVon(std::int64_t k) const
{
    const std::int64_t nr = spiel_.Bilder[std::size_t(k)];
    if (nr < 0 || nr > GlobaleDaten::ListUpperBound)
        return QString();
    return GlobaleDaten::BildPfad[std::size_t(nr)];
}

void GameMemory::SetzeGroesse()
{
    // The size is read through the accessor, which during the open event is this window.
    GameMemory* fenster = Instance();
    fenster->LayoutInWindow([&](QSize groesse) {
        const auto plaetze = spiel_.SetzeGroesse(groesse.width(), groesse.height(), GameRules::FullscreenVersatz());
        if (!plaetze)
            return false;
        for (std::size_t k = 0; k < plaetze->size(); ++k)
            fenster->PlaceInWindow(Bild(std::int64_t(k)), plaetze->at(k));
        BereiteBilder();
        return true;
    });
}

void GameMemory::HideUnneeded()
{
    for (std::int64_t k = spiel_.MemoryAnzahl; k <= 47; ++k) {
        Bild(k)->setVisible(false);
        Bild(k)->setEnabled(false);
    }
}

void GameMemory::ShowNeeded()
{
    for (std::int64_t k = 1; k <= 47; ++k) {
        Bild(k)->setVisible(true);
        Bild(k)->setEnabled(true);
    }
}

void GameMemory::SetzeBilder()
{
    spiel_.SetzeBilder();
}

void GameMemory::SetzeHintergrund()
{
    spiel_.SetzeHintergrund();
}

void GameMemory::ZeigeBild(std::int64_t k, QPainter& g)
{
    const std::size_t karte = std::size_t(k);
    const QSize groesse = Bild(k)->size();
    if (!spiel_.Offen[karte] && !spiel_.Geloest[karte]) {
        // The card back at its own size: a larger card leaves the rest unpainted, a smaller one
        // crops it; without the picture the card stays unpainted.
        if (const QImage* rueckseite = ResourcePictures::Rueckseite())
            g.drawImage(QPoint(0, 0), *rueckseite);
        return;
    }

    g.fillRect(QRect(QPoint(0, 0), groesse), spiel_.AktFarbe);

    // A new deal or card size seen here first (the paint after a layout) starts its pictures.
    BereiteBilder();
    const QString pfad = PfadVon(k);
    if (pfad.isEmpty())
        return; // the colour alone: the card names no picture
    // The picture of the file as it is now: one rewritten or replaced since is prepared anew.
    bilder_.PruefeDatei(pfad);
    const BoardPictures::Stand stand = bilder_.StandVon(pfad);
    if (stand == BoardPictures::Stand::Keines)
        return; // the colour alone: the file does not open as a picture
    // A picture still being prepared counts as the picture it will be: the card shows its colour
    // (and its frame) until the pixels fill in, and the rules go on as if they were there.
    if (stand == BoardPictures::Stand::Unterwegs)
        bilder_.Vorziehen(pfad);
    if (const Pictures::Prepared* bild = bilder_.Bild(pfad))
        GameRules::ZeichneBildEingepasst(g, groesse, *bild);

    if (spiel_.Geloest[karte]) {
        g.setPen(GlobaleDaten::Gruen);
        g.setBrush(Qt::NoBrush);
        g.drawRect(0, 0, groesse.width() - 1, groesse.height() - 1);
        // This is what stops the timer that the click on a pair's second card started.
        if (!bildNachgereicht_)
            showAnswer_->stop();
    }
}

void GameMemory::TesteBild(std::int64_t k)
{
    spiel_.TesteBild(k, *this);
    BereiteBilder(); // a solved board was dealt anew
}

bool GameMemory::Bild_MouseDown(MemoryBild* karte, int, int)
{
    TesteBild(karte->Index());
    return false;
}

void GameMemory::Bild_Paint(MemoryBild* karte, QPainter& g)
{
    if (karte->Index() < spiel_.MemoryAnzahl)
        ZeigeBild(karte->Index(), g);
}

void GameMemory::ShowAnswer_Action()
{
    spiel_.ShowAnswerAbgelaufen();
    FensterNeuZeichnen();
}

bool GameMemory::AblageFullscreen_Action()
{
    GameWindow::AblageFullscreen_Action();
    SetzeGroesse();
    return false;
}

void GameMemory::ShowAnswerAus()
{
    showAnswer_->stop();
}

void GameMemory::ShowAnswerEinmal()
{
    showAnswer_->setSingleShot(true);
    showAnswer_->start();
}

void GameMemory::KarteNeuZeichnen(std::int64_t k)
{
    // At once, in the order the turn asks: painting a solved card switches the timer off.
    if (MemoryBild* karte = Bild(k))
        karte->repaint();
}

void GameMemory::FensterNeuZeichnen()
{
    centralWidget()->update();
}

void GameMemory::SpieleTon()
{
    GameRules::SpieleTon();
}
