// The pictures of the single-picture games prepared away from the GUI thread: the packed form
// gives back exactly the pixels prepared on the spot (close to them for a photo that came as a
// JPEG), the cache keeps to its budget without losing every picture to a round of keys, the next
// step's picture is prepared first, a step whose picture is not ready answers at once and the
// newest step wins, and scripted random numbers give the same steps with pictures prepared ahead
// as without.
#include "DecodeBudget.h"
#include "FirstFrame.h"
#include "GameRules.h"
#include "KeypressGame.h"
#include "LetterGame.h"
#include "PictureCache.h"
#include "PictureStorageFixture.h"
#include "RandomGame.h"
#include "SinglePictureFixture.h"

#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace SinglePictureFixture;

namespace {

// A picture with soft shapes and noise, as a photo has; with alpha when asked.
QImage PhotoLike(QSize size, bool alpha, quint32 seed)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(Qt::transparent);
    QPainter g(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(90, 140, 220, alpha ? 40 : 255));
    sky.setColorAt(1, QColor(230, 200, 150, alpha ? 250 : 255));
    g.fillRect(image.rect(), sky);
    g.end();
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(31)) - 15;
            line[x] = qRgba(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) - n, 0, 255),
                            std::clamp(qBlue(line[x]) + n, 0, 255), qAlpha(line[x]));
        }
    }
    return image;
}

QString WritePicture(const QString& path, const QImage& image)
{
    if (!image.save(path))
        return QString();
    return path;
}

// count different 400 x 300 photos "0.png", "1.png", ... in the set's folder (not listed).
QStringList WritePhotos(Set& set, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << WritePicture(set.Path(QStringLiteral("%1.png").arg(i)), PhotoLike(QSize(400, 300), false, quint32(i)));
    return paths;
}

// The canvas as the game paints it.
QImage Painted(const SinglePictureGame& game, QSize canvas, qreal devicePixelRatio = 1.0)
{
    QImage frame((QSizeF(canvas) * devicePixelRatio).toSize(), QImage::Format_RGB32);
    frame.setDevicePixelRatio(devicePixelRatio);
    QPainter g(&frame);
    game.Paint(g, canvas);
    return frame;
}

// Processes events until the game's preparer has nothing left to do.
bool WaitUntilIdle(SinglePictureGame& game)
{
    return QTest::qWaitFor([&game] { return game.Preparer().Idle(); }, TestFixtures::PatienceMs);
}

} // namespace

class TestPreparedPictures : public QObject
{
    Q_OBJECT

private slots:
    void packedPictureUnpacksToThePreparedPixels_data();
    void packedPictureUnpacksToThePreparedPixels();
    void photoFromAJpegIsKeptAsJpeg_data();
    void photoFromAJpegIsKeptAsJpeg();
    void unpackedFrameInUseIsNeverReusedAndAFreedOneIs();
    void cacheKeepsToItsBudgetAndRoundsOfKeysFindPicturesKept();
    void preparingAheadStopsWhenTheCacheIsFull();
    void nextPictureIsPreparedFirstAndKept();
    void requestHurriesTheNextPicturesDecode();
    void cachedStepShowsThePixelsPreparedOnTheSpot();
    void keypressPreparesOnePicturePerFirstCharacter();
    void scriptedRandomsGiveTheSameStepsWithAndWithoutPreparingAhead_data();
    void scriptedRandomsGiveTheSameStepsWithAndWithoutPreparingAhead();
    void stepWaitingForItsPictureAnswersAtOnceAndTheNewestWins();
    void replacedFileIsOpenedAnew();
    void ratioTwoScreenShowsEveryDevicePixel();
    void preparingAheadWaitsForTheFirstFrame();
};

void TestPreparedPictures::packedPictureUnpacksToThePreparedPixels_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("photo scaled down") << QSize(1600, 1200) << false << QSize(800, 600) << 1.0;
    QTest::newRow("photo at ratio 2") << QSize(1600, 1200) << false << QSize(500, 400) << 2.0;
    QTest::newRow("translucent, premultiplied") << QSize(900, 700) << true << QSize(640, 480) << 1.0;
    QTest::newRow("small, kept at its size") << QSize(101, 57) << true << QSize(800, 600) << 1.0;
    QTest::newRow("fewer rows than strips") << QSize(40, 3) << false << QSize(800, 600) << 1.0;
    QTest::newRow("one pixel") << QSize(1, 1) << false << QSize(800, 600) << 1.0;
}

