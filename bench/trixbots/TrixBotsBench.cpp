// Load of one game server process by the load-test bots, on loopback, in one run: 100, then 400,
// then 1,000 bots (the sizes grow on the same server). The server is a child process composed as
// the server program is (the backend's Trix venues, a Trix match per table, computer players for
// empty seats) with the tools' short pauses; the stand-in backend is another child; the bots run
// here, or with --bot-processes K in K children of this program, each with its share of every
// size. For each size, once every bot has reached the matchmaker, a window records the matches the
// server ended per second, the bots' turn latency (p50, p99: a turn's arrival to its echo's) and the
// server's CPU time per match.
//
//   bench_trixbots [--window SECONDS (180: about two matches a table)] [--stagger SECONDS (80)]
//                  [--sizes 100,400,1000 (up to 10,000)] [--sign-ins N (8)] [--hosts N (1)]
//                  [--bot-processes K (1)] [--bots-fps N (60)] [--bots-nice N (0)] [--plain]
//
// The CPU per match is the window's server CPU over the matches it ran: the match-seconds inside the
// window (the running matches, integrated) divided by the mean length of the matches that ended in
// it. A match partly inside counts by its part, so the figure does not jump with the window's ends
// as counting whole ended matches did. --hosts is the server's reliable-UDP hosts (-udp-hosts).
//
// New bots go to matchmaking a table at a time over the stagger (about one match long), so that the
// window's matches do not start and end in whole rounds; the window opens after it. The CPU per
// match is printed as a multiple of a stub game of trix-tester timed at the start of the run, beside
// the goals (0 stalls, turn p99 within two server frames, the UDP thread under one core). A bot
// answers a turn in its first frame after the turn's datagram came, so a turn holds the bots' own
// wait of up to a frame (--bots-fps, 60): faster bots take it out, and their CPU from the server.
// --bots-nice runs the bots at that lower priority, so that on a machine they share the server's
// threads are not kept waiting for a core by the load that measures them; a bot that waits for
// one still has that wait in its turns.
//
// The transports are encrypted as in use (a fresh certificate and UDP key pair for the run, the bots
// pinning them); --plain runs them plain on loopback (the development switch) for the comparison of
// the server's CPU per match.
//
// The bots take the reliable-UDP transport (the remote setting useTcpStack off): the TCP
// transport admits 32 connections from one remote address, and every bot here is 127.0.0.1.
// Not a test: CI does not run it. The soft limit of open files is raised to the hard one first, and
// the hard one to two a bot where the process may. A bot holds two files (its socket and its
// transport's wake-up), so 10,000 bots outgrow a hard limit of 20,000 in one process: K bots
// processes hold a K-th each. The parent keeps the server's readings and drives its bots processes
// over pipes with lines of text (the bots child, below); their bots have names and addresses of their own.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../tests/support/LoopbackPorts.h"
#include "../../tests/support/TestKeyFolder.h"
#include "ai/AiControllerFactory.h"
#include "appservices/BuiltInRemoteConfigService.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/PlatformServicesInitializer.h"
#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "gameserver/FeltboxServer.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "gameserver/ServerConfigs.h"
#include "localbackend/LocalBackend.h"
#include "messaging/TransportSecurity.h"
#include "messaging/udp/UdpClientAdapter.h"
#include "messaging/udp/UdpTransportManager.h"
#include "runtime/CommandLineParser.h"
#include "runtime/Routine.h"
#include "tabletest/TrixGameTester.h"
#include "trix/rules/StubController.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerLauncher.h"

namespace oudiro {
namespace {

const std::string DataDir = OUDIRO_SOURCE_DATA_DIR;
const std::string UdpKey = "oudiro-udp-local";  // data/server/ServerConfig.json
// Sign-ins at once, by default: the stand-in hashes passwords on a thread per connection outside
// its lock, and each hash takes a good part of a second of a core and 64 MiB; more than the free
// cores wait past the HTTP time-out. --sign-ins raises it on a quiet machine (each a connection of
// 127.0.0.1, whose share of the stand-in's connections the server's own requests use too).
constexpr int DefaultSignIns = 8;
constexpr int MaxSignIns = 32;
constexpr int BotsPerAddress = 16;
// Bots processes at most (10,000 bots fit in two).
constexpr int MaxBotProcesses = 16;

std::atomic<bool> stopAsked{false};
void OnStopSignal(int) {
    stopAsked = true;
}

// A child role ends its loop on SIGTERM (sent also when the parent dies) or SIGINT.
void StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Plain log lines of the services would bury the figures: only warnings and errors are shown.
ScopedSubscription QuietLog() {
    return ScopedSubscription(
        EngineLog::OnMessage().Add([](const std::string& text, const std::string&, LogType type) {
            if (type != LogType::Log) std::cerr << text << std::endl;
        }));
}

// The remote settings of the bots' process: the UDP transport.
class UdpRemoteSettings : public BuiltInRemoteConfigService {
public:
    UdpRemoteSettings() { values[FeltboxRemoteSettings::UseTcpStackKey] = false; }
};

std::string RandomHex(int bytes) {
    std::random_device random;
    std::ostringstream out;
    for (int i = 0; i < bytes; ++i) out << std::hex << ((random() & 0xf0) >> 4) << (random() & 0x0f);
    return out.str();
}

using testsupport::FreePort;

bool Listens(int port) {
    asio::io_context io;
    asio::ip::tcp::socket s(io);
    asio::error_code error;
    s.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, error);
    return !error;
}

// ---- the server child: prints "matches <made> <ended> <running> <seconds the ended ones lasted>"
// once a second until SIGTERM.

int Serve(int port, int hosts) {
    signal(SIGPIPE, SIG_IGN);
    StopOnSignals();
    const char* token = std::getenv("OUDIRO_ADMIN_TOKEN");
    if (!token || !*token) return 2;
    CommandLineParser::customCommandLineArgs = std::vector<std::string>{
        "oudiro-server", "-port", std::to_string(port), "-udp-hosts", std::to_string(hosts)};

    auto quiet = QuietLog();
    std::string error;
    if (!TransportSecurity::Current().LoadServerCredentials(true, true, &error)) {
        std::cerr << "server: " << error << std::endl;
        return 1;
    }
    Engine engine;
    FeltboxServerLauncher launcher(token);
    AiControllerFactory computerPlayers;
    IControllerFactory::Set(&computerPlayers);
    TrixServerLauncher trix(launcher);
    trix.sharedServices.timers.ZeroOutTimers();
    trix.Install();
    // The launcher's matches, counted as they are made and as they go.
    struct Running {
        std::weak_ptr<IServerMatchScope> match;
        std::chrono::steady_clock::time_point since;
    };
    std::vector<Running> live;
    long made = 0, ended = 0;
    double endedSeconds = 0;
    launcher.matchScopeFactory = [&](FeltboxServerLauncher&) {
        auto match = trix.CreateMatchScope();
        live.push_back({match, std::chrono::steady_clock::now()});
        ++made;
        return match;
    };
    if (!launcher.Start(&error)) {
        std::cerr << "server: " << error << std::endl;
        return 1;
    }
    double nextReport = 1;
    bool stopping = false;
    auto tick = Routine::OnGlobalUpdate().Add([&] {
        if (engine.GameTime() >= nextReport) {
            nextReport += 1;
            const auto now = std::chrono::steady_clock::now();
            ended += std::erase_if(live, [&](const Running& m) {
                if (!m.match.expired()) return false;
                endedSeconds += std::chrono::duration<double>(now - m.since).count();
                return true;
            });
            std::cout << "matches " << made << " " << ended << " " << live.size() << " " << endedSeconds
                      << std::endl;
        }
        if (!stopAsked || stopping) return;
        stopping = true;
        launcher.Shutdown();
        engine.Quit();
    });
    engine.Run();
    for (int i = 0; i < 5; ++i) engine.Tick();
    return 0;
}

// ---- the backend child: the stand-in on the port until SIGTERM. It has a process of its own, so
// its threads and password checks do not share the bots' CPU time and descriptors.

int ServeBackend(int port) {
    StopOnSignals();
    const char* token = std::getenv("OUDIRO_ADMIN_TOKEN");
    if (!token || !*token) return 2;
    localbackend::BackendOptions options;
    options.port = static_cast<std::uint16_t>(port);
    options.fixturesDir = DataDir + "/backend";
    options.adminToken = token;
    // Every bot signs in from 127.0.0.1, and a new one's first log-in fails before it registers:
    // the address's cap on failed log-ins would lock the later bots out.
    options.failedLogInsPerAddress = 1 << 30;
    localbackend::LocalBackend backend(options);
    std::string error;
    if (!backend.Start(&error)) {
        std::cerr << "backend: " << error << std::endl;
        return 1;
    }
    while (!stopAsked) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend.Stop();
    return 0;
}

// ---- the measuring side

struct ServerChild {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    long made = 0, ended = 0;
    long running = 0;
    double endedSeconds = 0;  // how long the ended matches lasted, together
    double matchSeconds = 0;  // the running matches integrated over the time of the reports
    double lastReport = -1;

