/*
 * Gives the messaging tests a client and a server in one process, with scopes that record what
 * they receive and helpers that step the engine and look into the queues. A test registers the
 * scopes, connects, sends through one half and reads the received list of the other after some
 * frames. Nothing is read between ticks, so the queues can be inspected at fixed points. The two
 * halves agree only through the signal names, whose hashes go over the wire, and through the order
 * of the arguments.
 */
#pragma once

// A client and a server joined by the in-memory transport, a demo scope pair and a log recorder.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../support/LogRecorder.h"
#include "engine/HeadlessSession.h"
#include "messaging/ClientScope.h"
#include "messaging/NetworkClient.h"
#include "messaging/NetworkPeer.h"
#include "messaging/ServerScope.h"
#include "messaging/memory/MemoryClientAdapter.h"
#include "messaging/memory/MemoryNetwork.h"
#include "messaging/memory/MemoryNetworkServer.h"

namespace oudiro::testing {

using Bytes = std::vector<uint8_t>;

// The tag tells peers apart in the recorded texts; 0 means that it has not been set.
struct TestPeer : NetworkPeer {
    int tag = 0;
};

struct StatsRecord {
    int32_t games = 0;
    std::string name;
    // No field names are written, so Deserialize must read the same fields in the same order.
    void Serialize(ISignalWriter& w) const {
        w.Write(games);
        w.Write(name);
    }
    void Deserialize(ISignalReader& r) {
        games = r.ReadInt32();
        name = r.ReadString();
    }
};

// What the client half sends and the server half answers.
class IDemoServerSender : public IScopeSender {
public:
    virtual void PlayCard(int32_t seat, const std::string& card) = 0;
    virtual std::shared_ptr<ObjectPromise<StatsRecord>> GetStats() = 0;
};

// What the server half sends.
class IDemoClientSender : public IScopeSender {
public:
    virtual void PlayerDidPlayCard(int32_t seat, const std::string& card) = 0;
    virtual void Numbers(const std::vector<int32_t>& values) = 0;
    virtual void Fail() = 0;
};

// The two generated halves, written the way every scope pair is written.
class ClientDemoScope_Abstract : public ClientScope<IDemoServerSender>, public IDemoServerSender {
public:
    // The scope is its own sender, so calls made on the sender interface land in the methods
    // below.
    IDemoServerSender& GetScopeSender() override { return *this; }
    void PlayCard(int32_t seat, const std::string& card) override { Send("PlayCard", seat, card); }
    // Returns before the answer exists; the caller adds OnReceive to the promise, and that runs
    // when the reply arrives.
    std::shared_ptr<ObjectPromise<StatsRecord>> GetStats() override {
        return SendPromise<StatsRecord>("GetStats");
    }

    OUDIRO_RECEIVER_TABLE(ClientDemoScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClientDemoScope_Abstract>& r) {
        // The text must equal the one the server half passes to Send, since the id is made from
        // it; a differing name would find no receiver.
        r.ReceiveSignal<&ClientDemoScope_Abstract::PlayerDidPlayCard>("PlayerDidPlayCard");
        r.ReceiveSignal<&ClientDemoScope_Abstract::Numbers>("Numbers");
        r.ReceiveSignal<&ClientDemoScope_Abstract::Fail>("Fail");
        // GetStats has no receiver method on this half: its reply goes to the waiting promise.
        r.ReceivePromise("GetStats");
    }

protected:
    virtual void PlayerDidPlayCard(int32_t seat, const std::string& card) = 0;
    virtual void Numbers(std::vector<int32_t> values) = 0;
    virtual void Fail() = 0;
};

class ServerDemoScope_Abstract : public ServerScope<TestPeer, IDemoClientSender>, public IDemoClientSender {
public:
    IDemoClientSender& GetScopeSender() override { return *this; }
    void PlayerDidPlayCard(int32_t seat, const std::string& card) override {
        Send("PlayerDidPlayCard", seat, card);
    }
    void Numbers(const std::vector<int32_t>& values) override { Send("Numbers", values); }
    void Fail() override { Send("Fail"); }