void TestPreparedPictures::packedPictureUnpacksToThePreparedPixels()
{
    QFETCH(QSize, picture);
    QFETCH(bool, alpha);
    QFETCH(QSize, canvas);
    QFETCH(qreal, ratio);
    QTemporaryDir dir;
    const QString path = WritePicture(dir.filePath(QStringLiteral("p.png")), PhotoLike(picture, alpha, 7));
    QVERIFY(!path.isEmpty());
    const Pictures::Prepared onTheSpot = PrepareForCanvas(path, canvas, ratio);
    QVERIFY(!onTheSpot.image.isNull());
    const PackedPicture packed = PackedPicture::Pack(onTheSpot);
    QVERIFY(packed.Bytes() < onTheSpot.image.sizeInBytes() || picture.height() < PackedPicture::Strips);
    const Pictures::Prepared unpacked = packed.Unpack();
    QCOMPARE(unpacked.image.format(), onTheSpot.image.format());
    QCOMPARE(unpacked.image, onTheSpot.image); // every pixel
    QCOMPARE(unpacked.image.devicePixelRatio(), ratio);
    QCOMPARE(unpacked.fullSize, picture);
    // A file that is no picture packs as none.
    QVERIFY(PackedPicture::Pack(PrepareForCanvas(dir.filePath(QStringLiteral("missing.png")), canvas, ratio)).None());
}

void TestPreparedPictures::photoFromAJpegIsKeptAsJpeg_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("photo scaled down") << QSize(1600, 1200) << QSize(800, 600) << 1.0;
    QTest::newRow("photo at ratio 2") << QSize(1600, 1200) << QSize(500, 400) << 2.0;
    QTest::newRow("rows no strip divides") << QSize(1001, 777) << QSize(1440, 900) << 1.0;
}

// A photo that came as a JPEG is kept as JPEG strips: a fraction of the bytes of PNG strips, and
// close to the prepared pixels in every strip. The same pixels from a PNG file are kept exactly.
void TestPreparedPictures::photoFromAJpegIsKeptAsJpeg()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(qreal, ratio);
    QTemporaryDir dir;
    const QImage photo = PictureStorage::Photo(picture);
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(photo.save(jpeg, "JPEG", 90));
    const Pictures::Prepared onTheSpot = PrepareForCanvas(jpeg, canvas, ratio);
    QVERIFY(!onTheSpot.image.isNull());
    QCOMPARE(PackedPicture::StorageFor(jpeg, onTheSpot), PackedPicture::Storage::Jpeg);
    const PackedPicture packed = PackedPicture::Pack(onTheSpot, PackedPicture::Storage::Jpeg);
    QVERIFY(packed.Bytes() * 3 < PackedPicture::Pack(onTheSpot, PackedPicture::Storage::Png).Bytes());
    const Pictures::Prepared unpacked = packed.Unpack();
    QCOMPARE(unpacked.image.format(), onTheSpot.image.format());
    QCOMPARE(unpacked.image.size(), onTheSpot.image.size());
    QCOMPARE(unpacked.image.devicePixelRatio(), ratio);
    QCOMPARE(unpacked.fullSize, picture);
    for (int i = 0; i < PackedPicture::Strips; ++i) {
        const QRect rows(0, packed.StripTop(i), onTheSpot.image.width(), packed.StripHeight(i));
        if (rows.isEmpty())
            continue;
        qint64 difference = 0;
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            for (int x = 0; x < rows.width(); ++x) {
                const QRgb a = onTheSpot.image.pixel(x, y);
                const QRgb b = unpacked.image.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        }
        const double mean = double(difference) / (3.0 * rows.width() * rows.height());
        QVERIFY2(mean < 5.0, qPrintable(QStringLiteral("strip %1 differs by %2 levels on average").arg(i).arg(mean)));
    }

    const QString png = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(png, "PNG"));
    const Pictures::Prepared lossless = PrepareForCanvas(png, canvas, ratio);
    QCOMPARE(PackedPicture::StorageFor(png, lossless), PackedPicture::Storage::Png);
    QCOMPARE(PackedPicture::Pack(lossless, PackedPicture::StorageFor(png, lossless)).Unpack().image, lossless.image);
}