    // `now`: the reader's clock in seconds, for the integral of the running matches.
    void Read(double now = 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out, buffer, sizeof buffer)) > 0)
            pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::istringstream line(pending.substr(0, end));
            pending.erase(0, end + 1);
            std::string word;
            long m = 0, e = 0, r = 0;
            double lasted = 0;
            if (line >> word >> m >> e >> r >> lasted && word == "matches") {
                if (lastReport >= 0) matchSeconds += static_cast<double>(running) * (now - lastReport);
                lastReport = now;
                made = m, ended = e, running = r, endedSeconds = lasted;
            }
        }
    }
    // User and system CPU seconds so far.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> f;
        for (std::string w; fields >> w && f.size() < 13;) f.push_back(w);
        if (f.size() < 13) return 0;  // fields 3.. of stat; utime and stime are 14 and 15
        return static_cast<double>(std::stol(f[11]) + std::stol(f[12])) /
               static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // The server's threads named "udp-host": one per host of the reliable-UDP transport.
    int TransportThreads() const {
        int n = 0;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        std::error_code ignored;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            n += name == "udp-host";
        }
        return n;
    }
    // CPU seconds of each of the server's "udp-host" threads, by thread id.
    std::map<std::string, double> TransportCpuByThread() const {
        std::map<std::string, double> byThread;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        std::error_code ignored;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name == "udp-host")
                byThread[task.path().filename().string()] = ThreadCpu(task.path() / "stat");
        }
        return byThread;
    }
    // CPU seconds of the server's threads named "udp-host" (the reliable-UDP transport's).
    double TransportCpuSeconds() const {
        double sum = 0;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        std::error_code ignored;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name == "udp-host") sum += ThreadCpu(task.path() / "stat");
        }
        return sum;
    }
    static double ThreadCpu(const std::filesystem::path& statFile) {
        std::ifstream stat(statFile);
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> f;
        for (std::string w; fields >> w && f.size() < 13;) f.push_back(w);
        if (f.size() < 13) return 0;
        return static_cast<double>(std::stol(f[11]) + std::stol(f[12])) /
               static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // Datagrams the kernel dropped for the server's sockets on the port: a full receive buffer.
    long DroppedDatagrams(int port) const {
        std::ifstream table("/proc/" + std::to_string(pid) + "/net/udp");
        std::string line;
        std::getline(table, line);  // the heading
        long drops = 0;
        char local[16];
        std::snprintf(local, sizeof local, ":%04X", static_cast<unsigned>(port));
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::vector<std::string> f;
            for (std::string w; fields >> w;) f.push_back(w);
            // sl local remote st queues tr retrnsmt uid timeout inode ref pointer drops
            if (f.size() >= 13 && f[1].ends_with(local)) drops += std::stol(f[12]);
        }
        return drops;
    }
    // Resident memory in bytes.
    double ResidentBytes() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024;
        return 0;
    }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Starts this program again in the given role ("--serve", "--backend" or "--bots") on the port; the
