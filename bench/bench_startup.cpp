// Start-up time: from the start of the process to the first frame on the screen that shows the
// picture, for pimbolo's "Pictures by random" on the sample "Set 1" and for a bare Qt full-screen
// window (startup_bare, the yardstick), side by side in one run.
//
// How it works. The programs are started in turns (bare, pimbolo, pimbolo with sound off, bare,
// ...), each with fork and exec on the X server this program talks to, each with a fresh empty
// HOME and XDG_CONFIG_HOME: pimbolo starts as on a fresh account (no preference file: the
// defaults, sound on), or with a fresh preference file that is the defaults with sound output off.
// The clock starts just before fork. Then this program reads the screen back from the X server
// (XGetImage of the root window) every half millisecond until it shows the picture:
//  - bare: a corner pixel and the centre of the screen are the yardstick's colour;
//  - pimbolo: a corner pixel of the canvas is one of the four background colours, and most of the
//    centre of the screen, where the 512-pixel picture is drawn, is not that colour.
// Qt puts a frame on the screen with one request, so the first read that sees the picture sees the
// first frame that shows it; the clock stops there (the resolution is a read or two and a pause:
// 1 to 2 ms). The program then gets SIGTERM and is waited for, and the screen must show none of this
// before the next start. A first round warms the file cache and is not counted. It prints, for
// each program, the median and range of the times, and its ratio to the bare window: of the
// medians, and the median of the ratios within each round (steadier on a busy machine).
//
// Run under a 1440 x 900 X server without a window manager:
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_startup [--rounds N] [PIMBOLO ...]
// Every PIMBOLO executable named is measured (default: build/bin/pimbolo); each needs the sample
// sets beside it and no preference file there. Naming a build from before a change and one from
// after it measures both in the same run. Without a D-Bus session bus (a bare xvfb-run), Qt in both
// programs waits on the event loop's first turn while D-Bus tries to start one; a desktop has a
// bus: prefix the command with dbus-run-session to measure with one.

#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "PrefRecord.h"

#include <QTemporaryDir>

// After Qt's headers: X11's define Status and Bool, which Qt's use as names.
#include "XScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr unsigned long BareColour = 0x3366cc;

// What is started, and how its picture is recognised.
struct Candidate
{
    std::string label;
    std::string executable;
    bool pimbolo = false;
    bool soundOff = false;
    std::vector<double> ms;
};

// Whether the screen shows the candidate's picture now.
bool Shows(XScreen& screen, const Candidate& c)
{
    const unsigned long corner = screen.Corner();
    if (!c.pimbolo)
        return corner == BareColour && screen.CentreShare(BareColour) > 0.99;
    return XScreen::IsBackground(corner) && screen.CentreShare(corner) < 0.75;
}

double Millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The defaults of a first run, with sound output off.
void WriteSoundOffPreferences(const fs::path& file)
{
    using namespace GlobaleDaten;
    PrefTonAusgabe = false;
    PrefAutoPlay = true;
    AktSpielArt = 1;
    AktSpielSet = 1;
    SetName[1] = QStringLiteral("Figures");
    SetName[2] = QStringLiteral("Animals");
    SetRandom[1] = SetRandom[2] = true;
    const QByteArray record = PrefRecord::Encode();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(record.constData(), record.size());
}

// Starts the candidate in a fresh home, waits for its picture, ends it. The time in ms, or -1.
double StartOnce(XScreen& screen, const Candidate& c, const fs::path& work)
{
    const fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path config = home / ".config";
    if (c.soundOff)
        WriteSoundOffPreferences(config / FileTypes::PreferenceFileName);
    const fs::path log = work / "output.log";

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(c.executable.c_str(), c.executable.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    while (Millis(Clock::now() - start) < 10000) {
        if (Shows(screen, c)) {
            ms = Millis(Clock::now() - start);
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 500 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (int i = 0; i < 200 && Shows(screen, c); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ms < 0) {
        std::fprintf(stderr, "bench_startup: %s showed no picture within 10 s; its output:\n", c.label.c_str());
        std::ifstream in(log);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    }
    // Let the machine settle before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 15;
    std::vector<std::string> pimbolos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            pimbolos.push_back(fs::absolute(arg).string());
    }
    const fs::path benchFolder = fs::read_symlink("/proc/self/exe").parent_path();
    if (pimbolos.empty())
        pimbolos.push_back((benchFolder.parent_path() / "bin" / "pimbolo").string());

    std::vector<Candidate> candidates;
    candidates.push_back({"bare Qt window", (benchFolder / "startup_bare").string(), false, false, {}});
    for (const std::string& p : pimbolos) {
        if (fs::exists(fs::path(p).parent_path() / FileTypes::PreferenceFileName)) {
            std::fprintf(stderr, "bench_startup: %s has a preference file beside it; move it away.\n", p.c_str());
            return 1;
        }
        candidates.push_back({p + " (first run, sound on)", p, true, false, {}});
        candidates.push_back({p + " (sound off)", p, true, true, {}});
    }

    XScreen screen("bench_startup");
    // Under TMPDIR, and removed however the benchmark ends.
    const QTemporaryDir temp;
    if (!temp.isValid()) {
        std::fprintf(stderr, "bench_startup: no temporary folder: %s\n", qPrintable(temp.errorString()));
        return 1;
    }
    const fs::path work = temp.path().toStdString();
    std::printf("screen %d x %d, %d rounds after one warm-up round, programs started in turns\n",
                screen.Width(), screen.Height(), rounds);
    for (int round = 0; round <= rounds; ++round) {
        for (Candidate& c : candidates) {
            const double ms = StartOnce(screen, c, work);
            if (ms < 0)
                return 1;
            if (round > 0)
                c.ms.push_back(ms);
        }
    }

    // Ratios to the yardstick: of the medians, and the median of each round's own ratio (a
    // round's starts follow each other within a second, so they share the machine's load).
    const Candidate& bare = candidates.front();
    for (const Candidate& c : candidates) {
        std::vector<double> roundRatios;
        for (std::size_t i = 0; i < c.ms.size(); ++i)
            roundRatios.push_back(c.ms[i] / bare.ms[i]);
        std::printf("%-58s median %6.1f ms  range %6.1f .. %6.1f ms  ratio %.2f  by round %.2f\n",
                    c.label.c_str(), Median(c.ms), *std::min_element(c.ms.begin(), c.ms.end()),
                    *std::max_element(c.ms.begin(), c.ms.end()), Median(c.ms) / Median(bare.ms),
                    Median(roundRatios));
    }
    return 0;
}
