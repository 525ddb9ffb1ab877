// The chat server's signals as hostile peers send them: three peers (one waiting in Auth, one in a
// Clubhall chat, one in General) send any signal of the chat protocol with any argument bytes, or
// any bytes at all. Nothing may crash, and every peer stays in at most one scope.
//
// Input: a sequence of [control byte][signal byte][length byte][length bytes of arguments]. Control
// bits 0-1 pick the peer, bits 2-3 the scope addressed (Auth, General, the peer's Clubhall, raw),
// bit 4 runs one frame afterwards.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chat/ChatServer.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "encoding/HashExtensions.h"
#include "encoding/SignalReader.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

// Drops whatever the server sends, so a run shows only in the server's own state. Disconnect
// merely flips the flag that IsConnected reports.
class NullAdapter final : public INetworkPeerAdapter {
public:
    bool IsConnected() const override { return connected; }
    std::string ipAddress() const override { return "fuzz"; }
    void SendSignal(const SignalWriter&) override {}
    void TrySendPing() override {}
    void Disconnect() override { connected = false; }
    bool connected = true;
};

const char* const Signals[] = {
    "AuthenticateClient",          "Authenticate",        "GetChatHistory",
    "RelayClubhallDetailsChanged", "RelayMembersChanged", "RelayPlayerRequestReaction",
    "RelayMemberKicked",           "RelayPlayerInvite",   "RelayJoinReaction",
    "RelayProductsChanged",        "SendChatMessage",     "SendJoinReaction"};

// One chat server with its three peers, built anew for each input so that peers and scopes don't
// carry over. The server is built on objects reached through root; root is declared first because
// members are destroyed in reverse order, so it outlives the server.
struct World {
    std::unique_ptr<TrixCloudService> root;
    std::unique_ptr<ChatServer> server;
    std::vector<std::shared_ptr<ChatPeer>> peers;

    explicit World(const std::string& folder) {
        root = std::make_unique<TrixCloudService>(std::make_shared<FakeHttpClient>());
        root->OnEnableService();
        ChatServerLimits limits;
        limits.maxStoredMessages = 40;
        server = std::make_unique<ChatServer>(ChatBackend{*root->AccountService(), *root},
                                              ChatClientService_DefaultKey(), folder, limits);
        for (int i = 0; i < 3; ++i) {
            auto peer = std::make_shared<ChatPeer>();
            peer->SetAdapter(std::make_unique<NullAdapter>());
            // Has to precede the handovers below, which move peers out of the Auth scope.
            server->PeerConnected(peer);
            peers.push_back(peer);
        }
        // Starts at 1, so peer 0 keeps no account and stays in Auth. Peer 1 becomes user 101 in
        // Clubhall 7, peer 2 user 102 in General.
        for (int i = 1; i < 3; ++i) {
            auto account = std::make_shared<Account>();
            account->userID = 100 + i;
            account->authToken = "token" + std::to_string(i);
            auto profile = std::make_shared<Profile>();
            peers[i]->Initialize(account, profile, 2);
            if (i == 1)
                server->AuthScope().HandoverPeer(peers[i], server->GetClubhallScope(7));
            else
                server->AuthScope().HandoverPeer(peers[i], server->GeneralScope());
        }
    }
    static std::string ChatClientService_DefaultKey() { return "oudiro-chat-local"; }

    // Counts entries by identity, so a peer listed twice in one scope also gives 2. Zero is a
    // valid result, for a peer that no scope holds.
    int ScopesHolding(const ChatPeer& peer) {
        int n = 0;
        auto holds = [&](const auto& scope) {
            for (const auto& p : scope.Peers())
                if (p.get() == &peer) ++n;
        };
        holds(server->AuthScope());
        holds(server->GeneralScope());
        // Looks the Clubhall up on every call and skips it when the lookup gives null.
        if (auto* c = server->FindClubhallScope(7)) holds(*c);
        return n;
    }
};

}  // namespace
}  // namespace oudiro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    static HeadlessSession session(0.01);
    static ScopedSubscription quiet =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});

    World world((session.dataFolder / "LocalChatDB").string());
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t control = data[at], signal = data[at + 1], length = data[at + 2];
        at += 3;
        // Clips a length that runs past the input: a length byte of 200 with 5 bytes left gives 5
        // argument bytes.
        const size_t n = std::min<size_t>(length, size - at);
        // Two bits give 0 to 3, and 3 wraps to peer 0. Control byte 22 (binary 10110) picks peer
        // 2, addresses General and runs a frame.
        auto& peer = world.peers[(control & 3) % 3];
        const int scope = (control >> 2) & 3;
        std::vector<uint8_t> message;
        if (scope == 3) {
            // Raw: the input supplies the channel and signal id too, or too few bytes for either;
            // the signal byte goes unused.
            message.assign(data + at, data + at + n);
        } else {
            // Auth is also the fallback when the Clubhall is addressed but not found.
            ScopeChannel channel = world.server->AuthScope().channel();
            if (scope == 1) channel = world.server->GeneralScope().channel();
            if (scope == 2) {
                if (auto* c = world.server->FindClubhallScope(7)) channel = c->channel();
            }
            SignalWriter writer(static_cast<int16_t>(channel));
            // The id follows the channel, then the raw arguments. The signal byte wraps over the
            // 12 names: 14 picks index 2, GetChatHistory.
            writer.Write(HashExtensions::GetConsistentHashCode(Signals[signal % std::size(Signals)]));
            auto head = writer.Written();
            message.assign(head.begin(), head.end());
            message.insert(message.end(), data + at, data + at + n);
        }
        at += n;
        // A destroyed peer sends nothing more, but its step is still consumed and the frame and
        // check below still run.
        if (!peer->IsDestroyed()) {
            SignalReader reader(std::move(message));
            world.server->ProcessSignal(reader, peer);
        }
        if (control & 16) session.engine.Tick();
        // Checks all peers after each step, not just the sender, so an abort points at the step
        // that broke the rule.
        for (const auto& p : world.peers)
            if (world.ScopesHolding(*p) > 1) std::abort();
    }
    return 0;
}