// child dies with this process. With `input`, the child's standard input is a pipe whose end is
// returned there (non-blocking). The pipes' ends are closed on exec, so a later child does not hold
// an earlier one's.
bool StartChild(ServerChild& child, std::string role, int port, std::vector<std::string> env,
                std::string extra = "1", int* input = nullptr) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int in[2] = {-1, -1};
    if (input && pipe2(in, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", portText = std::to_string(port);
    std::vector<char*> argv{self.data(), role.data(), portText.data(), extra.data(), nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {fds[0], fds[1], in[0], in[1]})
            if (fd >= 0) close(fd);
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(fds[1], 1);
        if (input) dup2(in[0], 0);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    child.pid = pid;
    child.out = fds[0];
    if (input) {
        close(in[0]);
        fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
        *input = in[1];
    }
    return true;
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// The reference of the CPU per match: CPU seconds of one thread per game of trix-tester's stub
// players (its default options), over `games` games. Run before this process's engine exists, as
// the tester makes an engine of its own per game.
double StubGameSeconds(int games) {
    StubControllerFactory stubs;
    TrixGameTester tester(TrixGameTesterSettings{}, stubs);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    int finished = 0;
    for (int i = 0; i < games; ++i) finished += tester.RunGame(tester.NextRandomSeed()).finished ? 1 : 0;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    const double seconds =
        static_cast<double>(t1.tv_sec - t0.tv_sec) + 1e-9 * static_cast<double>(t1.tv_nsec - t0.tv_nsec);
    return finished == games ? seconds / games : 0.0;
}

struct Row {
    int bots = 0;
    double seconds = 0;
    long matches = 0;
    int botMatches = 0;
    std::size_t turns = 0;
    double p50 = 0, p99 = 0;
    double echoP99 = 0;  // the server's part: from the bot's send to the echo
    double serverCpu = 0;
    double matchesRun = 0;  // the window's match-seconds over the mean match length
    double meanMatchSeconds = 0;
    int hosts = 0;  // the server's udp-host threads
    double transportCpu = 0;
    double busiestTransportCpu = 0;  // the busiest udp-host thread's
    double residentBytes = 0;
    double botFrames = 0;
    int stalls = 0, disconnects = 0;
    long drops = 0, dropsSoFar = 0;  // the server's sockets': in the window, and since its start
};

// Milliseconds of CPU per match run in the row's window.
double PerMatch(double cpuSeconds, const Row& r) {
    return r.matchesRun > 0 ? cpuSeconds * 1000 / r.matchesRun : 0.0;
}

// ---- the bots: a share of them in a process, and the run's shares as the measuring loop sees them

constexpr int StatusCount = static_cast<int>(Bot::Status::InGame) + 1;

bool ReachedMatchmaker(const Bot& b) {
    return b.status == Bot::Status::InLobby || b.status == Bot::Status::Matchmaking ||
           b.status == Bot::Status::InGame;
}

// A share's bots by state and its running figures: what the join and the progress lines need.
struct ShareStatus {
    int bots = 0;
    bool reached = false;  // every bot is in the matchmaker
    int matches = 0, stalls = 0, signInFailures = 0, givenUp = 0;
    int timeouts = 0, kicks = 0, refusedMoves = 0, refusedConnections = 0;
    std::array<int, StatusCount> byStatus{};

    // The line a bots child sends: "status" and the fields in this order.
    std::string ToLine() const {
        std::ostringstream out;
        out << "status " << bots << " " << reached << " " << matches << " " << stalls << " " << signInFailures
            << " " << givenUp << " " << timeouts << " " << kicks << " " << refusedMoves << " "
            << refusedConnections;
        for (int n : byStatus) out << " " << n;
        return out.str();
    }
    // The fields after the word; false when one is missing.
    bool Read(std::istream& in) {
        ShareStatus s;
        in >> s.bots >> s.reached >> s.matches >> s.stalls >> s.signInFailures >> s.givenUp >> s.timeouts >>
            s.kicks >> s.refusedMoves >> s.refusedConnections;
        for (int& n : s.byStatus) in >> n;
        if (!in) return false;
        *this = s;
        return true;
    }
    void Add(const ShareStatus& s) {
        bots += s.bots;
        matches += s.matches, stalls += s.stalls, signInFailures += s.signInFailures, givenUp += s.givenUp;
        timeouts += s.timeouts, kicks += s.kicks, refusedMoves += s.refusedMoves;
        refusedConnections += s.refusedConnections;
        for (int i = 0; i < StatusCount; ++i) byStatus[i] += s.byStatus[i];
    }
    // TrixBots::ProgressLine's counts, without the running matches' deals.
    std::string ProgressLine() const {
        std::ostringstream out;
        out << bots << " bots:";
        const char* separator = " ";
        for (int i = 0; i < StatusCount; ++i) {
            if (byStatus[i] == 0) continue;
            out << separator << byStatus[i] << " " << ToString(static_cast<Bot::Status>(i));
            separator = ", ";
        }
        out << "; " << matches << " matches, " << stalls << " stalls";
        if (timeouts > 0 || kicks > 0 || refusedMoves > 0)
            out << "; " << timeouts << " time-outs, " << kicks << " kicks, " << refusedMoves
                << " refused moves";
        if (refusedConnections > 0) out << "; " << refusedConnections << " connections refused";
        if (signInFailures > 0 || givenUp > 0)
            out << "; " << signInFailures << " sign-ins failed, " << givenUp << " given up";
        return out.str();
    }
};

// A share's figures of one window; merged over the shares for the row.
struct WindowFigures {
    std::vector<double> turnsMs, echoesMs;  // raw, so the percentiles are exact over all shares
    int matches = 0, stalls = 0, disconnects = 0;
    double framesPerSecond = 0;  // merged: the slowest share's
    int signInFailures = 0, givenUp = 0;
    int shares = 0;

    void Merge(const WindowFigures& f) {
        turnsMs.insert(turnsMs.end(), f.turnsMs.begin(), f.turnsMs.end());
        echoesMs.insert(echoesMs.end(), f.echoesMs.begin(), f.echoesMs.end());
        matches += f.matches, stalls += f.stalls, disconnects += f.disconnects;
        framesPerSecond = shares == 0 ? f.framesPerSecond : std::min(framesPerSecond, f.framesPerSecond);
        signInFailures += f.signInFailures, givenUp += f.givenUp;
        shares += std::max(1, f.shares);
    }
};

// Lines from a non-blocking descriptor: whatever has come, split at the ends of lines.
struct LineReader {
    int fd = -1;
    std::string pending;
    bool ended = false;  // the other end closed (or the read failed)

    std::vector<std::string> Take() {
        char buffer[65536];
        while (!ended) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                pending.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ended = true;
            break;
        }
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end; (end = pending.find('\n', from)) != std::string::npos; from = end + 1)
            lines.push_back(pending.substr(from, end - from));
        pending.erase(0, from);
        // Our own children write short lines; a runaway one is a broken child.
        if (pending.size() > (1 << 20)) ended = true;
        return lines;
    }
};

// The bots' settings for this process (the bench's own or a bots child's) and the process-wide
// services they take: the UDP transport, one HTTP client. None (with the reason) when the shared
// configuration cannot be read.
std::optional<BotSettings> MakeBotSettings(Engine& engine, const std::string& backendUrl, int port,
                                           const std::string& password, int signIns, std::string* error) {
    RegisterServerConfigTypes();
    EngineObject* root = engine.Templates().Load("server/SharedConfig.json");
    auto* shared = root ? root->GetComponent<SharedConfig>() : nullptr;
    if (!shared) {
        *error = "cannot read server/SharedConfig.json";
        return std::nullopt;
    }
    PlatformServicesInitializer::SetServices(std::make_shared<UdpRemoteSettings>());
    BotSettings settings;
    settings.backendUrl = backendUrl;
    settings.server = HostAddress("127.0.0.1", port);
    settings.password = password;
    settings.clientVersion = shared->versionControl.LatestVersionString();
    settings.udpConnectionKey = UdpKey;
    settings.voteDelay = 0.1f;
    settings.playTimers.ZeroOutTimers();
    settings.httpClient = std::make_shared<CurlHttpClient>();
    HttpClientSettings::maxConnectionsPerHost = std::max(16, signIns);
    settings.maxSignInsInFlight = signIns;
    settings.signInAttempts = 5;
    // The bench sends each bot to matchmaking itself: new bots a table at a time, spread over the
    // stagger, so that matches do not start and end in whole rounds and the matches ended in a
    // window do not depend on where its ends fall.
    settings.autoFindGame = false;
    return settings;
}

