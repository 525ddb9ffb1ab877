#include <gtest/gtest.h>

#include "ScopeTestFixture.h"
#include "encoding/SignalReader.h"

namespace oudiro::testing {
namespace {

using ClientScopeTest = ScopeFixture;

TEST_F(ClientScopeTest, PausedSignalsReplayInArrivalOrderAndStopWhenPausedAgain) {
    RegisterDemoScopes();
    ConnectAndEnter();
    clientScope->SetIsPaused(true);
    clientScope->pauseOn = 2;
    for (int seat = 1; seat <= 12; ++seat) serverScope->SendToAll().PlayerDidPlayCard(seat, "c");
    Frames();
    EXPECT_TRUE(clientScope->received.empty());
    EXPECT_EQ(clientScope->PausedMessageCount(), 12u);  // more than the initial room; none dropped

    clientScope->SetIsPaused(false);  // seat 2 pauses it again
    EXPECT_EQ(clientScope->received, (std::vector<std::string>{"1:c", "2:c"}));
    EXPECT_TRUE(clientScope->IsPaused());

    // Leaving the scope keeps what waits; it runs on the next resume.
    client.Disconnect();
    Frames();
    EXPECT_FALSE(clientScope->IsActive());
    clientScope->pauseOn = -1;
    clientScope->SetIsPaused(false);
    ASSERT_EQ(clientScope->received.size(), 12u);
    EXPECT_EQ(clientScope->received.back(), "12:c");
}

TEST_F(ClientScopeTest, UnknownSignalIdWhilePausedLogsOnArrivalAndOnReplay) {
    RegisterDemoScopes();
    ConnectAndEnter();
    clientScope->SetIsPaused(true);
    SignalWriter unknown = serverScope->CreateSignal(SignalId("NoSuchSignal"));
    serverScope->SendSignal(unknown, FirstPeer());
    Frames();
    const std::string missing = "[Wirefold] Could not find method with signal type " +
                                std::to_string(SignalId("NoSuchSignal")) + " in ClientDemoScope";
    EXPECT_TRUE(log.Has(missing));
    EXPECT_FALSE(log.Has("[Wirefold] Failed to call unbound method in ClientDemoScope"));
    clientScope->SetIsPaused(false);
    EXPECT_TRUE(log.Has("[Wirefold] Failed to call unbound method in ClientDemoScope"));
}

TEST_F(ClientScopeTest, EnterAndExitGuardsAndScopeEvents) {
    RegisterDemoScopes();
    int enters = 0;
    clientScope->OnEnterScopeEvent.Add([&] { ++enters; });
    clientScope->FlushScopeEventsOnDispose = true;

    EXPECT_THROW(clientScope->ExitScope(), std::logic_error);
    clientScope->EnterScope(40);
    try {
        clientScope->EnterScope(41);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Failed to enter active scope.");
    }
    EXPECT_EQ(clientScope->channel(), 40);
    clientScope->ExitScope();
    clientScope->EnterScope(42);
    EXPECT_EQ(enters, 1);  // flushed by the first exit
}

// A half whose two receivers share an id.
class ClashingScope_Abstract : public ClientScope<IScopeSender>, public IScopeSender {
public:
    IScopeSender& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(ClashingScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClashingScope_Abstract>& r) {
        r.ReceiveSignal<&ClashingScope_Abstract::A>("A");
        r.ReceiveSignal<&ClashingScope_Abstract::B>(SignalName::FromRuntime("A"));
    }
    void A() {}
    void B() {}
};

TEST_F(ClientScopeTest, DuplicateSignalIdsFailTheRegistration) {
    EXPECT_THROW(client.RegisterScope<ClashingScope_Abstract>(5), std::logic_error);
    EXPECT_EQ(client.FindInactiveScope(5), nullptr);
}

TEST_F(ClientScopeTest, AnInactiveScopeSendsOnItsLastChannel) {
    RegisterDemoScopes();
    ConnectAndEnter();
    clientScope->SendToServer().PlayCard(1, "before");
    // Channel 0 belongs to no scope on the server.
    auto fresh = client.RegisterScope<ClientDemoScope>(OtherScopeId);
    fresh->SendToServer().PlayCard(9, "x");
    Frames();
    EXPECT_TRUE(log.Has("[Wirefold] Server could not process signal on unknown channel [Channel 0]."));
    EXPECT_EQ(serverScope->received.size(), 1u);

    // Left by the server, the scope still sends on -32768, which the server's scope ignores for a
    // peer it no longer holds, without a line.
    serverScope->RemovePeer(FirstPeer(), true);
    Frames();
    ASSERT_FALSE(clientScope->IsActive());
    log.lines.clear();
    clientScope->SendToServer().PlayCard(2, "after");
    Frames();
    EXPECT_EQ(serverScope->received.size(), 1u);
    EXPECT_TRUE(log.lines.empty());
}

// The layer never fills the outgoing queue; a subclass may, and entering sends it on the new channel.
class QueueingScope : public ClientDemoScope {
public:
    void Queue(SignalWriter w) { queuedSignals()->push_back(std::move(w)); }
};

TEST_F(ClientScopeTest, QueuedSignalsGoOutOnTheChannelOfTheEntry) {
    serverScope = server->RegisterScope<ServerDemoScope>(DemoScopeId);
    auto scope = client.RegisterScope<QueueingScope>(DemoScopeId);
    scope->SetSignalQueueEnabled(true);
    SignalWriter dropped(int16_t{0});
    dropped.Write(SignalId("PlayCard"));
    dropped.Write(int32_t{1});
    dropped.Write("dropped");
    scope->Queue(std::move(dropped));
    scope->SetSignalQueueEnabled(true);  // enabling again starts an empty queue
    SignalWriter early(int16_t{0});
    early.Write(SignalId("PlayCard"));
    early.Write(int32_t{4});
    early.Write("queued");
    scope->Queue(std::move(early));
    ConnectAndEnter();
    Frames();
    EXPECT_EQ(serverScope->received, (std::vector<std::string>{"4:queued from 1"}));
}

}  // namespace
}  // namespace oudiro::testing
