#pragma once

#include "VoreinMenueElemente.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The preferences window: the general options and the sets folder on the tab "General", the
// name, usable-for flags and file list of each of the five sets on the tabs "Set 1" to "Set 5".
// It edits GlobaleDaten directly; OK stores everything and writes the preference file.
class VoreinMenue : public QDialog
{
    Q_OBJECT

public:
    // Builds the window anew, shows it modally and returns once it has closed.
    static void ShowModal();

    // Builds the window (properties, then controls) and loads it from GlobaleDaten; it stays
    // hidden until the caller shows it.
    explicit VoreinMenue(QWidget* parent = nullptr);
    ~VoreinMenue() override;

    // The message shown for a chosen folder that holds no sets.
    static QString ResNichtSetOrdner(const QString& language = QString());

    // The controls.
    QTabWidget* VoreinTab() const { return voreinTab_; }
    QCheckBox* TonAusgabe() const { return tonAusgabe_; }
    QCheckBox* AutoPlay() const { return autoPlay_; }
    QCheckBox* ZeigeEnde() const { return zeigeEnde_; }
    QLabel* SetsText() const { return setsText_; }
    QPushButton* SetsButton() const { return setsButton_; }
    VoreinMenueElemente::Abbrechen* Abbrechen(std::int64_t index) const { return abbrechen_(index); }
    VoreinMenueElemente::OK* OK(std::int64_t index) const { return ok_(index); }
    VoreinMenueElemente::NameText* NameText(std::int64_t index) const { return nameText_(index); }
    VoreinMenueElemente::Name* Name(std::int64_t index) const { return name_(index); }
    VoreinMenueElemente::VerwendText* VerwendText(std::int64_t index) const { return verwendText_(index); }
    VoreinMenueElemente::RandomPlay* RandomPlay(std::int64_t index) const { return randomPlay_(index); }
    VoreinMenueElemente::Letter* Letter(std::int64_t index) const { return letter_(index); }
    VoreinMenueElemente::KeyPress* KeyPress(std::int64_t index) const { return keyPress_(index); }
    VoreinMenueElemente::Memory* Memory(std::int64_t index) const { return memory_(index); }
    VoreinMenueElemente::GuessNumber* GuessNumber(std::int64_t index) const { return guessNumber_(index); }
    VoreinMenueElemente::Dateien* Dateien(std::int64_t index) const { return dateien_(index); }

    // A member of a control array by the array's name ("OK", "Name"...) and its index;
    // nullptr for an unknown array or an index without a member.
    QWidget* Member(const QString& arrayName, std::int64_t index) const;

    // The handlers.
    void Event_Open();
    void VoreinTab_Change();
    void Abbrechen_Action(QPushButton* button);
    void OK_Action(QPushButton* button);
    void SetsButton_Action();

    // Fills the file list of set n from the set's folder; a missing folder ends the application.
    void Erstelleliste(std::int64_t n);

protected:
    // Return and Escape answer the OK and Cancel buttons of the tab in front.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Layout();
    void CreateControls();

    // Creation steps shared by several controls.
    void CreateAbbrechen(std::int64_t k);
    void CreateOK(std::int64_t k);
    void CreateSetControls(std::int64_t k);
    // Gives a control its place on tab k, in window coordinates.
    void Place(std::int64_t k, QWidget* control, const QRect& designRect);
    // The default-button mark follows the tab in front.
    void MarkDefaultButton();

    class TabSeite;

    QTabWidget* voreinTab_ = nullptr;
    std::array<TabSeite*, 6> seiten_{};
    QCheckBox* tonAusgabe_ = nullptr;
    QCheckBox* autoPlay_ = nullptr;
    QCheckBox* zeigeEnde_ = nullptr;
    QLabel* setsText_ = nullptr;
    QPushButton* setsButton_ = nullptr;
    // What each name field showed when the window opened: a name still showing that is not
    // stored anew, so it keeps its bytes.
    std::array<QString, 6> geladeneNamen_;

    VoreinMenueElemente::ControlArray<VoreinMenueElemente::Abbrechen> abbrechen_{QStringLiteral("Abbrechen")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::OK> ok_{QStringLiteral("OK")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::NameText> nameText_{QStringLiteral("NameText")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::Name> name_{QStringLiteral("Name")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::VerwendText> verwendText_{QStringLiteral("VerwendText")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::RandomPlay> randomPlay_{QStringLiteral("RandomPlay")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::Letter> letter_{QStringLiteral("Letter")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::KeyPress> keyPress_{QStringLiteral("KeyPress")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::Memory> memory_{QStringLiteral("Memory")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::GuessNumber> guessNumber_{QStringLiteral("GuessNumber")};
    VoreinMenueElemente::ControlArray<VoreinMenueElemente::Dateien> dateien_{QStringLiteral("Dateien")};
    QHash<QString, const VoreinMenueElemente::ControlArrayBase*> arrays_;
};