// The bots of one process: share `index` of `shares` of the run. It grows size by size, sends its
// new bots to matchmaking a table at a time over the stagger (its tables between the other shares'),
// and measures a window. Its names (a prefix of its own beside others) and its addresses (blocks of
// 16 interleaved with the other shares') are its own: the server admits 32 ends from one address.
class BotShare {
public:
    BotShare(Engine& engine, BotSettings settings, int index, int shares)
        : engine(engine), index(index), shares(shares), fleet(Named(std::move(settings), index, shares)) {
        UdpClientAdapter::localAddressSource = [index, shares, next = 0]() mutable {
            const int block = next++ / BotsPerAddress * shares + index;
            return "127.1." + std::to_string(block / 250 % 250) + "." + std::to_string(block % 250 + 1);
        };
        // Thousands of bots with a transport thread each would crowd the cores the server needs.
        UdpTransportManager::ShareClientThreads(4);
    }

    // Adds bots up to `bots`; they sign in a few at a time and wait in the lobby.
    void Grow(int bots) {
        first = fleet.liveBots.size();
        fleet.AddNewBots(std::max(0, bots - static_cast<int>(first)));
        releaseAt.resize(fleet.liveBots.size(), std::numeric_limits<double>::infinity());
    }
    // Once a frame: the bots, and those whose time came go to matchmaking (again after each match).
    void Update(double now) {
        fleet.Update();
        for (std::size_t i = 0; i < fleet.liveBots.size(); ++i) {
            Bot& bot = *fleet.liveBots[i];
            if (bot.status == Bot::Status::InLobby && i < releaseAt.size() && now >= releaseAt[i]) bot.Play();
        }
    }
    // The last Grow's bots from now over `seconds`: table j of this share takes place j x shares +
    // index of all shares' tables.
    void Stagger(double now, double seconds) {
        const std::size_t tables = (fleet.liveBots.size() - first + 3) / 4;
        const auto places = static_cast<double>(tables * static_cast<std::size_t>(shares));
        for (std::size_t i = first; i < fleet.liveBots.size(); ++i) {
            const auto place = static_cast<double>((i - first) / 4 * static_cast<std::size_t>(shares) +
                                                   static_cast<std::size_t>(index));
            releaseAt[i] = now + seconds * place / places;
        }
    }
    ShareStatus Status() const {
        ShareStatus s;
        s.bots = static_cast<int>(fleet.liveBots.size());
        s.reached = true;
        for (const auto& bot : fleet.liveBots) {
            ++s.byStatus[static_cast<std::size_t>(bot->status)];
            s.reached = s.reached && ReachedMatchmaker(*bot);
        }
        const BotFigures& f = fleet.figures;
        s.matches = f.matchesCompleted, s.stalls = f.stalls;
        s.signInFailures = f.logInFailures, s.givenUp = f.logInsGivenUp;
        s.timeouts = f.timeouts, s.kicks = f.kicks, s.refusedMoves = f.refusedMoves;
        s.refusedConnections = f.refusedConnections;
        return s;
    }
    void OpenWindow() {
        const BotFigures& f = fleet.figures;
        opened = engine.RealTimeSinceStartup();
        frames0 = engine.FrameCount();
        turns0 = f.turnLatencySeconds.size(), echoes0 = f.echoLatencySeconds.size();
        matches0 = f.matchesCompleted, stalls0 = f.stalls, disconnects0 = Disconnects();
    }
    WindowFigures CloseWindow() const {
        const BotFigures& f = fleet.figures;
        WindowFigures w;
        const auto ms = [](const std::vector<double>& seconds, std::size_t from) {
            std::vector<double> out;
            for (std::size_t i = std::min(from, seconds.size()); i < seconds.size(); ++i)
                out.push_back(seconds[i] * 1000);
            return out;
        };
        w.turnsMs = ms(f.turnLatencySeconds, turns0);
        w.echoesMs = ms(f.echoLatencySeconds, echoes0);
        w.matches = f.matchesCompleted - matches0;
        w.stalls = f.stalls - stalls0;
        w.disconnects = Disconnects() - disconnects0;
        const double seconds = engine.RealTimeSinceStartup() - opened;
        w.framesPerSecond = seconds > 0 ? static_cast<double>(engine.FrameCount() - frames0) / seconds : 0.0;
        w.signInFailures = f.logInFailures, w.givenUp = f.logInsGivenUp;
        w.shares = 1;
        return w;
    }

private:
    static BotSettings Named(BotSettings settings, int index, int shares) {
        if (shares > 1) settings.botNamePrefix = "bot" + std::to_string(index + 1) + "-";
        return settings;
    }
    int Disconnects() const {
        int n = 0;
        for (const auto& [reason, count] : fleet.figures.disconnectsByReason) n += count;
        return n;
    }

    Engine& engine;
    const int index, shares;

public:
    TrixBots fleet;

private:
    std::vector<double> releaseAt;
    std::size_t first = 0;  // the last Grow's first bot
    double opened = 0;
    std::uint64_t frames0 = 0;
    std::size_t turns0 = 0, echoes0 = 0;
    int matches0 = 0, stalls0 = 0, disconnects0 = 0;
};

// ---- the bots child: a share of the bots, driven by its parent over its standard input and
// answering on its standard output, a line each:
//
//   parent:  grow N       have N bots (the new ones sign in and wait in the lobby)
//            stagger S    the new bots to matchmaking from now over S seconds (this share's places)
//            open, close  the window; at the close the child sends its figures of it
//            stop         the child sends its run's figures, clears its bots and exits
//   child:   status ...   ShareStatus::ToLine, four times a second and at once after a grow
//            turns MS..., echoes MS...   the window's samples, a thousand a line
//            window FPS MATCHES STALLS DISCONNECTS SIGN_IN_FAILURES GIVEN_UP   the window's end
//            figures JSON
//
// It stops as well on SIGTERM (its parent gone) or at the end of its input.

constexpr const char* SharesVariable = "OUDIRO_BENCH_SHARES";
constexpr const char* SignInsVariable = "OUDIRO_BENCH_SIGN_INS";
constexpr const char* BackendUrlVariable = "OUDIRO_BENCH_BACKEND_URL";
constexpr const char* PasswordVariable = "OUDIRO_BENCH_BOT_PASSWORD";
constexpr const char* CaFileVariable = "OUDIRO_BENCH_TLS_CA_FILE";
constexpr const char* UdpServerKeyVariable = "OUDIRO_BENCH_UDP_SERVER_KEY";
constexpr const char* BotsFpsVariable = "OUDIRO_BENCH_BOTS_FPS";
constexpr const char* BotsNiceVariable = "OUDIRO_BENCH_BOTS_NICE";
constexpr int SamplesPerLine = 1000;

// On Linux the calling thread's nice value; the threads it starts afterwards take it.
void LowerPriority(int nice) {
    if (setpriority(PRIO_PROCESS, 0, nice) != 0)
        std::cerr << "the bots' priority could not be lowered: " << std::strerror(errno) << std::endl;
}

