/*
 * Runs simulated Trix players against a backend and a game server and measures how both respond. A
 * bot signs in, registering if it must, connects to the matchmaker, looks for a match, answers
 * each prompt with a simple legal choice and leaves when the game ends. The group names the bots,
 * limits how many sign in at once and retries failures after growing pauses. The bots add to one
 * shared set of figures, which the progress line and the JSON summary read. Work that finishes
 * later checks a liveness flag before it touches its owner.
 */
#include "trixbots/TrixBots.h"

#include <algorithm>
#include <asio/ip/address.hpp>
#include <numeric>
#include <sstream>
#include <unordered_set>

#include "appservices/BuiltInRemoteConfigService.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/PlatformServicesInitializer.h"
#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "messaging/udp/UdpTransportManager.h"
#include "runtime/CommandLineParser.h"
#include "runtime/RoutineAction.h"
#include "trix/rules/DeclareParams.h"

namespace oudiro {

namespace {
const char* ReasonName(std::uint8_t reason) {
    switch (reason) {
        case 0:
            return "ConnectionLost";
        case 1:
            return "IncompatibleVersion";
        case 2:
            return "InvalidCredentials";
        case 3:
            return "LoginFromAnotherDevice";
        default:
            return "Unknown";
    }
}

// The list is a copy, so sorting it leaves the recorded figures in order of arrival. An empty list
// gives the JSON word null, which also keeps the mean from dividing by zero.
std::string Percentiles(std::vector<double> values) {
    if (values.empty()) return "null";
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        // Rounds to the nearest position and does not interpolate. With 4 values, p50 is 0.5 x 3 +
        // 0.5 = 2, the third smallest, and p99 is 3.47, cut to 3, the largest.
        std::size_t i = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(i, values.size() - 1)];
    };
    const double mean =
        std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    std::ostringstream out;
    out << "{\"n\":" << values.size() << ",\"mean\":" << mean << ",\"p50\":" << at(0.5)
        << ",\"p99\":" << at(0.99) << ",\"max\":" << values.back() << "}";
    return out.str();
}
}  // namespace

// The switch has no default, so compilers that check enum switches can report a status added
// without a name. A value outside the enum falls through to Unknown.
const char* ToString(Bot::Status status) {
    switch (status) {
        case Bot::Status::Offline:
            return "Offline";
        case Bot::Status::Authenticating:
            return "Authenticating";
        case Bot::Status::Connecting:
            return "Connecting";
        case Bot::Status::Online:
            return "Online";
        case Bot::Status::InLobby:
            return "InLobby";
        case Bot::Status::Matchmaking:
            return "Matchmaking";
        case Bot::Status::InGame:
            return "InGame";
    }
    return "Unknown";
}

namespace {
class TransportRemoteSettings : public BuiltInRemoteConfigService {
public:
    explicit TransportRemoteSettings(bool tcp) { values[FeltboxRemoteSettings::UseTcpStackKey] = tcp; }
};
}  // namespace

bool UseTransport(const std::string& name) {
    if (name != "tcp" && name != "udp") return false;
    // The choice is installed as a platform service and not on a bot, so it holds for the process.
    // An unknown name returns before this and leaves the current services in place.
    PlatformServicesInitializer::SetServices(std::make_shared<TransportRemoteSettings>(name == "tcp"));
    return true;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    asio::error_code error;
    // Only address literals are parsed here and no name is looked up, so a host name other than
    // localhost gives an error and counts as not loopback.
    const auto address = asio::ip::make_address(host, error);
    return !error && address.is_loopback();
}

// ---- one bot

Bot::Bot(std::string name, const BotSettings& botSettings, BotFigures& botFigures)
    : Name(std::move(name)), settings(botSettings), figures(botFigures) {
    // A client given in the settings is shared by the bots built from them; without one, each bot
    // makes its own.
    cloud = std::make_shared<TrixCloudService>(settings.httpClient ? settings.httpClient
                                                                   : std::make_shared<CurlHttpClient>());
    cloud->OnEnableService();
    cloud->CurrentAppVersion = settings.version;
    cloud->logType = APIRequestProvider::LogType::None;
    cloud->CurrentApp = CloudUrls::App::Trix;
    cloud->KeepConnectionsAlive = true;
    cloud->CurrentAPIServerUrl = settings.backendUrl;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    cloud->ForceHttps = settings.backendUrl.rfind("https://", 0) == 0;

    net = std::make_shared<TrixNetworkService>();
    net->enableLogging = false;
    net->UdpConnectionKey = settings.udpConnectionKey;
    net->InitializeBare(cloud);
    // Its own reconnect handlers, without taking the process's one registry place.
    net->OnEnableService();
    // Follow subscribes once for the life of the bot, while the scopes are entered again for each
    // match. Handlers flushed when a scope is disposed would leave the bot deaf from its second
    // match on.
    net->MatchmakerScope()->FlushScopeEventsOnDispose = false;
    net->MatchScope()->FlushScopeEventsOnDispose = false;
    net->MatchScope()->playTimers = settings.playTimers;
    Follow();
}

