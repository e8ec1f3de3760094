// What a key press costs in "Picture by Keypress", from the key event to the frame that shows its
// picture, on a 1440 x 900 full-screen window: a parent's set of phone photos (each its own
// picture, in "Picture by Keypress" and "Pictures by random", with the peak resident memory), the
// sample sets, 12-megapixel JPEG and PNG photos, bursts of keys, a giant picture, and the resident
// memory after many keys with 255 photos. Each row is measured side by side in one run: the
// picture decoded on the GUI thread in the step (as the game did at first), the game with its cache
// off (every picture decoded anew on a worker), and with its cache on (pictures prepared ahead and
// kept packed).
//
// Run under a 1440 x 900 X server:  xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_keypress
// [--parent-set] [--memory] [--photos DIR] (the phone photos are read from DIR, and made with
// ImageMagick in the benchmark's temporary folder where missing there: BenchFigures::PhoneSizedPhotos)
// Without a display it uses Qt's offscreen platform with a 1440 x 900 screen.

#include "BenchFigures.h"
#include "GameKeypress.h"
#include "GameRandom.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "PictureCache.h"
#include "PictureWorkers.h"
#include "QtPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Runs = 7;

// A photo-like picture: soft shapes and gradients with sensor-like noise, so that the files are
// about as large as a camera's.
QImage Photo()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter g(&image);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(230, 200, 150));
    g.fillRect(image.rect(), sky);
    QRandomGenerator random(42);
    g.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 300; ++i) {
        QRadialGradient blob(random.bounded(4000), random.bounded(3000), 100 + random.bounded(500));
        blob.setColorAt(0, QColor::fromHsv(random.bounded(360), 160, 220, 200));
        blob.setColorAt(1, QColor(0, 0, 0, 0));
        g.fillRect(image.rect(), blob);
    }
    g.end();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(9)) - 4;
            line[x] = qRgb(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) + n, 0, 255),
                           std::clamp(qBlue(line[x]) + n, 0, 255));
        }
    }
    return image;
}

struct Figures
{
    double median = 0, p90 = 0, min = 0, max = 0;
};

Figures Summary(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], BenchFigures::Percentile(values, 0.9), values.front(), values.back()};
}

QString Cell(const std::optional<Figures>& f, const char* unit = "ms")
{
    if (!f)
        return QStringLiteral("-");
    return QStringLiteral("%1 / %2 %3 (%4-%5)")
        .arg(f->median, 0, 'f', 1)
        .arg(f->p90, 0, 'f', 1)
        .arg(QLatin1String(unit))
        .arg(f->min, 0, 'f', 1)
        .arg(f->max, 0, 'f', 1);
}

void PrintRow(const char* name, const std::optional<Figures>& gui, const std::optional<Figures>& off,
              const std::optional<Figures>& on, const char* unit = "ms")
{
    std::printf("%-58s | %-30s | %-30s | %-30s\n", name, qPrintable(Cell(gui, unit)), qPrintable(Cell(off, unit)),
                qPrintable(Cell(on, unit)));
    std::fflush(stdout);
}

double CpuMs()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop for a while, sleeping when there is nothing to do.
void ProcessFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done())
            QThread::usleep(200);
    }
    return true;
}

// How the game is driven in a row.
enum class Mode { GuiThread, CacheOff, CacheOn };

// Counts the paint events of the canvas that show the newest step's picture.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(SinglePictureWindow* window, const std::function<bool()>& pictureReady)
        : window_(window)
        , ready_(pictureReady)
    {
        window_->Bild()->installEventFilter(this);
    }
    ~FrameWatch() override { window_->Bild()->removeEventFilter(this); }
    int frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ready_())
            ++frames;
        return false;
    }

private:
    SinglePictureWindow* window_;
    std::function<bool()> ready_;
};

void PressKey(QWidget* window, QChar key)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(key));
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(key));
    QApplication::sendEvent(window, &release);
}

// A set of pictures listed under names that begin with the given characters, all hard links to
// one file (what costs is the decoding; the cache tells them apart by name).
struct TestSet
{
    QString folder;
    QStringList names;
};