void SendWindow(const WindowFigures& w) {
    char number[32];
    for (const auto& [word, samples] : {std::pair{"turns", &w.turnsMs}, std::pair{"echoes", &w.echoesMs}}) {
        for (std::size_t i = 0; i < samples->size(); i += SamplesPerLine) {
            std::string line = word;
            for (std::size_t j = i; j < std::min(samples->size(), i + SamplesPerLine); ++j) {
                std::snprintf(number, sizeof number, " %.3f", (*samples)[j]);
                line += number;
            }
            std::cout << line << '\n';
        }
    }
    std::cout << "window " << w.framesPerSecond << " " << w.matches << " " << w.stalls << " " << w.disconnects
              << " " << w.signInFailures << " " << w.givenUp << std::endl;
}

int ServeBots(int port, int index) {
    signal(SIGPIPE, SIG_IGN);
    StopOnSignals();
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const int shares = std::atoi(variable(SharesVariable).c_str());
    const int signIns = std::atoi(variable(SignInsVariable).c_str());
    const std::optional<X25519Key> serverKey = UdpKeyFromHex(variable(UdpServerKeyVariable));
    if (shares < 2 || index < 0 || index >= shares || signIns < 1 || !serverKey) return 2;
    TransportSecurity& security = TransportSecurity::Current();
    security.tlsCaFile = variable(CaFileVariable);
    security.udpServerKey = serverKey;
    security.plainOnLoopback = variable(TransportSecurity::PlainVariable) == "1";
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);

    // Before any thread starts: each takes its creator's priority.
    if (const int nice = std::atoi(variable(BotsNiceVariable).c_str()); nice > 0) LowerPriority(nice);
    auto quiet = QuietLog();
    Engine engine;
    if (const int fps = std::atoi(variable(BotsFpsVariable).c_str()); fps > 0) engine.SetTargetFrameRate(fps);
    std::string error;
    std::optional<BotSettings> settings = MakeBotSettings(engine, variable(BackendUrlVariable), port,
                                                          variable(PasswordVariable), signIns, &error);
    if (!settings) {
        std::cerr << "bots " << index + 1 << ": " << error << std::endl;
        return 1;
    }
    BotShare share(engine, std::move(*settings), index, shares);
    LineReader commands;
    commands.fd = 0;
    double nextStatus = 0;
    bool stop = false;
    while (!stop && !stopAsked && !commands.ended) {
        engine.Tick();
        const double now = engine.RealTimeSinceStartup();
        for (const std::string& line : commands.Take()) {
            std::istringstream in(line);
            std::string word;
            in >> word;
            if (word == "grow") {
                int bots = 0;
                if (in >> bots) share.Grow(bots);
                nextStatus = now;
            } else if (word == "stagger") {
                double seconds = 0;
                if (in >> seconds) share.Stagger(now, seconds);
            } else if (word == "open") {
                share.OpenWindow();
            } else if (word == "close") {
                SendWindow(share.CloseWindow());
            } else if (word == "stop") {
                stop = true;
            }
        }
        share.Update(now);
        if (now >= nextStatus) {
            nextStatus = now + 0.25;
            std::cout << share.Status().ToLine() << std::endl;
        }
    }
    if (stop) std::cout << "figures " << share.fleet.FiguresJson() << std::endl;
    share.fleet.liveBots.clear();
    for (int i = 0; i < 5; ++i) engine.Tick();
    return 0;
}

// The run's bots as the measuring loop drives them: in this process (LocalShares) or in bots
// children (ChildShares). The commands return at once; Poll, once a frame, takes the shares' news.
class IBotShares {
public:
    virtual ~IBotShares() = default;
    // The run's bots, all shares together.
    virtual void Grow(int bots) = 0;
    virtual void Poll(double now) = 0;
    // Summed over the shares; reached once every share has its bots of the last Grow in the matchmaker.
    virtual ShareStatus Status() const = 0;
    virtual std::string ProgressLine() const = 0;
    virtual void Stagger(double now, double seconds) = 0;
    virtual void OpenWindow() = 0;
    virtual void CloseWindow() = 0;
    // The window's figures merged over the shares, once each has sent its own.
    virtual std::optional<WindowFigures> ClosedWindow() = 0;
    // What went wrong with a share (a bots process ended), empty while all is well.
    virtual std::string Failure() const = 0;
    // Clears the bots and ends their processes: the run's figures as JSON, a line a share.
    virtual std::vector<std::string> Stop() = 0;
};

class LocalShares final : public IBotShares {
public:
    LocalShares(Engine& engine, BotSettings settings) : share(engine, std::move(settings), 0, 1) {}
    void Grow(int bots) override { share.Grow(bots); }
    void Poll(double now) override { share.Update(now); }
    ShareStatus Status() const override { return share.Status(); }
    std::string ProgressLine() const override { return share.fleet.ProgressLine(); }
    void Stagger(double now, double seconds) override { share.Stagger(now, seconds); }
    void OpenWindow() override { share.OpenWindow(); }
    void CloseWindow() override { closed = share.CloseWindow(); }
    std::optional<WindowFigures> ClosedWindow() override { return std::exchange(closed, std::nullopt); }
    std::string Failure() const override { return ""; }
    std::vector<std::string> Stop() override {
        if (stopped) return {};
        stopped = true;
        std::string figures = share.fleet.FiguresJson();
        share.fleet.liveBots.clear();
        return {figures};
    }

private:
    BotShare share;
    std::optional<WindowFigures> closed;
    bool stopped = false;
};

