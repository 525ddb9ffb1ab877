#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/HostAddress.h"
#include "cloud/IHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/Event.h"
#include "runtime/Task.h"
#include "trix/driver/TrixPlayTimers.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro {

// What every bot of a load test shares: where to play, how to sign in and what to do.
struct BotSettings {
    // The version the bots' backend requests announce; the game server is told the shared
    // configuration's latest version (clientVersion).
    std::string version = "3.00";
    std::string clientVersion;
    std::string backendUrl;
    // The game server; none takes the address the backend gives with the bot's profile.
    std::optional<HostAddress> server;
    std::string password;
    std::string emailDomain = "bots.oudiro.invalid";
    std::string botNamePrefix = "bot";
    std::int32_t venueID = 1;
    bool autoFindGame = true;
    // Seconds a bot waits in a new match before it votes to start.
    float voteDelay = 5.0f;
    // The pauses the bots' tables keep (the pause after dealing); a server with shorter timers
    // than the shared configuration's gets bots with the same.
    TrixPlayTimers playTimers;
    // The reliable-UDP transport's key (the bots take TCP unless the remote setting says otherwise,
    // see UseTransport).
    std::string udpConnectionKey;
    // A bot in a match without a move for longer counts as stalled.
    float stallSeconds = 30.0f;
    // Sign-ins (or registrations) running at once: a backend checks passwords a few at a time, and
    // a crowd of requests waits past the HTTP time-out. A failed one is tried again after a pause
    // that doubles from the first to the longest, up to the attempts given (then the bot stays
    // offline and counts as given up).
    std::int32_t maxSignInsInFlight = 8;
    float signInRetryPause = 1.0f;
    float signInRetryPauseMax = 30.0f;
    std::int32_t signInAttempts = 8;
    // The HTTP client of the bots' cloud services; none gives each bot its own. Many bots in one
    // process share one to keep their connections to the backend few.
    std::shared_ptr<IHttpClient> httpClient;
};

// The figures of a run, summed over the bots.
struct BotFigures {
    std::int32_t logIns = 0;
    std::int32_t registrations = 0;
    // Failed sign-in attempts (each tried again after its pause), and bots that ran out of attempts.
    std::int32_t logInFailures = 0;
    std::int32_t logInsGivenUp = 0;
    // Each bot's own log-in (or registration), from its first request to the answer.
    std::vector<double> logInSeconds;
    std::vector<double> matchmakingWaitSeconds;
    // From the arrival of the bot's turn to the arrival of the server's echo of its card, on a
    // monotonic clock; and the server's part of it, from the card's send to the echo.
    std::vector<double> turnLatencySeconds;
    std::vector<double> echoLatencySeconds;
    std::int32_t matchesCompleted = 0;
    std::int32_t stalls = 0;
    // Seats of bots put in time-out (each answered with RejoinAfterTimeout), bots kicked from their
    // match, and moves the server did not take as sent (another card or contract came back).
    std::int32_t timeouts = 0;
    std::int32_t kicks = 0;
    std::int32_t refusedMoves = 0;
    // Connection attempts that ended before the bot reached the matchmaker (a full server, a cap
    // on connections from one address).
    std::int32_t refusedConnections = 0;
    std::map<std::uint8_t, std::int32_t> disconnectsByReason;
};

// One automatic player with its own cloud service and its own connection: it signs in
// (registering on first use), enters the matchmaker, matchmakes into the venue, votes to start,
// plays every turn with the simplest legal choice and leaves when the match ends.
class Bot {
public:
    enum class Status : std::int32_t {
        Offline = 0,
        Authenticating = 1,
        Connecting = 2,
        Online = 3,
        InLobby = 4,
        Matchmaking = 5,
        InGame = 6,
    };

    Bot(std::string name, const BotSettings& settings, BotFigures& figures);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Signs in, or registers the name when signing in fails.
    std::shared_ptr<Task<bool>> LogIn();
    void Connect();
    void Play();
    void Disconnect();
    // Once per frame: notes a match without a move for too long.
    void Update(double now);