TestSet MakeSet(const QString& folder, const QString& source, const QString& firstCharacters, int count)
{
    QDir().mkpath(folder);
    TestSet set{folder, {}};
    const QString extension = source.mid(source.lastIndexOf(QLatin1Char('.')));
    for (int i = 0; i < count; ++i) {
        const QString name = firstCharacters.at(i % firstCharacters.size()) + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + extension;
        const QString path = QDir(folder).filePath(name);
        if (!QFile::exists(path) && ::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()) != 0)
            QFile::copy(source, path);
        set.names << name;
    }
    return set;
}

void ListSet(const QStringList& paths, const QStringList& names)
{
    for (std::size_t i = 0; i < GlobaleDaten::MaxListEntries; ++i) {
        GlobaleDaten::BildName[i].clear();
        GlobaleDaten::BildPfad[i].clear();
    }
    for (int i = 0; i < paths.size(); ++i) {
        GlobaleDaten::BildName[std::size_t(i)] = names[i];
        GlobaleDaten::BildPfad[std::size_t(i)] = paths[i];
    }
    GlobaleDaten::BildAnzahl = paths.size();
}

void ListSet(const TestSet& set)
{
    QStringList paths;
    for (const QString& name : set.names)
        paths << QDir(set.folder).filePath(name);
    ListSet(paths, set.names);
}

template <class W>
W* OpenWindow(Mode mode)
{
    W* window = W::Instance();
    if (mode != Mode::CacheOn)
        window->Preparer().SetCaching(false);
    // A bare X server has no window manager to carry out "full screen".
    window->setGeometry(window->screen()->geometry());
    // Until the window has its full-screen size and has been painted once.
    ProcessFor(500);
    return window;
}

template <class W>
void CloseWindow(W* window)
{
    window->Schliessen();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PictureWorkers::Pool().waitForDone();
    QApplication::processEvents();
}

// The old way of a step, for comparison: the picture prepared on the GUI thread and painted.
double GuiThreadStep(const QString& path, QSize canvas, qreal ratio)
{
    QImage frame((QSizeF(canvas) * ratio).toSize(), QImage::Format_RGB32);
    frame.setDevicePixelRatio(ratio);
    QElapsedTimer clock;
    clock.start();
    const Pictures::Prepared prepared = PrepareForCanvas(path, canvas, ratio);
    QPainter g(&frame);
    g.fillRect(QRect(QPoint(0, 0), canvas), GlobaleDaten::Blau);
    if (!prepared.image.isNull())
        g.drawImage(QRectF(GameRules::FitRect(canvas, prepared.fullSize)), prepared.image, QRectF(prepared.image.rect()));
    g.end();
    return clock.nsecsElapsed() / 1e6;
}

// One key, from the event to the frame that shows its picture.
template <class W>
double KeyToFrame(W* window, QChar key)
{
    FrameWatch watch(window, [window] { return !window->Spiel().PictureWaiting(); });
    QElapsedTimer clock;
    clock.start();
    PressKey(window, key);
    ProcessUntil([&watch] { return watch.frames > 0; });
    return clock.nsecsElapsed() / 1e6;
}

// Keys, each once, at a child's pace: what each key costs to its frame. With seen, every key is
// pressed once before the timed ones and the game's background work has finished.
std::optional<Figures> Keys(Mode mode, const TestSet& set, const QString& keys, bool seen, int paceMs)
{
    ListSet(set);
    if (mode == Mode::GuiThread) {
        std::vector<double> ms;
        for (const QChar key : keys) {
            // The first listed picture of the key, as the game's search finds it.
            const auto name = std::find_if(set.names.begin(), set.names.end(),
                                           [key](const QString& n) { return n.at(0).toLower() == key; });
            ms.push_back(GuiThreadStep(QDir(set.folder).filePath(*name), QGuiApplication::primaryScreen()->size(), 1.0));
        }
        return Summary(ms);
    }
    GameKeypress* window = OpenWindow<GameKeypress>(mode);
    if (seen) {
        for (const QChar key : keys)
            KeyToFrame(window, key);
        ProcessUntil([window] { return window->Preparer().Idle(); });
    }
    std::vector<double> ms;
    for (const QChar key : keys) {
        ProcessFor(paceMs);
        ms.push_back(KeyToFrame(window, key));
    }
    CloseWindow(window);
    return Summary(ms);
}

