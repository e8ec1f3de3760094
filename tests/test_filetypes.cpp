/*
 * Checks the registry of file types, the picture opener and the per-picture cache of resource
 * pictures against real files in temporary folders. The registry is global: its accessors give
 * null or an empty list until Initialize runs, and repeated Initialize calls still leave nine
 * types. Classification is checked through the folder listing, which gives each entry a type name,
 * and through TypeName on the bare file name; IsPicture and IsSound then take that type name. The
 * resource cache is reset first and pointed at a fake platform's resources folder.
 */
#include "FakePlatform.h"
#include "FileTypes.h"
#include "Pictures.h"
#include "SetsFolder.h"
#include "TestFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void typesExistOnlyAfterInitialisation()
    {
        // Relies on running first: the slots run in declaration order, and nothing in this file
        // empties the registry once a later slot has filled it.
        QVERIFY(FileTypes::Preference() == nullptr);
        QVERIFY(FileTypes::All().empty());
        FileTypes::Initialize();
        FileTypes::Initialize(); // a second call creates nothing more
        QCOMPARE(FileTypes::All().size(), std::size_t(9));
        QCOMPARE(FileTypes::Preference()->name, QStringLiteral("Preference"));
        QCOMPARE(FileTypes::PicturePNG()->name, QStringLiteral("Picture (PNG)"));
        // Each accessor hands out one object, so two calls compare equal as pointers.
        QCOMPARE(FileTypes::Preference(), FileTypes::Preference());
    }

    void classification_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("sound");
        QTest::newRow("jpg") << "Hund.jpg" << false << "Picture (JPEG)" << true << false;
        // Extensions are matched without regard to case.
        QTest::newRow("JPG upper case") << "HUND.JPG" << false << "Picture (JPEG)" << true << false;
        QTest::newRow("bmp listed with a point") << "Katze.bmp" << false << "Picture (BMP)" << true << false;
        QTest::newRow("png") << "Maus.png" << false << "Picture (PNG)" << true << false;
        QTest::newRow("gif") << "Maus.gif" << false << "Picture (Gif)" << true << false;
        QTest::newRow("pict") << "Maus.pict" << false << "Picture (PICT)" << true << false;
        // .swa files are counted as MP3 sounds.
        QTest::newRow("swa is an mp3 sound") << "Hund.swa" << false << "Sound (MP3)" << false << true;
        QTest::newRow("mp3") << "Hund.mp3" << false << "Sound (MP3)" << false << true;
        QTest::newRow("wav") << "Hund.wav" << false << "Sound (WAV)" << false << true;
        QTest::newRow("system sound") << "Hund.sfil" << false << "Sound (System)" << false << true;
        // Only listed extensions count: .jpeg and .tif give the empty type name, which is neither
        // picture nor sound.
        QTest::newRow("jpeg is not listed") << "Hund.jpeg" << false << "" << false << false;
        QTest::newRow("tif is not listed") << "Hund.tif" << false << "" << false << false;
        QTest::newRow("text file") << "liesmich.txt" << false << "" << false << false;
        QTest::newRow("no extension") << "Hund" << false << "" << false << false;
        // The preference file is known by its whole name, not by an extension.
        QTest::newRow("preference file by name") << "Pimbolo (Pref.)" << false << "Preference" << false << false;
        QTest::newRow("folder named like a picture") << "Bilder.png" << true << "" << false << false;
    }

    void classification()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, isFolder);
        QFETCH(QString, typeName);
        QFETCH(bool, picture);
        QFETCH(bool, sound);
        FileTypes::Initialize();
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // Each row gets a fresh folder holding just this one entry, so the listing has exactly
        // one.
        if (isFolder)
            QVERIFY(QDir().mkpath(path));
        else
            TestFixtures::WriteFile(path, "x");
        // As the lists take it: a folder is of no type, whatever its name says.
        const QVector<SetsFolder::Eintrag> entries = SetsFolder::Eintraege(dir.path());
        QCOMPARE(entries.size(), 1);
        const QString actual = entries.first().typ;
        QCOMPARE(actual, typeName);
        // TypeName sees only the name, so the folder row is checked through the listing alone.
        if (!isFolder)
            QCOMPARE(FileTypes::TypeName(fileName), typeName);
        QCOMPARE(FileTypes::IsPicture(actual), picture);
        QCOMPARE(FileTypes::IsSound(actual), sound);
    }

    // A missing resource picture is asked for again at every use; once loaded it is kept.
    void resourcePictureRetriesUntilItLoads()
    {
        ScopedFakePlatform platform;
        QTemporaryDir resources;
        platform->resourcesFolder = resources.path();
        ResourcePictures::ResetCache();

        // A second miss is still null: the failure is not kept, and the next call looks for the
        // file again.
        QVERIFY(ResourcePictures::Rueckseite() == nullptr);
        QVERIFY(ResourcePictures::Rueckseite() == nullptr);

        TestFixtures::WritePng(resources.filePath("Rueckseite.png"), QSize(20, 30));
        const QImage* loaded = ResourcePictures::Rueckseite();
        QVERIFY(loaded != nullptr);
        QCOMPARE(loaded->size(), QSize(20, 30));

        QVERIFY(QFile::remove(resources.filePath("Rueckseite.png")));
        QCOMPARE(ResourcePictures::Rueckseite(), loaded); // kept, the file is not read again
        QVERIFY(ResourcePictures::QuitButon() == nullptr); // each picture has its own cache
    }

    // Files that are no pictures never crash the opener and give no picture.
    void pictureOpenerRefusesBadFiles()
    {
        QTemporaryDir dir;
        QVERIFY(Pictures::Open(QString()).isNull());
        QVERIFY(Pictures::Open(dir.filePath("missing.png")).isNull());
        // A .png name with text inside must still give a null image.
        QVERIFY(Pictures::Open(TestFixtures::WriteFile(dir.filePath("text.png"), "not a picture")).isNull());
        const QString good = TestFixtures::WritePng(dir.filePath("good.png"), QSize(8, 4));
        QCOMPARE(Pictures::Open(good).size(), QSize(8, 4));
    }
};

QTEST_MAIN(TestFileTypes)
#include "test_filetypes.moc"