    const std::string Name;
    std::shared_ptr<TrixCloudService> cloud;
    std::shared_ptr<TrixNetworkService> net;
    Status status = Status::Offline;
    double lastActivity = 0;
    std::int32_t matchesCompleted = 0;
    bool stalled = false;
    // Sign-in attempts made so far, and connection attempts failed in a row.
    std::int32_t signInAttempts = 0;
    std::int32_t connectAttempts = 0;

private:
    using Clock = std::chrono::steady_clock;
    void Follow();
    // A connection attempt that ended before the bot reached the matchmaker: counted, then tried
    // again after a doubling pause up to the attempts.
    void ConnectFailed();
    void OnMatchEntered();
    double Now() const;
    static double SecondsSince(Clock::time_point start);
    // When the message being handled arrived (over TCP, or outside a delivery: now).
    static Clock::time_point ArrivalOfThisMessage();

    const BotSettings& settings;
    BotFigures& figures;
    std::vector<ScopedSubscription> subs;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    double matchmakingStarted = -1;
    Clock::time_point logInStarted;
    // The own turn being answered: when it arrived and the card sent for it.
    std::optional<Clock::time_point> turnReceivedAt;
    Clock::time_point cardSentAt{};
    std::optional<Card> cardSent;
    std::optional<std::vector<Domains>> domainsSent;
    bool reachedMatchmaker = false;
};

const char* ToString(Bot::Status status);

// The bots of one process, named from the process's block of numbers ("-botindex").
//
//   TrixBots bots(settings);
//   for (int i = 0; i < 8; ++i) bots.AddNewBot();
class TrixBots {
public:
    explicit TrixBots(BotSettings settings);
    ~TrixBots();
    TrixBots(const TrixBots&) = delete;
    TrixBots& operator=(const TrixBots&) = delete;

    // The next free name: prefix and 8 x botindex + 1, counting up past the names in use.
    std::string GenerateBotName() const;
    // The next `count` free names, in that order.
    std::vector<std::string> GenerateBotNames(int count) const;
    Bot& AddNewBot();
    // Builds `count` bots first and only then queues their sign-ins, so that no bot's log-in time
    // holds the building of the others. At most settings.maxSignInsInFlight sign-ins run at once; a
    // bot connects only once its sign-in succeeded.
    void AddNewBots(int count);
    // Sign-ins queued or waiting out a retry pause, and those running.
    std::size_t SignInsWaiting() const { return signInQueue.size() + retriesPending; }
    std::int32_t SignInsInFlight() const { return signInsInFlight; }
    void Update();
    // Whether every bot has completed at least `matches` matches (never, for none).
    bool Finished(std::int32_t matches) const;
    // "12 bots: 2 Matchmaking, 10 InGame; 5 matches, 0 stalls" and the like, then each running
    // match's deal and scores by seat ("; deal 3: 80/75/-20/-135"), then kicks, refused moves and
    // refused connections when there were any.
    std::string ProgressLine() const;
    // The figures as one JSON object.
    std::string FiguresJson() const;

    BotSettings settings;
    BotFigures figures;
    std::vector<std::unique_ptr<Bot>> liveBots;

private:
    // A queued bot by its place in liveBots and its address, so a cleared list drops it.
    struct QueuedBot {
        std::size_t index;
        const Bot* bot;
    };
    void QueueSignIn(std::size_t index);
    void StartSignIns();
    void SignIn(std::size_t index, Bot& bot);
    // The pause before attempt `attempt` + 1 (1 s, 2 s, 4 s ... up to the longest by default).
    float RetryPause(std::int32_t attempt) const;

    std::deque<QueuedBot> signInQueue;
    std::int32_t signInsInFlight = 0;
    std::size_t retriesPending = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Whether a host name or address stays on this machine (the loopback range, localhost, ::1).
bool IsLoopbackHost(const std::string& host);

// The transport the bots of this process connect with, "tcp" or "udp" (set through the remote
// setting the network service reads on its first connect); false for any other name.
bool UseTransport(const std::string& name);

}  // namespace oudiro
