// Switching games in the real program: how long, after OK in "Choose game", the screen shows what
// lies behind the game windows (a bare X server's black) before the new game's first frame.
//
// How it works. "Pictures by random" runs on a set of six 4000 x 3000 PNGs, each of which takes
// longer to decode than a frame. Each switch opens "Choose game" with Ctrl+O, clicks the radio
// button of the other game ("Guess first letter" and "Pictures by random" in turns; both show a
// picture in their first step) and presses Return, all with xdotool. Meanwhile the bottom left
// corner of the screen, which shows one of the game's background colours while a game window is
// there, is read every half millisecond (XGetImage); the gap is the longest stretch of reads that
// showed no background colour: the old window has gone and the new one shows nothing yet.
//
// Run under a 1440 x 900 X server without a window manager:
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_switch [--rounds N] [--switches N]
//       [PIMBOLO ...]
// Every PIMBOLO executable named is measured (default: build/bin/pimbolo); naming a build from
// before a change and one from after it measures both in the same run.

#include "BenchProgram.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

// After Qt's headers: Xlib defines None, Bool and Status.
#include "XScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using BenchProgram::Clock;
using BenchProgram::Millis;
using BenchProgram::SleepMs;

namespace {

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// One switch to the game in radio row row of "Choose game"; the gap in ms, or -1 when the switch
// could not be made.
double SwitchOnce(int row)
{
    BenchProgram::FocusedWindow();
    if (!Run("xdotool key ctrl+o"))
        return -1;
    const unsigned long dialog = BenchProgram::WindowNamed("Choose game");
    if (!dialog)
        return -1;
    const std::string id = std::to_string(dialog);
    if (!Run("xdotool windowfocus --sync " + id + " mousemove --window " + id + " 45 " + std::to_string(45 + 20 * row) +
             " click 1"))
        return -1;
    SleepMs(300);
    double gap = 0;
    std::thread watch([&gap] {
        XScreen own("bench_switch");
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> away; // since when no game window shows
        while (Millis(Clock::now() - start) < 3000) {
            const Clock::time_point now = Clock::now();
            if (!XScreen::IsBackground(own.Corner())) {
                if (!away)
                    away = now;
            } else if (away) {
                gap = std::max(gap, Millis(now - *away));
                away.reset();
            }
            SleepMs(0.5);
        }
        if (away)
            gap = std::max(gap, Millis(Clock::now() - *away));
    });
    const bool pressed = Run("xdotool windowfocus --sync " + id + " key Return");
    watch.join();
    SleepMs(1500); // the new game settles: its pictures ahead are prepared
    return pressed ? gap : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int rounds = 2;
    int switches = 6;
    std::vector<std::string> pimbolos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--switches" && i + 1 < argc)
            switches = std::max(1, std::atoi(argv[++i]));
        else
            pimbolos.push_back(fs::absolute(arg).string());
    }
    pimbolos = BenchProgram::ProgramsOrBuilt(pimbolos);

    const QTemporaryDir temp;
    const fs::path work = BenchProgram::WorkFolder(temp, "bench_switch");
    if (work.empty())
        return 1;
    std::vector<fs::path> pictures;
    for (int k = 0; k < 6; ++k) {
        QImage picture(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb((x * (k + 3)) & 0xFF, (y * 5) & 0xFF, ((x ^ y) + k * 40) & 0xFF);
        }
        pictures.push_back(work / (std::string(1, char('A' + k)) + "bild.png"));
        picture.save(QString::fromStdString(pictures.back().string()));
    }
    std::vector<fs::path> programs;
    for (std::size_t i = 0; i < pimbolos.size(); ++i) {
        programs.push_back(BenchProgram::MakeApp(work / ("program" + std::to_string(i)), pimbolos[i], 1));
        for (const fs::path& picture : pictures)
            fs::create_symlink(picture, programs.back().parent_path() / "Set 1" / picture.filename());
    }

    const XScreen screen("bench_switch"); // says so when there is no display
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d rounds of %d switches per program, programs in turns; load average at the start %.1f on %u cores\n",
                rounds, switches, load[0], std::thread::hardware_concurrency());
    std::fflush(stdout);
    std::vector<std::vector<double>> gaps(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const pid_t pid = BenchProgram::Start(programs[p], work);
            SleepMs(3000);
            for (int s = 0; s < switches; ++s) {
                const double gap = SwitchOnce(s % 2 == 0 ? 2 : 0);
                if (gap < 0) {
                    std::fprintf(stderr, "bench_switch: the switch failed; the program's output:\n%s\n",
                                 BenchProgram::Output(work).c_str());
                    BenchProgram::End(pid);
                    return 1;
                }
                gaps[p].push_back(gap);
            }
            BenchProgram::End(pid);
            SleepMs(300);
        }
    }
    getloadavg(load, 3);
    std::printf("load average at the end %.1f\n\n", load[0]);
    std::printf("what lies behind the windows shows, after OK in \"Choose game\"\n");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> v = gaps[p];
        std::sort(v.begin(), v.end());
        std::printf("  %-40s median %6.1f  least %6.1f  most %6.1f ms\n", pimbolos[p].c_str(), v[v.size() / 2], v.front(),
                    v.back());
    }
    return 0;
}