// A parent's set of phone photos, each its own picture, listed under names that begin with the
// given characters in turn (hard links in folder).
TestSet PhotoSet(const QString& folder, const QStringList& photos, const QString& firstCharacters)
{
    QDir().mkpath(folder);
    TestSet set{folder, {}};
    for (int i = 0; i < photos.size(); ++i) {
        const QString name = firstCharacters.at(i % firstCharacters.size()) + QStringLiteral("%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        const QString path = QDir(folder).filePath(name);
        if (!QFile::exists(path) && ::link(QFile::encodeName(photos[i]).constData(), QFile::encodeName(path).constData()) != 0)
            QFile::copy(photos[i], path);
        set.names << name;
    }
    return set;
}

// What keys at a child's pace cost on a set of photos: the window opens, a first pass over
// seenKeys goes unmeasured, then each of keys is measured from its event to its frame, paceMs
// apart. peakMiB gets the most resident memory from the opening to the end of the keys, and
// afterMiB the resident memory once the work after the last key is done.
struct PacedFigures
{
    std::vector<double> ms;
    double peakMiB = 0;
    double afterMiB = 0;
};

template <class W>
PacedFigures PacedKeys(Mode mode, const TestSet& set, const QString& seenKeys, const QString& keys, int paceMs)
{
    ListSet(set);
    PictureWorkers::Pool().waitForDone();
    BenchFigures::ResetPeakResident();
    W* window = OpenWindow<W>(mode);
    for (const QChar key : seenKeys) {
        ProcessFor(paceMs);
        KeyToFrame(window, key);
    }
    ProcessUntil([window] { return !window->Preparer().Waiting() && window->Preparer().Idle(); });
    PacedFigures figures;
    for (const QChar key : keys) {
        ProcessFor(paceMs);
        figures.ms.push_back(KeyToFrame(window, key));
    }
    ProcessUntil([window] { return !window->Preparer().Waiting() && window->Preparer().Idle(); });
    ProcessFor(200);
    figures.peakMiB = BenchFigures::PeakResidentMiB();
    figures.afterMiB = BenchFigures::ResidentMiB();
    CloseWindow(window);
    return figures;
}

// The four cases of a parent's set of 12-megapixel phone photos, each its own picture, with the
// cache off (as before the game had one) and on, in turns, rounds times.
void ParentSetRows(const QString& photosFolder, const QString& work, int rounds)
{
    std::printf("finding 255 phone-sized photos in %s, making those missing...\n",
                photosFolder.isEmpty() ? "no folder given" : qPrintable(photosFolder));
    std::fflush(stdout);
    const QStringList photos = BenchFigures::PhoneSizedPhotos(photosFolder, QDir(work).filePath(QStringLiteral("photos")), 255);
    std::printf("photo 1: %.1f MB\n", QFile(photos[0]).size() / 1e6);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const TestSet letters = PhotoSet(QDir(work).filePath(QStringLiteral("letters")), photos.mid(0, 26), alphabet);
    const TestSet many = PhotoSet(QDir(work).filePath(QStringLiteral("many")), photos, alphabet);
    QString shuffled = alphabet;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(21));
    const QString anyKeys(40, QLatin1Char('x'));

    std::vector<double> randomOrder[2], secondPass[2], random[2], peak[2], after[2];
    for (int round = 0; round < rounds; ++round) {
        for (const Mode mode : {Mode::CacheOff, Mode::CacheOn}) {
            const int m = mode == Mode::CacheOn;
            const PacedFigures a = PacedKeys<GameKeypress>(mode, letters, alphabet, shuffled, 350);
            randomOrder[m].insert(randomOrder[m].end(), a.ms.begin(), a.ms.end());
            const PacedFigures b = PacedKeys<GameKeypress>(mode, letters, alphabet, alphabet, 350);
            secondPass[m].insert(secondPass[m].end(), b.ms.begin(), b.ms.end());
            const PacedFigures c = PacedKeys<GameRandom>(mode, many, QString(), anyKeys, 500);
            random[m].insert(random[m].end(), c.ms.begin() + 2, c.ms.end()); // from the third key on
            peak[m].push_back(c.peakMiB);
            after[m].push_back(c.afterMiB);
        }
    }
    PrintRow("26 photos, seen, letters in random order 0.35 s apart", std::nullopt, Summary(randomOrder[0]),
             Summary(randomOrder[1]));
    PrintRow("26 photos, a to z 0.35 s apart, second pass", std::nullopt, Summary(secondPass[0]), Summary(secondPass[1]));
    PrintRow("\"Pictures by random\", 255 photos, 0.5 s apart, 3rd key on", std::nullopt, Summary(random[0]),
             Summary(random[1]));
    PrintRow("\"Pictures by random\", 255 photos: peak RSS", std::nullopt, Summary(peak[0]), Summary(peak[1]), "MiB");
    PrintRow("\"Pictures by random\", 255 photos: RSS after the keys", std::nullopt, Summary(after[0]),
             Summary(after[1]), "MiB");
}