void TestPreparedPictures::unpackedFrameInUseIsNeverReusedAndAFreedOneIs()
{
    QTemporaryDir dir;
    const QSize canvas(640, 480);
    std::vector<Pictures::Prepared> onTheSpot;
    std::vector<PackedPicture> packed;
    for (quint32 seed : {1u, 2u}) {
        const QString path = WritePicture(dir.filePath(QStringLiteral("%1.png").arg(seed)), PhotoLike(QSize(800, 600), false, seed));
        onTheSpot.push_back(PrepareForCanvas(path, canvas, 1.0));
        packed.push_back(PackedPicture::Pack(onTheSpot.back()));
    }
    // The first picture stays on screen while the second is unpacked: it keeps its pixels.
    Pictures::Prepared first = packed[0].Unpack();
    const uchar* firstBits = first.image.constBits();
    const Pictures::Prepared second = packed[1].Unpack();
    QVERIFY(second.image.constBits() != firstBits);
    QCOMPARE(first.image, onTheSpot[0].image);
    QCOMPARE(second.image, onTheSpot[1].image);
    // Once the first has left the screen, its buffer serves the next picture.
    first = Pictures::Prepared();
    const Pictures::Prepared third = packed[0].Unpack();
    QCOMPARE(third.image.constBits(), firstBits);
    QCOMPARE(third.image, onTheSpot[0].image);
    QCOMPARE(second.image, onTheSpot[1].image);
}

// The cache keeps to its budget and drops pictures from the back of its line. A set going round
// in order through room for three of its six pictures finds two of them in every round; under
// "least recently used" each picture would leave just before its turn and none would be found.
// A picture wanted soon joins at the front and outlasts those kept in case.
void TestPreparedPictures::cacheKeepsToItsBudgetAndRoundsOfKeysFindPicturesKept()
{
    QTemporaryDir dir;
    std::vector<PreparedKey> keys;
    std::vector<PackedPicture> packed;
    for (int i = 0; i < 7; ++i) {
        const QString path = WritePicture(dir.filePath(QStringLiteral("%1.png").arg(i)), PhotoLike(QSize(300, 200), false, quint32(i)));
        keys.push_back(PreparedKey::For(path, QSize(800, 600), 1.0));
        packed.push_back(PackedPicture::Pack(PrepareForCanvas(path, QSize(800, 600), 1.0)));
    }
    const qint64 each = packed[0].Bytes();
    PictureCache cache(each * 3 + each / 2); // room for three
    std::vector<int> foundPerRound;
    for (int round = 0; round < 3; ++round) {
        int found = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            if (cache.Find(keys[i]))
                ++found;
            else
                cache.Insert(keys[i], packed[i], PictureCache::Place::Back);
            QVERIFY(cache.Bytes() <= cache.Budget());
        }
        foundPerRound.push_back(found);
    }
    QCOMPARE(cache.Count(), 3);
    QCOMPARE(foundPerRound, (std::vector<int>{0, 2, 2}));

    cache.Insert(keys[6], packed[6], PictureCache::Place::Front);
    for (std::size_t i : {2, 3, 4})
        cache.Insert(keys[i], packed[i], PictureCache::Place::Back);
    QCOMPARE(cache.Count(), 3);
    QVERIFY(cache.Contains(keys[6]));
    QVERIFY(cache.Contains(keys[4]));

    // Another canvas size is another picture; switching sizes drops the old ones.
    PreparedKey other = keys[5];
    other.canvas = QSize(1440, 900);
    cache.Insert(other, packed[5], PictureCache::Place::Back);
    QVERIFY(!cache.Contains(keys[5]));
    cache.KeepOnlySizeOf(other);
    QCOMPARE(cache.Count(), 1);
    QVERIFY(cache.Contains(other));
}

