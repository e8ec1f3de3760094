#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The set menu of the "Choose game" dialog: the rows of the sets usable for a kind of game,
// the selected row and the caption that the set button shows and OK reads back.
class SpielsetMenue
{
public:
    // Rebuilds the rows for the kind from the set table in GlobaleDaten. When the stored set
    // is 1 to 5 it decides the selected row: its own row, else the row of the last usable set
    // before it. The caption becomes the selected row's text, clamped into the rows; without
    // rows the caption keeps its text.
    void ErstelleListe(std::int64_t kind);

    // The user chose a row: it becomes the selected row and its text the caption.
    void WaehleZeile(int row);

    const QStringList& Zeilen() const { return zeilen_; }
    int GewaehlteZeile() const { return gewaehlteZeile_; }
    const QString& Caption() const { return caption_; }

    // Whether set 1 to 5 is usable for the kind; no set is usable for a kind outside 1 to 6.
    static bool Verwendbar(std::int64_t kind, int set);

    // The number of the set whose name equals the caption without regard to letter case; when
    // several do, the last one; 0 when none does. Every set takes part, usable or not.
    static std::int64_t SetNummer(const QString& caption);

private:
    QStringList zeilen_;
    int gewaehlteZeile_ = -1;
    QString caption_;
};
