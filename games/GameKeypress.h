#pragma once

#include "KeypressGame.h"
#include "SinglePictureWindow.h"

// The window of "Picture by Keypress": a key shows the first picture of the set whose name
// begins with its character; a click shows it again, and so does the timer AutoPlay every 10
// seconds, at most 10 times per opening.
class GameKeypress : public SinglePictureWindow
{
    Q_OBJECT

public:
    // The single instance: the open window, or a new one, built, shown and opened.
    static GameKeypress* Instance();

    GameKeypress();

    QTimer* AutoPlay() const { return Timer(); }
    const KeypressGame& Spiel() const { return spiel_; }

    void AutoPlay_Action();

protected:
    void Event_Open() override;
    bool Event_KeyDown(const QString& key) override;
    bool Event_MouseDown(int x, int y) override;
    void TimerAction() override { AutoPlay_Action(); }

private:
    static QPointer<GameKeypress> instance_;
    KeypressGame spiel_;
};
