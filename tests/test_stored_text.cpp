/*
 * Checks that StoredText keeps the bytes of stored names and paths intact: FromBytes turns any
 * bytes into a held QString that ToBytes turns back into exactly those bytes, Shown gives the
 * readable text, and CutBytes shortens to a byte limit without splitting a character. LocalFile is
 * then checked to list, measure and open a file whose name is not UTF-8 by its exact bytes, and to
 * refuse to open anything but a regular file. Each _data slot fills rows that QTest feeds, one run
 * per row, to the slot of the same name.
 */
#include "LocalFile.h"
#include "StoredText.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Names and paths that must reach the disk and the preference file exactly as they were stored.
class TestStoredText : public QObject
{
    Q_OBJECT

private slots:
    void bytesComeBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("Set 1") << QStringLiteral("Set 1");
        QTest::newRow("utf-8") << QByteArray("Fr\xc3\xbc" "chte") << QStringLiteral("Früchte");
        // Where the bytes are not valid UTF-8, the rows expect the Windows-1252 reading of each
        // byte: here 0xFC shows as ü, the same text as the UTF-8 row above.
        QTest::newRow("latin-1") << QByteArray("Fr\xfc" "chte") << QStringLiteral("Früchte");
        QTest::newRow("mac roman") << QByteArray("Fr\x9f" "chte") << QStringLiteral("FrŸchte");
        QTest::newRow("lone 0x80") << QByteArray("\x80") << QStringLiteral("€");
        // A byte that Windows-1252 leaves undefined shows as U+FFFD, yet the row still expects
        // that byte itself back from ToBytes.
        QTest::newRow("cp1252 hole") << QByteArray("a\x81") << QStringLiteral("a\uFFFD");
        // Valid UTF-8 is decoded as it stands, so a leading byte-order mark stays in the shown
        // text.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfTiere") << QStringLiteral("\uFEFFTiere");
        QTest::newRow("cut sequence") << QByteArray("\xc3") << QStringLiteral("Ã");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("í\u00A0€");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("À¯");
        QTest::newRow("beyond plane 16") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("ô\u0090€€").replace(QChar(0x90), QChar(0xFFFD));
        QTest::newRow("emoji") << QByteArray("\xf0\x9f\x90\xb6") << QStringLiteral("🐶");
        QTest::newRow("nul") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }
    void bytesComeBackUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // held is not the shown text: in the rows with U+FFFD, Shown loses the byte, while ToBytes
        // must still give it back.
        const QString held = StoredText::FromBytes(bytes);
        QCOMPARE(StoredText::ToBytes(held), bytes);
        QCOMPARE(StoredText::Shown(held), shown);
    }

    void everyByteValueRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(StoredText::ToBytes(StoredText::FromBytes(all)), all);
        // Appending the upper half again puts 0x80 to 0xFF right after 0xFF, a second arrangement
        // of high bytes that must also come back unchanged.
        QCOMPARE(StoredText::ToBytes(StoredText::FromBytes(all + all.mid(0x80))), all + all.mid(0x80));
    }

    void cutKeepsWholeCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("max");
        QTest::addColumn<QByteArray>("cut");
        QTest::newRow("fits") << QByteArray("abc") << 3 << QByteArray("abc");
        // ü takes two bytes, so a limit of 2 would split it after a; the cut drops the whole
        // character instead.
        QTest::newRow("two-byte split") << QByteArray("a\xc3\xbc") << 2 << QByteArray("a");
        // 0xFC alone is not UTF-8 and counts as one byte, so it fits into the limit of 2.
        QTest::newRow("foreign byte is one") << QByteArray("a\xfc" "b") << 2 << QByteArray("a\xfc");
        const QByteArray umlauts = QString(200, QChar(0xFC)).toUtf8();
        // 200 ü make 400 bytes; 127 whole characters are 254 bytes and a 128th would need 256, so
        // the odd limit of 255 leaves 254.
        QTest::newRow("255 of two-byte characters") << umlauts << 255 << umlauts.left(254);
    }
    void cutKeepsWholeCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, max);
        QFETCH(QByteArray, cut);
        QCOMPARE(StoredText::CutBytes(StoredText::FromBytes(bytes), max), cut);
    }

    void filesAreFoundAndReadByTheirBytes()
    {
        QTemporaryDir dir;
        const QByteArray name = "Fr\xfc" "chte.txt";
        const QByteArray full = QFile::encodeName(dir.path()) + '/' + name;
        // The folder's removal goes by decoded names and would miss this one.
        const auto removeFile = qScopeGuard([&full] { ::unlink(full.constData()); });
        // fopen gets the raw bytes, so the name on disk is exactly name and not a re-encoded form
        // of it.
        FILE* f = std::fopen(full.constData(), "wb");
        QVERIFY(f);
        std::fputs("Inhalt", f);
        std::fclose(f);

        const QStringList names = LocalFile::EntryNames(dir.path());
        QCOMPARE(names.size(), 1);
        // The listed QString must convert back to the disk bytes, or the calls below could not
        // find the file.
        QCOMPARE(StoredText::ToBytes(names.first()), name);
        // The path is joined as a QString, so IsRegularFile, RegularFileSize and OpenForReading
        // must each map the held name back to the same bytes.
        const QString path = dir.path() + '/' + names.first();
        QVERIFY(LocalFile::IsRegularFile(path));
        QCOMPARE(LocalFile::RegularFileSize(path), qint64(6));
        QFile file;
        QVERIFY(LocalFile::OpenForReading(file, path));
        QCOMPARE(file.readAll(), QByteArray("Inhalt"));
    }

    void onlyRegularFilesOpen()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("a.wav");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString dangling = dir.filePath("weg.png");
        QVERIFY(QFile::link(dir.filePath("nirgends"), dangling));

        QFile file;
        QVERIFY(!LocalFile::OpenForReading(file, fifo)); // returns at once: no writer needed
        // A folder, a dangling link and a character device fail to open as well, and no failed
        // attempt leaves file open.
        QVERIFY(!LocalFile::OpenForReading(file, dir.path()));
        QVERIFY(!LocalFile::OpenForReading(file, dangling));
        QVERIFY(!LocalFile::OpenForReading(file, "/dev/zero"));
        QVERIFY(!file.isOpen());
        QCOMPARE(LocalFile::KindOf(fifo), LocalFile::Kind::Other);
        QCOMPARE(LocalFile::KindOf(dangling), LocalFile::Kind::Missing);
        QCOMPARE(LocalFile::KindOf(dir.path()), LocalFile::Kind::Folder);
        // RegularFileSize gives -1 for anything that is not a regular file, here the FIFO.
        QCOMPARE(LocalFile::RegularFileSize(fifo), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestStoredText)
#include "test_stored_text.moc"
