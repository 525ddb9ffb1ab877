// Load of one game server process by the load-test bots, on loopback, in one run: 100, then 400,
// then 1,000 bots (the sizes grow on the same server). The server is a child process composed as
// the server program is (the backend's Trix venues, a Trix match per table, computer players for
// empty seats) with the tools' short pauses; the stand-in backend is another child; the bots run
// here. For each
// size, once every bot has reached the matchmaker, a window records the matches the server ended
// per second, the bots' turn latency (p50, p99: a turn's arrival to its echo's) and the server's
// CPU time per match.
//
//   bench_trixbots [--window SECONDS (180: about two matches a table)] [--stagger SECONDS (80)]
//                  [--sizes 100,400,1000 (up to 10,000)] [--sign-ins N (8)] [--hosts N (1)] [--plain]
//
// The CPU per match is the window's server CPU over the matches it ran: the match-seconds inside the
// window (the running matches, integrated) divided by the mean length of the matches that ended in
// it. A match partly inside counts by its part, so the figure does not jump with the window's ends
// as counting whole ended matches did. --hosts is the server's reliable-UDP hosts (-udp-hosts).
//
// New bots go to matchmaking a table at a time over the stagger (about one match long), so that the
// window's matches do not start and end in whole rounds; the window opens after it. The CPU per
// match is printed as a multiple of a stub game of trix-tester timed at the start of the run, beside
// the goals (0 stalls, turn p99 within two server frames, the UDP thread under one core).
//
// The transports are encrypted as in use (a fresh certificate and UDP key pair for the run, the bots
// pinning them); --plain runs them plain on loopback (the development switch) for the comparison of
// the server's CPU per match.
//
// The bots take the reliable-UDP transport (the remote setting useTcpStack off): the TCP
// transport admits 32 connections from one remote address, and every bot here is 127.0.0.1.
// Not a test: CI does not run it. The soft limit of open files is raised to the hard one first, and
// the hard one to two a bot where the process may.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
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

