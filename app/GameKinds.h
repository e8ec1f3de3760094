#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class GameWindow;

// The one list of the kinds of game: the number stored in GlobaleDaten::AktSpielArt, its
// display text and the accessor of its window. Starting, closing and choosing a game all read
// this list; a number that is not in it opens no window.
namespace GameKinds {

struct GameKind
{
    std::int64_t kind;
    QString (*displayText)(const QString& language);
    GameWindow* (*window)(); // the window's accessor: the open window, or a new one
};

const std::vector<GameKind>& All();
const GameKind* Find(std::int64_t kind);

} // namespace GameKinds