// The flag is cleared before anything is torn down, so a delayed vote, a connection retry or a
// sign-in reply that arrives later returns without using the bot.
Bot::~Bot() {
    *alive = false;
    // The handlers capture this, so they go before the network service is shut down; events raised
    // by the shutdown then find no bot to call.
    subs.clear();
    net->OnDisableService();
    net->Dispose();
}

// The turn and its echo are timed as their datagrams arrived, not as this process's frame reached
// them: a latency rounded up to the bots' frames says more of their frame rate than of the server.
Bot::Clock::time_point Bot::ArrivalOfThisMessage() {
    // When no datagram is being delivered there is no arrival time, and the current time stands
    // in.
    return UdpTransportManager::DeliveringArrival().value_or(Clock::now());
}

double Bot::SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Game time measures matchmaking waits and stalls, while Clock measures sign-ins and latencies.
// Values of the two must not be subtracted from each other.
double Bot::Now() const {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GameTime() : 0.0;
}

void Bot::Follow() {
    subs.emplace_back(net->OnConnected.Add([this] {
        status = Status::Online;
        // A successful connection clears the count, so the limit in ConnectFailed applies to
        // failures in a row.
        connectAttempts = 0;
    }));
    subs.emplace_back(net->OnConnectFailed.Add([this] { ConnectFailed(); }));
    subs.emplace_back(net->OnDisconnected.Add([this](std::uint8_t reason) {
        EngineLog::Log("Bot " + Name + " disconnected. reason " + ReasonName(reason));
        ++figures.disconnectsByReason[reason];
        // A connection that ends before the matchmaker was entered counts as refused as well as
        // disconnected; one lost after that counts as disconnected alone. The exchange also clears
        // the mark for the next connection.
        if (!std::exchange(reachedMatchmaker, false)) ++figures.refusedConnections;
        status = Status::Offline;
        // Reason 1 is an incompatible version. Connecting again with the same version would end
        // the same way, so the automatic reconnect is switched off.
        if (reason == 1) {
            net->AutoReconnect = false;
            net->KeepAlive = false;
        }
    }));
    subs.emplace_back(net->MatchmakerScope()->OnEnterScopeEvent.Add([this] {
        reachedMatchmaker = true;
        status = Status::InLobby;
        // With autoFindGame set, each entry into the lobby starts a search, so a bot that comes
        // back from a finished match goes on to the next one.
        if (settings.autoFindGame) Play();
    }));
    TrixClientMatchScope& match = *net->MatchScope();
    subs.emplace_back(match.OnEnterScopeEvent.Add([this] {
        // A move still unanswered from an earlier match must not be paired with an echo from this
        // one, which would record a false latency or a refused move.
        turnReceivedAt.reset();
        cardSent.reset();
        domainsSent.reset();
        OnMatchEntered();
    }));
    subs.emplace_back(
        match.OnPlayerWillSelectDomains().Add([this](TrixPlayer* king, const DomainSelector& offer) {
            if (!king || !king->isLocal() || !offer.selectableDomains) return;
            lastActivity = Now();
            DomainSelector choice(offer.options, *offer.selectableDomains);
            // The contracts are tried in the order offered until the selector accepts one, so the
            // bot picks a single contract. What the selector then holds is kept, to be compared
            // with the choice that is announced.
            for (Domains d : *offer.selectableDomains)
                if (choice.AddDomain(d) == Errors::NoErrors) break;
            domainsSent = choice.selectedDomains;
            net->MatchScope()->SetDomains(choice, PlaySource::LocalPlayer);
        }));
    subs.emplace_back(match.OnPlayerDidSelectDomains().Add(
        [this](TrixPlayer* king, const std::vector<Domains>& chosen, PlaySource source) {
            // The bot submits its moves as LocalPlayer, so an event with source Unknown is taken
            // as the announced result. If that differs from what was sent, the choice counts as
            // refused.
            if (!king || !king->isLocal() || source != PlaySource::Unknown || !domainsSent) return;
            if (chosen != *domainsSent) ++figures.refusedMoves;
            domainsSent.reset();
        }));
    subs.emplace_back(match.OnPlayersWillDeclare().Add([this] {
        TrixClientMatchScope& m = *net->MatchScope();
        lastActivity = Now();
        // An empty declaration answers the prompt, so the bot never declares a card.
        DeclareParams nothing(m.Players().at(static_cast<std::size_t>(m.localPlayerIndex())),
                              m.Kingdom().currentDomains);
        m.Declare(nothing, PlaySource::LocalPlayer);
    }));
    subs.emplace_back(match.OnPlayerWillPlay().Add([this](TrixPlayer* seat, const CardBundle& playable) {
        if (!seat || !seat->isLocal() || playable.empty()) return;
        // The turn is stamped with its arrival and the card with the moment of sending. If the
        // turn arrives at 10.000 s, is handled at 10.016 s and its echo arrives at 10.050 s, the
        // turn latency is 50 ms and the echo latency 34 ms; the difference is the bot's own delay.
        // All three values are set before the card goes out, because the echo handler needs them.
        turnReceivedAt = ArrivalOfThisMessage();
        lastActivity = Now();
        cardSent = playable.front();
        cardSentAt = Clock::now();
        net->MatchScope()->PlayCard(playable.front(), PlaySource::LocalPlayer);
    }));
    subs.emplace_back(match.OnPlayerDidPlay().Add([this](TrixPlayer* seat, const Card& card,
                                                         PlaySource source) {
        // A set turnReceivedAt means that a card is awaiting its echo. A play announced without
        // one is not timed, and clearing it below keeps a second echo from being counted.
        if (!seat || !seat->isLocal() || source != PlaySource::Unknown || !turnReceivedAt) return;
        const Clock::time_point echo = ArrivalOfThisMessage();
        figures.turnLatencySeconds.push_back(std::chrono::duration<double>(echo - *turnReceivedAt).count());
        figures.echoLatencySeconds.push_back(std::chrono::duration<double>(echo - cardSentAt).count());
        if (cardSent && card != *cardSent) ++figures.refusedMoves;
        turnReceivedAt.reset();
        cardSent.reset();
    }));
    subs.emplace_back(match.OnPlayerEnteredTimeout.Add([this](TrixClientMatchScope& m, TrixPlayer* seat) {
        if (!seat || seat->seatingIndex != m.localPlayerIndex()) return;
        // Back from the time-out at once, as a player who is still there would be.
        ++figures.timeouts;
        EngineLog::Log("Bot " + Name + " timed out.");
        m.RejoinAfterTimeout();
    }));
    subs.emplace_back(match.OnLocalPlayerKicked.Add([this] {
        ++figures.kicks;
        EngineLog::Log("Bot " + Name + " was kicked.");
    }));
    subs.emplace_back(match.OnGameDidEndWithRewards().Add([this](const TrixPlayerRewards&) {
        lastActivity = Now();
        // The bot's own count decides when Finished is true; the shared one is the total over the
        // bots.
        ++matchesCompleted;
        ++figures.matchesCompleted;
        net->MatchScope()->LeaveMatch();
    }));
}

