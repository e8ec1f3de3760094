#include "Menu.h"
#include "Pictures.h"
#include "StartupWarmUp.h"
#include "TestFixtures.h"

#include <QFontDatabase>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the first frame draws with fonts and picture plug-ins: the menu bar and a picture.
struct FirstFrameParts
{
    QImage menuBar;
    QImage picture;
};

FirstFrameParts Draw(const QString& picturePath)
{
    QMainWindow window;
    window.setMenuBar(Menu::Instance()->CreateMenuBar(&window));
    window.resize(640, 80);
    return {window.menuBar()->grab().toImage(), Pictures::Open(picturePath)};
}

} // namespace

// The start-up warm-up loads the font configuration and the picture plug-ins beside the GUI
// thread; what the program draws must not depend on whether it has finished.
class TestStartupWarmUp : public QObject
{
    Q_OBJECT

private slots:
    // Must run first in this process: only the first use of fonts and plug-ins can race it.
    void firstFrameLooksTheSameWhileTheWarmUpRuns()
    {
        QTemporaryDir dir;
        const QString png = TestFixtures::WritePng(dir.filePath(QStringLiteral("Ball.png")), QSize(48, 32), Qt::blue);
        FirstFrameParts during;
        {
            const StartupWarmUp warmUp;
            during = Draw(png); // races the warm-up
        } // and waits for it, as the program does when it quits at once
        QVERIFY(!QFontDatabase::families().isEmpty());
        const FirstFrameParts after = Draw(png);
        QVERIFY(!during.menuBar.isNull());
        QCOMPARE(during.menuBar, after.menuBar);
        QCOMPARE(during.picture.size(), QSize(48, 32));
        QCOMPARE(during.picture, after.picture);
    }
};

QTEST_MAIN(TestStartupWarmUp)
#include "test_startup_warmup.moc"
