#include "trixbots/TrixBots.h"

#include <algorithm>
#include <asio/ip/address.hpp>
#include <numeric>
#include <sstream>

#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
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

std::string Percentiles(std::vector<double> values) {
    if (values.empty()) return "null";
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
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

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    asio::error_code error;
    const auto address = asio::ip::make_address(host, error);
    return !error && address.is_loopback();
}

// ---- one bot

Bot::Bot(std::string name, const BotSettings& botSettings, BotFigures& botFigures)
    : Name(std::move(name)), settings(botSettings), figures(botFigures) {
    cloud = std::make_shared<TrixCloudService>(settings.httpClient ? settings.httpClient
                                                                   : std::make_shared<CurlHttpClient>());
    cloud->OnEnableService();
    cloud->CurrentAppVersion = settings.version;
    cloud->logType = APIRequestProvider::LogType::None;
    cloud->CurrentApp = CloudUrls::App::Trix;
    cloud->KeepConnectionsAlive = true;
    cloud->CurrentAPIServerUrl = settings.backendUrl;
    cloud->ForceHttps = settings.backendUrl.rfind("https://", 0) == 0;

    net = std::make_shared<TrixNetworkService>();
    net->enableLogging = false;
    net->UdpConnectionKey = settings.udpConnectionKey;
    net->InitializeBare(cloud);
    // Its own reconnect handlers, without taking the process's one registry place.
    net->OnEnableService();
    net->MatchmakerScope()->FlushScopeEventsOnDispose = false;
    net->MatchScope()->FlushScopeEventsOnDispose = false;
    net->MatchScope()->playTimers = settings.playTimers;
    Follow();
}

Bot::~Bot() {
    *alive = false;
    subs.clear();
    net->OnDisableService();
    net->Dispose();
}

double Bot::Now() const {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GameTime() : 0.0;
}

void Bot::Follow() {
    subs.emplace_back(net->OnConnected.Add([this] { status = Status::Online; }));
    subs.emplace_back(net->OnConnectFailed.Add([this] { status = Status::Offline; }));
    subs.emplace_back(net->OnDisconnected.Add([this](std::uint8_t reason) {
        EngineLog::Log("Bot " + Name + " disconnected. reason " + ReasonName(reason));
        ++figures.disconnectsByReason[reason];
        status = Status::Offline;
        if (reason == 1) {
            net->AutoReconnect = false;
            net->KeepAlive = false;
        }
    }));
    subs.emplace_back(net->MatchmakerScope()->OnEnterScopeEvent.Add([this] {
        status = Status::InLobby;
        if (settings.autoFindGame) Play();
    }));
    TrixClientMatchScope& match = *net->MatchScope();
    subs.emplace_back(match.OnEnterScopeEvent.Add([this] { OnMatchEntered(); }));
    subs.emplace_back(
        match.OnPlayerWillSelectDomains().Add([this](TrixPlayer* king, const DomainSelector& offer) {
            if (!king || !king->isLocal() || !offer.selectableDomains) return;
            lastActivity = Now();
            DomainSelector choice(offer.options, *offer.selectableDomains);
            for (Domains d : *offer.selectableDomains)
                if (choice.AddDomain(d) == Errors::NoErrors) break;
            net->MatchScope()->SetDomains(choice, PlaySource::LocalPlayer);
        }));
    subs.emplace_back(match.OnPlayersWillDeclare().Add([this] {
        TrixClientMatchScope& m = *net->MatchScope();
        lastActivity = Now();
        DeclareParams nothing(m.Players().at(static_cast<std::size_t>(m.localPlayerIndex())),
                              m.Kingdom().currentDomains);
        m.Declare(nothing, PlaySource::LocalPlayer);
    }));
    subs.emplace_back(match.OnPlayerWillPlay().Add([this](TrixPlayer* seat, const CardBundle& playable) {
        if (!seat || !seat->isLocal() || playable.empty()) return;
        lastActivity = Now();
        cardSentAt = Now();
        net->MatchScope()->PlayCard(playable.front(), PlaySource::LocalPlayer);
    }));
    subs.emplace_back(match.OnPlayerDidPlay().Add([this](TrixPlayer* seat, const Card&, PlaySource source) {
        if (!seat || !seat->isLocal() || source != PlaySource::Unknown || cardSentAt < 0) return;
        figures.turnLatencySeconds.push_back(Now() - cardSentAt);
        cardSentAt = -1;
    }));
    subs.emplace_back(match.OnGameDidEndWithRewards().Add([this](const TrixPlayerRewards&) {
        lastActivity = Now();
        ++matchesCompleted;
        ++figures.matchesCompleted;
        net->MatchScope()->LeaveMatch();
    }));
}

