// The game server's main-thread CPU per Trix match, without the transport: matches of the real
// match scope on an in-process server at the server's 60 frames a second, each with four bots that
// answer every prompt within the frame (the first playable card, the first contract, no
// declaration). Every signal is encoded as for the wire and read back by its bot; the bots' own
// reading and answering is timed apart, in batches, and left out. The cost per match is printed as a multiple
// of a stub game of trix-tester, measured first in the same run, beside the goal of 20.
//
//   bench_trixserver --benchmark_filter='StubGame|ServerMatches'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "../BenchRatio.h"

#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/HeadlessSession.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/FeltboxServer.h"
#include "gameserver/ServerConfigs.h"
#include "gameserver/ServerScopes.h"
#include "messaging/INetworkPeerAdapter.h"
#include "messaging/NetworkServer.h"
#include "tabletest/TrixGameTester.h"
#include "trix/rules/StubController.h"
#include "trixeconomy/TrixVenue.h"
#include "trixmatch/TrixServerMatchScope.h"

namespace oudiro {
namespace {

struct Bot;

// What the server sends a bot, kept until the bot reads it: one buffer of length-prefixed signals
// that keeps its room, as the transport's hand-off is not what is measured. A bot with something
// to read is listed once in `ready`, so a frame where nothing was sent costs the bots nothing.
class InProcessAdapter final : public INetworkPeerAdapter {
public:
    bool IsConnected() const override { return connected; }
    std::string ipAddress() const override { return "10.0.0.1"; }
    void SendSignal(const SignalWriter& signal) override {
        if (inbox.empty() && ready != nullptr) ready->push_back(owner);
        const auto written = signal.Written();
        const auto size = static_cast<std::uint32_t>(written.size());
        const std::size_t at = inbox.size();
        inbox.resize(at + sizeof size + size);
        std::memcpy(inbox.data() + at, &size, sizeof size);
        if (size != 0) std::memcpy(inbox.data() + at + sizeof size, written.data(), size);
    }
    void TrySendPing() override {}
    void Disconnect() override { connected = false; }
    std::vector<std::uint8_t> inbox;
    bool connected = true;
    Bot* owner = nullptr;
    std::vector<Bot*>* ready = nullptr;
};

class Lobby : public ServerScope<FeltboxPeer, NoSignals>, public NoSignals {
public:
    NoSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(Lobby)
    static void BindReceivers(ReceiverBinder<Lobby>&) {}
};

class NoRejoins final : public IMatchCache {
public:
    void QueueUser(IServerMatchScope&, std::int32_t, std::shared_ptr<IVenue>) override {}
    void UnqueueUser(IServerMatchScope&, std::int32_t) override {}
    bool MatchContainsAnyQueuedUsers(IServerMatchScope&) const override { return false; }
    void ClearMatchQueue(IServerMatchScope&) override {}
};

class InProcessServer final : public NetworkServer<FeltboxPeer> {
public:
    InProcessServer() { lobby = RegisterScope<Lobby>(ScopeIdentifier(1)); }
    bool IsListening() const override { return true; }
    bool StartListening(int) override { return true; }
    std::vector<PeerPtr> Peers() const override { return peers; }
    PeerPtr Connect(std::int32_t userID) {
        auto peer = std::make_shared<FeltboxPeer>();
        peer->SetAdapter(std::make_unique<InProcessAdapter>());
        auto profile = std::make_shared<Profile>("bot" + std::to_string(userID));
        profile->userAcc->userID = userID;
        profile->userAcc->isGuest = false;
        profile->storedLevel(1);
        profile->balance = std::make_shared<Balance>();
        profile->balance->coins = 1000;
        peer->AuthenticatePeer(profile);
        peers.push_back(peer);
        PeerConnected(peer);
        return peer;
    }
    void Receive(const PeerPtr& peer, const SignalWriter& signal) {
        SignalReader reader(signal.Written());
        ProcessSignal(reader, peer);
    }
    std::vector<PeerPtr> peers;
    std::shared_ptr<Lobby> lobby;
};

struct Names {
    std::int32_t initializeGame = SignalName::FromRuntime("InitializeGame").id;
    std::int32_t localPlayerWillPlayCard = SignalName::FromRuntime("LocalPlayerWillPlayCard").id;
    std::int32_t playerWillSelectDomains = SignalName::FromRuntime("PlayerWillSelectDomains").id;
    std::int32_t playersWillDeclare = SignalName::FromRuntime("PlayersWillDeclare").id;
    std::int32_t gameDidEnd = SignalName::FromRuntime("GameDidEnd").id;
    std::int32_t playCard = SignalName::FromRuntime("PlayCard").id;
    std::int32_t setDomains = SignalName::FromRuntime("SetDomains").id;
    std::int32_t declare = SignalName::FromRuntime("Declare").id;
    std::int32_t voteStartMatch = SignalName::FromRuntime("VoteStartMatch").id;
};

struct Bot {
    std::shared_ptr<FeltboxPeer> peer;
    TrixServerMatchScope* match = nullptr;
    std::int32_t seat = -1;
    bool ended = false;
};

struct MatchRun {
    std::shared_ptr<TrixServerMatchScope> match;
    std::vector<Bot> bots;
};

class ServerMatches {
public:
    ServerMatches(int matches, const TrixSharedConfig& shared) {
        IControllerFactory::Set(&rules);
        FeltboxServer::IsMatchmaker = true;
        venue->data.url = "https://backend/api/trix/venue/3/";
        std::int32_t user = 1;
        runs.reserve(static_cast<std::size_t>(matches));
        for (int m = 0; m < matches; ++m) {
            TrixMatchServices services;
            services.timers = shared.timers;
            services.aiSettings = shared.aiSettings;
            services.characters = shared.characterCatalog;
            MatchRun run;
            run.bots.reserve(4);
            run.match = std::make_shared<TrixServerMatchScope>(config, std::move(services));
            run.match->matchCache = &cache;
            run.match->matchmakerScope = server.lobby.get();
            server.RegisterScope(run.match, ScopeIdentifier(static_cast<std::uint32_t>(2 + m)));
            run.match->InitializeMatch(venue, 4, "");
            for (int b = 0; b < 4; ++b) {
                Bot bot;
                bot.peer = server.Connect(user++);
                bot.match = run.match.get();
                server.lobby->HandoverPeer(bot.peer, *run.match);
                run.match->AddPeerToMatch(bot.peer, venue, TeamPreference::None);
                run.bots.push_back(std::move(bot));
                auto& adapter = static_cast<InProcessAdapter&>(*run.bots.back().peer->Adapter());
                adapter.owner = &run.bots.back();
                adapter.ready = &ready;
                // What came before the bot was listed.
                if (!adapter.inbox.empty()) ready.push_back(adapter.owner);
            }
            runs.push_back(std::move(run));
        }
        for (auto& run : runs)
            for (auto& bot : run.bots) Send(bot, Request(bot, names.voteStartMatch));
    }
    ~ServerMatches() {
        runs.clear();
        FeltboxServer::IsMatchmaker = false;
        IControllerFactory::Set(nullptr);
    }