// Keys sent apart by spacingMs while the events run; returns the time from the last key to the
// frame with its picture, and (answer) the time from the last key until the GUI thread next runs
// a queued call.
struct BurstFigures
{
    double lastPicture = 0;
    double answer = 0;
};

BurstFigures Burst(GameKeypress* window, const QString& keys, int spacingMs)
{
    FrameWatch watch(window, [window] { return !window->Spiel().PictureWaiting(); });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < keys.size(); ++i) {
        ProcessUntil([&] { return clock.elapsed() >= i * spacingMs; });
        PressKey(window, keys.at(i));
    }
    QElapsedTimer sinceLast;
    sinceLast.start();
    bool answered = false;
    BurstFigures figures;
    QTimer::singleShot(0, window, [&] {
        answered = true;
        figures.answer = sinceLast.nsecsElapsed() / 1e6;
    });
    const int framesBefore = watch.frames;
    ProcessUntil([&] { return answered && !window->Spiel().PictureWaiting() && watch.frames > framesBefore; });
    figures.lastPicture = sinceLast.nsecsElapsed() / 1e6;
    return figures;
}

std::pair<std::optional<Figures>, std::optional<Figures>> Bursts(Mode mode, const TestSet& set, const QString& keys,
                                                                int spacingMs)
{
    ListSet(set);
    GameKeypress* window = OpenWindow<GameKeypress>(mode);
    if (mode == Mode::CacheOn) {
        Burst(window, keys, 0); // the set has been seen
        ProcessUntil([window] { return window->Preparer().Idle(); });
    }
    std::vector<double> last;
    std::vector<double> answer;
    for (int run = 0; run < Runs; ++run) {
        ProcessUntil([window] { return window->Preparer().Idle(); });
        ProcessFor(100);
        const BurstFigures figures = Burst(window, keys, spacingMs);
        last.push_back(figures.lastPicture);
        answer.push_back(figures.answer);
    }
    CloseWindow(window);
    return {Summary(last), Summary(answer)};
}

// The longest time the GUI thread does not run a queued call while a giant picture is prepared
// for a key, and the time to its frame.
std::pair<Figures, Figures> Giant(Mode mode, const QString& path)
{
    ListSet({path}, {QStringLiteral("Riesig.png")});
    std::vector<double> stalls;
    std::vector<double> frames;
    for (int run = 0; run < 3; ++run) {
        if (mode == Mode::GuiThread) {
            const double ms = GuiThreadStep(path, QGuiApplication::primaryScreen()->size(), 1.0);
            stalls.push_back(ms);
            frames.push_back(ms);
            continue;
        }
        GameKeypress* window = OpenWindow<GameKeypress>(mode);
        ProcessUntil([window] { return window->Preparer().Idle(); });
        QElapsedTimer clock;
        clock.start();
        PressKey(window, QLatin1Char('x')); // no picture: the giant is not on screen now
        ProcessFor(50);
        double longest = 0;
        QElapsedTimer probe;
        bool waiting = false;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (waiting)
                longest = std::max(longest, probe.nsecsElapsed() / 1e6);
            probe.start();
            waiting = true;
        });
        ticker.start();
        clock.restart();
        PressKey(window, QLatin1Char('r'));
        ProcessUntil([window] { return !window->Spiel().PictureWaiting(); });
        frames.push_back(clock.nsecsElapsed() / 1e6);
        ticker.stop();
        stalls.push_back(longest);
        CloseWindow(window);
    }
    return {Summary(stalls), Summary(frames)};
}

