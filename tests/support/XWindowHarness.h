#pragma once

// Real windows for end-to-end tests: a virtual X server (Xvfb) on a free display, programs started
// on it with their output in a log, xdotool to move, click, drag, press keys and type (English and
// Arabic), and the programs' PNG screenshots read back as pixels. Every wait is bounded; whatever
// was started is stopped when the harness goes.
//
//   XWindowHarness x(540, 960);
//   auto& viewer = x.Start({"ui-viewer", "ClickSample.json"});
//   auto window = x.WaitForWindow("Oudiro");
//   x.Click(*window, 270, 580);
//   x.WaitForLog(viewer, "clicked");
//   auto shot = x.Screenshot(viewer, dir / "after.png");

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace oudiro::testsupport {

// A picture read from a PNG file: RGBA, row 0 at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
    };
    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static std::optional<Picture> Load(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return std::nullopt;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return std::nullopt;
        Picture p;
        p.width = s->w;
        p.height = s->h;
        p.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(
                &p.rgba[static_cast<std::size_t>(y) * s->w * 4],
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                static_cast<std::size_t>(s->w) * 4);
        SDL_FreeSurface(s);
        return p;
    }
};

// A program started by the harness.
struct XProcess {
    pid_t pid = -1;
    std::filesystem::path log;  // its standard output and error
    int exitCode = -1;          // once it has ended
    bool Running() {
        if (pid <= 0) return false;
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0) return true;
        if (r == pid) exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid = -1;
        return false;
    }
    std::string Log() const {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

class XWindowHarness {
public:
    // Starts Xvfb with a screen of that size on a display it finds free itself (-displayfd), so
    // harnesses of tests run side by side never meet. -noreset: by default the server resets
    // when its last client leaves, and a program connecting meanwhile (after an xdotool call)
    // is refused and ends with "x11 not available".
    XWindowHarness(int width, int height) {
        folder = std::filesystem::temp_directory_path() /
                 ("oudiro-x-" + std::to_string(getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::create_directories(folder);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        XProcess& x = Spawn(
            {"Xvfb", "-displayfd", "3", "-screen", "0",
             std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
            {}, fds[1]);
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        std::string number;
        Until(
            [&] {
                char buffer[16];
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n > 0) number.append(buffer, static_cast<std::size_t>(n));
                return number.find('\n') != std::string::npos || !x.Running();
            },
            15000);
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (!number.empty() && x.Running()) {
            server = &x;
            display = ":" + number;
            // Ready only once a client gets through: a program started before then cannot open
            // the display and ends.
            if (!Until([&] { return XDoTool({"getdisplaygeometry"}) == 0 || !x.Running(); }, 15000) ||
                !x.Running())
                server = nullptr;
        }
    }
    ~XWindowHarness() {
        // Programs first, the server last.
        for (auto it = processes.rbegin(); it != processes.rend(); ++it) Stop(*it);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    XWindowHarness(const XWindowHarness&) = delete;
    XWindowHarness& operator=(const XWindowHarness&) = delete;

    bool Ready() const { return server != nullptr; }
    const std::string& Display() const { return display; }
    const std::filesystem::path& Folder() const { return folder; }

    // Starts a program on the display (SDL's X11 video driver and its dummy audio).
    XProcess& Start(const std::vector<std::string>& argv, std::vector<std::string> environment = {}) {
        environment.push_back("DISPLAY=" + display);
        environment.push_back("SDL_VIDEODRIVER=x11");
        environment.push_back("SDL_AUDIODRIVER=dummy");
        // X's libraries keep what they allocate until exit; the sanitizer build must not count it.
        environment.push_back("ASAN_OPTIONS=detect_leaks=0");
        return Spawn(argv, environment);
    }

    // The ids of the windows `xdotool search` finds with these criteria. Only its id lines count:
    // a window that goes while the search walks the tree (programs create and drop windows as
    // they start) makes it print an X error among them.
    std::vector<std::string> Windows(const std::vector<std::string>& criteria) {
        std::vector<std::string> args = {"search"};
        args.insert(args.end(), criteria.begin(), criteria.end());
        std::string out;
        XDoTool(args, &out);
        std::vector<std::string> ids;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                ids.push_back(line);
        return ids;
    }
    // The id of the first visible window whose title holds `title` and that is not in `known`.
    std::optional<std::string> WaitForWindow(const std::string& title, int limitMs = 15000,
                                             const std::vector<std::string>& known = {}) {
        std::optional<std::string> id;
        Until(
            [&] {
                for (const std::string& w : Windows({"--onlyvisible", "--name", title}))
                    if (std::find(known.begin(), known.end(), w) == known.end()) {
                        id = w;
                        break;
                    }
                return id.has_value();
            },
            limitMs);
        return id;
    }
    // Moves a window to that screen position and waits until it is there.
    bool MoveWindow(const std::string& window, int x, int y) {
        return XDoTool({"windowmove", "--sync", window, std::to_string(x), std::to_string(y)}) == 0;
    }

    // Input, in window pixels from the window's top-left corner. A move is tried again a few
    // times: xdotool fails on an X error that another program's window, made or dropped at that
    // moment, can cause; what it printed goes to the test's output when it fails for good.
    bool Move(const std::string& window, int x, int y) {
        return Checked({"mousemove", "--window", window, std::to_string(x), std::to_string(y)}, 3);
    }
    bool Click(const std::string& window, int x, int y) {
        return Move(window, x, y) && Checked({"click", "1"}, 1);
    }
    bool Drag(const std::string& window, int fromX, int fromY, int toX, int toY, int steps = 5) {
        if (!Move(window, fromX, fromY) || XDoTool({"mousedown", "1"}) != 0) return false;
        for (int i = 1; i <= steps; ++i)
            if (!Move(window, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps))
                return false;
        return XDoTool({"mouseup", "1"}) == 0;
    }
    // A key by its X name ("Escape", "Return", "shift+Tab", "F12").
    bool Key(const std::string& window, const std::string& keys) {
        return XDoTool({"key", "--window", window, keys}) == 0;
    }
    // Text as typed, in any script (xdotool maps each character to a key of its own).
    bool Type(const std::string& window, const std::string& text) {
        return XDoTool({"type", "--window", window, "--delay", "20", text}) == 0;
    }

    // Waits until the program's log holds the text; false on time-out or when the program ended first.
    bool WaitForLog(XProcess& p, const std::string& text, int limitMs = 15000) {
        return Until([&] { return p.Log().find(text) != std::string::npos || !p.Running(); }, limitMs) &&
               p.Log().find(text) != std::string::npos;
    }
    // Asks the program for a screenshot with SIGUSR1 (the programs of this repository write one to
    // their screenshot path and print "screenshot <path>") and reads it back.
    std::optional<Picture> Screenshot(XProcess& p, const std::filesystem::path& file, int limitMs = 15000) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (!p.Running() || kill(p.pid, SIGUSR1) != 0) return std::nullopt;
        if (!Until([&] { return std::filesystem::exists(file); }, limitMs)) return std::nullopt;
        return Picture::Load(file);
    }
    // Waits for the program to end by itself; its exit code, or -1 on time-out.
    int WaitForExit(XProcess& p, int limitMs = 15000) {
        Until([&] { return !p.Running(); }, limitMs);
        return p.pid > 0 ? -1 : p.exitCode;
    }

    // Polls every 20 ms until done() or limitMs have gone; then whether done() held.
    static bool Until(const std::function<bool()>& done, int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (true) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    static int& Counter() {
        static int n = 0;
        return n;
    }

    // Starts a program with its output in a log of its own; `passFd`, when given, becomes its fd 3.
    XProcess& Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
                    int passFd = -1) {
        XProcess& p = processes.emplace_back();
        p.log = folder / ("log-" + std::to_string(processes.size()) + ".txt");
        std::vector<std::string> environment(extraEnvironment);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool overridden = false;
            for (const std::string& x : extraEnvironment)
                overridden = overridden || entry.substr(0, entry.find('=')) == x.substr(0, x.find('='));
            if (!overridden) environment.push_back(entry);
        }
        std::vector<char*> args, envs;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : environment) envs.push_back(const_cast<char*>(e.c_str()));
        envs.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, p.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
        pid_t pid = -1;
        if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envs.data()) == 0) p.pid = pid;
        posix_spawn_file_actions_destroy(&actions);
        return p;
    }

    // Runs xdotool up to `attempts` times until it succeeds; on the last failure prints what it said.
    bool Checked(const std::vector<std::string>& args, int attempts) {
        std::string out;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (XDoTool(args, &out) == 0) return true;
        }
        std::string command = "xdotool";
        for (const std::string& a : args) command += " " + a;
        std::fprintf(stderr, "%s failed: %s\n", command.c_str(), out.c_str());
        return false;
    }

    // Runs xdotool on the display to its end (at most 10 s); its exit code, its output in `out`.
    int XDoTool(std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), "xdotool");
        XProcess& p = Spawn(args, {"DISPLAY=" + display});
        if (!Until([&] { return !p.Running(); }, 10000)) Stop(p);
        if (out) *out = p.Log();
        const int code = p.exitCode;
        std::error_code ec;
        std::filesystem::remove(p.log, ec);
        for (auto it = processes.begin(); it != processes.end(); ++it)
            if (&*it == &p) {
                processes.erase(it);
                break;
            }
        return code;
    }

    static void Stop(XProcess& p) {
        if (!p.Running()) return;
        kill(p.pid, SIGTERM);
        if (!Until([&] { return !p.Running(); }, 5000)) {
            kill(p.pid, SIGKILL);
            Until([&] { return !p.Running(); }, 5000);
        }
    }

    std::filesystem::path folder;
    std::list<XProcess> processes;  // stable addresses
    XProcess* server = nullptr;
    std::string display;
};

}  // namespace oudiro::testsupport
