/*
 * Checks the request and reply exchange behind promises, through a connected client and server and
 * on a bare handler. A request carries channel, name hash and promise id; the reply carries a
 * different hash for the same name and the same id, by which the handler finds the waiting
 * promise. Ids are reused once free, and leaving a scope drops what still waits.
 */
#include <gtest/gtest.h>

#include "ScopeTestFixture.h"
#include "encoding/SignalReader.h"

namespace oudiro::testing {
namespace {

using NetworkPromiseTest = ScopeFixture;

TEST_F(NetworkPromiseTest, RequestAndReplyCarryTheProtocolIds) {
    RegisterDemoScopes();
    ConnectAndEnter();
    StatsRecord got;
    clientScope->SendToServer().GetStats()->OnReceive([&](const StatsRecord& r) { got = r; });

    // Request: channel, hash of the name, promise id 0; no arguments.
    auto& toServer = clientAdapter->Connection()->toServer;
    // No frame has run since the call, so the request still lies unread in the queue.
    ASSERT_EQ(toServer.size(), 1u);
    SignalReader request(toServer.front().bytes);
    EXPECT_EQ(request.ReadInt16(), -32768);
    EXPECT_EQ(request.ReadInt32(), SignalId("GetStats"));
    EXPECT_EQ(request.ReadInt32(), 0);
    EXPECT_EQ(request.Remaining(), 0u);

    // Only the server runs, so the reply stays queued. PendingToClient gives a copy, and the
    // client still reads the original in Frames below.
    server->TickNetwork();
    ASSERT_EQ(clientAdapter->Connection()->toClient.size(), 1u);
    SignalReader reply(PendingToClient(0));
    EXPECT_EQ(reply.ReadInt16(), -32768);
    EXPECT_EQ(reply.ReadInt32(), PromiseReplyId("GetStats"));
    EXPECT_EQ(reply.ReadInt32(), 0);

    Frames();
    EXPECT_EQ(got.games, 1);
    EXPECT_EQ(got.name, "stats1");
    EXPECT_EQ(clientScope->promiseHandler.PendingCount(), 0u);
}

TEST_F(NetworkPromiseTest, IdsStaySmallAndRepliesInReverseOrderFindTheirOwnPromise) {
    NetworkPromiseHandler handler;
    std::vector<std::string> got;
    auto make = [&](const char* tag) {
        auto p = std::make_shared<ObjectPromise<StatsRecord>>();
        p->OnReceive([&got, tag](const StatsRecord& r) { got.push_back(std::string(tag) + "=" + r.name); });
        return p;
    };
    EXPECT_EQ(handler.EnqueuePromise(make("a")), 0);
    EXPECT_EQ(handler.EnqueuePromise(make("b")), 1);
    EXPECT_EQ(handler.EnqueuePromise(make("c")), 2);

    auto replyFor = [](const char* name) {
        SignalWriter w;
        StatsRecord{0, name}.Serialize(w);
        return SignalReader(std::vector<uint8_t>(w.Written().begin(), w.Written().end()));
    };
    // The reader holds just the record, since channel, hash and id are not part of what the
    // handler reads.
    auto r2 = replyFor("two");
    handler.DequeueAndReceivePromise(2, r2);
    auto r0 = replyFor("zero");
    handler.DequeueAndReceivePromise(0, r0);
    EXPECT_EQ(got, (std::vector<std::string>{"c=two", "a=zero"}));
    // One pending (1): the next id is 1 + 1 = 2, which is free again.
    EXPECT_EQ(handler.EnqueuePromise(make("d")), 2);
}

TEST_F(NetworkPromiseTest, NextIdAfterTheFirstReplySkipsIdsInUse) {
    NetworkPromiseHandler handler;
    for (int i = 0; i < 3; ++i) handler.EnqueuePromise(std::make_shared<ObjectPromise<StatsRecord>>());
    SignalWriter w;
    StatsRecord{}.Serialize(w);
    SignalReader reply(std::vector<uint8_t>(w.Written().begin(), w.Written().end()));
    handler.DequeueAndReceivePromise(0, reply);
    // Logged because this promise was given no OnReceive callback.
    EXPECT_TRUE(log.Has("[Wirefold] Received unhandled promise"));
    // Ids 1 and 2 still wait, so the next id is 2 + 1 = 3, which neither of them holds.
    EXPECT_EQ(handler.EnqueuePromise(std::make_shared<ObjectPromise<StatsRecord>>()), 3);
}

TEST_F(NetworkPromiseTest, LeavingTheScopeForgetsPendingPromises) {
    RegisterDemoScopes();
    ConnectAndEnter();
    bool called = false;
    clientScope->SendToServer().GetStats()->OnReceive([&](const StatsRecord&) { called = true; });
    // The client leaves and re-enters the scope before the reply comes back.
    serverScope->HandoverPeer(FirstPeer(), *serverScope);
    // The switch was queued for the client at the handover, while the server answers the request
    // only in these frames. The client therefore re-enters first and finds no promise 0 for the
    // reply.
    Frames();
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Has("[Wirefold] Could not call previously registered promise with id 0."));
}

}  // namespace
}  // namespace oudiro::testing