void TestPreparedPictures::preparingAheadStopsWhenTheCacheIsFull()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QStringList paths = WritePhotos(set, 12);
    const qint64 each = PackedPicture::Pack(PrepareForCanvas(paths[0], QSize(400, 300), 1.0)).Bytes();
    PicturePreparer preparer([](const Pictures::Prepared&) {}, each * 5);
    preparer.PrepareAhead(paths, QSize(400, 300), 1.0);
    QVERIFY(QTest::qWaitFor([&preparer] { return preparer.Idle(); }, TestFixtures::PatienceMs));
    QVERIFY(preparer.Cache().Bytes() <= preparer.Cache().Budget());
    QVERIFY(preparer.Cache().Count() >= 4);
    QVERIFY(preparer.Cache().Count() < 12);
    QCOMPARE(fake->randomCalls, 0); // background work never draws a random number
}

// The next request's picture is prepared before the pictures still to go ahead and kept even
// where they fill the cache; a later next is kept at the front of the full cache too, in place of
// a guess.
void TestPreparedPictures::nextPictureIsPreparedFirstAndKept()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QStringList paths = WritePhotos(set, 8);
    const QSize canvas(400, 300);
    const qint64 each = PackedPicture::Pack(PrepareForCanvas(paths[0], canvas, 1.0)).Bytes();
    PicturePreparer preparer([](const Pictures::Prepared&) {}, each * 3 + each / 2); // room for three
    preparer.PrepareAhead(paths.mid(0, 6), canvas, 1.0);
    preparer.PrepareNext(paths[7]);
    QVERIFY(QTest::qWaitFor([&preparer] { return preparer.Idle(); }, TestFixtures::PatienceMs));
    QCOMPARE(preparer.Cache().Count(), 3);
    QVERIFY(preparer.Cache().Contains(PreparedKey::For(paths[7], canvas, 1.0)));
    preparer.PrepareNext(paths[6]);
    QVERIFY(QTest::qWaitFor([&preparer] { return preparer.Idle(); }, TestFixtures::PatienceMs));
    QCOMPARE(preparer.Cache().Count(), 3);
    QVERIFY(preparer.Cache().Contains(PreparedKey::For(paths[6], canvas, 1.0)));
    QVERIFY(preparer.Cache().Contains(PreparedKey::For(paths[7], canvas, 1.0)));
    QCOMPARE(fake->randomCalls, 0);
}

// A request for the picture being prepared ahead as the next one makes that decode the one the
// screen waits for: while a giant takes up most of the decode budget and another decode for the
// screen waits for its share, decodes ahead wait, but this one goes at once.
void TestPreparedPictures::requestHurriesTheNextPicturesDecode()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QStringList paths = WritePhotos(set, 1);
    const QSize canvas(400, 300);
    // The giant holds its share until the test ends, however it ends.
    struct Giant
    {
        std::mutex hold;
        std::thread giant, otherScreen;
        const DecodeBudget::Urgency now{true};
        Giant()
        {
            hold.lock();
            giant = std::thread([this] {
                const DecodeBudget::Share share(qint64(300) << 20, nullptr);
                const std::lock_guard<std::mutex> release(hold);
            });
        }
        void Release()
        {
            if (!giant.joinable())
                return;
            hold.unlock();
            giant.join();
            if (otherScreen.joinable())
                otherScreen.join();
        }
        ~Giant() { Release(); }
    } giant;
    QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::FreeMB(), DecodeBudget::BudgetMB - 300, TestFixtures::PatienceMs);
    giant.otherScreen = std::thread([&giant] { const DecodeBudget::Share share(qint64(300) << 20, &giant.now); });
    QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::Waiting(), 1, TestFixtures::PatienceMs);

    int answers = 0;
    PicturePreparer preparer([&answers](const Pictures::Prepared& prepared) { answers += !prepared.image.isNull(); });
    preparer.PrepareAhead(QStringList(), canvas, 1.0);
    preparer.PrepareNext(paths[0]);
    // The next picture's decode, ahead, waits.
    QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::Waiting(), 2, TestFixtures::PatienceMs);
    preparer.Request(PreparedKey::For(paths[0], canvas, 1.0));
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, TestFixtures::PatienceMs);
    QCOMPARE(DecodeBudget::Waiting(), 1);

    giant.Release();
    QVERIFY(QTest::qWaitFor([&preparer] { return preparer.Idle(); }, TestFixtures::PatienceMs));
    QCOMPARE(DecodeBudget::FreeMB(), DecodeBudget::BudgetMB);
}

