/*
 * Builds and runs the preferences window. A tab widget holds a General page and five set pages,
 * each a TabSeite that places controls by design coordinates. Per-set controls are registered by
 * index in VoreinMenueElemente control arrays, reached through accessors such as Name(k), and also
 * listed by name in arrays_ for Member. Event_Open loads every control from GlobaleDaten, and
 * switching to a set tab fills its file list from disk. The sets button stores an accepted folder
 * at once, OK copies every control back and writes the preference file, and Cancel only rejects.
 */
#include "VoreinMenue.h"

#include "App.h"
#include "GlobaleDaten.h"
#include "Platform.h"
#include "PrefRecord.h"
#include "Resourcen.h"
#include "SetFolderView.h"
#include "StoredText.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <utility>
#include <vector>

namespace E = VoreinMenueElemente;

namespace {

constexpr int kFensterBreite = 420;
// The tab panel is made 338 high, 9 more than this.
constexpr int kFensterHoehe = 329;
// Index 0 stands for General, so arrays indexed by set number hold six entries.
constexpr int kSetAnzahl = 5;

// Controls that are no tab stops still take the focus when clicked (a name field must).
void KeinTabStopp(QWidget* control)
{
    control->setFocusPolicy(Qt::ClickFocus);
}

// A folder's name is plain text on the button: an "&" in it marks no shortcut.
QString AlsCaption(QString name)
{
    // "A&B" becomes "A&&B", which the button shows as "A&B".
    return name.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A name typed into the window as the set table holds it: UTF-8, cut at a character boundary
// to what the preference file can store.
QString GetippterName(const QString& text)
{
    // Through UTF-8 first: a lone surrogate pasted in becomes U+FFFD, never a stored byte.
    const QString plain = QString::fromUtf8(text.toUtf8());
    return StoredText::FromBytes(StoredText::CutBytes(plain, PrefRecord::MaxStringBytes));
}

// The user may resize the columns of the file lists of sets 1, 3 and 5 only.
bool SpaltenVeraenderbar(std::int64_t k)
{
    return k % 2 == 1;
}

} // namespace

// One tab of the window. Its controls are placed in window coordinates, as the design gives
// them; the tab's own position below the tab bar is subtracted whenever the panel lays it out.
class VoreinMenue::TabSeite : public QWidget
{
public:
    // The panel is kept so that Offset can map the page into it.
    explicit TabSeite(QTabWidget* panel)
        : panel_(panel)
    {
    }

    void Place(QWidget* control, const QRect& designRect)
    {
        // The design rect is recorded so that Reposition can place the control again after the
        // page moves.
        placed_.emplace_back(control, designRect);
        // Before the page sits inside the panel the offset is zero, so the first placement may be
        // provisional.
        control->setGeometry(designRect.translated(-Offset()));
    }

