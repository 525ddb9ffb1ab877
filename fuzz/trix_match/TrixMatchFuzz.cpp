// Feeds arbitrary signals to a server match scope with a running game: two seated people, one peer
// in the scope without a seat, two computer players. Nothing may crash, and a signal the match
// must refuse (from the unseated peer, or from a seat the stage does not wait for) must leave the
// game exactly as it was.
//
// Input: a sequence of [control byte][length byte][length bytes]. Control bits 0-1 pick the sender
// (0 and 1 the seated people, 2 and 3 the unseated peer); bit 2 puts the id of one of the six
// requests (chosen by the first payload byte) before the rest; bit 3 runs frames afterwards.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "encoding/HashExtensions.h"
#include "encoding/SignalReader.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "gameserver/ServerScopes.h"
#include "messaging/INetworkPeerAdapter.h"
#include "messaging/NetworkServer.h"
#include "trix/rules/StubController.h"
#include "trixmatch/TrixServerMatchScope.h"

namespace oudiro {
namespace {

class QuietAdapter final : public INetworkPeerAdapter {
public:
    bool IsConnected() const override { return true; }
    std::string ipAddress() const override { return "10.0.0.9"; }
    void SendSignal(const SignalWriter&) override {}
    void TrySendPing() override {}
    void Disconnect() override {}
};

class Lobby : public ServerScope<FeltboxPeer, NoSignals>, public NoSignals {
public:
    NoSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(Lobby)
    static void BindReceivers(ReceiverBinder<Lobby>&) {}
};

class FuzzServer final : public NetworkServer<FeltboxPeer> {
public:
    FuzzServer() { lobby = RegisterScope<Lobby>(ScopeIdentifier(1)); }
    bool IsListening() const override { return true; }
    bool StartListening(int) override { return true; }
    std::vector<PeerPtr> Peers() const override { return peers; }
    PeerPtr Connect(std::int32_t userID) {
        auto peer = std::make_shared<FeltboxPeer>();
        peer->SetAdapter(std::make_unique<QuietAdapter>());
        auto profile = std::make_shared<Profile>("fuzz" + std::to_string(userID));
        profile->userAcc->userID = userID;
        profile->balance = std::make_shared<Balance>();
        peer->AuthenticatePeer(profile);
        peers.push_back(peer);
        PeerConnected(peer);
        return peer;
    }
    std::vector<PeerPtr> peers;
    std::shared_ptr<Lobby> lobby;
};

std::string Snapshot(TrixGameCore& game) {
    SignalWriter w;
    game.DetailedState().Serialize(w);
    std::string s(reinterpret_cast<const char*>(w.Written().data()), w.Written().size());
    for (TrixPlayer* p : game.Players()) {
        for (const Card& c : p->CardsActuallyInHand()) s += std::to_string(c.ToShort()) + ",";
        s += p->declares ? "d" : "-";
    }
    s += std::to_string(static_cast<int>(game.State()));
    s += game.ActivePlayer() ? std::to_string(game.ActivePlayer()->seatingIndex) : "none";
    return s;
}

const char* const Requests[] = {"VoteStartMatch", "RejoinAfterTimeout", "SetDomains",
                                "Declare",        "PlayCard",           "LeaveMatch"};

}  // namespace
}  // namespace oudiro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace oudiro;
    static StubControllerFactory factory;
    IControllerFactory::Set(&factory);
    HeadlessSession session(0.1);
    // The engine's log would drown the fuzzer's output; the match logs every refusal of the rules.
    ScopedSubscription quiet =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    ServerConfig config;
    FeltboxServer::IsMatchmaker = true;
    FuzzServer server;
    auto venue = std::make_shared<TrixVenue>();
    venue->data.url = "https://backend/api/trix/venue/3/";
    TrixMatchServices services;
    services.timers.delayAIPlay = services.timers.delayEndTrick = 0.1f;
    auto match = std::make_shared<TrixServerMatchScope>(config, services);
    match->matchmakerScope = server.lobby.get();
    server.RegisterScope(match, ScopeIdentifier(2));
    match->InitializeMatch(venue, 4, "");
    std::vector<std::shared_ptr<FeltboxPeer>> senders;
    for (std::int32_t id = 1; id <= 3; ++id) {
        auto peer = server.Connect(id);
        server.lobby->HandoverPeer(peer, *match);
        if (id < 3) match->AddPeerToMatch(peer, venue, TeamPreference::None);
        senders.push_back(peer);
    }
    session.engine.StepFrames(320);  // the countdown ends and the first deal is dealt
    TrixGameCore* game = match->Game();

    std::size_t at = 0;
    while (at + 2 <= size && game && !game->IsGameOver()) {
        const std::uint8_t control = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::uint8_t* body = data + at + 2;
        at += 2 + length;
        const auto& sender = senders[std::min<std::size_t>(control & 3, 2)];
        SignalWriter writer(static_cast<std::int16_t>(match->channel()));
        std::size_t from = 0;
        if (control & 4) {
            writer.Write(SignalName::FromRuntime(Requests[length > 0 ? body[0] % 6 : 0]).id);
            from = length > 0 ? 1 : 0;
        }
        for (std::size_t i = from; i < length; ++i) writer.Write(body[i]);

        const auto* entry = match->MatchPlayers->FindPlayer(*sender);
        bool mayChange = false;
        if (entry) {
            const std::int32_t seat = entry->player->seatingIndex;
            for (TrixMoveKind kind :
                 {TrixMoveKind::SetDomains, TrixMoveKind::Declare, TrixMoveKind::PlayCard})
                mayChange = mayChange || game->IsMoveAcceptable(seat, kind);
            // A card sent between tricks first closes the pending trick.
            mayChange = mayChange || game->ActivePlayer() == nullptr;
        }
        const std::string before = Snapshot(*game);
        const auto bytes = writer.Written();
        SignalReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        server.ProcessSignal(reader, sender);
        if (!mayChange && Snapshot(*game) != before) std::abort();
        if (control & 8) session.engine.StepFrames(1 + (control >> 4));
    }
    match.reset();
    FeltboxServer::IsMatchmaker = false;
    IControllerFactory::Set(nullptr);
    return 0;
}
