#pragma once

#include "BoardPictures.h"
#include "ControlArray.h"
#include "GameWindow.h"
#include "ZahlenRaten.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <cstdint>

class QTimer;

// One of the fifteen picture places of "Guess Numbers" (member of the array Bild): a
// transparent canvas that never takes the focus and hands its paint and key events, with
// itself, to the window's one handler per event.
class GameNumbersBild : public QWidget
{
    Q_OBJECT

public:
    GameNumbersBild(std::int64_t index, QWidget* parent);
    std::int64_t Index() const { return index_; }

signals:
    void Paint(GameNumbersBild* canvas, QPainter& g);
    void KeyDown(GameNumbersBild* canvas, const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const std::int64_t index_;
};

// One of the nine number buttons of "Guess Numbers" (member of the array RateZahl): shows its
// digit, never takes the focus, and reports a mouse-down with itself to the window's handler.
class GameNumbersRateZahl : public QPushButton
{
    Q_OBJECT

public:
    GameNumbersRateZahl(std::int64_t index, QWidget* parent);
    std::int64_t Index() const { return index_; }

signals:
    void MouseDown(GameNumbersRateZahl* button, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    const std::int64_t index_;
};

// The window of "Guess Numbers": one to nine copies of a picture of the set on fifteen places,
// nine number buttons along the bottom, a hint timer that takes away one wrong number every
// 10 seconds. The rules live in ZahlenRaten; the window mirrors them onto its controls.
//
// Like the memory board, it lays out in the window's size and coordinates with the menu bar
// lying over the window's top: the rows' 15-pixel offset while the bar shows keeps the top
// row clear of it, and the buttons stand at the window's bottom edge either way.
class GameNumbers : public GameWindow, private ZahlenRaten::HinweisUhr
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameNumbers* Instance();

    GameNumbers();
    ~GameNumbers() override;

    // Member of a control array, or nullptr for an index without one (0, 16...).
    GameNumbersBild* Bild(std::int64_t index) const { return bild_(index); }
    GameNumbersRateZahl* RateZahl(std::int64_t index) const { return rateZahl_(index); }
    QTimer* ShowAnswer() const { return showAnswer_; }

    // The game's state, read by tests and by nothing else outside.
    const ZahlenRaten& Spiel() const { return spiel_; }
    ZahlenRaten& Spiel() { return spiel_; }
    // The turn's picture as drawn: null when the turn names none, its file does not open, or it
    // is still being prepared (then it shows as soon as it is ready).
    const QImage& AktPic() const { return aktPic_.image; }
    // The set's pictures, prepared in the background at the size of a place.
    const BoardPictures& Bilder() const { return bilder_; }
    // The file of the turn's picture; empty when the turn names none.
    QString PfadDesZugs() const;

    // Handlers of the controls' events; each reads the index of the member it receives.
    bool Bild_KeyDown(GameNumbersBild* canvas, const QString& key);
    void Bild_Paint(GameNumbersBild* canvas, QPainter& g);
    bool RateZahl_MouseDown(GameNumbersRateZahl* button, int x, int y);
    void ShowAnswer_Action();

    // The window's events and its menu command.
    void Event_Open() override;
    void Event_Close() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_Paint();
    bool AblageFullscreen_Action() override;

    void Initialize();
    void SetzeGroesse();
    void SetzeAktWerte();
    void SetzeBilder();
    void RemoveWrong();
    void SpieleTon();

private:
    void CreateControls();
    // HinweisUhr: the rules start and stop ShowAnswer through these. A start while the places
    // still wait for the turn's picture waits for it too.
    void StarteEinmal() override;
    void Aus() override;
    // The turn names a picture that is still being prepared and that no place can show yet.
    bool BildDesZugsFehlt() const;
    // Brings the controls in line with the rules after a step, and opens the picture of a
    // new turn.
    void ZeigeZustand();
    // Starts preparing the set's pictures for the places' size and the screen, unless that is
    // under way already; true when it started anew.
    bool BereiteBilder();
    // Takes the turn's picture from the prepared ones, or asks for it first.
    void ZeigeAktPic();
    // A picture has become ready: when it is the turn's, the places show it.
    void BildBereit(const QString& path);

    static QPointer<GameNumbers> instance_;

    ZahlenRaten spiel_;
    ControlArray<GameNumbersBild> bild_;
    ControlArray<GameNumbersRateZahl> rateZahl_;
    QTimer* showAnswer_ = nullptr;
    BoardPictures bilder_;
    Pictures::Prepared aktPic_;
    QString aktPfad_; // the file of the turn's picture; empty when the turn names none
    int geladenerZug_ = 0;
    bool hinweisWartet_ = false; // ShowAnswer starts once the turn's picture shows
};
