#pragma once

// The real program as the end-to-end benchmarks run it: a copy in an application folder of its
// own with its "Set 1" and a preference file beside it, started on the X server this benchmark
// talks to with a fresh empty home, its window found, and ended.
#include "FileTypes.h"
#include "GlobaleDaten.h"
#include "PrefRecord.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchProgram {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline void SleepMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds(qint64(ms * 1000)));
}

// The programs named on the command line, or else the one built beside this benchmark.
inline std::vector<std::string> ProgramsOrBuilt(std::vector<std::string> named)
{
    if (named.empty())
        named.push_back((fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "pimbolo").string());
    return named;
}

// The benchmark's own folder, temp's under TMPDIR (removed however the benchmark ends); empty,
// with a message naming the benchmark, when none could be made.
inline fs::path WorkFolder(const QTemporaryDir& temp, const char* benchmark)
{
    if (!temp.isValid()) {
        std::fprintf(stderr, "%s: no temporary folder: %s\n", benchmark, qPrintable(temp.errorString()));
        return fs::path();
    }
    return temp.path().toStdString();
}

// The preference file beside the program: the game of that kind on "Set 1", sound off (the picture
// is measured, not the sound), no automatic repetition, full screen, no quit button.
inline void WritePreferences(const fs::path& folder, int kind)
{
    using namespace GlobaleDaten;
    PrefTonAusgabe = false;
    PrefAutoPlay = false;
    PrefFullscreen = true;
    PrefZeigeEnde = false;
    AktSpielArt = kind;
    AktSpielSet = 1;
    SetName[1] = QStringLiteral("Photos");
    SetRandom[1] = true;
    const QByteArray record = PrefRecord::Encode();
    std::ofstream(folder / FileTypes::PreferenceFileName, std::ios::binary).write(record.constData(), record.size());
}

// An application folder with a copy of the program, an empty "Set 1" and the preference file for
// the game of that kind; the path of the copy.
inline fs::path MakeApp(const fs::path& folder, const std::string& executable, int kind)
{
    fs::create_directories(folder / "Set 1");
    fs::copy_file(executable, folder / "pimbolo", fs::copy_options::overwrite_existing);
    WritePreferences(folder, kind);
    return folder / "pimbolo";
}

// Starts the program with a fresh empty home under work, its output in work/output.log.
inline pid_t Start(const fs::path& program, const fs::path& work)
{
    const fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("QT_QPA_PLATFORM");
        const int out = open((work / "output.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The X id of the first visible window named exactly name, found with xdotool within 10 s and,
// when focus is asked for, given the keyboard focus; 0 when none is found.
inline unsigned long WindowNamed(const std::string& name, bool focus = false)
{
    const std::string search = "timeout 10 xdotool search --sync --onlyvisible --name '^" + name + "$' 2>/dev/null";
    std::FILE* found = popen((focus ? search + " windowfocus --sync %1 2>/dev/null; " + search : search).c_str(), "r");
    if (!found)
        return 0;
    char line[64] = {};
    const bool any = std::fgets(line, sizeof line, found) != nullptr;
    pclose(found);
    return any ? std::strtoul(line, nullptr, 10) : 0;
}

// The program's window, given the keyboard focus.
inline unsigned long FocusedWindow()
{
    return WindowNamed("Pimbolo", true);
}

// Waits for the program to end, for at most timeoutMs, and then ends it (SIGKILL); whether it
// ended by itself, and the most resident memory it ever had, in MiB.
inline bool WaitForEnd(pid_t pid, double timeoutMs, double* peakMiB = nullptr)
{
    const Clock::time_point start = Clock::now();
    rusage usage{};
    bool ended = false;
    while (Millis(Clock::now() - start) < timeoutMs) {
        if (wait4(pid, nullptr, WNOHANG, &usage) == pid) {
            ended = true;
            break;
        }
        SleepMs(0.2);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        wait4(pid, nullptr, 0, &usage);
    }
    if (peakMiB)
        *peakMiB = double(usage.ru_maxrss) / 1024.0;
    return ended;
}

// Ends the program as the system does (SIGTERM), SIGKILL after 5 s.
inline void End(pid_t pid)
{
    kill(pid, SIGTERM);
    WaitForEnd(pid, 5000);
}

// The program's output so far, for a message.
inline std::string Output(const fs::path& work)
{
    std::ifstream in(work / "output.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace BenchProgram