std::atomic<bool> stopAsked{false};
void OnStopSignal(int) {
    stopAsked = true;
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
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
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
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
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

// Starts this program again in the given role ("--serve" or "--backend") on the port; the child
// dies with this process.
bool StartChild(ServerChild& child, std::string role, int port, std::vector<std::string> env,
                std::string extra = "1") {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", portText = std::to_string(port);
    std::vector<char*> argv{self.data(), role.data(), portText.data(), extra.data(), nullptr};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    child.pid = pid;
    child.out = fds[0];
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
};

// Milliseconds of CPU per match run in the row's window.
double PerMatch(double cpuSeconds, const Row& r) {
    return r.matchesRun > 0 ? cpuSeconds * 1000 / r.matchesRun : 0.0;
}

int Measure(double window, double stagger, const std::vector<int>& sizes, bool plain, int signIns,
            int hosts) {
    const double stubGame = StubGameSeconds(200);
    std::cout << "trix-tester stub game: " << stubGame * 1000 << " ms CPU (200 games)" << std::endl;
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    // Here: a UDP socket and its transport's wake-up per bot, the stand-in's connections and files;
    // the server: one per bot over TCP. A process allowed to raises its hard limit to that first
    // (the children inherit it): 10,000 bots ran out of files at 20,000.
    const rlim_t need = 2 * static_cast<rlim_t>(largest) + 512;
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
              << largest << " bots need about " << need
              << " in each process: " << (files.rlim_cur >= need ? "fits" : "does NOT fit") << std::endl;

    const auto scratch =
        std::filesystem::temp_directory_path() / ("bench-trixbots-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "server");
    std::filesystem::create_directories(scratch / "bots");
    setenv("OUDIRO_RESOURCES", DataDir.c_str(), 1);
    setenv("OUDIRO_DATA_DIR", (scratch / "bots").c_str(), 1);

    const std::string token = RandomHex(24);
    ServerChild backend, server;
    auto cleanup = [&] {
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
              << "; server UDP hosts " << hosts << std::endl;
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
    RegisterServerConfigTypes();
    EngineObject* root = engine.Templates().Load("server/SharedConfig.json");
    auto* shared = root ? root->GetComponent<SharedConfig>() : nullptr;
    if (!shared) {
        std::cerr << "cannot read server/SharedConfig.json" << std::endl;
        cleanup();
        return 1;
    }
    PlatformServicesInitializer::SetServices(std::make_shared<UdpRemoteSettings>());
    // The server admits 32 ends from one address: the bots bind 16 to an address of 127.1.0.0/16.
    UdpClientAdapter::localAddressSource = [next = 0]() mutable {
        const int block = next++ / BotsPerAddress;
        return "127.1." + std::to_string(block / 250 % 250) + "." + std::to_string(block % 250 + 1);
    };
    BotSettings settings;
    settings.backendUrl = backendUrl;
    settings.server = HostAddress("127.0.0.1", port);
    settings.password = RandomHex(12);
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
    TrixBots fleet(settings);
    std::vector<double> releaseAt;
    const auto release = [&](double now) {
        for (std::size_t i = 0; i < fleet.liveBots.size(); ++i) {
            Bot& bot = *fleet.liveBots[i];
            if (bot.status == Bot::Status::InLobby && i < releaseAt.size() && now >= releaseAt[i]) bot.Play();
        }
    };

    std::vector<Row> rows;
    bool failed = false;
    for (int size : sizes) {
        // Bots join a few at a time (the sign-ins at once) until all reached the
        // matchmaker; those already there keep playing.
        const std::size_t first = fleet.liveBots.size();
        fleet.AddNewBots(size - static_cast<int>(first));
        releaseAt.resize(fleet.liveBots.size(), std::numeric_limits<double>::infinity());
        const double joinStart = engine.RealTimeSinceStartup();
        double nextProgress = joinStart + 10;
        auto reached = [](const Bot& b) {
            return b.status == Bot::Status::InLobby || b.status == Bot::Status::Matchmaking ||
                   b.status == Bot::Status::InGame;
        };
        while (true) {
            engine.Tick();
            server.Read(engine.RealTimeSinceStartup());
            backend.Read();
            fleet.Update();
            const double now = engine.RealTimeSinceStartup();
            release(now);
            if (static_cast<int>(fleet.liveBots.size()) == size &&
                std::all_of(fleet.liveBots.begin(), fleet.liveBots.end(),
                            [&](const auto& b) { return reached(*b); }))
                break;
            if (now >= nextProgress) {
                nextProgress += 10;
                std::cout << "[joining " << size << "] " << fleet.ProgressLine() << std::endl;
            }
            if (now - joinStart > 1200 + size / 4 || fleet.figures.logInsGivenUp > 0) {
                std::cerr << "bots did not all reach the matchmaker: " << fleet.ProgressLine() << std::endl;
                failed = true;
                break;
            }
        }
        if (failed) break;
        {
            const double joined = engine.RealTimeSinceStartup() - joinStart;
            std::printf(
                "[joined %d] %zu new bots signed in and reached the matchmaker in %.1f s (%.1f a second, "
                "%d sign-ins at once)\n",
                size, fleet.liveBots.size() - first, joined,
                joined > 0 ? static_cast<double>(fleet.liveBots.size() - first) / joined : 0.0, signIns);
            std::fflush(stdout);
        }
        // The new bots' tables start one after another over the stagger; the window opens after.
        {
            const double from = engine.RealTimeSinceStartup();
            const std::size_t tables = (fleet.liveBots.size() - first + 3) / 4;
            for (std::size_t i = first; i < fleet.liveBots.size(); ++i)
                releaseAt[i] =
                    from + stagger * static_cast<double>((i - first) / 4) / static_cast<double>(tables);
            while (engine.RealTimeSinceStartup() - from < stagger) {
                engine.Tick();
                server.Read(engine.RealTimeSinceStartup());
                backend.Read();
                fleet.Update();
                release(engine.RealTimeSinceStartup());
            }
        }

        Row row;
        row.bots = size;
        const double start = engine.RealTimeSinceStartup();
        const double cpu0 = server.CpuSeconds();
        const double transport0 = server.TransportCpuSeconds();
        const auto transportThreads0 = server.TransportCpuByThread();
        const long ended0 = server.ended;
        const double endedSeconds0 = server.endedSeconds, matchSeconds0 = server.matchSeconds;
        const int botMatches0 = fleet.figures.matchesCompleted;
        const std::size_t turns0 = fleet.figures.turnLatencySeconds.size();
        const std::size_t echoes0 = fleet.figures.echoLatencySeconds.size();
        const std::uint64_t frames0 = engine.FrameCount();
        const int stalls0 = fleet.figures.stalls;
        int disconnects0 = 0;
        for (const auto& [reason, n] : fleet.figures.disconnectsByReason) disconnects0 += n;
        nextProgress = start + 10;
        while (engine.RealTimeSinceStartup() - start < window) {
            engine.Tick();
            server.Read(engine.RealTimeSinceStartup());
            backend.Read();
            fleet.Update();
            release(engine.RealTimeSinceStartup());
            if (engine.RealTimeSinceStartup() >= nextProgress) {
                nextProgress += 10;
                std::cout << "[" << size << " bots] " << fleet.ProgressLine() << "; server ended "
                          << server.ended - ended0 << std::endl;
            }
        }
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
        row.matches = server.ended - ended0;
        if (row.matches > 0) {
            row.meanMatchSeconds = (server.endedSeconds - endedSeconds0) / static_cast<double>(row.matches);
            row.matchesRun = (server.matchSeconds - matchSeconds0) / row.meanMatchSeconds;
        }
        row.hosts = server.TransportThreads();
        row.botMatches = fleet.figures.matchesCompleted - botMatches0;
        std::vector<double> turns(
            fleet.figures.turnLatencySeconds.begin() + static_cast<std::ptrdiff_t>(turns0),
            fleet.figures.turnLatencySeconds.end());
        row.turns = turns.size();
        row.p50 = Percentile(turns, 0.5) * 1000;
        row.p99 = Percentile(turns, 0.99) * 1000;
        row.echoP99 = Percentile(std::vector<double>(fleet.figures.echoLatencySeconds.begin() +
                                                         static_cast<std::ptrdiff_t>(echoes0),
                                                     fleet.figures.echoLatencySeconds.end()),
                                 0.99) *
                      1000;
        row.botFrames = static_cast<double>(engine.FrameCount() - frames0) / row.seconds;
        row.stalls = fleet.figures.stalls - stalls0;
        int disconnects = 0;
        for (const auto& [reason, n] : fleet.figures.disconnectsByReason) disconnects += n;
        row.disconnects = disconnects - disconnects0;
        rows.push_back(row);
        std::cout << "[" << size << " bots] " << fleet.ProgressLine() << std::endl;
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
    std::cout << "sign-ins that failed: " << fleet.figures.logInFailures << " (given up "
              << fleet.figures.logInsGivenUp << ")\n"
              << fleet.FiguresJson() << std::endl;
    fleet.liveBots.clear();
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
    double window = 180;
    double stagger = 80;
    std::vector<int> sizes{100, 400, 1000};
    int signIns = DefaultSignIns;
    int hosts = 1;
    const bool plain = std::find(args.begin(), args.end(), "--plain") != args.end();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--window") window = std::atof(args[i + 1].c_str());
        if (args[i] == "--stagger") stagger = std::atof(args[i + 1].c_str());
        if (args[i] == "--sign-ins") signIns = std::atoi(args[i + 1].c_str());
        if (args[i] == "--hosts") hosts = std::atoi(args[i + 1].c_str());
        if (args[i] == "--sizes") {
            sizes.clear();
            std::istringstream list(args[i + 1]);
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::atoi(n.c_str()));
        }
    }
    if (window <= 0 || stagger < 0 || sizes.empty() || signIns < 1 || signIns > MaxSignIns || hosts < 1 ||
        hosts > FeltboxServer::MaxUdpHosts ||
        std::any_of(sizes.begin(), sizes.end(), [](int n) { return n < 1 || n > 10000; })) {
        std::cerr << "usage: bench_trixbots [--window SECONDS] [--stagger SECONDS] [--sizes 100,400,1000] "
                     "[--sign-ins 1..32] [--hosts 1..64] [--plain]\n";
        return 2;
    }
    std::sort(sizes.begin(), sizes.end());
    return Measure(window, stagger, sizes, plain, signIns, hosts);
}