// The service does not try a failed connection again, which left such a bot offline for the whole
// run: the bot tries again after a doubling pause, as a sign-in does, up to its attempts.
void Bot::ConnectFailed() {
    ++figures.refusedConnections;
    status = Status::Offline;
    // At least one attempt is allowed whatever the setting. With 3 attempts, the third failure in
    // a row ends it, after two retries.
    if (++connectAttempts >= std::max<std::int32_t>(1, settings.signInAttempts)) {
        EngineLog::Warning("Bot " + Name + " gave up connecting after " + std::to_string(connectAttempts) +
                           " attempts.");
        return;
    }
    float pause = settings.signInRetryPause;
    // With a first pause of 2 s and a maximum of 30 s, failures wait 2, 4, 8, 16 and then 30 s;
    // the fifth doubles to 32 and is cut below.
    for (std::int32_t i = 1; i < connectAttempts && pause < settings.signInRetryPauseMax; ++i) pause *= 2;
    std::weak_ptr<bool> live = alive;
    RoutineAction::OneTimeAction([this, live] {
        // The bot may have been destroyed or have changed status during the pause, so both are
        // checked again before connecting.
        if (auto l = live.lock(); l && *l && status == Status::Offline) Connect();
    })->ExecuteAfter(std::min(pause, settings.signInRetryPauseMax));
}

