// Quitting while a giant picture is decoded, and the memory a hostile JPEG takes, in the real
// program:
//  - quit time: "Pictures by random" on a set of one picture, quit with Ctrl+Q or SIGTERM 0.8 s
//    after its window shows (0.3 s for the GIF, whose decode takes about a second and a half), while
//    the picture is decoded; the time from the quit until the window has left the screen and until
//    the process has ended (given up after 60 s);
//  - peak memory: "Picture by Keypress" on a set of the JPEG and three small pictures, the key of
//    the JPEG pressed 1 s after the window shows, the program ended with SIGTERM 5 s later; the
//    process's peak resident memory.
// The pictures: an 80-megapixel PNG (10000 x 8000 of colour ramps, written with Qt), a progressive JPEG of
// 11584 x 11584 pixels in three components and 300 scans of a few bytes each (68 KB, written byte
// by byte, tests/SyntheticJpeg.h) and a GIF of 11000 x 11000 pixels of one colour (83 KB, written
// with giflib, tests/GifFixture.h). They are made in the benchmark's temporary folder, unless the
// folder given holds them (Giant.png, Hostile.jpg, Giant.gif; only read).
//
// Each program named is copied into application folders of its own (as in bench_photos_screen)
// and the programs are started in turns, round by round. The window is seen on the screen by its
// bottom left corner, which shows one of the game's background colours while the window is there.
//
// Run under a 1440 x 900 X server without a window manager:
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_quit [--rounds N] [--fixtures DIR]
//       [PIMBOLO ...]
// Every PIMBOLO executable named is measured (default: build/bin/pimbolo); naming a build from
// before a change and one from after it measures both in the same run.

#include "BenchProgram.h"
#include "GifFixture.h"
#include "SyntheticJpeg.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// After Qt's headers: Xlib defines None, Bool and Status.
#include "XScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using BenchProgram::Clock;
using BenchProgram::Millis;
using BenchProgram::SleepMs;

namespace {

// The window shows: its bottom left corner has one of the game's background colours.
bool WindowShows(XScreen& screen)
{
    return XScreen::IsBackground(screen.Corner());
}

// Waits until the window shows, for at most 20 s.
bool WaitForWindow(XScreen& screen)
{
    const Clock::time_point start = Clock::now();
    while (Millis(Clock::now() - start) < 20000) {
        if (WindowShows(screen))
            return true;
        SleepMs(2);
    }
    return false;
}

// The fixtures: taken from the folder given (only read) where they are there, else made in made.
fs::path Fixture(const fs::path& given, const fs::path& made, const char* name,
                 const std::function<void(const QString&)>& make)
{
    if (!given.empty() && fs::exists(given / name))
        return given / name;
    const fs::path path = made / name;
    std::printf("writing %s...\n", path.c_str());
    std::fflush(stdout);
    make(QString::fromStdString(path.string()));
    return path;
}

void WritePng80(const QString& path)
{
    QImage image(10000, 8000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x / 40, y / 32, (x + y) / 72);
    }
    image.save(path, "PNG");
}

void WriteJpeg300(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(SyntheticJpeg::Flat(QSize(11584, 11584), 3, true, 300));
}

void WriteGif121(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(GifFixture::OneColour(QSize(11000, 11000), qRgb(40, 90, 200)));
}

struct QuitFigures
{
    std::vector<double> goneMs, endedMs;
    int late = 0; // runs that had not ended after 60 s
};

// Starts the program, quits it afterMs after its window shows and times the window and the process.
bool QuitOnce(XScreen& screen, const fs::path& program, const fs::path& work, bool signal, double afterMs,
              QuitFigures& figures)
{
    const pid_t pid = BenchProgram::Start(program, work);
    if (!WaitForWindow(screen)) {
        std::fprintf(stderr, "bench_quit: %s showed no window; its output:\n%s\n", program.c_str(),
                     BenchProgram::Output(work).c_str());
        BenchProgram::End(pid);
        return false;
    }
    const Window window = Window(BenchProgram::FocusedWindow());
    SleepMs(afterMs);
    const Clock::time_point quit = Clock::now();
    if (signal)
        kill(pid, SIGTERM);
    else
        screen.SendKey(window, "q", ControlMask);
    double gone = -1;
    std::thread watch([&] {
        XScreen own("bench_quit");
        while (Millis(Clock::now() - quit) < 60000 && WindowShows(own))
            SleepMs(0.5);
        gone = Millis(Clock::now() - quit);
    });
    const bool ended = BenchProgram::WaitForEnd(pid, 60000);
    const double endedMs = Millis(Clock::now() - quit);
    watch.join();
    figures.goneMs.push_back(gone);
    if (ended)
        figures.endedMs.push_back(endedMs);
    else
        ++figures.late;
    SleepMs(300);
    return true;
}