    // Steps frames until every bot saw its game end; false past the frame limit.
    bool Run(std::int64_t maxFrames) {
        for (std::int64_t frame = 0; frame < maxFrames; ++frame) {
            session.engine.StepFrames(1);
            if (ReadAll()) return true;
        }
        return false;
    }
    // CPU seconds this thread spent in the bots.
    double botSeconds = 0;
    int Matches() const { return static_cast<int>(runs.size()); }

private:
    SignalWriter Request(const Bot& bot, std::int32_t id) {
        SignalWriter w(static_cast<std::int16_t>(bot.match->channel()));
        w.Write(id);
        return w;
    }
    void Send(Bot& bot, const SignalWriter& w) { server.Receive(bot.peer, w); }

    // Lets every bot with something to read read it and answer, until none has; true once all
    // games ended. The bots read first, timed together, then the server takes their answers.
    bool ReadAll() {
        while (!ready.empty()) {
            const double start = bench::ThreadSeconds();
            reading.swap(ready);
            for (Bot* bot : reading) {
                auto& inbox = static_cast<InProcessAdapter&>(*bot->peer->Adapter()).inbox;
                // A bot's answer goes to the server only after the reading, so the inbox stays put.
                for (std::size_t at = 0; at + sizeof(std::uint32_t) <= inbox.size();) {
                    std::uint32_t size = 0;
                    std::memcpy(&size, inbox.data() + at, sizeof size);
                    at += sizeof size;
                    Handle(*bot, std::span<const std::uint8_t>(inbox.data() + at, size));
                    at += size;
                }
                inbox.clear();
            }
            reading.clear();
            botSeconds += bench::ThreadSeconds() - start;
            for (auto& [bot, answer] : answers) Send(*bot, answer);
            answers.clear();
        }
        return ended == 4 * static_cast<int>(runs.size());
    }