void Bot::OnMatchEntered() {
    status = Status::InGame;
    lastActivity = Now();
    stalled = false;
    // A negative start means that no search is running. A match entered without a search, or
    // entered again, therefore adds no waiting time.
    if (matchmakingStarted >= 0) figures.matchmakingWaitSeconds.push_back(Now() - matchmakingStarted);
    matchmakingStarted = -1;
    std::weak_ptr<bool> live = alive;
    RoutineAction::OneTimeAction([this, live] {
        if (auto l = live.lock(); !l || !*l) return;
        // The match can end during the vote delay, so the vote is sent only while the scope is
        // still active.
        if (net->MatchScope()->IsActive()) net->MatchScope()->VoteStartMatch();
    })->ExecuteAfter(settings.voteDelay);
}

// Tries the account first and registers the same name and password if that fails, so a new bot
// creates its account on its first run. The returned task succeeds by either route and fails only
// after both; the recorded time runs from the first request and includes the failed log-in.
std::shared_ptr<Task<bool>> Bot::LogIn() {
    status = Status::Authenticating;
    logInStarted = Clock::now();
    auto result = Task<bool>::Create();
    auto* account = cloud->AccountService();
    std::weak_ptr<bool> live = alive;
    account->LogIn(Name, settings.password, false, nullptr)
        ->ContinueWith([this, live, result, account](auto& done) {
            if (auto l = live.lock(); !l || !*l) return;
            if (done->isSuccessful) {
                ++figures.logIns;
                figures.logInSeconds.push_back(SecondsSince(logInStarted));
                result->FinishWithSuccess(true);
                return;
            }
            account->Register(Name, settings.password, Name + "@" + settings.emailDomain, false, nullptr)
                ->ContinueWith([this, live, result](auto& registered) {
                    if (auto l = live.lock(); !l || !*l) return;
                    if (registered->isSuccessful) {
                        ++figures.registrations;
                        figures.logInSeconds.push_back(SecondsSince(logInStarted));
                        result->FinishWithSuccess(true);
                    } else {
                        ++figures.logInFailures;
                        result->FinishWithFail("Bot " + Name + " could neither log in nor register.");
                    }
                });
        });
    return result;
}

void Bot::Connect() {
    status = Status::Connecting;
    // An attempt that cannot start (a transport that cannot be set up) raises no event: its exception
    // went up into the backend reply that finished the sign-in, and neither this bot nor the sign-ins
    // queued behind it were heard of again.
    try {
        auto* account = cloud->AccountService();
        // A server in the settings takes precedence over the host the account service supplies.
        // The account is read here as well, so signing in has to come first.
        const HostAddress host = settings.server ? *settings.server : account->gameServerHost();
        net->ConnectToMatchmaker(account->currentAccount(), host, settings.clientVersion);
    } catch (const std::exception& e) {
        EngineLog::Error("Bot " + Name + " could not start connecting: " + e.what());
        // An attempt that could not start is counted and retried like one that failed later.
        ConnectFailed();
    }
}

void Bot::Play() {
    status = Status::Matchmaking;
    matchmakingStarted = Now();
    net->MatchmakerScope()->StartMatchmaking(settings.venueID);
}

void Bot::Disconnect() {
    net->KeepAlive = false;
    net->Disconnect();
}

void Bot::Update(double now) {
    // One quiet stretch counts once, because the mark is cleared only on entering a match. With a
    // limit of 60 s and the last activity at 100, the stall is recorded just after 160, not at 160
    // itself.
    if (status == Status::InGame && !stalled && now - lastActivity > settings.stallSeconds) {
        stalled = true;
        ++figures.stalls;
        EngineLog::Warning("Bot " + Name + " has not moved for " + std::to_string(settings.stallSeconds) +
                           " s.");
    }
}

// ---- the bots of a process

TrixBots::TrixBots(BotSettings botSettings) : settings(std::move(botSettings)) {}

std::string TrixBots::GenerateBotName() const {
    return GenerateBotNames(1).front();
}

