// A parent's set of phone photos in the real program, from the key to the picture on the screen:
// "Picture by Keypress" with 26 photos (one per letter), letters in random order after one pass
// over every letter, and a to z again in a second pass, keys 0.35 s apart; "Pictures by random"
// with 255 photos, keys 0.5 s apart (from the third key on), with the program's peak resident
// memory, its resident memory after the keys and its processor time in the idle second after.
//
// How it works. Each program named is copied into an application folder of its own with the set
// as "Set 1" (hard links to the photos) and a preference file beside it: the game, sound off, no
// automatic repetition, full screen. The programs are started in turns, case by case and round by
// round, on the X server this program talks to, each with a fresh empty home. Once a program
// shows its first picture and has had a second to settle, its window is found and focused with
// xdotool, and each key is sent to it as a key press and release event (XSendEvent; starting
// xdotool for each key would take 30 to 50 ms itself). The clock starts just before the key is
// sent and stops at the first read of the screen (XGetImage, every half millisecond) whose centre
// differs from what it showed before the key in nearly all of its pixels: the new photo is on the
// screen. The photos are read from the folder given with --photos, and made with ImageMagick in
// the benchmark's temporary folder where missing there (BenchFigures::PhoneSizedPhotos).
//
// Run under a 1440 x 900 X server without a window manager:
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_photos_screen [--rounds N]
//       [--photos DIR] [PIMBOLO ...]
// Every PIMBOLO executable named is measured (default: build/bin/pimbolo); naming a build from
// before a change and one from after it measures both in the same run.

#include "BenchFigures.h"
#include "BenchProgram.h"
#include "XScreen.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using BenchProgram::Clock;
using BenchProgram::Millis;
using BenchProgram::SleepMs;

namespace {

// A photo on one of the background colours: the bottom left corner has a background colour,
// and the centre mostly not.
bool ShowsAPhoto(XScreen& screen)
{
    const unsigned long corner = screen.Corner();
    return XScreen::IsBackground(corner) && screen.CentreShare(corner) < 0.25;
}

// Nearly all pixels differ: another photo. (The photos are dark fractal clouds of much the same
// colours, so the test is whether pixels changed, not by how much; a frame never shows half of a
// picture.)
bool Differs(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing > int(a.size()) * 8 / 10;
}

// A value of /proc/PID/status in MiB.
double StatusMiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    }
    return 0;
}

