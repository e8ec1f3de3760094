#pragma once

// A set folder, resource pictures and a scripted platform for the tests of the single-picture
// games. Header-only: each test program includes it.

#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "Pictures.h"
#include "SinglePictureGame.h"
#include "TestFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace SinglePictureFixture {

// Colours of the resource pictures, so that a test can find them among the pixels.
inline const QColor QuitColour{10, 20, 30};
inline const QColor WrongColour{200, 0, 200};

// A few frames of a silent MPEG-1 layer III stream (128 kbit/s, 44.1 kHz): a real MP3 that
// libsndfile decodes.
inline QString WriteMp3(const QString& path)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return TestFixtures::WriteFile(path, frame.repeated(20));
}

// A game set in a temporary folder, entered into the lists of GlobaleDaten, with the program's
// colours set and the resource pictures QuitButon (56 x 51) and BildWrong (500 x 500) in place.
class Set
{
public:
    explicit Set(FakePlatform& fake)
    {
        TestFixtures::ResetProgramState();
        GlobaleDaten::Rot = QColor(250, 169, 147);
        GlobaleDaten::Blau = QColor(193, 228, 235);
        GlobaleDaten::Gelb = QColor(255, 249, 188);
        GlobaleDaten::Gruen = QColor(226, 240, 136);
        GlobaleDaten::PrefTonAusgabe = true;
        fake.appFolder = dir_.path();
        fake.resourcesFolder = dir_.filePath(QStringLiteral("Resources"));
        fake.preferencesFolder = dir_.filePath(QStringLiteral("Preferences"));
        TestFixtures::WritePng(QDir(fake.resourcesFolder).filePath(QStringLiteral("QuitButon.png")), QSize(56, 51),
                               QuitColour);
        TestFixtures::WritePng(QDir(fake.resourcesFolder).filePath(QStringLiteral("BildWrong.png")),
                               QSize(500, 500), WrongColour);
        QDir().mkpath(Folder());
    }

    QString Folder() const { return dir_.filePath(QStringLiteral("Set 1")); }
    QString Path(const QString& name) const { return QDir(Folder()).filePath(name); }

    // A one-colour PNG named name, listed as the next picture of the set.
    QString AddPicture(const QString& name, QColor colour = Qt::red, QSize size = QSize(100, 50))
    {
        const QString path = TestFixtures::WritePng(Path(name), size, colour);
        List(name, path);
        return path;
    }
    // Lists a file (of any content) as the next picture of the set.
    void List(const QString& name, const QString& path)
    {
        GlobaleDaten::BildName[std::size_t(GlobaleDaten::BildAnzahl)] = name;
        GlobaleDaten::BildPfad[std::size_t(GlobaleDaten::BildAnzahl)] = path;
        ++GlobaleDaten::BildAnzahl;
    }
    // A WAV named name, listed as the next sound of the set.
    QString AddSound(const QString& name)
    {
        const QString path = TestFixtures::WriteWav(Path(name));
        ListSound(path);
        return path;
    }
    // Lists a file (of any content) as the next sound of the set.
    void ListSound(const QString& path)
    {
        GlobaleDaten::TonPfad[std::size_t(GlobaleDaten::TonAnzahl)] = path;
        ++GlobaleDaten::TonAnzahl;
    }

private:
    QTemporaryDir dir_;
};

// Processes events until the last step's picture has come from the worker threads; false when it
// does not come within the suite's limit.
inline bool WaitForPicture(const SinglePictureGame& game)
{
    return QTest::qWaitFor([&game] { return !game.PictureWaiting(); }, TestFixtures::PatienceMs);
}

// The colour of one pixel of what a widget shows now.
inline QColor PixelAt(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}

// Closes a game window the way the application does and lets Qt destroy it.
template <class W>
void Close(W* window)
{
    if (!window)
        return;
    window->Schliessen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The game window of class W, opened through its accessor for the lifetime of the object and
// then closed. Declare it after the platform and the set, so that it goes first.
template <class W>
class OpenGame
{
public:
    OpenGame()
        : window_(W::Instance())
    {
    }
    ~OpenGame() { Close(window_.data()); }
    W* operator->() const { return window_; }
    W* get() const { return window_; }

private:
    QPointer<W> window_;
};

// A window for the rules alone: records what they ask of it, in order.
class RecordingView : public SinglePictureView
{
public:
    QSize CanvasSize() override { return canvas; }
    qreal DevicePixelRatio() override { return devicePixelRatio; }
    void Repaint() override { calls << QStringLiteral("Repaint"); }
    void TimerOff() override { calls << QStringLiteral("TimerOff"); }
    void TimerOn(bool singleShot) override
    {
        calls << (singleShot ? QStringLiteral("TimerOnce") : QStringLiteral("TimerRepeating"));
    }
    void StartHold() override { holding = true; }
    void EndHold() override { holding = false; }
    int Count(const QString& call) const { return int(calls.count(call)); }

    QSize canvas{800, 600};
    qreal devicePixelRatio = 1.0;
    QStringList calls;
    bool holding = false; // the hold of the previous frame runs
};

} // namespace SinglePictureFixture