void TestPreparedPictures::cachedStepShowsThePixelsPreparedOnTheSpot()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString path = WritePicture(set.Path(QStringLiteral("Apfel.png")), PhotoLike(QSize(1200, 1000), true, 3));
    set.List(QStringLiteral("Apfel.png"), path);
    RecordingView view;
    KeypressGame game(view);
    game.PrepareAhead();
    QVERIFY(WaitUntilIdle(game));
    QCOMPARE(game.Preparer().Cache().Count(), 1);
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(game.PictureWaiting());
    QVERIFY(WaitForPicture(game));
    const Pictures::Prepared onTheSpot = PrepareForCanvas(path, view.canvas, 1.0);
    QCOMPARE(*game.AktPic().Image(), onTheSpot.image);
    QCOMPARE(game.AktPic().FullSize(), QSize(1200, 1000));
    // And on the canvas, the same frame as without the cache.
    RecordingView plainView;
    KeypressGame plain(plainView);
    plain.Preparer().SetCaching(false);
    fake->randoms = {0.0, 0.0};
    game.KeyDown(QStringLiteral("a"));
    plain.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    QVERIFY(WaitForPicture(plain));
    QCOMPARE(Painted(game, view.canvas), Painted(plain, view.canvas));
}

void TestPreparedPictures::keypressPreparesOnePicturePerFirstCharacter()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    for (const char* name : {"Apfel.png", "apfelsine.png", "Birne.png", "7 Zwerge.png", "Baum.png"})
        set.AddPicture(QString::fromLatin1(name), Qt::red, QSize(60, 40));
    set.List(QStringLiteral("Leer.png"), QString()); // no file to prepare
    RecordingView view;
    KeypressGame game(view);
    game.PrepareAhead();
    QVERIFY(WaitUntilIdle(game));
    QCOMPARE(game.Preparer().Cache().Count(), 3);
    for (const char* name : {"Apfel.png", "Birne.png", "7 Zwerge.png"})
        QVERIFY(game.Preparer().Cache().Contains(PreparedKey::For(set.Path(QString::fromLatin1(name)), view.canvas, 1.0)));
}

void TestPreparedPictures::scriptedRandomsGiveTheSameStepsWithAndWithoutPreparingAhead_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sound");
    QTest::newRow("Pictures by random") << 1 << true;
    QTest::newRow("Pictures by random, sound off") << 1 << false;
    QTest::newRow("Picture by Keypress") << 2 << true;
    QTest::newRow("Guess first letter") << 3 << true;
    QTest::newRow("Guess first letter, sound off") << 3 << false;
}