// Resident memory after keys at a child's burst pace (100 ms apart) on a set of 255 photos, after
// 200 and after 400 keys, and the CPU time used in the following idle second.
struct MemoryFigures
{
    double after200 = 0;
    double after400 = 0;
    double idleCpuMs = 0;
};

template <class W>
MemoryFigures Memory(Mode mode, const TestSet& set)
{
    ListSet(set);
    W* window = OpenWindow<W>(mode);
    QRandomGenerator keys(7);
    const QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    MemoryFigures figures;
    for (int i = 1; i <= 400; ++i) {
        ProcessFor(100);
        PressKey(window, characters.at(int(keys.bounded(characters.size()))));
        if (i == 200 || i == 400) {
            ProcessUntil([window] { return !window->Preparer().Waiting() && window->Preparer().Idle(); });
            (i == 200 ? figures.after200 : figures.after400) = BenchFigures::ResidentMiB();
        }
    }
    ProcessFor(500);
    const double cpu = CpuMs();
    ProcessFor(1000);
    figures.idleCpuMs = CpuMs() - cpu;
    CloseWindow(window);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1440, "height": 900}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    QtPlatform platform;
    SetPlatform(&platform);

    GlobaleDaten::SetzeFarben();
    GlobaleDaten::PrefTonAusgabe = false; // the step's picture is measured, not the sound
    GlobaleDaten::PrefFullscreen = true;
    const double startRss = BenchFigures::ResidentMiB();

    // With --memory only the resident memory rows run, with --parent-set only the rows of a
    // parent's set of phone photos; --photos DIR reads those photos from there.
    const QStringList arguments = QCoreApplication::arguments();
    const bool onlyMemory = arguments.contains(QStringLiteral("--memory"));
    const bool onlyParentSet = arguments.contains(QStringLiteral("--parent-set"));
    const int photosAt = int(arguments.indexOf(QStringLiteral("--photos")));
    const QString photosFolder = photosAt > 0 && photosAt + 1 < arguments.size() ? arguments[photosAt + 1] : QString();

    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    const QString giant = dir.filePath(QStringLiteral("Riesig.png"));
    if (!onlyParentSet) {
        std::printf("generating a 4000 x 3000 photo and a 16000 x 8000 picture...\n");
        const QImage photo = Photo();
        photo.save(jpeg, "JPEG", 90);
        photo.save(png, "PNG");
        QImage big(16000, 8000, QImage::Format_RGB32);
        big.fill(QColor(200, 120, 40));
        big.save(giant, "PNG");
    }
    std::printf("platform %s, screen %d x %d; JPEG %.1f MB, PNG %.1f MB, giant PNG %.2f MB; RSS at start %.1f MiB\n",
                qPrintable(QApplication::platformName()), QGuiApplication::primaryScreen()->size().width(),
                QGuiApplication::primaryScreen()->size().height(), QFile(jpeg).size() / 1e6, QFile(png).size() / 1e6,
                QFile(giant).size() / 1e6, startRss);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("load average of the machine at the start: %.1f on %d cores\n", load[0], QThread::idealThreadCount());
    std::printf("median / 90th percentile (min-max); GUI thread: the picture decoded in the step, as at first; off/on: "
                "the cache\n\n");
    std::printf("%-58s | %-30s | %-30s | %-30s\n", "case", "GUI thread", "cache off", "cache on");

    if (!onlyMemory) {
        ParentSetRows(photosFolder, dir.path(), 2);
        if (onlyParentSet) {
            SetPlatform(nullptr);
            PictureWorkers::Stop();
            return 0;
        }
    }
    const QString letters = QStringLiteral("abcdefghijklmno");
    const TestSet jpegSet = MakeSet(dir.filePath(QStringLiteral("jpeg")), jpeg, letters, letters.size());
    const TestSet pngSet = MakeSet(dir.filePath(QStringLiteral("png")), png, letters, letters.size());

    // The sample "Set 1" beside the program, if the build has put it there.
    const QDir samples(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Set 1"));
    TestSet sampleSet{samples.path(), {}};
    QString sampleKeys;
    for (const QString& name : samples.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        sampleSet.names << name;
        if (!sampleKeys.contains(name.at(0).toLower()))
            sampleKeys += name.at(0).toLower();
    }
    if (!sampleSet.names.isEmpty() && !onlyMemory) {
        PrintRow("a key, sample Set 1 (512-pixel PNGs), seen",
                 Keys(Mode::GuiThread, sampleSet, sampleKeys, true, 100), Keys(Mode::CacheOff, sampleSet, sampleKeys, true, 100),
                 Keys(Mode::CacheOn, sampleSet, sampleKeys, true, 100));
    }
    if (!onlyMemory) {
        PrintRow("a key, 12 MP JPEG, first sight (open 0.5 s, keys 300 ms apart)", Keys(Mode::GuiThread, jpegSet, letters, false, 300),
                 Keys(Mode::CacheOff, jpegSet, letters, false, 300), Keys(Mode::CacheOn, jpegSet, letters, false, 300));
        PrintRow("a key, 12 MP JPEG, seen", std::nullopt, Keys(Mode::CacheOff, jpegSet, letters, true, 100),
                 Keys(Mode::CacheOn, jpegSet, letters, true, 100));
        PrintRow("a key, 12 MP PNG, first sight (open 0.5 s, keys 300 ms apart)", Keys(Mode::GuiThread, pngSet, letters, false, 300),
                 Keys(Mode::CacheOff, pngSet, letters, false, 300), Keys(Mode::CacheOn, pngSet, letters, false, 300));
        PrintRow("a key, 12 MP PNG, seen", std::nullopt, Keys(Mode::CacheOff, pngSet, letters, true, 100),
                 Keys(Mode::CacheOn, pngSet, letters, true, 100));

        const QString ten = letters.left(10);
        const auto tenOff = Bursts(Mode::CacheOff, pngSet, ten, 50);
        const auto tenOn = Bursts(Mode::CacheOn, pngSet, ten, 50);
        PrintRow("10 keys 50 ms apart, 12 MP PNG: last key to its picture", std::nullopt, tenOff.first, tenOn.first);
        QString thirty;
        for (int i = 0; i < 30; ++i)
            thirty += letters.at(i % letters.size());
        for (const TestSet* set : {&jpegSet, &pngSet}) {
            const auto off = Bursts(Mode::CacheOff, *set, thirty, 33);
            const auto on = Bursts(Mode::CacheOn, *set, thirty, 33);
            const bool isJpeg = set == &jpegSet;
            PrintRow(isJpeg ? "30 keys in 1 s, 12 MP JPEG: last key to a queued call" : "30 keys in 1 s, 12 MP PNG: last key to a queued call",
                     std::nullopt, off.second, on.second);
            PrintRow(isJpeg ? "30 keys in 1 s, 12 MP JPEG: last key to its picture" : "30 keys in 1 s, 12 MP PNG: last key to its picture",
                     std::nullopt, off.first, on.first);
        }

        const auto giantGui = Giant(Mode::GuiThread, giant);
        const auto giantOff = Giant(Mode::CacheOff, giant);
        const auto giantOn = Giant(Mode::CacheOn, giant);
        PrintRow("16000 x 8000 PNG: longest the GUI thread does not answer", giantGui.first, giantOff.first, giantOn.first);
        PrintRow("16000 x 8000 PNG: key to its picture", giantGui.second, giantOff.second, giantOn.second);
    }

    const TestSet many = MakeSet(dir.filePath(QStringLiteral("many")), jpeg, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), 255);
    for (const bool keypress : {true, false}) {
        const MemoryFigures off = keypress ? Memory<GameKeypress>(Mode::CacheOff, many) : Memory<GameRandom>(Mode::CacheOff, many);
        const MemoryFigures on = keypress ? Memory<GameKeypress>(Mode::CacheOn, many) : Memory<GameRandom>(Mode::CacheOn, many);
        const char* game = keypress ? "Picture by Keypress" : "Pictures by random";
        std::printf("%s, 255 12 MP JPEGs, keys 100 ms apart: RSS after 200 keys %.1f / %.1f MiB, after 400 keys "
                    "%.1f / %.1f MiB, CPU in the idle second after %.0f / %.0f ms (cache off / on)\n",
                    game, off.after200, on.after200, off.after400, on.after400, off.idleCpuMs, on.idleCpuMs);
    }
    SetPlatform(nullptr);
    PictureWorkers::Stop();
    return 0;
}