// Starts "Picture by Keypress", presses the JPEG's key, ends the program; its peak memory.
bool PeakOnce(XScreen& screen, const fs::path& program, const fs::path& work, std::vector<double>& peaks)
{
    const pid_t pid = BenchProgram::Start(program, work);
    if (!WaitForWindow(screen)) {
        BenchProgram::End(pid);
        return false;
    }
    const Window window = Window(BenchProgram::FocusedWindow());
    SleepMs(1000);
    screen.SendKey(window, "h");
    SleepMs(5000);
    kill(pid, SIGTERM);
    double peak = 0;
    BenchProgram::WaitForEnd(pid, 60000, &peak);
    peaks.push_back(peak);
    SleepMs(300);
    return true;
}

std::string Spread(std::vector<double> v, const char* unit)
{
    if (v.empty())
        return "-";
    std::sort(v.begin(), v.end());
    char text[128];
    std::snprintf(text, sizeof text, "median %8.1f  least %8.1f  most %8.1f %s (%zu runs)", v[v.size() / 2], v.front(),
                  v.back(), unit, v.size());
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int rounds = 3;
    fs::path fixtures;
    std::vector<std::string> pimbolos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--fixtures" && i + 1 < argc)
            fixtures = argv[++i];
        else
            pimbolos.push_back(fs::absolute(arg).string());
    }
    pimbolos = BenchProgram::ProgramsOrBuilt(pimbolos);
    const QTemporaryDir temp;
    const fs::path work = BenchProgram::WorkFolder(temp, "bench_quit");
    if (work.empty())
        return 1;
    const fs::path png = Fixture(fixtures, work, "Giant.png", WritePng80);
    const fs::path jpeg = Fixture(fixtures, work, "Hostile.jpg", WriteJpeg300);
    const fs::path gif = Fixture(fixtures, work, "Giant.gif", WriteGif121);

    struct Program
    {
        fs::path png, jpeg, gif, keypress;
    };
    std::vector<Program> programs;
    for (std::size_t i = 0; i < pimbolos.size(); ++i) {
        const fs::path folder = work / ("program" + std::to_string(i));
        Program p{BenchProgram::MakeApp(folder / "png", pimbolos[i], 1),
                  BenchProgram::MakeApp(folder / "jpeg", pimbolos[i], 1),
                  BenchProgram::MakeApp(folder / "gif", pimbolos[i], 1),
                  BenchProgram::MakeApp(folder / "keypress", pimbolos[i], 2)};
        fs::create_symlink(png, p.png.parent_path() / "Set 1" / "Giant.png");
        fs::create_symlink(jpeg, p.jpeg.parent_path() / "Set 1" / "Hostile.jpg");
        fs::create_symlink(gif, p.gif.parent_path() / "Set 1" / "Giant.gif");
        fs::create_symlink(jpeg, p.keypress.parent_path() / "Set 1" / "Hostile.jpg");
        for (const char* name : {"Apple.png", "Ball.png", "Cat.png"}) {
            QImage small(400, 300, QImage::Format_RGB32);
            small.fill(Qt::darkCyan);
            small.save(QString::fromStdString((p.keypress.parent_path() / "Set 1" / name).string()));
        }
        programs.push_back(p);
    }

    struct Case
    {
        const char* name;
        fs::path Program::*app;
        bool signal;
        double afterMs;
    };
    const std::vector<Case> cases{
        {"80-megapixel PNG, Ctrl+Q", &Program::png, false, 800},
        {"80-megapixel PNG, SIGTERM", &Program::png, true, 800},
        {"300-scan progressive JPEG, Ctrl+Q", &Program::jpeg, false, 800},
        {"300-scan progressive JPEG, SIGTERM", &Program::jpeg, true, 800},
        {"121-megapixel GIF of one colour, Ctrl+Q", &Program::gif, false, 300},
        {"121-megapixel GIF of one colour, SIGTERM", &Program::gif, true, 300},
    };
    XScreen screen("bench_quit");
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d rounds, programs in turns; load average at the start %.1f on %u cores\n", rounds, load[0],
                std::thread::hardware_concurrency());
    std::fflush(stdout);
    std::vector<std::vector<QuitFigures>> quits(cases.size(), std::vector<QuitFigures>(programs.size()));
    std::vector<std::vector<double>> peaks(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t c = 0; c < cases.size(); ++c) {
            for (std::size_t p = 0; p < programs.size(); ++p) {
                if (!QuitOnce(screen, programs[p].*cases[c].app, work, cases[c].signal, cases[c].afterMs,
                              quits[c][p]))
                    return 1;
            }
        }
        for (std::size_t p = 0; p < programs.size(); ++p) {
            if (!PeakOnce(screen, programs[p].keypress, work, peaks[p]))
                return 1;
        }
    }
    getloadavg(load, 3);
    std::printf("load average at the end %.1f\n\n", load[0]);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::printf("quit while decoding: %s\n", cases[c].name);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const QuitFigures& f = quits[c][p];
            std::printf("  %-40s window gone:  %s\n", pimbolos[p].c_str(), Spread(f.goneMs, "ms").c_str());
            std::printf("  %-40s process ended: %s; not ended after 60 s: %d\n", "", Spread(f.endedMs, "ms").c_str(),
                        f.late);
        }
    }
    std::printf("peak memory of \"Picture by Keypress\" with the 300-scan JPEG\n");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-40s %s\n", pimbolos[p].c_str(), Spread(peaks[p], "MiB").c_str());
    return 0;
}