// Each step's colour, picture (as painted), sounds tried and random numbers drawn, with the
// pictures prepared ahead and kept, and with every picture opened on the spot. Preparing ahead,
// the random games name each step's picture at the end of the step before (a picture without a
// sound file draws a set sound between the two), and the next step shows that very picture.
void TestPreparedPictures::scriptedRandomsGiveTheSameStepsWithAndWithoutPreparingAhead()
{
    QFETCH(int, kind);
    QFETCH(bool, sound);
    ScopedFakePlatform fake;
    Set set(fake.get());
    GlobaleDaten::PrefTonAusgabe = sound;
    const QStringList names{"Apfel.png", "Birne.png", "Clown.png", "Dach.png", "Esel.png", "Fisch.png"};
    for (int i = 0; i < names.size(); ++i) {
        set.List(names[i], WritePicture(set.Path(names[i]), PhotoLike(QSize(500 + 40 * i, 400), i % 2 == 1, quint32(i))));
        if (i % 2 == 0)
            TestFixtures::WriteWav(set.Path(QString(names[i]).replace(QStringLiteral(".png"), QStringLiteral(".wav"))));
    }
    set.AddSound(QStringLiteral("Ton.wav"));
    const std::deque<double> randoms{0.1, 0.7, 0.5, 0.05, 0.9, 0.3, 0.35, 0.6, 0.95, 0.2, 0.45, 0.8,
                                     0.15, 0.99, 0.25, 0.55, 0.65, 0.0, 0.75, 0.4, 0.85, 0.5, 0.3, 0.1};
    const QString keys = QStringLiteral("bqcaefxdbb");

    QStringList notAsNamed;
    auto play = [&](bool preparing) {
        QStringList steps;
        fake->randoms = randoms;
        fake->randomCalls = 0;
        fake->triedSounds.clear();
        RecordingView view;
        view.canvas = QSize(640, 480);
        std::unique_ptr<SinglePictureGame> game;
        std::function<void(QChar)> step;
        if (kind == 1) {
            auto* random = new RandomGame(view);
            step = [random](QChar) { random->KeyOrClick(); };
            game.reset(random);
        } else if (kind == 2) {
            auto* keypress = new KeypressGame(view);
            step = [keypress](QChar key) { keypress->KeyDown(QString(key)); };
            game.reset(keypress);
        } else {
            auto* letter = new LetterGame(view);
            letter->ZeigeBild();
            // The right first letter each time, so that every key brings a new picture.
            step = [letter](QChar) { letter->TesteTaste(letter->BildTaste().left(1)); };
            game.reset(letter);
        }
        game->Preparer().SetCaching(preparing);
        if (preparing) {
            game->PrepareAhead();
            if (!WaitUntilIdle(*game))
                return QStringList{"preparing ahead did not end"};
        }
        for (const QChar key : keys) {
            const QString named = game->Preparer().Next();
            step(key);
            if (!WaitForPicture(*game))
                return QStringList{"a picture did not come"};
            if (preparing && named != (kind == 2 ? QString() : game->AktPic().Key().path))
                notAsNamed << QStringLiteral("%1 named, %2 shown").arg(named, game->AktPic().Key().path);
            const QImage frame = Painted(*game, view.canvas);
            steps << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(game->AktFarbe().name(), QFileInfo(game->AktPic().Key().path).fileName(),
                              QString::number(qHash(QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()))),
                              fake->triedSounds.join(QLatin1Char(',')), QString::number(fake->randomCalls));
            fake->triedSounds.clear();
        }
        return steps;
    };
    const QStringList prepared = play(true);
    const QStringList onTheSpot = play(false);
    QCOMPARE(prepared.size(), keys.size());
    QCOMPARE(prepared, onTheSpot);
    QCOMPARE(notAsNamed, QStringList());
}

void TestPreparedPictures::stepWaitingForItsPictureAnswersAtOnceAndTheNewestWins()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    set.AddPicture(QStringLiteral("Apfel.png"), Qt::red, QSize(60, 40));
    // Large enough that it is still being decoded while the keys come.
    set.List(QStringLiteral("Birne.png"), WritePicture(set.Path(QStringLiteral("Birne.png")), PhotoLike(QSize(3000, 2000), false, 1)));
    set.AddPicture(QStringLiteral("Clown.png"), Qt::blue, QSize(60, 40));
    RecordingView view;
    KeypressGame game(view);
    game.Preparer().SetCaching(false);
    fake->randoms = {0.0}; // Rot
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    const QPoint centre(400, 300);
    QCOMPARE(Painted(game, view.canvas).pixelColor(centre), QColor(Qt::red));

    // The key's rules are done when the handler returns; the screen keeps the last frame, colour
    // and picture, until the new picture is ready.
    fake->randoms = {0.5}; // Gruen
    game.KeyDown(QStringLiteral("b"));
    QVERIFY(game.PictureWaiting());
    QCOMPARE(game.AktFarbe(), GlobaleDaten::Gruen);
    QCOMPARE(game.AktPic().Key().path, set.Path(QStringLiteral("Birne.png")));
    QVERIFY(!game.AktPic().Image());
    const QImage stillShown = Painted(game, view.canvas);
    QCOMPARE(stillShown.pixelColor(0, 0), GlobaleDaten::Rot);
    QCOMPARE(stillShown.pixelColor(centre), QColor(Qt::red));

    // Keys that come meanwhile are answered at once too; only the newest step is shown.
    fake->randoms = {0.99, 0.3}; // Gelb, then Blau
    game.KeyDown(QStringLiteral("b"));
    game.KeyDown(QStringLiteral("c"));
    QCOMPARE(game.AktFarbe(), GlobaleDaten::Blau);
    view.calls.clear();
    QVERIFY(WaitForPicture(game));
    QVERIFY(game.Preparer().Idle() || QTest::qWaitFor([&game] { return game.Preparer().Idle(); }, TestFixtures::PatienceMs));
    QCOMPARE(view.Count(QStringLiteral("Repaint")), 1); // one picture shown, not three
    const QImage shown = Painted(game, view.canvas);
    QCOMPARE(shown.pixelColor(0, 0), GlobaleDaten::Blau);
    QCOMPARE(shown.pixelColor(centre), QColor(Qt::blue));

    // A key with no picture shows its colour at once and drops the picture still to come.
    game.KeyDown(QStringLiteral("b"));
    fake->randoms = {0.99};
    game.KeyDown(QStringLiteral("q"));
    QVERIFY(!game.PictureWaiting());
    QVERIFY(QTest::qWaitFor([&game] { return game.Preparer().Idle(); }, TestFixtures::PatienceMs));
    QCOMPARE(Painted(game, view.canvas).pixelColor(centre), GlobaleDaten::Gelb);
}