// The processor time the process has used, in ms.
double CpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::size_t at = text.rfind(')');
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = at + 2; i < text.size(); ++i) {
        if (text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    // utime and stime: the 14th and 15th fields, the 12th and 13th after the name.
    if (fields.size() < 13)
        return 0;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// An application folder with a copy of the program, the photos as its "Set 1" under names that
// begin with the given characters in turn, and a preference file for the game kind.
fs::path MakeApp(const fs::path& folder, const std::string& executable, const QStringList& photos,
                 const std::string& firstCharacters, int kind)
{
    const fs::path program = BenchProgram::MakeApp(folder, executable, kind);
    for (int i = 0; i < photos.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%c%03d.jpg", firstCharacters[std::size_t(i) % firstCharacters.size()], i);
        const fs::path link = folder / "Set 1" / name;
        std::error_code linked;
        if (!fs::exists(link))
            fs::create_hard_link(photos[i].toStdString(), link, linked);
        if (linked)
            fs::copy_file(photos[i].toStdString(), link);
    }
    return program;
}

struct CaseFigures
{
    std::vector<double> ms;
    int unseen = 0; // keys whose picture did not come within 3 s (or was the same photo again)
    std::vector<double> peakMiB, afterMiB, idleCpuMs;
};

// Starts the program, waits for its first photo, presses seenKeys unmeasured and then keys
// measured, paceMs apart; then reads its memory and its idle processor time, and ends it.
bool RunCase(XScreen& screen, const fs::path& program, const fs::path& work, const std::string& seenKeys,
             const std::string& keys, int paceMs, CaseFigures& figures)
{
    const pid_t pid = BenchProgram::Start(program, work);
    const Clock::time_point started = Clock::now();
    bool shown = false;
    while (!shown && Millis(Clock::now() - started) < 20000) {
        shown = ShowsAPhoto(screen);
        SleepMs(5);
    }
    if (shown) {
        SleepMs(1000);
        const Window window = Window(BenchProgram::FocusedWindow());
        auto press = [&](char key, bool measured) {
            const std::vector<unsigned long> before = screen.Centre();
            const std::string keyName(1, key);
            const Clock::time_point start = Clock::now();
            screen.SendKey(window, keyName.c_str());
            double ms = -1;
            while (Millis(Clock::now() - start) < 3000) {
                if (Differs(screen.Centre(), before)) {
                    ms = Millis(Clock::now() - start);
                    break;
                }
                SleepMs(0.5);
            }
            if (!measured)
                return;
            if (ms < 0)
                ++figures.unseen;
            else
                figures.ms.push_back(ms);
        };
        Clock::time_point last = Clock::now();
        auto paced = [&](const std::string& sequence, bool measured, std::size_t skip) {
            for (std::size_t i = 0; i < sequence.size(); ++i) {
                SleepMs(std::max(0.0, paceMs - Millis(Clock::now() - last)));
                last = Clock::now();
                press(sequence[i], measured && i >= skip);
            }
        };
        paced(seenKeys, false, 0);
        paced(keys, true, seenKeys.empty() ? 2 : 0); // with no pass before, from the third key on
        SleepMs(1500);
        figures.peakMiB.push_back(StatusMiB(pid, "VmHWM"));
        figures.afterMiB.push_back(StatusMiB(pid, "VmRSS"));
        const double cpu = CpuMs(pid);
        SleepMs(1000);
        figures.idleCpuMs.push_back(CpuMs(pid) - cpu);
    }
    BenchProgram::End(pid);
    if (!shown) {
        std::fprintf(stderr, "bench_photos_screen: %s showed no photo within 20 s; its output:\n%s\n", program.c_str(),
                     BenchProgram::Output(work).c_str());
    }
    SleepMs(300);
    return shown;
}

std::string Spread(std::vector<double> v, const char* unit)
{
    if (v.empty())
        return "-";
    std::sort(v.begin(), v.end());
    char text[128];
    std::snprintf(text, sizeof text, "median %6.1f  p90 %6.1f  worst %6.1f %s", v[v.size() / 2],
                  BenchFigures::Percentile(v, 0.9), v.back(), unit);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int rounds = 3;
    QString photosFolder;
    std::vector<std::string> pimbolos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--photos" && i + 1 < argc)
            photosFolder = QString::fromLocal8Bit(argv[++i]);
        else
            pimbolos.push_back(fs::absolute(arg).string());
    }
    pimbolos = BenchProgram::ProgramsOrBuilt(pimbolos);

    const QTemporaryDir temp;
    const fs::path work = BenchProgram::WorkFolder(temp, "bench_photos_screen");
    if (work.empty())
        return 1;
    std::printf("finding 255 phone-sized photos in %s, making those missing...\n",
                photosFolder.isEmpty() ? "no folder given" : qPrintable(photosFolder));
    std::fflush(stdout);
    const QStringList photos = BenchFigures::PhoneSizedPhotos(photosFolder, temp.filePath(QStringLiteral("photos")), 255);

    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    std::string shuffled = alphabet;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(21));
    struct Case
    {
        const char* name;
        std::string seenKeys, keys;
        int paceMs;
        bool many;
    };
    const std::vector<Case> cases{
        {"\"Picture by Keypress\", 26 photos, seen, random order 0.35 s apart", alphabet, shuffled, 350, false},
        {"\"Picture by Keypress\", 26 photos, a to z 0.35 s apart, second pass", alphabet, alphabet, 350, false},
        {"\"Pictures by random\", 255 photos, 0.5 s apart, from the third key", "", std::string(40, 'x'), 500, true},
    };

    XScreen screen("bench_photos_screen");
    std::vector<std::pair<fs::path, fs::path>> apps; // letters, many
    for (std::size_t i = 0; i < pimbolos.size(); ++i) {
        const fs::path folder = work / ("program" + std::to_string(i));
        apps.emplace_back(MakeApp(folder / "letters", pimbolos[i], photos.mid(0, 26), alphabet, 2),
                          MakeApp(folder / "many", pimbolos[i], photos, alphabet, 1));
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("%d rounds, programs in turns; load average at the start %.1f on %u cores\n", rounds, load[0],
                std::thread::hardware_concurrency());
    std::fflush(stdout);
    std::vector<std::vector<CaseFigures>> figures(cases.size(), std::vector<CaseFigures>(pimbolos.size()));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t c = 0; c < cases.size(); ++c) {
            for (std::size_t p = 0; p < pimbolos.size(); ++p) {
                const fs::path program = cases[c].many ? apps[p].second : apps[p].first;
                if (!RunCase(screen, program, work, cases[c].seenKeys, cases[c].keys, cases[c].paceMs, figures[c][p]))
                    return 1;
            }
        }
    }
    getloadavg(load, 3);
    std::printf("load average at the end %.1f\n\n", load[0]);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::printf("%s\n", cases[c].name);
        for (std::size_t p = 0; p < pimbolos.size(); ++p) {
            const CaseFigures& f = figures[c][p];
            std::printf("  %-40s key to screen: %s (%d not seen)\n", pimbolos[p].c_str(), Spread(f.ms, "ms").c_str(),
                        f.unseen);
            std::printf("  %-40s peak RSS: %s\n", "", Spread(f.peakMiB, "MiB").c_str());
            std::printf("  %-40s RSS after the keys: %s\n", "", Spread(f.afterMiB, "MiB").c_str());
            std::printf("  %-40s CPU in the idle second after: %s\n", "", Spread(f.idleCpuMs, "ms").c_str());
        }
    }
    return 0;
}
