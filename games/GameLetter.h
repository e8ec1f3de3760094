#pragma once

#include "LetterGame.h"
#include "SinglePictureWindow.h"

// The window of "Guess first letter": the child types the first letter of the picture's name; a
// wrong key shows the wrong-answer mark until the timer ShowAnswer fires 2 seconds later or a
// click removes it.
class GameLetter : public SinglePictureWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameLetter* Instance();

    GameLetter();

    QTimer* ShowAnswer() const { return Timer(); }
    const LetterGame& Spiel() const { return spiel_; }

    void ShowAnswer_Action();

protected:
    void Event_Open() override;
    bool Event_KeyDown(const QString& key) override;
    bool Event_MouseDown(int x, int y) override;
    void TimerAction() override { ShowAnswer_Action(); }

private:
    static QPointer<GameLetter> instance_;
    LetterGame spiel_;
};