class ChildShares final : public IBotShares {
public:
    // K children on the server's port; `env`: what every child is given. Each has its part of the
    // sign-ins at once and a data folder of its own under `scratch`.
    bool Start(int count, int port, const std::vector<std::string>& env, int signIns,
               const std::filesystem::path& scratch) {
        children.resize(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c) {
            Child& child = children[static_cast<std::size_t>(c)];
            const auto data = scratch / ("bots-" + std::to_string(c + 1));
            std::filesystem::create_directories(data);
            std::vector<std::string> childEnv = env;
            childEnv.push_back(std::string(SharesVariable) + "=" + std::to_string(count));
            childEnv.push_back(std::string(SignInsVariable) + "=" +
                               std::to_string(std::max(1, Part(signIns, c))));
            childEnv.push_back("OUDIRO_DATA_DIR=" + data.string());
            childEnv.push_back("OUDIRO_RESOURCES=" + DataDir);
            if (!StartChild(child.process, "--bots", port, childEnv, std::to_string(c), &child.in))
                return false;
            child.out.fd = child.process.out;
        }
        return true;
    }
    void Grow(int bots) override {
        for (std::size_t c = 0; c < children.size(); ++c) {
            children[c].expected = Part(bots, static_cast<int>(c));
            Send(children[c], "grow " + std::to_string(children[c].expected));
        }
    }
    void Poll(double) override {
        for (std::size_t c = 0; c < children.size(); ++c) {
            Child& child = children[c];
            for (const std::string& line : child.out.Take()) Handle(child, line);
            if (child.out.ended && !stopping && failure.empty())
                failure = "bots process " + std::to_string(c + 1) + " ended";
        }
    }
    ShareStatus Status() const override {
        ShareStatus sum;
        sum.reached = true;
        for (const Child& child : children) {
            sum.Add(child.status);
            sum.reached = sum.reached && child.status.reached && child.status.bots == child.expected;
        }
        return sum;
    }
    std::string ProgressLine() const override { return Status().ProgressLine(); }
    void Stagger(double, double seconds) override {
        char line[64];
        std::snprintf(line, sizeof line, "stagger %.3f", seconds);
        for (Child& child : children) Send(child, line);
    }
    void OpenWindow() override {
        for (Child& child : children) Send(child, "open");
    }
    void CloseWindow() override {
        for (Child& child : children) {
            child.window = WindowFigures{};
            child.windowDone = false;
            Send(child, "close");
        }
    }
    std::optional<WindowFigures> ClosedWindow() override {
        if (children.empty() ||
            !std::all_of(children.begin(), children.end(), [](const Child& c) { return c.windowDone; }))
            return std::nullopt;
        WindowFigures merged;
        for (Child& child : children) {
            merged.Merge(child.window);
            child.window = WindowFigures{};
            child.windowDone = false;
        }
        return merged;
    }
    std::string Failure() const override { return failure; }
    std::vector<std::string> Stop() override {
        if (stopping) return {};
        stopping = true;
        for (Child& child : children) Send(child, "stop");
        // A child clears its bots (each closes its connection) before it exits.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until &&
               !std::all_of(children.begin(), children.end(), [](const Child& c) { return c.out.ended; })) {
            for (Child& child : children)
                for (const std::string& line : child.out.Take()) Handle(child, line);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::vector<std::string> figures;
        for (Child& child : children) {
            child.process.Stop();
            for (int* fd : {&child.in, &child.process.out})
                if (*fd >= 0) close(std::exchange(*fd, -1));
            if (!child.figures.empty())
                figures.push_back("bots process " + std::to_string(&child - children.data() + 1) + ": " +
                                  child.figures);
        }
        return figures;
    }
    ~ChildShares() override { Stop(); }

private:
    struct Child {
        ServerChild process;  // its pid and the read end of its output
        int in = -1;
        LineReader out;
        int expected = 0;
        ShareStatus status;
        WindowFigures window;
        bool windowDone = false;
        std::string figures;
    };

    // Share c of n, as even as the shares can be.
    int Part(int n, int c) const {
        const int k = static_cast<int>(children.size());
        return n / k + (c < n % k ? 1 : 0);
    }
    void Send(Child& child, const std::string& line) {
        if (child.in < 0) return;
        const std::string text = line + "\n";
        if (write(child.in, text.data(), text.size()) != static_cast<ssize_t>(text.size()) && !stopping &&
            failure.empty())
            failure = "a bots process does not take its commands";
    }
    void Handle(Child& child, const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "status") {
            child.status.Read(in);
        } else if (word == "turns" || word == "echoes") {
            std::vector<double>& samples = word == "turns" ? child.window.turnsMs : child.window.echoesMs;
            for (double ms; in >> ms;) samples.push_back(ms);
        } else if (word == "window") {
            WindowFigures& w = child.window;
            if (in >> w.framesPerSecond >> w.matches >> w.stalls >> w.disconnects >> w.signInFailures >>
                w.givenUp) {
                w.shares = 1;
                child.windowDone = true;
            }
        } else if (word == "figures") {
            std::getline(in >> std::ws, child.figures);
        }
    }

    std::vector<Child> children;
    std::string failure;
    bool stopping = false;
};

