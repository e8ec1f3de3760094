#pragma once

#include "ControlArray.h"
#include "GameWindow.h"
#include "MemoryBoard.h"
#include "BoardPictures.h"

#include <QPoint>
#include <QWidget>

#include <cstdint>

class QPainter;
class QTimer;

// A card of the memory board: a member of the window's control array Bild, carrying its index
// from construction. It passes its clicks and paints to the window's one handler for each.
class MemoryBild : public QWidget
{
    Q_OBJECT

public:
    MemoryBild(std::int64_t index, QWidget* parent);

    std::int64_t Index() const { return index_; }

signals:
    void MouseDown(MemoryBild* karte, int x, int y);
    void Paint(MemoryBild* karte, QPainter& g);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const std::int64_t index_;
};

// The window of "Find same pictures": 48 cards, of which the small board (4 x 3) plays 12 and
// the big board (8 x 6) all, fitted to the window; a click turns a card, a found pair gets a
// green frame and a sound, a mismatched pair turns back after 2 seconds, a solved board is
// dealt anew by the next click.
//
// The board is laid out in the window's size and in window coordinates, as if the menu bar
// lay over the window's top: the layout's 15-pixel offset while the bar shows is what keeps
// the top row clear of it. The cards live in the central widget below the bar, shifted up by
// the bar's height, so on a 1440 x 900 screen they land on the same pixels with and without it.
class GameMemory : public GameWindow, private MemoryBoard::View
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameMemory* Instance();

    GameMemory();
    ~GameMemory() override;

    // The card with that index (0 to 47), or nullptr.
    MemoryBild* Bild(std::int64_t index) const;
    QTimer* ShowAnswer() const { return showAnswer_; }
    // The board's state and rules.
    MemoryBoard& Spiel() { return spiel_; }
    const MemoryBoard& Spiel() const { return spiel_; }

    // "Fullscreen": the toggle every game window has, then a new layout.
    bool AblageFullscreen_Action() override;

    // Lays the cards out to fit the window; moves nothing while the card side stays the same.
    void SetzeGroesse();
    void HideUnneeded();
    void ShowNeeded();
    void SetzeBilder();
    void SetzeHintergrund();
    // Paints card k: its picture on the deal's colour when open or solved (solved with a green
    // frame, and the timer off), else the card back. A picture still being prepared is drawn as
    // the picture it will be, without its pixels: the colour (and the frame) until it is ready,
    // when the card is painted again without any rule running. The picture is that of the file as
    // it is now: one changed on disk since it was prepared is prepared anew.
    void ZeigeBild(std::int64_t k, QPainter& g);
    // The deal's pictures, prepared in the background for the cards' size.
    const BoardPictures& Bilder() const { return bilder_; }
    void TesteBild(std::int64_t k);

    // The handlers of every card and of the timer.
    bool Bild_MouseDown(MemoryBild* karte, int x, int y);
    void Bild_Paint(MemoryBild* karte, QPainter& g);
    void ShowAnswer_Action();

protected:
    void Event_Open() override;
    void Event_Close() override;
    // The window's paint: a new layout when the card side has changed.
    void Event_Paint();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void ErzeugeKarte(std::int64_t k);
    void Initialize();
    // Starts preparing the deal's pictures for the cards' size and the screen, unless that is
    // under way already.
    void BereiteBilder();
    // A picture has become ready: the face-up cards that show it are painted again.
    void BildBereit(const QString& path);
    // The picture of card k's picture number, or an empty path when the number names none.
    QString PfadVon(std::int64_t k) const;

    // What a turn asks of the window.
    void ShowAnswerAus() override;
    void ShowAnswerEinmal() override;
    void KarteNeuZeichnen(std::int64_t k) override;
    void FensterNeuZeichnen() override;
    void SpieleTon() override;

    static QPointer<GameMemory> instance_;

    MemoryBoard spiel_;
    ControlArray<MemoryBild> bild_;
    QTimer* showAnswer_ = nullptr;
    BoardPictures bilder_;
    std::uint64_t bilderDeal_ = 0; // the deal whose pictures bilder_ prepares
    bool bildNachgereicht_ = false; // the paint running only fills in a picture that has come
};
