#include "SpielsetMenue.h"

#include "GlobaleDaten.h"

#include <algorithm>
#include <array>

namespace {

using FlagTable = std::array<bool, GlobaleDaten::SetUpperBound + 1>;

// The usable-for flags that a kind of game reads; both memory boards read the same flags.
const FlagTable* FlagsFor(std::int64_t kind)
{
    switch (kind) {
    case 1: return &GlobaleDaten::SetRandom;
    case 2: return &GlobaleDaten::SetKeyPress;
    case 3: return &GlobaleDaten::SetLetter;
    case 4:
    case 5: return &GlobaleDaten::SetMemory;
    case 6: return &GlobaleDaten::SetNumbers;
    default: return nullptr;
    }
}

constexpr int kErstesSet = 1;
constexpr int kLetztesSet = 5;

} // namespace

bool SpielsetMenue::Verwendbar(std::int64_t kind, int set)
{
    const FlagTable* flags = FlagsFor(kind);
    return flags && set >= kErstesSet && set <= kLetztesSet && (*flags)[set];
}

void SpielsetMenue::ErstelleListe(std::int64_t kind)
{
    // Deleting the rows drops the selection as well; the caption stays.
    zeilen_.clear();
    gewaehlteZeile_ = -1;
    for (int i = kErstesSet; i <= kLetztesSet; ++i) {
        const QString name = Verwendbar(kind, i) ? GlobaleDaten::SetName[i] : QString();
        // A usable set without a name gets no row.
        if (!name.isEmpty())
            zeilen_ << name;
        if (i == GlobaleDaten::AktSpielSet)
            gewaehlteZeile_ = int(zeilen_.size()) - 1;
    }
    if (!zeilen_.isEmpty()) {
        const int k = std::clamp(gewaehlteZeile_, 0, int(zeilen_.size()) - 1);
        caption_ = zeilen_[k];
    }
}

void SpielsetMenue::WaehleZeile(int row)
{
    if (row < 0 || row >= zeilen_.size())
        return;
    gewaehlteZeile_ = row;
    caption_ = zeilen_[row];
}

std::int64_t SpielsetMenue::SetNummer(const QString& caption)
{
    std::int64_t found = 0;
    for (int g = kErstesSet; g <= kLetztesSet; ++g) {
        if (caption.compare(GlobaleDaten::SetName[g], Qt::CaseInsensitive) == 0)
            found = g; // no break: the last match wins
    }
    return found;
}