// One set of the names in use and one count up for the whole batch: a search per name over every
// bot made building ten thousand bots take hours.
std::vector<std::string> TrixBots::GenerateBotNames(int count) const {
    std::unordered_set<std::string> taken;
    taken.reserve(liveBots.size() + static_cast<std::size_t>(std::max(0, count)));
    for (const auto& b : liveBots) taken.insert(b->Name);
    // Each process index starts eight numbers after the one before: index 0 at 1, index 1 at 9,
    // index 2 at 17. This keeps small groups started side by side from choosing the same names.
    int n = 8 * CommandLineParser::TryGetArgument("-botindex", 0) + 1;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = settings.botNamePrefix + std::to_string(n);
        while (taken.count(name) != 0) name = settings.botNamePrefix + std::to_string(++n);
        taken.insert(name);
        names.push_back(std::move(name));
    }
    return names;
}

Bot& TrixBots::AddNewBot() {
    // The list holds pointers, so the returned reference stays valid when later bots make the list
    // grow.
    liveBots.push_back(std::make_unique<Bot>(GenerateBotName(), settings, figures));
    QueueSignIn(liveBots.size() - 1);
    StartSignIns();
    return *liveBots.back();
}

void TrixBots::AddNewBots(int count) {
    const std::size_t first = liveBots.size();
    for (std::string& name : GenerateBotNames(count))
        liveBots.push_back(std::make_unique<Bot>(std::move(name), settings, figures));
    for (std::size_t i = first; i < liveBots.size(); ++i) QueueSignIn(i);
    StartSignIns();
}

void TrixBots::QueueSignIn(std::size_t index) {
    // Both position and address are kept, so that a queued bot can be recognised as gone after the
    // list has been cleared or refilled.
    signInQueue.push_back({index, liveBots[index].get()});
}

float TrixBots::RetryPause(std::int32_t attempt) const {
    float pause = settings.signInRetryPause;
    for (std::int32_t i = 1; i < attempt && pause < settings.signInRetryPauseMax; ++i) pause *= 2;
    return std::min(pause, settings.signInRetryPauseMax);
}

void TrixBots::StartSignIns() {
    const std::int32_t limit = std::max<std::int32_t>(1, settings.maxSignInsInFlight);
    while (signInsInFlight < limit && !signInQueue.empty()) {
        const QueuedBot next = signInQueue.front();
        // The entry leaves the queue before its sign-in starts. A sign-in that finishes at once
        // calls back into this function, which must then see the next bot and not the same one.
        signInQueue.pop_front();
        // A bot no longer in the list (the list was cleared) is dropped.
        if (next.index >= liveBots.size() || liveBots[next.index].get() != next.bot) continue;
        SignIn(next.index, *liveBots[next.index]);
    }
}

void TrixBots::SignIn(std::size_t index, Bot& bot) {
    // The slot is taken before the request is made, so a reply that comes immediately has
    // something to give back.
    ++signInsInFlight;
    ++bot.signInAttempts;
    std::weak_ptr<bool> live = alive;
    bot.LogIn()->ContinueWith([this, live, index, &bot](auto& done) {
        if (auto l = live.lock(); !l || !*l) return;
        // The slot is freed as soon as the sign-in is decided; connecting to the game server does
        // not count against the limit.
        --signInsInFlight;
        if (done->isSuccessful) {
            // Attempts are counted on the bot and so survive being queued again; the last allowed
            // failure is recorded as given up and leaves the bot offline.
            bot.Connect();
        } else if (bot.signInAttempts >= std::max<std::int32_t>(1, settings.signInAttempts)) {
            ++figures.logInsGivenUp;
            bot.status = Bot::Status::Offline;
            EngineLog::Warning("Bot " + bot.Name + " gave up signing in after " +
                               std::to_string(bot.signInAttempts) + " attempts.");
        } else {
            bot.status = Bot::Status::Offline;
            // During the pause the bot is neither queued nor in flight, and this count is what
            // shows that it is still to come. It drops before the bot is queued again.
            ++retriesPending;
            const Bot* address = &bot;
            RoutineAction::OneTimeAction([this, live, index, address] {
                if (auto l = live.lock(); !l || !*l) return;
                --retriesPending;
                if (index < liveBots.size() && liveBots[index].get() == address) QueueSignIn(index);
                StartSignIns();
            })->ExecuteAfter(RetryPause(bot.signInAttempts));
        }
        // Whatever the outcome, a slot is now free, and this call hands it to the next bot in the
        // queue.
        StartSignIns();
    });
}

// Sign-in replies and retry timers may outlive the group; they hold the flag weakly and return
// once it is false or gone.
TrixBots::~TrixBots() {
    *alive = false;
}

void TrixBots::Update() {
    const double now = Engine::TryCurrent() ? Engine::Current().GameTime() : 0.0;
    for (auto& bot : liveBots) bot->Update(now);
}

