// Real sound through SDL2_mixer under SDL's dummy driver: "opens as a sound" means the file
// decodes, and sounds overlap.
#include "QtPlatform.h"
#include "SinglePictureFixture.h"
#include "TestFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestSoundPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOnlyWhatDecodes_data();
    void opensOnlyWhatDecodes();
    void soundsOverlap();
    void bareNameIsLookedForBesideTheApplication();

private:
    QTemporaryDir dir_;
    QtPlatform platform_;
};

void TestSoundPlatform::initTestCase()
{
    QVERIFY(dir_.isValid());
    TestFixtures::WriteWav(dir_.filePath(QStringLiteral("ok.wav")));
    SinglePictureFixture::WriteMp3(dir_.filePath(QStringLiteral("ok.mp3")));
    TestFixtures::WriteFile(dir_.filePath(QStringLiteral("x.mp3")), "this is text, not a sound\n");
    TestFixtures::WriteFile(dir_.filePath(QStringLiteral("x.wav")), "RIFF....WAVEbroken");
    TestFixtures::WriteFile(dir_.filePath(QStringLiteral("empty.mp3")), QByteArray());
    QDir(dir_.path()).mkdir(QStringLiteral("folder.mp3"));
}

void TestSoundPlatform::opensOnlyWhatDecodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a wav") << "ok.wav" << true;
    QTest::newRow("an mp3") << "ok.mp3" << true;
    QTest::newRow("text named mp3") << "x.mp3" << false;
    QTest::newRow("a damaged wav") << "x.wav" << false;
    QTest::newRow("an empty file") << "empty.mp3" << false;
    QTest::newRow("a folder") << "folder.mp3" << false;
    QTest::newRow("a missing file") << "missing.mp3" << false;
}

void TestSoundPlatform::opensOnlyWhatDecodes()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QCOMPARE(platform_.PlaySound(dir_.filePath(name)), opens);
}

// More sounds than the mixer's first channels: each starts, none stops another.
void TestSoundPlatform::soundsOverlap()
{
    const QString longSound = TestFixtures::WriteWav(dir_.filePath(QStringLiteral("long.wav")), 3000);
    for (int i = 0; i < 40; ++i)
        QVERIFY2(platform_.PlaySound(longSound), qPrintable(QString::number(i)));
}

void TestSoundPlatform::bareNameIsLookedForBesideTheApplication()
{
    // ".wav" is the sound name of an empty picture path. One in the working folder must not
    // play: a bare name means a file beside the application.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    TestFixtures::WriteWav(dir_.filePath(QStringLiteral(".wav")));
    const bool played = platform_.PlaySound(QStringLiteral(".wav"));
    QDir::setCurrent(saved);
    QVERIFY(!QFile::exists(QDir(platform_.AppFolder()).filePath(QStringLiteral(".wav"))));
    QVERIFY(!played);
}

QTEST_MAIN(TestSoundPlatform)
#include "test_sound_platform.moc"
