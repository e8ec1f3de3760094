<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="Resourcen.VersionsAusgabe">
        <source>Version ^0 M</source>
        <translation>Version ^0 M</translation>
    </message>
    <message id="Resourcen.MenueAblageBeenden">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="Resourcen.SpielRandom">
        <source>Pictures by random</source>
        <translation>Bilder nach Zufall</translation>
    </message>
    <message id="Resourcen.SpielKeyPress">
        <source>Picture by Keypress</source>
        <translation>Bild per Tastendruck</translation>
    </message>
    <message id="Resourcen.SpielMemory">
        <source>Find same pictures</source>
        <translation>Gleiche Bilder finden</translation>
    </message>
    <message id="Resourcen.SpielLetter">
        <source>Guess first letter</source>
        <translation>Anfangsbuchstaben raten</translation>
    </message>
    <message id="Resourcen.SpielMemoryKlein">
        <source>Find same pictures (Small)</source>
        <translation>Gleiche Bilder finden (klein)</translation>
    </message>
    <message id="Resourcen.SpielMemoryGross">
        <source>Find same pictures (Big)</source>
        <translation>Gleiche Bilder finden (groß)</translation>
    </message>
    <message id="Resourcen.ErstellDateiListe01">
        <source>No game set was selected. No pictures can therefore be shown.</source>
        <translation>Es wurde kein Spielset ausgewählt. Deshalb können keine Bilder gezeigt werden.</translation>
    </message>
    <message id="Resourcen.ErstellDateiListe02A">
        <source>The folder &apos;Set </source>
        <translation>Der Ordner &apos;Set </translation>
    </message>
    <message id="Resourcen.ErstellDateiListe02B">
        <source>&apos; doesn&apos;t exist.</source>
        <translation>&apos; existiert nicht.</translation>
    </message>
    <message id="Resourcen.ErstellDateiListe02C">
        <source>Please, create this again or copy it from the original archive. </source>
        <translation>Bitte legen Sie ihn wieder an oder kopieren Sie ihn aus dem Originalarchiv. </translation>
    </message>
    <message id="Resourcen.ErstellDateiListe02D">
        <source>Pimbolo needs this folder to work correctly and therefore Pimbolo will end.</source>
        <translation>Pimbolo braucht diesen Ordner, um richtig zu arbeiten, und wird deshalb beendet.</translation>
    </message>
    <message id="Resourcen.About01">
        <source>My special gratitude is for Jorin Kalvet for the lovely animal pictures.</source>
        <translation>Mein besonderer Dank gilt Jorin Kalvet für die schönen Tierbilder.</translation>
    </message>
    <message id="Resourcen.MenuAppleAbout">
        <source>About Pimbolo...</source>
        <translation>Über Pimbolo...</translation>
    </message>
    <message id="Resourcen.MenuAblage">
        <source>File</source>
        <translation>Ablage</translation>
    </message>
    <message id="Resourcen.MenuAblageSpielwechseln">
        <source>Choose game...</source>
        <translation>Spiel wählen...</translation>
    </message>
    <message id="Resourcen.MenuAblageFullscreen">
        <source>Fullscreen</source>
        <translation>Vollbild</translation>
    </message>
    <message id="Resourcen.MenuHelpQuellbarkWeb">
        <source>Quell Bark GbR on the web...</source>
        <translation>Quell Bark GbR im Web...</translation>
    </message>
    <message id="Resourcen.MenuHelpQuellbarkMail">
        <source>Mail to Quell Bark GbR</source>
        <translation>E-Mail an Quell Bark GbR</translation>
    </message>
    <message id="Resourcen.MenuHelpPimboloWeb">
        <source>Pimbolo on the web...</source>
        <translation>Pimbolo im Web...</translation>
    </message>
    <message id="Resourcen.VoreinMenue01">
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message id="Resourcen.VoreinMenue00">
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="Resourcen.VoreinMenue02">
        <source>Output of sound</source>
        <translation>Tonausgabe</translation>
    </message>
    <message id="Resourcen.VoreinMenue03">
        <source>Automatic repetition</source>
        <translation>Automatische Wiederholung</translation>
    </message>
    <message id="Resourcen.CancelCaption">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="Resourcen.VoreinMenue05">
        <source>Usable for:</source>
        <translation>Verwendbar für:</translation>
    </message>
    <message id="Resourcen.VoreinMenue04">
        <source>Title&#x9;Type</source>
        <translation>Titel&#x9;Typ</translation>
    </message>
    <message id="Resourcen.VoreinMenue01A">
        <source>The folder &apos;Set </source>
        <translation>Der Ordner &apos;Set </translation>
    </message>
    <message id="Resourcen.VoreinMenue01B">
        <source>&apos; doesn&apos;t exist.</source>
        <translation>&apos; existiert nicht.</translation>
    </message>
    <message id="Resourcen.VoreinMenue01C">
        <source>Please, create this again or copy it from the original archive. </source>
        <translation>Bitte legen Sie ihn wieder an oder kopieren Sie ihn aus dem Originalarchiv. </translation>
    </message>
    <message id="Resourcen.VoreinMenue01D">
        <source>Pimbolo needs this folder to work correctly and therefore Pimbolo will end.</source>
        <translation>Pimbolo braucht diesen Ordner, um richtig zu arbeiten, und wird deshalb beendet.</translation>
    </message>
    <message id="Resourcen.Open01">
        <source>Kind of game:</source>
        <translation>Spielart:</translation>
    </message>
    <message id="Resourcen.Open02">
        <source>Gameset:</source>
        <translation>Spielset:</translation>
    </message>
    <message id="Resourcen.Open00">
        <source>Choose game</source>
        <translation>Spiel wählen</translation>
    </message>
    <message id="Resourcen.GameMemory01A">
        <source>You need at least </source>
        <translation>Sie brauchen mindestens </translation>
    </message>
    <message id="Resourcen.GameMemory01B">
        <source> pictures for this game.</source>
        <translation> Bilder für dieses Spiel.</translation>
    </message>
    <message id="Resourcen.GameMemory01C">
        <source>Please, put the sufficient number of pictures into the set.</source>
        <translation>Bitte legen Sie genügend Bilder in das Set.</translation>
    </message>
    <message id="Resourcen.MenueAblageBeendenShort">
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message id="Resourcen.LeeresSet">
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message id="Resourcen.MenuHelp">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="Resourcen.VoreinMenue06">
        <source>Show Button &quot;Quit&quot;</source>
        <translation>Knopf &quot;Beenden&quot; zeigen</translation>
    </message>
    <message id="Resourcen.Figuren">
        <source>Figures</source>
        <translation>Figuren</translation>
    </message>
    <message id="Resourcen.Tierbilder">
        <source>Animals</source>
        <translation>Tierbilder</translation>
    </message>
    <message id="Resourcen.SpielZahlenRaten">
        <source>Guess Numbers</source>
        <translation>Zahlen raten</translation>
    </message>
    <message id="Resourcen.MenuAblageVoreinstellungen">
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message id="Resourcen.ResSetsDP">
        <source>Sets:</source>
        <translation>Sets:</translation>
    </message>
    <message id="Resourcen.MenDoku">
        <source>User guide...</source>
        <translation>Anleitung...</translation>
    </message>
    <message id="GlobaleDaten.DokuDatei">
        <source>User guide.pdf</source>
        <translation>User guide.pdf</translation>
    </message>
    <message id="app.ResSetOrdnerNichtGefunden">
        <source>The folder with the sets was not found.

Please select the folder with the sets (Set 1, Set 2,...) in the following dialog.</source>
        <translation>Der Ordner mit den Sets wurde nicht gefunden.

Bitte wählen Sie im folgenden Dialog den Ordner mit den Sets (Set 1, Set 2,...) aus.</translation>
    </message>
    <message id="app.ResNichtSetOrdner">
        <source>This selected folder does not contain the necessary sets (Set 1, Set 2...)</source>
        <translation>Der gewählte Ordner enthält nicht die nötigen Sets (Set 1, Set 2...)</translation>
    </message>
    <message id="app.ResPrefNichtGeschrieben">
        <source>The preferences could not be saved in the file "%1".

%2</source>
        <translation>Die Einstellungen konnten nicht in der Datei „%1“ gespeichert werden.

%2</translation>
    </message>
    <message id="VoreinMenue.ResNichtSetOrdner">
        <source>This selected folder does not contain the necessary sets (Set 1, Set 2...)</source>
        <translation>Der gewählte Ordner enthält nicht die nötigen Sets (Set 1, Set 2...)</translation>
    </message>
</context>
</TS>
