#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QIODevice;
class QMainWindow;

// The application object: start-up and shut-down, the seven menu commands of the application,
// and starting and closing the game of the current kind. It holds no state of its own:
// everything lives in GlobaleDaten.
class app : public QObject
{
    Q_OBJECT

public:
    // Version data.
    static constexpr int MajorVersion = 4;
    static constexpr int MinorVersion = 3;
    static constexpr int BugVersion = 0;
    static constexpr int NonReleaseVersion = 426;
    static constexpr int StageCode = 3; // final release
    static QString ShortVersion();
    static QString LongVersion();
    static QString PackageInfo();

    // Creates the application object with its version data and the shared menu bar, and
    // binds the application's menu handlers.
    app();
    ~app() override;

    // The application's events.
    void Event_Open();
    void Event_Close();
    void Event_EnableMenuItems();

    // The menu commands; each answers not handled (false).
    bool AppleAbout_Action();
    bool AblageVoreinstellungen_Action();
    bool AblageSpielwechseln_Action();
    bool QuellbarkWeb_Action();
    bool QuellbarkMail_Action();
    bool PimboloWeb_Action();
    bool PimboloHelp_Action();

    // Writes the preference file (app/PrefFile.cpp).
    virtual void SchreibePref();
    // Builds the lists of the current set and shows the window of the current kind of game.
    virtual void StarteSpiel();
    // Closes the window of the current kind of game.
    virtual void SchliesseSpiel();
    // The name of the application's resources folder.
    QString GetResourceOrdner() const;

    // The menu item "User guide...", looked up anew in the menu bar.
    static QAction* PimboloHelp();
    // The mail link to the maker.
    static QString MailLink();
    // The path of the user guide: the executable's folder, its parent, "Resources", the guide.
    QString DokuPfad() const;

    // Start-up work, run by the open event.
    void Initialise();
    bool GetDokuAvailable() const;

    // Preference file (app/PrefFile.cpp).
    void LesePref();
    // Reads the record from an open stream into GlobaleDaten.
    void LesePrefDaten(QIODevice& stream);
    void SetInitialDaten();

    // Sets folder and lists (app/SetsFolder.cpp). False when the application is ending because
    // no usable sets folder was found: then nothing further may happen.
    bool ErstellDateiListe();
    static QString ResSetOrdnerNichtGefunden(const QString& language = QString());
    static QString ResNichtSetOrdner(const QString& language = QString());

protected:
    // Closing the application's own window quits, as it is the only window left.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes setOrdner a folder to list, asking the user for the sets folder where it is
    // missing. False after the fatal message, when the application is ending.
    bool CorrSetOrdner(QString& setOrdner, const QString& setNummer);

    void AddMenuHandlers();
    // Without a game window, Linux would show no menu bar at all: the application then shows
    // the bar in a plain window of its own so that a parent can still choose a game or quit.
    void ZeigeAppFenster(bool show);

    QPointer<QMainWindow> appFenster_;
};

// The one application object.
app* App();
