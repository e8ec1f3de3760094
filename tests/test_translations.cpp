// What a user whose language is German sees: the program's German table as the program ships it
// (every localisable key has its translation, and the blanks and tabs that the pieces of joined
// messages rely on survive the translation), and Qt's own dialogs, buttons and key names in
// German from Qt's table, both loaded the way main() loads them.

#include "App.h"
#include "GlobaleDaten.h"
#include "MemoryBoard.h"
#include "Menu.h"
#include "QtPlatform.h"
#include "Resourcen.h"
#include "TestFixtures.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

struct Text {
    const char* key;
    QString defaultText;
    QString (*lookup)(const QString&);
};

QList<Text> ResourcenTexts()
{
    QList<Text> texts;
#define PIMBOLO_LIST_TEXT(name, text) texts.append({"Resourcen." #name, QStringLiteral(text), &Resourcen::name});
    PIMBOLO_RESOURCEN(PIMBOLO_LIST_TEXT)
#undef PIMBOLO_LIST_TEXT
    return texts;
}

// Texts whose German is the same as the English default on purpose.
const QStringList SameInGerman = {QStringLiteral("Resourcen.VersionsAusgabe"),
                                  QStringLiteral("Resourcen.MenueAblageBeendenShort"),
                                  QStringLiteral("Resourcen.ResSetsDP"),
                                  QStringLiteral("GlobaleDaten.DokuDatei")};

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

    // The program's and Qt's tables, installed as main() installs them.
    std::unique_ptr<Translations> installed_;
    // The program's German table alone, to look into.
    QTranslator translator_;