void TestPreparedPictures::replacedFileIsOpenedAnew()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QString path = set.AddPicture(QStringLiteral("Apfel.png"), Qt::red, QSize(60, 40));
    RecordingView view;
    KeypressGame game(view);
    game.PrepareAhead();
    QVERIFY(WaitUntilIdle(game));
    QVERIFY(QFile::remove(path));
    TestFixtures::WritePng(path, QSize(80, 40), Qt::green);
    game.KeyDown(QStringLiteral("a"));
    QVERIFY(WaitForPicture(game));
    QCOMPARE(game.AktPic().FullSize(), QSize(80, 40));
    QCOMPARE(game.AktPic().Image()->pixelColor(0, 0), QColor(Qt::green));
}

// At ratio 2 a picture of one-pixel lines keeps every line: it is prepared at the canvas's device
// pixels, while its place stays in logical pixels.
void TestPreparedPictures::ratioTwoScreenShowsEveryDevicePixel()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    QImage lines(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x)
            lines.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    set.List(QStringLiteral("Linien.png"), WritePicture(set.Path(QStringLiteral("Linien.png")), lines));
    RecordingView view;
    view.canvas = QSize(1000, 600);
    view.devicePixelRatio = 2.0;
    KeypressGame game(view);
    game.KeyDown(QStringLiteral("l"));
    QVERIFY(WaitForPicture(game));
    QCOMPARE(game.AktPic().Image()->size(), QSize(1600, 1200));
    QCOMPARE(game.AktPic().Image()->devicePixelRatio(), 2.0);
    const QImage frame = Painted(game, view.canvas, 2.0);
    const QRect place = GameRules::FitRect(view.canvas, QSize(1600, 1200)); // logical: 100, 0, 800 x 600
    QCOMPARE(place, QRect(100, 0, 800, 600));
    QImage drawn = frame.copy(QRect(place.topLeft() * 2, place.size() * 2));
    drawn.setDevicePixelRatio(1.0);
    QCOMPARE(drawn, lines);
}

// At start-up nothing is prepared ahead before the first frame is on the screen; a request is
// answered meanwhile.
void TestPreparedPictures::preparingAheadWaitsForTheFirstFrame()
{
    ScopedFakePlatform fake;
    Set set(fake.get());
    const QStringList paths = WritePhotos(set, 3);
    FirstFrame::Await();
    Pictures::Prepared answered;
    PicturePreparer preparer([&answered](const Pictures::Prepared& prepared) { answered = prepared; });
    preparer.PrepareAhead(paths, QSize(400, 300), 1.0);
    preparer.Request(PreparedKey::For(paths[0], QSize(400, 300), 1.0));
    QVERIFY(QTest::qWaitFor([&answered] { return !answered.image.isNull(); }, TestFixtures::PatienceMs));
    // The request's own picture is packed for the cache after its answer, and would be joined
    // by pictures prepared ahead, had any begun.
    QVERIFY(QTest::qWaitFor([&preparer] { return preparer.Idle(); }, TestFixtures::PatienceMs));
    QCOMPARE(preparer.Cache().Count(), 1); // the request's own picture, kept once shown

    QWidget window;
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitFor([&preparer] { return preparer.Idle() && preparer.Cache().Count() == 3; }, TestFixtures::PatienceMs));
}

QTEST_MAIN(TestPreparedPictures)
#include "test_prepared_pictures.moc"