bool TrixBots::Finished(std::int32_t matches) const {
    // A target of 0 or less means an open-ended run that never finishes. With a positive target
    // the slowest bot decides, and an empty list counts as finished.
    return matches > 0 && std::all_of(liveBots.begin(), liveBots.end(),
                                      [&](const auto& bot) { return bot->matchesCompleted >= matches; });
}

std::string TrixBots::ProgressLine() const {
    // The map sorts by enum value, so the statuses keep the same order from one line to the next,
    // and a status no bot has is left out.
    std::map<Bot::Status, int> counts;
    for (const auto& bot : liveBots) ++counts[bot->status];
    std::ostringstream out;
    out << liveBots.size() << " bots:";
    const char* separator = " ";
    for (const auto& [status, n] : counts) {
        out << separator << n << " " << ToString(status);
        separator = ", ";
    }
    out << "; " << figures.matchesCompleted << " matches, " << figures.stalls << " stalls";
    // One entry per running match, told apart by who sits at its seats.
    std::vector<std::string> shown;
    for (const auto& bot : liveBots) {
        if (bot->status != Bot::Status::InGame) continue;
        TrixClientMatchScope& match = *bot->net->MatchScope();
        if (!match.IsActive() || match.CurrentGameIndex() < 1) continue;
        const std::vector<TrixPlayer*> seats = match.Players();
        std::string key;
        // The line break keeps neighbouring names apart: without it, seats "ab", "c" and "a", "bc"
        // would give the same key. Bots at one table build the same key, so their match is shown
        // once.
        for (const TrixPlayer* seat : seats) key += seat->GetName() + '\n';
        if (std::find(shown.begin(), shown.end(), key) != shown.end()) continue;
        shown.push_back(key);
        out << "; deal " << match.CurrentGameIndex() << ":";
        separator = " ";
        for (const TrixPlayer* seat : seats) {
            // The first total follows a space and the rest a slash, as in "deal 3: 12/0/7/20".
            out << separator << seat->scores.GetLastScore();
            separator = "/";
        }
    }
    if (figures.timeouts > 0 || figures.kicks > 0 || figures.refusedMoves > 0)
        out << "; " << figures.timeouts << " time-outs, " << figures.kicks << " kicks, "
            << figures.refusedMoves << " refused moves";
    if (figures.refusedConnections > 0) out << "; " << figures.refusedConnections << " connections refused";
    if (figures.logInFailures > 0 || figures.logInsGivenUp > 0)
        out << "; " << figures.logInFailures << " sign-ins failed, " << figures.logInsGivenUp << " given up";
    return out.str();
}

// Written by hand without escaping, which works because the strings put in are fixed names from
// ToString and ReasonName. A bot name or other free text added here would need escaping.
std::string TrixBots::FiguresJson() const {
    std::map<Bot::Status, int> counts;
    for (const auto& bot : liveBots) ++counts[bot->status];
    std::ostringstream out;
    out << "{\"bots\":" << liveBots.size() << ",\"status\":{";
    const char* separator = "";
    for (const auto& [status, n] : counts) {
        out << separator << "\"" << ToString(status) << "\":" << n;
        separator = ",";
    }
    out << "},\"logIns\":" << figures.logIns << ",\"registrations\":" << figures.registrations
        << ",\"logInFailures\":" << figures.logInFailures << ",\"logInsGivenUp\":" << figures.logInsGivenUp
        << ",\"logInSeconds\":" << Percentiles(figures.logInSeconds)
        << ",\"matchmakingWaitSeconds\":" << Percentiles(figures.matchmakingWaitSeconds)
        << ",\"turnLatencySeconds\":" << Percentiles(figures.turnLatencySeconds)
        << ",\"echoLatencySeconds\":" << Percentiles(figures.echoLatencySeconds)
        << ",\"matchesCompleted\":" << figures.matchesCompleted << ",\"stalls\":" << figures.stalls
        << ",\"timeouts\":" << figures.timeouts << ",\"kicks\":" << figures.kicks
        << ",\"refusedMoves\":" << figures.refusedMoves
        << ",\"refusedConnections\":" << figures.refusedConnections << ",\"disconnects\":{";
    separator = "";
    for (const auto& [reason, n] : figures.disconnectsByReason) {
        out << separator << "\"" << ReasonName(reason) << "\":" << n;
        separator = ",";
    }
    // The first brace closes the disconnects and the second the whole object.
    out << "}}";
    return out.str();
}

}  // namespace oudiro