private slots:
    void initTestCase()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
        installed_ = std::make_unique<Translations>();
        QVERIFY(translator_.load(QLocale(), QStringLiteral("pimbolo"), QStringLiteral("_"), QStringLiteral(":/i18n")));
    }

    void germanUserSeesGermanTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("german");
        QTest::newRow("File menu") << Resourcen::MenuAblage() << QStringLiteral("Ablage");
        QTest::newRow("quit item") << Resourcen::MenueAblageBeenden() << QStringLiteral("Beenden");
        QTest::newRow("quit shortcut") << Resourcen::MenueAblageBeendenShort() << QStringLiteral("Q");
        QTest::newRow("game") << Resourcen::SpielRandom() << QStringLiteral("Bilder nach Zufall");
        QTest::newRow("big memory") << Resourcen::SpielMemoryGross() << QStringLiteral("Gleiche Bilder finden (groß)");
        QTest::newRow("quotes kept") << Resourcen::VoreinMenue06() << QStringLiteral("Knopf \"Beenden\" zeigen");
        QTest::newRow("one real tab") << Resourcen::VoreinMenue04() << QStringLiteral("Titel\tTyp");
        QTest::newRow("memory message piece") << Resourcen::GameMemory01B() << QStringLiteral(" Bilder für dieses Spiel.");
        QTest::newRow("memory message")
            << MemoryBoard::ZuWenigBilderText()
            << QStringLiteral("Sie brauchen mindestens 6 Bilder für dieses Spiel.\r\rBitte legen Sie genügend Bilder in das Set.");
        QTest::newRow("guide file name") << GlobaleDaten::DokuDatei() << QStringLiteral("User guide.pdf");
        QTest::newRow("sets folder message")
            << app::ResNichtSetOrdner() << QStringLiteral("Der gewählte Ordner enthält nicht die nötigen Sets (Set 1, Set 2...)");
    }

    void germanUserSeesGermanTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, german);
        QCOMPARE(text, german);
    }

    // A key missing from the table would silently show English in a German menu.
    void everyResourcenKeyHasAGermanText()
    {
        const QList<Text> texts = ResourcenTexts();
        QCOMPARE(texts.size(), 48);
        for (const Text& text : texts) {
            const QString german = translator_.translate(nullptr, text.key);
            QVERIFY2(!german.isEmpty(), text.key);
            QCOMPARE(text.lookup(QString()), german);
            if (!SameInGerman.contains(QLatin1String(text.key)))
                QVERIFY2(german != text.defaultText, text.key);
        }
    }

    // Messages are joined from pieces: "Der Ordner 'Set " + "3" + "' existiert nicht." needs
    // the blanks at the ends exactly where the English has them.
    void blanksAndTabsAtTheEndsMatchTheDefaults()
    {
        for (const Text& text : ResourcenTexts()) {
            const QString german = translator_.translate(nullptr, text.key);
            QVERIFY2(german.startsWith(QLatin1Char(' ')) == text.defaultText.startsWith(QLatin1Char(' ')), text.key);
            QVERIFY2(german.endsWith(QLatin1Char(' ')) == text.defaultText.endsWith(QLatin1Char(' ')), text.key);
            QVERIFY2(german.count(QLatin1Char('\t')) == text.defaultText.count(QLatin1Char('\t')), text.key);
        }
    }

    void otherKeysHaveGermanTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("guide") << QStringLiteral("GlobaleDaten.DokuDatei");
        QTest::newRow("sets folder not found") << QStringLiteral("app.ResSetOrdnerNichtGefunden");
        QTest::newRow("not a sets folder") << QStringLiteral("app.ResNichtSetOrdner");
        QTest::newRow("preferences: not a sets folder") << QStringLiteral("VoreinMenue.ResNichtSetOrdner");
        QTest::newRow("preferences not saved") << QStringLiteral("app.ResPrefNichtGeschrieben");
    }

    void otherKeysHaveGermanTexts()
    {
        QFETCH(QString, key);
        QVERIFY(!translator_.translate(nullptr, key.toUtf8().constData()).isEmpty());
    }

    void setsFolderRequestKeepsItsParagraphBreak()
    {
        const QString request = app::ResSetOrdnerNichtGefunden();
        QVERIFY(request.startsWith(QStringLiteral("Der Ordner mit den Sets")));
        QVERIFY(request.contains(QStringLiteral("\n\n")));
    }

    // The folder chooser of the preferences is Qt's own dialog: its title, labels and buttons
    // come from Qt's table.
    void folderChooserSpeaksGerman()
    {
        QMap<QString, QString> shown;
        TestFixtures::WhenModalShows<QFileDialog>([&shown](QFileDialog* dialog) {
            shown[QStringLiteral("title")] = dialog->windowTitle();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                shown[label->objectName()] = label->text();
            if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                shown[QStringLiteral("type")] = types->currentText();
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
                for (QAbstractButton* button : buttons->buttons())
                    shown[QString::number(int(buttons->buttonRole(button)))] = button->text();
            }
            dialog->reject();
        });
        QtPlatform platform;
        QCOMPARE(platform.ChooseFolder(), QString());

        const QList<QPair<QString, QString>> german = {
            {QStringLiteral("title"), QStringLiteral("Verzeichnis suchen")},
            {QStringLiteral("lookInLabel"), QStringLiteral("Suchen in:")},
            {QStringLiteral("fileNameLabel"), QStringLiteral("Verzeichnis:")},
            {QStringLiteral("fileTypeLabel"), QStringLiteral("Dateien des Typs:")},
            {QStringLiteral("type"), QStringLiteral("Verzeichnisse")},
            {QString::number(int(QDialogButtonBox::AcceptRole)), QStringLiteral("&Auswählen")},
            {QString::number(int(QDialogButtonBox::RejectRole)), QStringLiteral("Abbrechen")},
        };
        for (const auto& [what, text] : german)
            QVERIFY2(shown.value(what) == text, qPrintable(what + QStringLiteral(": ") + shown.value(what)));
    }

    // A message box: the program's German text, and the button Qt adds from its own table.
    void messageBoxSpeaksGerman()
    {
        QString text;
        QStringList buttons;
        TestFixtures::WhenModalShows<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            box->accept();
        });
        QtPlatform platform;
        platform.ShowMessage(MemoryBoard::ZuWenigBilderText());
        QCOMPARE(text, QStringLiteral("Sie brauchen mindestens 6 Bilder für dieses Spiel.\n\nBitte legen Sie genügend Bilder in das Set."));
        QCOMPARE(buttons, QStringList{QCoreApplication::translate("QPlatformTheme", "OK")});
    }

    // The context menu of the set names' text fields in the preferences is Qt's own.
    void textFieldMenuSpeaksGerman()
    {
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(items.contains(QStringLiteral("&Rückgängig")) && items.contains(QStringLiteral("Einf&ügen"))
                     && items.contains(QStringLiteral("Alles auswählen")),
                 qPrintable(items.join(u',')));
    }

    // The menus show the shortcuts' keys by their German names, and the shortcuts, stored as
    // "Cmd+O" and the like, still mean the same keys under Qt's German table.
    void menuShortcutsKeepTheirKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("choose game") << QStringLiteral("AblageSpielwechseln") << QKeySequence(Qt::CTRL | Qt::Key_O)
                                     << QStringLiteral("Strg+O");
        QTest::newRow("fullscreen") << QStringLiteral("AblageFullscreen") << QKeySequence(Qt::CTRL | Qt::Key_F)
                                    << QStringLiteral("Strg+F");
        QTest::newRow("quit") << QStringLiteral("AblageBeenden") << QKeySequence(Qt::CTRL | Qt::Key_Q)
                              << QStringLiteral("Strg+Q");
        QTest::newRow("user guide") << QStringLiteral("PimboloHelp") << QKeySequence(Qt::CTRL | Qt::Key_Question)
                                    << QStringLiteral("Strg+?");
    }

    void menuShortcutsKeepTheirKeys()
    {
        QFETCH(QString, item);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, shown);
        QAction* action = Menu::Instance()->Item(item);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), keys);
        QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), shown);
    }
};

int main(int argc, char** argv)
{
    // A German user: the language comes from LANG alone, as on a typical desktop.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", "de_DE.UTF-8");
    QApplication application(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