    void Reposition()
    {
        const QPoint offset = Offset();
        // QPointer turns null when a control is destroyed, and such entries are skipped.
        for (const auto& [control, rect] : placed_) {
            if (control)
                control->setGeometry(rect.translated(-offset));
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The page's position in the panel is only known once the panel lays it out, so every
        // resize and show places the controls again.
        Reposition();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        Reposition();
    }

private:
    QPoint Offset() const
    {
        // The panel sits at the window's origin, so panel coordinates equal window coordinates.
        // With the page at (4, 28), a design rect at (19, 50) lands at (15, 22).
        return panel_->isAncestorOf(this) ? mapTo(panel_, QPoint(0, 0)) : QPoint(0, 0);
    }

    QTabWidget* panel_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> placed_;
};

void VoreinMenue::ShowModal()
{
    // Parented to the front window; exec blocks until the window closes.
    VoreinMenue dialog(QApplication::activeWindow());
    dialog.exec();
}

VoreinMenue::VoreinMenue(QWidget* parent)
    : QDialog(parent)
{
    // Every control array must be listed here, or Member cannot find it by name.
    for (const E::ControlArrayBase* array : std::initializer_list<const E::ControlArrayBase*>{
             &abbrechen_, &ok_, &nameText_, &name_, &verwendText_, &randomPlay_, &letter_, &keyPress_, &memory_,
             &guessNumber_, &dateien_})
        arrays_.insert(array->Name(), array);
    // Design defaults are set first, then Event_Open overwrites them from GlobaleDaten.
    Layout();
    CreateControls();
    Event_Open();
}

VoreinMenue::~VoreinMenue() = default;

QString VoreinMenue::ResNichtSetOrdner(const QString& language)
{
    return Resourcen::Lookup("VoreinMenue.ResNichtSetOrdner",
                             QStringLiteral("This selected folder does not contain the necessary sets (Set 1, Set 2...)"),
                             language);
}

QWidget* VoreinMenue::Member(const QString& arrayName, std::int64_t index) const
{
    // QHash::value yields nullptr for an unknown array name.
    const E::ControlArrayBase* array = arrays_.value(arrayName, nullptr);
    return array ? array->Widget(index) : nullptr;
}

// ---- Building -------------------------------------------------------------------------------

void VoreinMenue::Layout()
{
    setWindowTitle(Resourcen::VoreinMenue00());
    // A movable modal window: title bar, close and minimise buttons, no zoom, fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(false);
    setFixedSize(kFensterBreite, kFensterHoehe);
}

void VoreinMenue::Place(std::int64_t k, QWidget* control, const QRect& designRect)
{
    // k is the tab index, 0 for General and 1 to 5 for the sets, and is not range-checked.
    seiten_[static_cast<std::size_t>(k)]->Place(control, designRect);
}

void VoreinMenue::CreateControls()
{
    // Every control: created, added to its tab, given its text, given its design values, and
    // only then wired, so that building runs no handler.
    voreinTab_ = new QTabWidget(this);
    voreinTab_->setObjectName(QStringLiteral("VoreinTab"));
    // The tab index, the seiten_ index and the set number coincide.
    QStringList tabs{Resourcen::VoreinMenue01()};
    for (int k = 1; k <= kSetAnzahl; ++k)
        tabs << QStringLiteral("Set %1").arg(k);
    for (int i = 0; i < tabs.size(); ++i) {
        seiten_[static_cast<std::size_t>(i)] = new TabSeite(voreinTab_);
        voreinTab_->addTab(seiten_[static_cast<std::size_t>(i)], tabs[i]);
    }
    // The panel reaches 9 pixels below the window's bottom edge.
    voreinTab_->setGeometry(0, 0, kFensterBreite, 338);
    voreinTab_->setCurrentIndex(0);
    voreinTab_->setUsesScrollButtons(false);
    KeinTabStopp(voreinTab_);
    KeinTabStopp(voreinTab_->tabBar());
    // Connected only after the tabs exist and tab 0 is current, so building never loads a file
    // list.
    connect(voreinTab_, &QTabWidget::currentChanged, this, &VoreinMenue::VoreinTab_Change);
    // Runs after VoreinTab_Change on each switch and moves the default mark to the new tab.
    connect(voreinTab_, &QTabWidget::currentChanged, this, &VoreinMenue::MarkDefaultButton);

    // General gets its own Cancel and OK; the set pages get theirs in CreateSetControls.
    CreateAbbrechen(0);
    CreateOK(0);

    tonAusgabe_ = new QCheckBox(seiten_[0]);
    tonAusgabe_->setObjectName(QStringLiteral("TonAusgabe"));
    tonAusgabe_->setText(Resourcen::VoreinMenue02());
    Place(0, tonAusgabe_, QRect(19, 50, 149, 20));
    // This and the other design check states are overwritten by Event_Open.
    tonAusgabe_->setChecked(true);
    KeinTabStopp(tonAusgabe_);

    autoPlay_ = new QCheckBox(seiten_[0]);
    autoPlay_->setObjectName(QStringLiteral("AutoPlay"));
    autoPlay_->setText(Resourcen::VoreinMenue03());
    Place(0, autoPlay_, QRect(19, 80, 336, 20));
    autoPlay_->setChecked(true);
    KeinTabStopp(autoPlay_);

    zeigeEnde_ = new QCheckBox(seiten_[0]);
    zeigeEnde_->setObjectName(QStringLiteral("ZeigeEnde"));
    zeigeEnde_->setText(Resourcen::VoreinMenue06());
    Place(0, zeigeEnde_, QRect(19, 110, 336, 20));
    zeigeEnde_->setChecked(false);
    KeinTabStopp(zeigeEnde_);

    for (int k = 1; k <= kSetAnzahl; ++k)
        CreateSetControls(k);

    setsText_ = new QLabel(seiten_[0]);
    setsText_->setObjectName(QStringLiteral("SetsText"));
    setsText_->setText(Resourcen::ResSetsDP());
    Place(0, setsText_, QRect(20, 140, 37, 18));

    setsButton_ = new QPushButton(seiten_[0]);
    setsButton_->setObjectName(QStringLiteral("SetsButton"));
    Place(0, setsButton_, QRect(60, 139, 349, 20));
    // A placeholder text, replaced by the folder caption in Event_Open.
    setsButton_->setText(QStringLiteral("Button"));
    setsButton_->setAutoDefault(false);
    connect(setsButton_, &QPushButton::clicked, this, &VoreinMenue::SetsButton_Action);

    // Focus order: "General" first, then the set tabs, each in its design order.
    std::vector<QWidget*> order{tonAusgabe_, autoPlay_, zeigeEnde_, setsText_, setsButton_, Abbrechen(0), OK(0)};
    for (int k = 1; k <= kSetAnzahl; ++k) {
        order.insert(order.end(), {NameText(k), Name(k), VerwendText(k), RandomPlay(k), Letter(k), KeyPress(k),
                                   Memory(k), GuessNumber(k), Dateien(k), Abbrechen(k), OK(k)});
    }
    // Chains each control to the next, so Tab walks the whole list in order.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void VoreinMenue::CreateAbbrechen(std::int64_t k)
{
    // The button carries its index; after Register, Abbrechen(k) reads it back from the array.
    auto* button = new E::Abbrechen(k);
    button->setParent(seiten_[static_cast<std::size_t>(k)]);
    abbrechen_.Register(button);
    Abbrechen(k)->setText(Resourcen::CancelCaption());
    Place(k, Abbrechen(k), QRect(227, 296, 90, 20));
    Abbrechen(k)->setAutoDefault(false);
    KeinTabStopp(Abbrechen(k));
    // The lambda hands over the clicked button itself, which the handler checks by type.
    connect(Abbrechen(k), &QPushButton::clicked, this, [this, button] { Abbrechen_Action(button); });
}

void VoreinMenue::CreateOK(std::int64_t k)
{
    auto* button = new E::OK(k);
    button->setParent(seiten_[static_cast<std::size_t>(k)]);
    ok_.Register(button);
    OK(k)->setText(QStringLiteral("OK"));
    Place(k, OK(k), QRect(347, 296, 62, 20));
    OK(k)->setAutoDefault(false);
    KeinTabStopp(OK(k));
    connect(OK(k), &QPushButton::clicked, this, [this, button] { OK_Action(button); });
}

void VoreinMenue::CreateSetControls(std::int64_t k)
{
    QWidget* seite = seiten_[static_cast<std::size_t>(k)];

    auto* nameText = new E::NameText(k);
    nameText->setParent(seite);
    nameText_.Register(nameText);
    NameText(k)->setText(QStringLiteral("Name:"));
    Place(k, NameText(k), QRect(11, k == 3 ? 38 : 37, 50, 16));

    auto* name = new E::Name(k);
    name->setParent(seite);
    name_.Register(name);
    Place(k, Name(k), QRect(62, k == 2 ? 34 : 35, 347, 22));
    // A placeholder, replaced by the stored name in Event_Open.
    Name(k)->setText(QStringLiteral("Set 1"));
    KeinTabStopp(Name(k));

    auto* verwendText = new E::VerwendText(k);
    verwendText->setParent(seite);
    verwendText_.Register(verwendText);
    VerwendText(k)->setText(Resourcen::VoreinMenue05());
    Place(k, VerwendText(k), QRect(11, 66, 114, 18));

    // The five usable-for boxes: two columns, three rows.
    auto box = [&](auto* member, auto& array, const QString& text, const QRect& rect, bool checked) {
        member->setParent(seite);
        array.Register(member);
        // Reads the member back through the array at index k, as the accessors do.
        QCheckBox* control = array(k);
        control->setText(text);
        Place(k, control, rect);
        control->setChecked(checked);
        KeinTabStopp(control);
    };
    // Of the five boxes only RandomPlay starts checked; Event_Open sets all of them from the set
    // table.
    box(new E::RandomPlay(k), randomPlay_, Resourcen::SpielRandom(), QRect(13, 85, 195, 20), true);
    box(new E::Letter(k), letter_, Resourcen::SpielLetter(), QRect(220, 85, 180, 20), false);
    box(new E::KeyPress(k), keyPress_, Resourcen::SpielKeyPress(), QRect(13, 105, 195, 20), false);
    box(new E::Memory(k), memory_, Resourcen::SpielMemory(), QRect(220, 105, 180, 20), false);
    box(new E::GuessNumber(k), guessNumber_, Resourcen::SpielZahlenRaten(), QRect(13, 125, 195, 20), false);

    auto* dateien = new E::Dateien(k);
    dateien->setParent(seite);
    dateien_.Register(dateien);
    // One resource holds both headings separated by a tab; a missing second part yields an empty
    // heading.
    const QStringList headings = Resourcen::VoreinMenue04().split(QLatin1Char('\t'));
    Dateien(k)->setColumnCount(2);
    Dateien(k)->setHeaderLabels({headings.value(0), headings.value(1)});
    QTreeWidget* list = Dateien(k);
    Place(k, list, QRect(11, 156, 398, 121));
    list->setHeaderHidden(false);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setSortingEnabled(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(true);
    // Only column 0 can be fixed or resizable; the last column stretches to fill the rest.
    list->header()->setSectionResizeMode(0, SpaltenVeraenderbar(k) ? QHeaderView::Interactive : QHeaderView::Fixed);
    // The width is already 398 from Place, so the first column gets 398 × 70 / 100 = 278 pixels.
    list->setColumnWidth(0, list->width() * 70 / 100);
    KeinTabStopp(list);

    CreateAbbrechen(k);
    CreateOK(k);
}

// ---- Handlers -------------------------------------------------------------------------------

void VoreinMenue::Event_Open()
{
    tonAusgabe_->setChecked(GlobaleDaten::PrefTonAusgabe);
    autoPlay_->setChecked(GlobaleDaten::PrefAutoPlay);
    zeigeEnde_->setChecked(GlobaleDaten::PrefZeigeEnde);

    setsButton_->setText(AlsCaption(SetFolderView::SetsButtonCaption()));

    for (int k = 1; k <= kSetAnzahl; ++k) {
        // The name is converted from its stored form to shown text.
        Name(k)->setText(StoredText::Shown(GlobaleDaten::SetName[k]));
        // Recorded so that OK_Action can tell whether the user edited this name.
        geladeneNamen_[std::size_t(k)] = Name(k)->text();
        RandomPlay(k)->setChecked(GlobaleDaten::SetRandom[k]);
        Letter(k)->setChecked(GlobaleDaten::SetLetter[k]);
        Memory(k)->setChecked(GlobaleDaten::SetMemory[k]);
        KeyPress(k)->setChecked(GlobaleDaten::SetKeyPress[k]);
        GuessNumber(k)->setChecked(GlobaleDaten::SetNumbers[k]);
    }
}

void VoreinMenue::VoreinTab_Change()
{
    const int v = voreinTab_->currentIndex();
    // Tab 0 (General) has no file list; any other index is the set number.
    if (v > 0)
        Erstelleliste(v);
}

void VoreinMenue::Erstelleliste(std::int64_t n)
{
    if (!SetFolderView::SetFolderExists(n)) {
        CurrentPlatform().ShowMessage(SetFolderView::MissingSetFolderMessage(n));
        CurrentPlatform().Quit(0);
    }
    QTreeWidget* list = Dateien(n);
    if (!list)
        return;
    // Cleared and read again from disk on every visit to the tab.
    list->clear();
    for (const SetFolderView::FileRow& row : SetFolderView::ListFolder(SetFolderView::SetFolderPath(n)))
        new QTreeWidgetItem(list, {StoredText::Shown(row.name), row.typeName});
}

void VoreinMenue::SetsButton_Action()
{
    const QString chosen = CurrentPlatform().ChooseFolder();
    switch (SetFolderView::CheckChosenFolder(chosen)) {
    case SetFolderView::ChosenFolder::Ignored:
        return;
    case SetFolderView::ChosenFolder::NoSets:
        CurrentPlatform().ShowMessage(ResNichtSetOrdner());
        return;
    case SetFolderView::ChosenFolder::Accepted:
        // Written to GlobaleDaten right away, before OK; the caption is then recomputed from it.
        GlobaleDaten::PrefSetsPfad = chosen;
        setsButton_->setText(AlsCaption(SetFolderView::SetsButtonCaption()));
        return;
    }
}

void VoreinMenue::OK_Action(QPushButton* button)
{
    // Any of the six OK buttons; which one makes no difference.
    if (!dynamic_cast<E::OK*>(button))
        return;

    GlobaleDaten::PrefTonAusgabe = tonAusgabe_->isChecked();
    GlobaleDaten::PrefAutoPlay = autoPlay_->isChecked();
    GlobaleDaten::PrefZeigeEnde = zeigeEnde_->isChecked();

    for (int k = 1; k <= kSetAnzahl; ++k) {
        // A name left as it was shown keeps its stored bytes, whatever their encoding.
        if (Name(k)->text() != geladeneNamen_[std::size_t(k)])
            GlobaleDaten::SetName[k] = GetippterName(Name(k)->text());
        // The usable-for flags are always copied back, whether or not they changed.
        GlobaleDaten::SetRandom[k] = RandomPlay(k)->isChecked();
        GlobaleDaten::SetLetter[k] = Letter(k)->isChecked();
        GlobaleDaten::SetMemory[k] = Memory(k)->isChecked();
        GlobaleDaten::SetKeyPress[k] = KeyPress(k)->isChecked();
        GlobaleDaten::SetNumbers[k] = GuessNumber(k)->isChecked();
    }

    // When App() returns null, the values stay in GlobaleDaten but no preference file is written.
    if (app* application = App())
        application->SchreibePref();
    accept();
}

void VoreinMenue::Abbrechen_Action(QPushButton* button)
{
    // Any of the six Cancel buttons. A sets folder chosen meanwhile is already stored.
    if (!dynamic_cast<E::Abbrechen*>(button))
        return;
    reject();
}

// ---- Platform events ------------------------------------------------------------------------

void VoreinMenue::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter arrives with KeypadModifier and still counts as plain. Ctrl+Return, for
    // example, goes straight to QDialog.
    const bool plain = !event->modifiers()
                       || (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain) {
        const int tab = voreinTab_->currentIndex();
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With six tabs, tab is 0 to 5, the same indices that CreateOK filled.
            if (QPushButton* ok = OK(tab)) {
                ok->click();
                return;
            }
            break;
        case Qt::Key_Escape:
            if (QPushButton* cancel = Abbrechen(tab)) {
                cancel->click();
                return;
            }
            break;
        default:
            break;
        }
    }
    // Every other key, and Return or Escape without a matching button, gets QDialog's handling.
    QDialog::keyPressEvent(event);
}

void VoreinMenue::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Pages that were not yet laid out get their final offsets now.
    for (TabSeite* seite : seiten_)
        seite->Reposition();
    MarkDefaultButton();
}

void VoreinMenue::MarkDefaultButton()
{
    const int tab = voreinTab_->currentIndex();
    for (int k = 0; k <= kSetAnzahl; ++k)
        OK(k)->setDefault(k == tab);
}