void Bot::OnMatchEntered() {
    status = Status::InGame;
    lastActivity = Now();
    stalled = false;
    if (matchmakingStarted >= 0) figures.matchmakingWaitSeconds.push_back(Now() - matchmakingStarted);
    matchmakingStarted = -1;
    std::weak_ptr<bool> live = alive;
    RoutineAction::OneTimeAction([this, live] {
        if (auto l = live.lock(); !l || !*l) return;
        if (net->MatchScope()->IsActive()) net->MatchScope()->VoteStartMatch();
    })->ExecuteAfter(settings.voteDelay);
}

std::shared_ptr<Task<bool>> Bot::LogIn() {
    status = Status::Authenticating;
    logInStarted = Now();
    auto result = Task<bool>::Create();
    auto* account = cloud->AccountService();
    std::weak_ptr<bool> live = alive;
    account->LogIn(Name, settings.password, false, nullptr)
        ->ContinueWith([this, live, result, account](auto& done) {
            if (auto l = live.lock(); !l || !*l) return;
            if (done->isSuccessful) {
                ++figures.logIns;
                figures.logInSeconds.push_back(Now() - logInStarted);
                result->FinishWithSuccess(true);
                return;
            }
            account->Register(Name, settings.password, Name + "@" + settings.emailDomain, false, nullptr)
                ->ContinueWith([this, live, result](auto& registered) {
                    if (auto l = live.lock(); !l || !*l) return;
                    if (registered->isSuccessful) {
                        ++figures.registrations;
                        figures.logInSeconds.push_back(Now() - logInStarted);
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
    auto* account = cloud->AccountService();
    const HostAddress host = settings.server ? *settings.server : account->gameServerHost();
    net->ConnectToMatchmaker(account->currentAccount(), host, settings.clientVersion);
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
    int n = 8 * CommandLineParser::TryGetArgument("-botindex", 0) + 1;
    auto taken = [&](const std::string& name) {
        return std::any_of(liveBots.begin(), liveBots.end(), [&](const auto& b) { return b->Name == name; });
    };
    std::string name = settings.botNamePrefix + std::to_string(n);
    while (taken(name)) name = settings.botNamePrefix + std::to_string(++n);
    return name;
}

Bot& TrixBots::AddNewBot() {
    liveBots.push_back(std::make_unique<Bot>(GenerateBotName(), settings, figures));
    Bot& bot = *liveBots.back();
    bot.LogIn()->ContinueWith([&bot](auto&) { bot.Connect(); });
    return bot;
}

void TrixBots::Update() {
    const double now = Engine::TryCurrent() ? Engine::Current().GameTime() : 0.0;
    for (auto& bot : liveBots) bot->Update(now);
}

bool TrixBots::Finished(std::int32_t matches) const {
    return matches > 0 && std::all_of(liveBots.begin(), liveBots.end(),
                                      [&](const auto& bot) { return bot->matchesCompleted >= matches; });
}

std::string TrixBots::ProgressLine() const {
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
    return out.str();
}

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
        << ",\"logInFailures\":" << figures.logInFailures
        << ",\"logInSeconds\":" << Percentiles(figures.logInSeconds)
        << ",\"matchmakingWaitSeconds\":" << Percentiles(figures.matchmakingWaitSeconds)
        << ",\"turnLatencySeconds\":" << Percentiles(figures.turnLatencySeconds)
        << ",\"matchesCompleted\":" << figures.matchesCompleted << ",\"stalls\":" << figures.stalls
        << ",\"disconnects\":{";
    separator = "";
    for (const auto& [reason, n] : figures.disconnectsByReason) {
        out << separator << "\"" << ReasonName(reason) << "\":" << n;
        separator = ",";
    }
    out << "}}";
    return out.str();
}

}  // namespace oudiro
