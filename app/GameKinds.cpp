/*
 * Holds the six game kinds, numbered 1 to 6, in a static table built on the first call. Find
 * searches it linearly and returns a pointer into that table, which stays valid for the whole run.
 * The two memory kinds, 4 and 5, map to the same window accessor.
 */
#include "GameKinds.h"

#include "GameKeypress.h"
#include "GameLetter.h"
#include "GameMemory.h"
#include "GameNumbers.h"
#include "GameRandom.h"
#include "Resourcen.h"

namespace GameKinds {

const std::vector<GameKind>& All()
{
    static const std::vector<GameKind> kinds = {
        {1, &Resourcen::SpielRandom, [] () -> GameWindow* { return GameRandom::Instance(); }},
        {2, &Resourcen::SpielKeyPress, [] () -> GameWindow* { return GameKeypress::Instance(); }},
        {3, &Resourcen::SpielLetter, [] () -> GameWindow* { return GameLetter::Instance(); }},
        // Both memory boards share one window, which tells them apart by the kind.
        {4, &Resourcen::SpielMemoryKlein, [] () -> GameWindow* { return GameMemory::Instance(); }},
        {5, &Resourcen::SpielMemoryGross, [] () -> GameWindow* { return GameMemory::Instance(); }},
        {6, &Resourcen::SpielZahlenRaten, [] () -> GameWindow* { return GameNumbers::Instance(); }},
    };
    return kinds;
}

const GameKind* Find(std::int64_t kind)
{
    for (const GameKind& entry : All()) {
        // The first entry with the number wins; 0 or 7, for example, give nullptr.
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

} // namespace GameKinds