int Measure(double window, double stagger, const std::vector<int>& sizes, bool plain, int signIns, int hosts,
            int botProcesses, int botsFps, int botsNice) {
    // A bots child that went leaves its pipe: writing to it must fail, not end the run.
    signal(SIGPIPE, SIG_IGN);
    const double stubGame = StubGameSeconds(200);
    std::cout << "trix-tester stub game: " << stubGame * 1000 << " ms CPU (200 games)" << std::endl;
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    // In each bots process: a UDP socket and its transport's wake-up per bot of its share, the
    // stand-in's connections and files; the server: one per bot over TCP. A process allowed to raises
    // its hard limit to that first (the children inherit it): 10,000 bots in one process ran out of
    // files at 20,000.
    const int largestShare = (largest + botProcesses - 1) / botProcesses;
    const rlim_t need = 2 * static_cast<rlim_t>(largestShare) + 512;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max < need) {
        const rlimit raised{need, need};
        setrlimit(RLIMIT_NOFILE, &raised);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    std::cout << "open files: soft limit " << files.rlim_cur << " (hard " << files.rlim_max << "), "
              << largest << " bots in " << botProcesses << " bots process" << (botProcesses > 1 ? "es" : "")
              << " (up to " << largestShare << " each) need about " << need
              << " in each process: " << (files.rlim_cur >= need ? "fits" : "does NOT fit") << std::endl;

    const auto scratch =
        std::filesystem::temp_directory_path() / ("bench-trixbots-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "server");
    std::filesystem::create_directories(scratch / "bots");
    setenv("OUDIRO_RESOURCES", DataDir.c_str(), 1);
    setenv("OUDIRO_DATA_DIR", (scratch / "bots").c_str(), 1);

    const std::string token = RandomHex(24);
    ServerChild backend, server;
    std::unique_ptr<IBotShares> shares;
    auto cleanup = [&] {
        // The bots first, while the server still answers them.
        if (shares) {
            shares->Stop();
            shares.reset();
        }
        server.Stop();
        backend.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    };
    auto listening = [](int port) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Listens(port) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Listens(port);
    };
    const int backendPort = FreePort();
    const std::string backendUrl = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    if (!StartChild(backend, "--backend", backendPort, {"OUDIRO_ADMIN_TOKEN=" + token}) ||
        !listening(backendPort)) {
        std::cerr << "the backend did not start within 30 s" << std::endl;
        cleanup();
        return 1;
    }
    const int port = FreePort();
    // The server's credentials, made for this run; the bots trust them.
    test::TestKeyFolder keys;
    const test::TestCertificate certificate = keys.MakeCertificate("server");
    const UdpKeyPair udp = UdpKeyPair::Generate();
    const std::string udpSecretFile = keys.Write("udp.key", UdpKeyToHex(udp.secretKey));
    TransportSecurity& security = TransportSecurity::Current();
    security.tlsCaFile = certificate.certificateFile;
    security.udpServerKey = udp.publicKey;
    security.plainOnLoopback = plain;
    std::cout << "transports: " << (plain ? "plain (development switch)" : "encrypted")
              << "; server UDP hosts " << hosts << "; bots at " << botsFps << " frames a second, nice "
              << botsNice << std::endl;
    if (!StartChild(
            server, "--serve", port,
            {"OUDIRO_ADMIN_TOKEN=" + token, "OUDIRO_BACKEND_URL=" + backendUrl,
             "OUDIRO_DATA_DIR=" + (scratch / "server").string(), "OUDIRO_RESOURCES=" + DataDir,
             "OUDIRO_ASSET_DIR=" + DataDir, "OUDIRO_TLS_CERT_FILE=" + certificate.certificateFile,
             "OUDIRO_TLS_KEY_FILE=" + certificate.keyFile, "OUDIRO_UDP_SECRET_KEY_FILE=" + udpSecretFile,
             std::string("OUDIRO_PLAIN_ON_LOOPBACK=") + (plain ? "1" : "0")},
            std::to_string(hosts)) ||
        !listening(port)) {
        std::cerr << "the server did not listen within 30 s" << std::endl;
        cleanup();
        return 1;
    }

    auto quiet = QuietLog();
    Engine engine;
    engine.SetTargetFrameRate(botsFps);
    const std::string password = RandomHex(12);
    if (botProcesses == 1) {
        // The server and the stand-in are started: only this thread and the bots' threads, made
        // from it later, are lowered.
        if (botsNice > 0) LowerPriority(botsNice);
        std::string error;
        std::optional<BotSettings> settings =
            MakeBotSettings(engine, backendUrl, port, password, signIns, &error);
        if (!settings) {
            std::cerr << error << std::endl;
            cleanup();
            return 1;
        }
        shares = std::make_unique<LocalShares>(engine, std::move(*settings));
    } else {
        auto children = std::make_unique<ChildShares>();
        const bool started =
            children->Start(botProcesses, port,
                            {std::string(BackendUrlVariable) + "=" + backendUrl,
                             std::string(PasswordVariable) + "=" + password,
                             std::string(CaFileVariable) + "=" + certificate.certificateFile,
                             std::string(UdpServerKeyVariable) + "=" + UdpKeyToHex(udp.publicKey),
                             std::string(BotsFpsVariable) + "=" + std::to_string(botsFps),
                             std::string(BotsNiceVariable) + "=" + std::to_string(botsNice),
                             std::string(TransportSecurity::PlainVariable) + "=" + (plain ? "1" : "0")},
                            signIns, scratch);
        shares = std::move(children);
        if (!started) {
            std::cerr << "cannot start the bots processes" << std::endl;
            cleanup();
            return 1;
        }
    }
    // A frame of the measuring loop: the server's and the stand-in's lines, then the bots.
    const auto step = [&] {
        engine.Tick();
        const double now = engine.RealTimeSinceStartup();
        server.Read(now);
        backend.Read();
        shares->Poll(now);
        return now;
    };

    std::vector<Row> rows;
    bool failed = false;
    int first = 0;  // the bots before the size
    for (int size : sizes) {
        // Bots join a few at a time (the sign-ins at once) until all reached the
        // matchmaker; those already there keep playing.
        shares->Grow(size);
        const double joinStart = engine.RealTimeSinceStartup();
        double nextProgress = joinStart + 10;
        while (true) {
            const double now = step();
            const ShareStatus status = shares->Status();
            if (status.bots == size && status.reached) break;
            if (now >= nextProgress) {
                nextProgress += 10;
                std::cout << "[joining " << size << "] " << shares->ProgressLine() << std::endl;
            }
            if (now - joinStart > 1200 + size / 4 || status.givenUp > 0 || !shares->Failure().empty()) {
                std::cerr << "bots did not all reach the matchmaker: " << shares->ProgressLine()
                          << (shares->Failure().empty() ? "" : "; " + shares->Failure()) << std::endl;
                failed = true;
                break;
            }
        }
        if (failed) break;
        {
            const double joined = engine.RealTimeSinceStartup() - joinStart;
            std::printf(
                "[joined %d] %d new bots signed in and reached the matchmaker in %.1f s (%.1f a second, "
                "%d sign-ins at once)\n",
                size, size - first, joined, joined > 0 ? static_cast<double>(size - first) / joined : 0.0,
                signIns);
            std::fflush(stdout);
        }
        first = size;
        // The new bots' tables start one after another over the stagger; the window opens after.
        {
            const double from = engine.RealTimeSinceStartup();
            shares->Stagger(from, stagger);
            while (engine.RealTimeSinceStartup() - from < stagger && shares->Failure().empty()) step();
        }
        if (!shares->Failure().empty()) {
            std::cerr << "the bots failed in the stagger: " << shares->Failure() << std::endl;
            failed = true;
            break;
        }

        Row row;
        row.bots = size;
        shares->OpenWindow();
        const double start = engine.RealTimeSinceStartup();
        const double cpu0 = server.CpuSeconds();
        const double transport0 = server.TransportCpuSeconds();
        const auto transportThreads0 = server.TransportCpuByThread();
        const long ended0 = server.ended;
        const long drops0 = server.DroppedDatagrams(port);
        const double endedSeconds0 = server.endedSeconds, matchSeconds0 = server.matchSeconds;
        nextProgress = start + 10;
        while (engine.RealTimeSinceStartup() - start < window && shares->Failure().empty()) {
            step();
            if (engine.RealTimeSinceStartup() >= nextProgress) {
                nextProgress += 10;
                std::cout << "[" << size << " bots] " << shares->ProgressLine() << "; server ended "
                          << server.ended - ended0 << std::endl;
            }
        }
        shares->CloseWindow();
        server.Read(engine.RealTimeSinceStartup());
        backend.Read();
        row.seconds = engine.RealTimeSinceStartup() - start;
        row.serverCpu = server.CpuSeconds() - cpu0;
        row.transportCpu = server.TransportCpuSeconds() - transport0;
        for (const auto& [thread, cpu] : server.TransportCpuByThread()) {
            const auto before = transportThreads0.find(thread);
            row.busiestTransportCpu = std::max(
                row.busiestTransportCpu, cpu - (before == transportThreads0.end() ? 0.0 : before->second));
        }
        row.residentBytes = server.ResidentBytes();
        row.dropsSoFar = server.DroppedDatagrams(port);
        row.drops = row.dropsSoFar - drops0;
        row.matches = server.ended - ended0;
        if (row.matches > 0) {
            row.meanMatchSeconds = (server.endedSeconds - endedSeconds0) / static_cast<double>(row.matches);
            row.matchesRun = (server.matchSeconds - matchSeconds0) / row.meanMatchSeconds;
        }
        row.hosts = server.TransportThreads();
        // The bots' figures of the window: at once in this process, from bots children once each sent
        // its own.
        std::optional<WindowFigures> bots = shares->ClosedWindow();
        for (const double asked = engine.RealTimeSinceStartup();
             !bots && shares->Failure().empty() && engine.RealTimeSinceStartup() - asked < 120;)
            step(), bots = shares->ClosedWindow();
        if (!bots) {
            std::cerr << "the bots' figures of the window did not come: "
                      << (shares->Failure().empty() ? "no answer within 120 s" : shares->Failure())
                      << std::endl;
            failed = true;
            break;
        }
        row.botMatches = bots->matches;
        row.turns = bots->turnsMs.size();
        row.p50 = Percentile(bots->turnsMs, 0.5);
        row.p99 = Percentile(bots->turnsMs, 0.99);
        row.echoP99 = Percentile(bots->echoesMs, 0.99);
        row.botFrames = bots->framesPerSecond;
        row.stalls = bots->stalls;
        row.disconnects = bots->disconnects;
        rows.push_back(row);
        std::cout << "[" << size << " bots] " << shares->ProgressLine() << std::endl;
    }

    // matches: ended in the window; run: the matches' share of it (match-seconds over their mean
    // length), which the CPU per match is taken over.
    std::cout
        << "\nbots  hosts  window_s  matches  matches/s  match_s  run  bot_matches  turns  turn_p50_ms  "
           "turn_p99_ms  server_cpu_s  server_cpu_ms/match  x_stub_game  server_cpu_%  udp_threads_%  "
           "busiest_udp_%  server_kb/bot  bots_fps  stalls  disconnects\n";
    for (const Row& r : rows) {
        char line[400];
        const double perMatch = PerMatch(r.serverCpu, r);
        std::snprintf(
            line, sizeof line,
            "%4d  %5d  %8.1f  %7ld  %9.3f  %7.1f  %5.1f  %11d  %5zu  %11.1f  %11.1f  %12.2f  %19.1f  "
            "%11.1f  %12.1f  %13.1f  %13.1f  %13.1f  %8.1f  %6d  %11d\n",
            r.bots, r.hosts, r.seconds, r.matches, static_cast<double>(r.matches) / r.seconds,
            r.meanMatchSeconds, r.matchesRun, r.botMatches, r.turns, r.p50, r.p99, r.serverCpu, perMatch,
            stubGame > 0 ? perMatch / (stubGame * 1000) : 0.0, 100 * r.serverCpu / r.seconds,
            100 * r.transportCpu / r.seconds, 100 * r.busiestTransportCpu / r.seconds,
            r.residentBytes / 1024 / r.bots, r.botFrames, r.stalls, r.disconnects);
        std::cout << line;
    }
    // The goals, each beside its figure (two server frames: the server runs at 60 frames a second).
    constexpr double TwoServerFramesMs = 2000.0 / 60.0;
    for (const Row& r : rows) {
        const double perMatch = PerMatch(r.serverCpu, r);
        const double ratio = stubGame > 0 && perMatch > 0 ? perMatch / (stubGame * 1000) : 0.0;
        std::printf(
            "%5d bots: stalls %d (goal 0) %s; turn p99 %.1f ms (goal <= %.1f) %s; CPU per match %.1f x "
            "a stub game (goal <= 20) %s; the busiest UDP thread %.0f%% of a core (goal < 100) %s\n",
            r.bots, r.stalls, r.stalls == 0 ? "met" : "NOT met", r.p99, TwoServerFramesMs,
            r.p99 <= TwoServerFramesMs + 0.05 ? "met" : "NOT met", ratio,
            ratio > 0 && ratio <= 20 ? "met" : "NOT met", 100 * r.busiestTransportCpu / r.seconds,
            r.busiestTransportCpu < r.seconds ? "met" : "NOT met");
        // The turn's split: after the bot's own wait for its frame, the server's part.
        std::printf("%5d bots: turn p99 from the bot's send to the echo %.1f ms (one server frame %.1f)\n",
                    r.bots, r.echoP99, TwoServerFramesMs / 2);
        std::printf(
            "%5d bots: datagrams the server's sockets dropped %ld in the window, %ld since its start\n",
            r.bots, r.drops, r.dropsSoFar);
        // The split: the UDP host thread's work is mostly the kernel's datagram path.
        if (r.matchesRun > 0) {
            const double udpPerMatch = PerMatch(r.transportCpu, r);
            const double mainPerMatch = perMatch - udpPerMatch;
            std::printf(
                "%5d bots: per match the UDP threads %.1f ms, the rest of the server %.1f ms (%.1f x a stub "
                "game)\n",
                r.bots, udpPerMatch, mainPerMatch, stubGame > 0 ? mainPerMatch / (stubGame * 1000) : 0.0);
        }
    }
    const ShareStatus status = shares->Status();
    std::cout << "sign-ins that failed: " << status.signInFailures << " (given up " << status.givenUp << ")"
              << std::endl;
    const std::vector<std::string> figures = shares->Stop();
    for (const std::string& line : figures) std::cout << line << std::endl;
    cleanup();
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace oudiro

int main(int argc, char** argv) {
    using namespace oudiro;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--serve")
        return Serve(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
    if (args.size() == 3 && args[0] == "--backend") return ServeBackend(std::atoi(args[1].c_str()));
    if (args.size() == 3 && args[0] == "--bots")
        return ServeBots(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
    double window = 180;
    double stagger = 80;
    std::vector<int> sizes{100, 400, 1000};
    int signIns = DefaultSignIns;
    int hosts = 1;
    int botProcesses = 1;
    int botsFps = 60;
    int botsNice = 0;
    const bool plain = std::find(args.begin(), args.end(), "--plain") != args.end();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--window") window = std::atof(args[i + 1].c_str());
        if (args[i] == "--stagger") stagger = std::atof(args[i + 1].c_str());
        if (args[i] == "--sign-ins") signIns = std::atoi(args[i + 1].c_str());
        if (args[i] == "--hosts") hosts = std::atoi(args[i + 1].c_str());
        if (args[i] == "--bot-processes") botProcesses = std::atoi(args[i + 1].c_str());
        if (args[i] == "--bots-fps") botsFps = std::atoi(args[i + 1].c_str());
        if (args[i] == "--bots-nice") botsNice = std::atoi(args[i + 1].c_str());
        if (args[i] == "--sizes") {
            sizes.clear();
            std::istringstream list(args[i + 1]);
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::atoi(n.c_str()));
        }
    }
    if (window <= 0 || stagger < 0 || sizes.empty() || signIns < 1 || signIns > MaxSignIns || hosts < 1 ||
        hosts > FeltboxServer::MaxUdpHosts || botProcesses < 1 || botProcesses > MaxBotProcesses ||
        botsFps < 1 || botsFps > 1000 || botsNice < 0 || botsNice > 19 ||
        std::any_of(sizes.begin(), sizes.end(), [](int n) { return n < 1 || n > 10000; })) {
        std::cerr << "usage: bench_trixbots [--window SECONDS] [--stagger SECONDS] [--sizes 100,400,1000] "
                     "[--sign-ins 1..32] [--hosts 1..64] [--bot-processes 1..16] [--bots-fps 1..1000] "
                     "[--bots-nice 0..19] [--plain]\n";
        return 2;
    }
    std::sort(sizes.begin(), sizes.end());
    return Measure(window, stagger, sizes, plain, signIns, hosts, botProcesses, botsFps, botsNice);
}
