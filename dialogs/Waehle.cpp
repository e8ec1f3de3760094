#include "Waehle.h"

#include "App.h"
#include "DialogPlacement.h"
#include "GameKinds.h"
#include "GlobaleDaten.h"
#include "Resourcen.h"
#include "StoredText.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// The radio buttons' names, in the order of the list of kinds.
constexpr std::array<const char*, 6> kRadioNamen = {
    "RandomRadio", "KeypressRadio", "LetterRadio", "MemoryRadioKlein", "MemoryRadioGross", "NumberRadio",
};

// A set name as a person sees it (see StoredText::Shown), as plain text: an "&" in a name marks
// no shortcut. The menu itself holds the names as stored and compares those.
QString AlsText(const QString& name)
{
    return StoredText::Shown(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

constexpr QPoint kGroupOrigin(13, 13);

// The kind that OK stores when none of the radio buttons before it is checked.
constexpr std::int64_t kLetzteArt = 6;

} // namespace

void Waehle::ShowModal()
{
    Waehle dialog;
    DialogPlacement::ZentriereAufBildschirm(&dialog);
    dialog.exec();
}

Waehle::Waehle(QWidget* parent)
    : QDialog(parent)
{
    Layout();
    CreateControls();
    // The dialog is built for one showing, so it opens with the stored state right away.
    Event_Open();
}

void Waehle::Layout()
{
    setWindowTitle(Resourcen::Open00());
    // A movable modal dialog with a title bar and no window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(274, 284);
}

void Waehle::CreateControls()
{
    spielartGroup_ = new QGroupBox(Resourcen::Open01(), this);
    spielartGroup_->setObjectName(QStringLiteral("SpielartGroup"));
    spielartGroup_->setGeometry(kGroupOrigin.x(), kGroupOrigin.y(), 237, 154);

    int row = 0;
    for (const GameKinds::GameKind& kind : GameKinds::All()) {
        if (row >= int(kRadioNamen.size()))
            break;
        auto* radio = new QRadioButton(kind.displayText(QString()), spielartGroup_);
        radio->setObjectName(QLatin1String(kRadioNamen[row]));
        radio->setGeometry(QRect(QPoint(29, 35 + 20 * row) - kGroupOrigin, QSize(215, 20)));
        // Not reached with Tab; a click gives it focus, as for any radio button.
        radio->setFocusPolicy(Qt::ClickFocus);
        const std::int64_t value = kind.kind;
        connect(radio, &QRadioButton::toggled, this, [this, value](bool checked) {
            if (checked)
                Radio_Action(value);
        });
        radios_.push_back({value, radio});
        ++row;
    }

    spielsetGroup_ = new QLabel(Resourcen::Open02(), this);
    spielsetGroup_->setObjectName(QStringLiteral("SpielsetGroup"));
    spielsetGroup_->setGeometry(13, 178, 60, 16);

    spielset_ = new QPushButton(this);
    spielset_->setObjectName(QStringLiteral("Spielset"));
    spielset_->setGeometry(29, 203, 221, 22);
    spielset_->setFocusPolicy(Qt::NoFocus);
    spielset_->setAutoDefault(false);
    spielsetMenu_ = new QMenu(spielset_);
    spielset_->setMenu(spielsetMenu_);
    connect(spielsetMenu_, &QMenu::triggered, this, &Waehle::Spielset_Action);

    abbrechen_ = new QPushButton(Resourcen::CancelCaption(), this);
    abbrechen_->setObjectName(QStringLiteral("Abbrechen"));
    abbrechen_->setGeometry(73, 247, 90, 20);
    abbrechen_->setFocusPolicy(Qt::NoFocus);
    abbrechen_->setAutoDefault(false);
    connect(abbrechen_, &QPushButton::clicked, this, &Waehle::Abbrechen_Action);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setGeometry(193, 247, 62, 20);
    ok_->setFocusPolicy(Qt::NoFocus);
    ok_->setAutoDefault(false);
    ok_->setDefault(true); // Return presses it
    connect(ok_, &QPushButton::clicked, this, &Waehle::OK_Action);
}

QRadioButton* Waehle::Radio(std::int64_t kind) const
{
    for (const RadioEntry& entry : radios_) {
        if (entry.kind == kind)
            return entry.button;
    }
    return nullptr;
}

void Waehle::Event_Open()
{
    // The stored kind's button is checked; another stored kind checks none.
    for (const RadioEntry& entry : radios_) {
        if (entry.kind == GlobaleDaten::AktSpielArt)
            entry.button->setChecked(true);
    }
    ErstelleListe(GlobaleDaten::AktSpielArt);
}

void Waehle::ErstelleListe(std::int64_t kind)
{
    menue_.ErstelleListe(kind);
    spielsetMenu_->clear();
    for (const QString& zeile : menue_.Zeilen())
        spielsetMenu_->addAction(AlsText(zeile));
    ZeigeCaption();
}

void Waehle::Radio_Action(std::int64_t kind)
{
    ErstelleListe(kind);
}

void Waehle::Spielset_Action(QAction* row)
{
    menue_.WaehleZeile(int(spielsetMenu_->actions().indexOf(row)));
    ZeigeCaption();
}

void Waehle::ZeigeCaption()
{
    spielset_->setText(AlsText(menue_.Caption()));
}

std::int64_t Waehle::GewaehlteArt() const
{
    for (const RadioEntry& entry : radios_) {
        if (entry.kind == kLetzteArt)
            break; // its button is not read: it is what remains
        if (entry.button->isChecked())
            return entry.kind;
    }
    return kLetzteArt;
}

void Waehle::OK_Action()
{
    // The running game closes while the stored kind still names it.
    App()->SchliesseSpiel();
    GlobaleDaten::AktSpielArt = GewaehlteArt();
    GlobaleDaten::AktSpielSet = SpielsetMenue::SetNummer(menue_.Caption());
    App()->StarteSpiel();
    accept();
}

void Waehle::Abbrechen_Action()
{
    QDialog::reject();
}

void Waehle::reject()
{
    Abbrechen_Action();
}
