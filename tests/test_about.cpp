// The about box: the version line, the pictures, and dismissing it with OK, Return or Escape.
#include "About.h"
#include "App.h"
#include "FakePlatform.h"
#include "GlobaleDaten.h"
#include "Menu.h"
#include "TestFixtures.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs act on the next modal dialog as soon as it shows, so that no modal loop is left open.
void WhenModalShows(std::function<void(QWidget*)> act)
{
    // The timer is parented to qApp, so it outlives this function and keeps polling after the
    // caller goes on into the blocking call that opens the modal dialog.
    auto* poll = new QTimer(qApp);
    // The lambda is not mutable, so the count of ticks lives in shared storage that each copy of
    // the lambda can increment.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer is stopped before act runs, so a tick during act cannot call it a second
            // time.
            poll->stop();
            // deleteLater rather than delete, because the timer is still emitting the signal that
            // runs this lambda.
            poll->deleteLater();
            act(modal);
        } else if (++*tries > 500) {
            // After 500 ticks of 10 ms, about five seconds, the polling gives up without calling
            // act, so the caller's own checks fail instead of hanging.
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// grab() renders the widget into a pixmap, so the colour is read from what the widget paints.
QColor PixelAt(QWidget& widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void versionLine_data();
    void versionLine();

    void boxHasItsDesignAndTexts();
    void canvasesShowTheirPictures_data();
    void canvasesShowTheirPictures();
    void dismissingHidesAndRefreshesTheMenuItems_data();
    void dismissingHidesAndRefreshesTheMenuItems();
    void eachShowingFormsTheVersionLineAnew();

private:
    // These are held by pointer so that init can build them fresh for each test and cleanup can
    // destroy them in a chosen order.
    std::unique_ptr<QTemporaryDir> resources_;
    std::unique_ptr<ScopedFakePlatform> platform_;
    std::unique_ptr<app> application_;
};

void TestAbout::init()
{
    // Program state is reset first, so nothing from an earlier test reaches the new application.
    TestFixtures::ResetProgramState();
    resources_ = std::make_unique<QTemporaryDir>();
    platform_ = std::make_unique<ScopedFakePlatform>();
    (*platform_)->resourcesFolder = resources_->path();
    // The application is built last, after the fake platform already points at the empty resources
    // folder.
    application_ = std::make_unique<app>();
}

void TestAbout::cleanup()
{
    // Torn down in the reverse order of init: the application goes before the platform it uses,
    // and the folder goes last.
    application_.reset();
    platform_.reset();
    resources_.reset();
}

void TestAbout::versionLine_data()
{
    QTest::addColumn<QString>("vorlage");
    QTest::addColumn<qint64>("patch");
    QTest::addColumn<QString>("line");
    // ^0 becomes major.minor, here 4.3; a patch above zero adds ".patch", so 12 gives "4.3.12",
    // while 0 and -1 add nothing.
    QTest::newRow("patch 0 adds nothing") << "Version ^0 M" << qint64(0) << "Version 4.3 M";
    QTest::newRow("patch 1") << "Version ^0 M" << qint64(1) << "Version 4.3.1 M";
    QTest::newRow("patch 12") << "Version ^0 M" << qint64(12) << "Version 4.3.12 M";
    QTest::newRow("patch -1 adds nothing") << "Version ^0 M" << qint64(-1) << "Version 4.3 M";
    // Only the first ^0 is replaced: "^0 und ^0" with patch 2 gives "4.3.2 und ^0".
    QTest::newRow("only the first ^0") << "^0 und ^0" << qint64(2) << "4.3.2 und ^0";
    QTest::newRow("no ^0: unchanged") << "Version M" << qint64(2) << "Version M";
    QTest::newRow("a lone ^ stays") << "v^ ^0^" << qint64(0) << "v^ 4.3^";
}

void TestAbout::versionLine()
{
    QFETCH(QString, vorlage);
    QFETCH(qint64, patch);
    QFETCH(QString, line);
    QCOMPARE(VersionsZeile(vorlage, 4, 3, patch), line);
}

void TestAbout::boxHasItsDesignAndTexts()
{
    About box;
    // The title is compared as UTF-8 bytes, independent of how string literals in the source are
    // encoded.
    QCOMPARE(box.windowTitle().toUtf8(), QByteArray("\xc3\x9c" "ber..."));
    QCOMPARE(box.size(), QSize(554, 270));
    // Equal minimum and maximum sizes fix the box at 554 x 270.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(box.isModal());
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    // With no close button, the box is dismissed only through OK, Return or Escape.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)));

    QCOMPARE(box.Version()->text(), QStringLiteral("Version 4.3 M"));
    QCOMPARE(box.StaticText3()->text(),
             QStringLiteral("My special gratitude is for Jorin Kalvet for the lovely animal pictures."));
    QVERIFY(!box.StaticText1()->text().isEmpty());
    QCOMPARE(box.StaticText2()->text(), GlobaleDaten::KontaktAdresse());
    QCOMPARE(box.OK()->text(), QStringLiteral("OK"));
    // Because OK is the default button, Return triggers it.
    QVERIFY(box.OK()->isDefault());
    QCOMPARE(box.Canvas1()->geometry(), QRect(6, 28, 201, 216));
    QCOMPARE(box.Canvas2()->geometry(), QRect(219, 21, 320, 70));
    QCOMPARE(box.OK()->geometry(), QRect(476, 231, 58, 20));
}

void TestAbout::canvasesShowTheirPictures_data()
{
    QTest::addColumn<bool>("aboutBildPresent");
    QTest::newRow("both pictures") << true;
    QTest::newRow("AboutBild.png missing") << false;
}

void TestAbout::canvasesShowTheirPictures()
{
    QFETCH(bool, aboutBildPresent);
    const QDir folder(resources_->path());
    if (aboutBildPresent)
        TestFixtures::WritePng(folder.filePath(QStringLiteral("AboutBild.png")), QSize(201, 216), Qt::red);
    TestFixtures::WritePng(folder.filePath(QStringLiteral("Schriftzug.png")), QSize(320, 70), Qt::blue);

    About box;
    // (2, 2) lies left of both canvases, since Canvas1 begins at x = 6, so it samples the box's
    // own background.
    const QColor background = PixelAt(box, QPoint(2, 2));
    // The middle of Canvas1: half of 201 x 216 is about (100, 108), offset by its origin (6, 28).
    QCOMPARE(PixelAt(box, QPoint(6 + 100, 28 + 108)), aboutBildPresent ? QColor(Qt::red) : background);
    QCOMPARE(PixelAt(box, QPoint(219 + 2, 21 + 2)), QColor(Qt::blue));
    // The rest of the box is there all the same.
    QCOMPARE(box.Version()->text(), QStringLiteral("Version 4.3 M"));
}

void TestAbout::dismissingHidesAndRefreshesTheMenuItems_data()
{
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestAbout::dismissingHidesAndRefreshesTheMenuItems()
{
    QFETCH(int, key);
    // The guide item's state is brought up to date when the box goes away.
    GlobaleDaten::DokuAvailable = true;
    QAction* guide = Menu::Instance()->Item(QStringLiteral("PimboloHelp"));
    // The item is disabled first, so finding it enabled after the box goes shows that dismissing
    // refreshed it.
    guide->setEnabled(false);

    About box;
    box.show();
    // The box must be exposed on screen before key clicks or the button click can dismiss it.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (key)
        QTest::keyClick(&box, Qt::Key(key));
    else
        box.OK()->click();

    QVERIFY(!box.isVisible());
    QVERIFY(guide->isEnabled());
}

void TestAbout::eachShowingFormsTheVersionLineAnew()
{
    // Two showings in a row check that the second does not reuse a stale version line.
    for (int showing = 0; showing < 2; ++showing) {
        QString line;
        // The callback is set up before AppleAbout_Action, because that call blocks in the
        // dialog's modal loop until Escape closes it.
        WhenModalShows([&line](QWidget* modal) {
            auto* box = qobject_cast<About*>(modal);
            QVERIFY(box);
            line = box->Version()->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(application_->AppleAbout_Action(), false);
        QCOMPARE(line, QStringLiteral("Version 4.3 M"));
    }
    // Both dialogs have closed, so no modal loop is left open.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
