// Feeds arbitrary bytes as received messages to a connected client and to a server, each with a
// few registered scopes (one of them paused at times), over the in-memory transport.
//
// Input: a sequence of [control byte][length byte][length bytes of message]. Control bit 0 picks
// the receiver (0 client, 1 server), bit 1 flips the pause of the client's match scope first,
// bit 2 runs one frame afterwards.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../MessagingFuzzSupport.h"
#include "encoding/SignalReader.h"
#include "engine/HeadlessSession.h"
#include "messaging/ClientScope.h"
#include "messaging/NetworkClient.h"
#include "messaging/ServerScope.h"
#include "messaging/memory/MemoryClientAdapter.h"
#include "messaging/memory/MemoryNetworkServer.h"

namespace oudiro {
namespace {

using fuzzsupport::FuzzPeer;
using fuzzsupport::IToClient;
using fuzzsupport::Record;

class IToServer : public IScopeSender {};

class ClientFuzzScope final : public ClientScope<IToServer>, public IToServer {
public:
    // The scope is its own sender, as IToServer adds no signals of its own.
    IToServer& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(ClientFuzzScope)
    static void BindReceivers(ReceiverBinder<ClientFuzzScope>& r) {
        r.ReceiveSignal<&ClientFuzzScope::Cards>("Cards");
        r.ReceiveSignal<&ClientFuzzScope::Text>("Text");
        r.ReceiveSignal<&ClientFuzzScope::Pause>("Pause");
        r.ReceivePromise("Stats");
    }
    // These parameters mirror what the server's Play sends under "Cards": a vector of int16_t, a
    // bool and a float. Change both sides together.
    void Cards(std::vector<int16_t> cards, bool flag, float f) { sink += cards.size() + flag + (f > 0); }
    void Text(std::string a, DateTime when, Record record) {
        sink += a.size() + record.names.size() + when.ticks % 2;
    }
    // A received message can pause the scope too, so a later control bit 1 may resume it instead
    // of pausing it.
    void Pause(bool paused) { SetIsPaused(paused); }
    size_t sink = 0;
};

class ServerFuzzScope final : public ServerScope<FuzzPeer, IToClient>, public IToClient {
public:
    IToClient& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(ServerFuzzScope)
    static void BindReceivers(ReceiverBinder<ServerFuzzScope>& r) {
        r.ReceiveSignal<&ServerFuzzScope::Play>("Play");
        r.ReceiveSignal<&ServerFuzzScope::Move>("Move");
        r.AnswerPromise<&ServerFuzzScope::Stats>("Stats");
    }
    void Play(int32_t seat, std::vector<Record> records) {
        ReplyToPeer();
        // The cast keeps the low 16 bits of an arbitrary seat, so 65537 goes out as 1.
        Send("Cards", std::vector<int16_t>{static_cast<int16_t>(seat)}, records.empty(), 1.0f);
    }
    // Moves the sender between the two scopes, or drops it, as a match host would.
    void Move(uint8_t how) {
        // With other set, 0 and 3 hand the peer over, 1 and 4 disconnect it with that number as
        // the message, and 2 and 5 remove it. Without other, multiples of 3 fall through to the
        // removal.
        if (how % 3 == 0 && other)
            HandoverPeer(SenderPeer, *other);
        else if (how % 3 == 1)
            SenderPeer->DisconnectWithMessage(how);
        else
            RemovePeer(SenderPeer, true);
    }
    Record Stats() { return {7, {"a"}}; }
    // Not owned: the two scopes point at each other, and World's shared pointers keep both alive.
    ServerFuzzScope* other = nullptr;
};

// Built anew for each input, so scopes, peers and pauses do not carry over.
struct World {
    // Declared first because the server and the client's adapter are built on it, and so destroyed
    // after them.
    MemoryNetwork network;
    MemoryNetworkServer<FuzzPeer> server{network};
    NetworkClient client;
    std::shared_ptr<ServerFuzzScope> lobby, match;
    std::shared_ptr<ClientFuzzScope> clientLobby, clientMatch;

    explicit World(Engine& engine) {
        lobby = server.RegisterScope<ServerFuzzScope>(0);
        match = server.RegisterScope<ServerFuzzScope>(2);
        lobby->other = match.get();
        match->other = lobby.get();
        client.SetAdapter(std::make_unique<MemoryClientAdapter>(network));
        client.enableLogging = false;
        // The channels 0 and 2 match those of the server's scopes.
        clientLobby = client.RegisterScope<ClientFuzzScope>(0);
        clientMatch = client.RegisterScope<ClientFuzzScope>(2);
        // The server listens before the client connects, and the frames afterwards give the
        // connection time to complete before any fuzzed message arrives.
        server.StartListening(1);
        client.Connect("fuzz", 1);
        engine.StepFrames(3);
    }
};

}  // namespace
}  // namespace oudiro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    // The session outlives every World, which only borrows its engine.
    HeadlessSession& session = fuzzsupport::QuietSession();

    World world(session.engine);
    size_t at = 0;
    int messages = 0;
    // Both header bytes must be present, so a lone last byte is ignored. The cap of 64 messages
    // bounds the time one input takes.
    while (at + 2 <= size && messages++ < 64) {
        uint8_t control = data[at];
        size_t length = data[at + 1];
        at += 2;
        // A length byte of 255 with 2 bytes left gives a message of 2, so the copy stays inside
        // the input.
        if (length > size - at) length = size - at;
        std::vector<uint8_t> message(data + at, data + at + length);
        at += length;

        if (control & 2) world.clientMatch->SetIsPaused(!world.clientMatch->IsPaused());
        if (control & 1) {
            auto peers = world.server.Peers();
            // An earlier Move may have dropped the only peer; messages for the server are then
            // skipped.
            if (!peers.empty()) {
                SignalReader reader(std::move(message));
                world.server.ProcessSignal(reader, peers.front());
            }
        } else {
            world.client.ProcessSignal(std::make_unique<SignalReader>(std::move(message)));
        }
        if (control & 4) session.engine.StepFrames(1);
    }
    // Ends unpaused and steps three more frames, so that work still waiting can run while the
    // World exists.
    world.clientMatch->SetIsPaused(false);
    session.engine.StepFrames(3);
    return 0;
}