    OUDIRO_RECEIVER_TABLE(ServerDemoScope_Abstract)
    static void BindReceivers(ReceiverBinder<ServerDemoScope_Abstract>& r) {
        r.ReceiveSignal<&ServerDemoScope_Abstract::PlayCard>("PlayCard");
        // The record that GetStats returns is sent back as the reply.
        r.AnswerPromise<&ServerDemoScope_Abstract::GetStats>("GetStats");
    }

protected:
    virtual void PlayCard(int32_t seat, std::string card) = 0;
    virtual StatsRecord GetStats() = 0;
};

// The concrete scopes record what they receive.
class ClientDemoScope : public ClientDemoScope_Abstract {
public:
    std::vector<std::string> received;
    int pauseOn = -1;  // pause the scope again when this seat arrives

protected:
    void PlayerDidPlayCard(int32_t seat, const std::string& card) override {
        received.push_back(std::to_string(seat) + ":" + card);
        // Paused after the entry is recorded, so the pausing seat itself still counts as received.
        if (seat == pauseOn) SetIsPaused(true);
    }
    void Numbers(std::vector<int32_t> values) override {
        std::string text = "n";
        for (int32_t v : values) text += " " + std::to_string(v);
        received.push_back(text);
    }
    void Fail() override { throw std::runtime_error("receiver failed on purpose"); }
};

class ServerDemoScope : public ServerDemoScope_Abstract {
public:
    std::vector<std::string> received;
    std::vector<std::string> hooks;
    int statsAnswered = 0;

protected:
    void PlayCard(int32_t seat, std::string card) override {
        received.push_back(std::to_string(seat) + ":" + card + " from " + std::to_string(SenderPeer->tag));
    }
    // Braces evaluate from left to right, so the count is raised before it goes into the name: the
    // first answer is 1 with "stats1".
    StatsRecord GetStats() override { return {++statsAnswered, "stats" + std::to_string(statsAnswered)}; }
    void OnPeerEntered(const PeerPtr& peer) override {
        hooks.push_back("enter " + std::to_string(peer->tag));
    }
    void OnPeerExited(const PeerPtr& peer) override { hooks.push_back("exit " + std::to_string(peer->tag)); }
};

using testsupport::LogRecorder;

inline constexpr int ServerPort = 7777;
inline constexpr uint8_t DemoScopeId = 1;
inline constexpr uint8_t OtherScopeId = 2;

// Frames run at 10 ms, so 20 ms waits and 5 s delays land on whole frames.
class ScopeFixture : public ::testing::Test {
protected:
    ScopeFixture() : session(0.01) {
        auto serverOwned = std::make_unique<MemoryNetworkServer<TestPeer>>(network);
        server = serverOwned.get();
        serverHolder = std::move(serverOwned);
        // Peers get 1, 2, 3 in the order they connect; the count does not go back when one leaves.
        server->OnPeerConnected.Add([this](const std::shared_ptr<TestPeer>& p) { p->tag = ++peersMade; });
        auto adapter = std::make_unique<MemoryClientAdapter>(network);
        // The client owns the adapter after SetAdapter; this pointer is only for looking into it.
        clientAdapter = adapter.get();
        client.SetAdapter(std::move(adapter));
    }

    // Registers the demo scope as the server's default and the matching client scope.
    void RegisterDemoScopes() {
        // Has to come before a peer connects: one that arrives while the server has no scope is an
        // error.
        serverScope = server->RegisterScope<ServerDemoScope>(DemoScopeId);
        clientScope = client.RegisterScope<ClientDemoScope>(DemoScopeId);
    }

    // Five frames are 50 ms, which the tests take as enough for a connection or a round of
    // signals.
    void Frames(int n = 5) { session.engine.StepFrames(n); }

    void ConnectAndEnter() {
        // A failing ASSERT returns from this helper only; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(server->StartListening(ServerPort));
        client.Connect("localhost", ServerPort);
        Frames();
        ASSERT_TRUE(client.IsConnected());
    }

    // The bytes queued for the client and not yet read by it.
    Bytes PendingToClient(size_t index = 0) const {
        // Connection() is used unchecked, so call this after Connect. An index past the end gives
        // empty bytes, which look the same as the empty accept message.
        auto& queue = clientAdapter->Connection()->toClient;
        return index < queue.size() ? queue[index].bytes : Bytes{};
    }
    std::vector<Bytes> AllPendingToClient() const {
        std::vector<Bytes> out;
        for (auto& e : clientAdapter->Connection()->toClient) out.push_back(e.bytes);
        return out;
    }
    // Throws std::out_of_range when no peer is connected.
    std::shared_ptr<TestPeer> FirstPeer() const { return server->Peers().at(0); }

    // Built first and destroyed last, so the engine is there for the whole life of the client and
    // the server.
    HeadlessSession session;
    LogRecorder log;
    MemoryNetwork network;
    int peersMade = 0;
    std::unique_ptr<NetworkServer<TestPeer>> serverHolder;
    MemoryNetworkServer<TestPeer>* server = nullptr;
    // Declared after the server and the network, so it goes first.
    NetworkClient client;
    MemoryClientAdapter* clientAdapter = nullptr;
    std::shared_ptr<ServerDemoScope> serverScope;
    std::shared_ptr<ClientDemoScope> clientScope;
};

}  // namespace oudiro::testing