    void Handle(Bot& bot, std::span<const std::uint8_t> bytes) {
        SignalReader r(bytes);
        if (r.ReadInt16() != static_cast<std::int16_t>(bot.match->channel())) return;
        const std::int32_t id = r.ReadInt32();
        if (id == names.initializeGame) {
            bot.seat = r.ReadInt32();
        } else if (id == names.localPlayerWillPlayCard) {
            r.ReadInt32();
            CardBundle playable;
            playable.Deserialize(r);
            if (!playable.empty()) {
                SignalWriter answer = Request(bot, names.playCard);
                playable.front().Serialize(answer);
                answers.emplace_back(&bot, std::move(answer));
            }
        } else if (id == names.playerWillSelectDomains) {
            const std::int32_t king = r.ReadInt32();
            TrixDomainList available;
            available.Deserialize(r);
            if (king == bot.seat && !available.domains.empty()) {
                SignalWriter answer = Request(bot, names.setDomains);
                TrixDomainList{{available.domains.front()}}.Serialize(answer);
                answers.emplace_back(&bot, std::move(answer));
            }
        } else if (id == names.playersWillDeclare) {
            SignalWriter answer = Request(bot, names.declare);
            DeclareParamsData data;
            data.declarerSeat = bot.seat;
            data.declareTypes.push_back(Declares::Nothing);
            data.declareSeatTargets.push_back(-1);
            data.Serialize(answer);
            answers.emplace_back(&bot, std::move(answer));
        } else if (id == names.gameDidEnd && !std::exchange(bot.ended, true)) {
            ++ended;
        }
    }

    std::vector<std::pair<Bot*, SignalWriter>> answers;
    std::vector<Bot*> ready;
    std::vector<Bot*> reading;
    int ended = 0;
    HeadlessSession session{1.0 / 60.0};
    AiControllerFactory rules;
    Names names;
    ServerConfig config;
    NoRejoins cache;
    InProcessServer server;
    std::shared_ptr<TrixVenue> venue = std::make_shared<TrixVenue>();
    std::vector<MatchRun> runs;
};

const TrixSharedConfig& Shared() {
    static const TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load();
    if (!loaded.config) {
        std::fprintf(stderr, "the shared configuration did not load: %s\n", loaded.error.c_str());
        std::exit(1);
    }
    return *loaded.config;
}

// The reference: one game of trix-tester's stub players (its default options). Run before any
// engine of this process exists, as the tester makes an engine of its own per game.
void StubGame(benchmark::State& state) {
    StubControllerFactory stubs;
    TrixGameTester tester(TrixGameTesterSettings{}, stubs);
    bench::ItemClock clock;
    for (auto _ : state) {
        if (!tester.RunGame(tester.NextRandomSeed()).finished)
            state.SkipWithError("a stub game did not finish");
    }
    bench::RecordCost("stub game", clock.PerItem(state.iterations()));
}

// Argument: matches running side by side on the server, as under load.
void ServerMatchesBench(benchmark::State& state) {
    const TrixSharedConfig& shared = Shared();
    const int matches = static_cast<int>(state.range(0));
    double serverSeconds = 0;
    std::int64_t played = 0;
    for (auto _ : state) {
        // Making, seating and dropping the matches is the server's work too.
        const double start = bench::ThreadSeconds();
        double botSeconds = 0;
        {
            ServerMatches run(matches, shared);
            // A match takes some minutes of the server's clock; far more frames than any needs.
            if (!run.Run(60 * 60 * 60)) state.SkipWithError("a match did not end");
            botSeconds = run.botSeconds;
            played += run.Matches();
        }
        serverSeconds += bench::ThreadSeconds() - start - botSeconds;
    }
    const double perMatch = played > 0 ? serverSeconds / static_cast<double>(played) : 0;
    state.counters["server_ms/match"] = perMatch * 1000;
    state.counters["matches"] = static_cast<double>(played);
    double load = 0;
    if (getloadavg(&load, 1) == 1) state.counters["load1"] = load;
    bench::ReportRatio(state, "stub game", perMatch, bench::RatioGoal::AtMost, 20.0, "x stub game");
}

BENCHMARK(StubGame)->Unit(benchmark::kMillisecond);
BENCHMARK(ServerMatchesBench)->Name("ServerMatches")->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);
// The matches of 10,000 players: the same work over a state far larger than the caches.
BENCHMARK(ServerMatchesBench)->Name("ServerMatches")->Arg(2500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oudiro
