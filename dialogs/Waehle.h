#pragma once

#include "SpielsetMenue.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

// The "Choose game" dialog: the kind of game as six radio buttons, the game set as a button
// with a pop-up menu of the sets usable for that kind; OK closes the running game, stores the
// choice and starts the chosen game.
class Waehle : public QDialog
{
    Q_OBJECT

public:
    // Builds the dialog anew, shows it modally and returns once it has closed.
    static void ShowModal();

    // Builds the dialog and opens it with the stored kind of game and set.
    explicit Waehle(QWidget* parent = nullptr);

    // The radio button of a kind of game (1 to 6), or nullptr for another kind.
    QRadioButton* Radio(std::int64_t kind) const;
    QGroupBox* SpielartGroup() const { return spielartGroup_; }
    QLabel* SpielsetGroup() const { return spielsetGroup_; }
    QPushButton* Spielset() const { return spielset_; }
    QPushButton* Abbrechen() const { return abbrechen_; }
    QPushButton* OK() const { return ok_; }
    const SpielsetMenue& Menue() const { return menue_; }

    // Rebuilds the set menu for the kind.
    void ErstelleListe(std::int64_t kind);

protected:
    // Escape presses the cancel button.
    void reject() override;

private:
    void Layout();
    void CreateControls();
    void Event_Open();

    void Radio_Action(std::int64_t kind);
    void Spielset_Action(QAction* row);
    void Abbrechen_Action();
    void OK_Action();

    // The kind of the checked radio button; kind 6 when none of the first five is checked.
    std::int64_t GewaehlteArt() const;
    // Puts the set menu's caption on the button.
    void ZeigeCaption();

    QGroupBox* spielartGroup_ = nullptr;
    struct RadioEntry
    {
        std::int64_t kind;
        QRadioButton* button;
    };
    std::vector<RadioEntry> radios_;
    QLabel* spielsetGroup_ = nullptr;
    QPushButton* spielset_ = nullptr;
    QMenu* spielsetMenu_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QPushButton* ok_ = nullptr;
    SpielsetMenue menue_;
};
