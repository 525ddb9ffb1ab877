// Feeds arbitrary signals to the dashboard scope, from the dashboard's own peer and from a peer that
// never got in. Nothing may crash; a request from the outsider gets nothing and changes nothing;
// every promise request of the dashboard's peer that carries its promise id gets exactly one reply.
//
// Input: a sequence of [control byte][length byte][length bytes]. Control bit 0 picks the sender
// (0 the dashboard's peer, 1 the outsider); bit 1 puts the id of one of the eleven operations
// (chosen by the first payload byte) before the rest; bit 2 runs a frame afterwards; bit 3 turns the
// redirect off first. The server has no matchmaker, as a match server has none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cloud/FakeHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "encoding/HashExtensions.h"
#include "encoding/SignalReader.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "gameserver/FeltboxServer.h"
#include "gameserver/ServerDashboardScope.h"
#include "messaging/INetworkPeerAdapter.h"
#include "messaging/NetworkServer.h"

namespace oudiro {
namespace {

class CountingAdapter final : public INetworkPeerAdapter {
public:
    explicit CountingAdapter(int& sent) : sent(sent) {}
    bool IsConnected() const override { return true; }
    std::string ipAddress() const override { return "10.0.0.9"; }
    void SendSignal(const SignalWriter&) override { ++sent; }
    void TrySendPing() override {}
    void Disconnect() override {}
    int& sent;
};

class Lobby : public ServerScope<FeltboxPeer, NoSignals>, public NoSignals {
public:
    NoSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(Lobby)
    static void BindReceivers(ReceiverBinder<Lobby>&) {}
};

class Launcher final : public IFeltboxServer {
public:
    Launcher() : root(std::make_shared<FakeHttpClient>()), backend(root, "admin") {}
    ServerConfig& GetServerConfig() override { return config; }
    SharedConfig& GetSharedConfig() override { return shared; }
    ServerBackend& CloudService() override { return backend; }
    TrixCloudService root;
    ServerBackend backend;
    ServerConfig config;
    SharedConfig shared;
};

class FuzzServer final : public NetworkServer<FeltboxPeer> {
public:
    bool IsListening() const override { return true; }
    bool StartListening(int) override { return true; }
    std::vector<PeerPtr> Peers() const override { return peers; }
    PeerPtr Connect(int& sent) {
        auto peer = std::make_shared<FeltboxPeer>();
        peer->SetAdapter(std::make_unique<CountingAdapter>(sent));
        peers.push_back(peer);
        PeerConnected(peer);
        return peer;
    }
    std::vector<PeerPtr> peers;
};

const char* const Operations[] = {"GetNetworkScopeStats",
                                  "GetGeneralStats",
                                  "FindMatch",
                                  "GetLatestMatches",
                                  "GetRedirectState",
                                  "EnableRedirect",
                                  "DisableRedirect",
                                  "GetGlobalMatchmakerSettings",
                                  "GetVenues",
                                  "GetVenueCounts",
                                  "RefreshVenues"};
bool IsPromise(std::size_t op) {
    return op != 5 && op != 6 && op != 10;
}

std::string RedirectState() {
    return FeltboxServer::isRedirectEnabled && FeltboxServer::redirectAddress
               ? FeltboxServer::redirectAddress->ToString()
               : std::string("off");
}

}  // namespace
}  // namespace oudiro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace oudiro;
    HeadlessSession session(0.1);
    // The engine's log would drown the fuzzer's output.
    ScopedSubscription quiet =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    Launcher launcher;
    FuzzServer server;
    auto lobby = server.RegisterScope<Lobby>(ScopeIdentifier(0));
    auto dashboard = server.RegisterScope(
        std::make_shared<ServerDashboardScope>(launcher, [] { return nullptr; }), ScopeIdentifier(9));
    int toAdmin = 0, toOutsider = 0;
    auto admin = server.Connect(toAdmin);
    auto outsider = server.Connect(toOutsider);
    lobby->HandoverPeer(admin, *dashboard);
    FeltboxServer::StopRedirection();

    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t control = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::uint8_t* body = data + at + 2;
        at += 2 + length;
        const bool fromOutsider = control & 1;
        SignalWriter writer(static_cast<std::int16_t>(dashboard->channel()));
        std::size_t from = 0;
        std::size_t op = 99;
        if (control & 2) {
            op = length > 0 ? body[0] % 11 : 0;
            writer.Write(SignalName::FromRuntime(Operations[op]).id);
            from = length > 0 ? 1 : 0;
        }
        for (std::size_t i = from; i < length; ++i) writer.Write(body[i]);
        if (control & 8) FeltboxServer::StopRedirection();

        const std::string redirectBefore = RedirectState();
        const int adminBefore = toAdmin, outsiderBefore = toOutsider;
        const auto bytes = writer.Written();
        SignalReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        server.ProcessSignal(reader, fromOutsider ? outsider : admin);
        if (fromOutsider &&
            (toOutsider != outsiderBefore || toAdmin != adminBefore || RedirectState() != redirectBefore))
            std::abort();
        const bool carriesPromiseID = length >= from + 4;
        if (!fromOutsider && op < 11 && IsPromise(op) && carriesPromiseID && toAdmin != adminBefore + 1)
            std::abort();
        if (control & 4) session.engine.StepFrames(1);
    }
    FeltboxServer::StopRedirection();
    return 0;
}
