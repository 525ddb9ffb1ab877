/*
 * Runs both secure transports over loopback and checks that a peer with the right key gets
 * through, while a wrong key, a wrong name or plain traffic is refused before the owner hears of
 * it. The TLS fixture subscribes to the events of server and client, then polls both ends until a
 * condition holds. The UDP part first drives the handshake by hand, Hello, ForServer, Welcome,
 * ReadWelcome, then Seal and Open. After that it runs two managers with recording listeners, at
 * last through a relay that spoils datagrams on the way.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "../support/CaptureRelay.h"
#include "NetTestSupport.h"
#include "messaging/tcp/TcpTlsContext.h"
#include "messaging/tcp/TcpTransportClient.h"
#include "messaging/tcp/TcpTransportServer.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "messaging/udp/UdpTransportManager.h"
#include "messaging/udp/UdpWire.h"

namespace oudiro::nettest {
namespace {

using test::TestTransportKeys;

// Both the key that the UDP server accepts and the text searched for in the Hello and in the
// captured datagrams.
const std::string Key = "k3y-for-the-tests";

// Uses EXPECT because ASSERT macros work only in functions that return void. On failure the caller
// goes on with a null context and the report holds the error text.
std::shared_ptr<TcpTlsContext> ServerTls(const test::TestCertificate& certificate) {
    std::string error;
    auto tls = TcpTlsContext::ForServer(certificate.certificateFile, certificate.keyFile, &error);
    EXPECT_TRUE(tls) << error;
    return tls;
}

std::shared_ptr<TcpTlsContext> ClientTls(const std::string& caFile, const std::string& pin) {
    std::string error;
    auto tls = TcpTlsContext::ForClient(caFile, pin, &error);
    EXPECT_TRUE(tls) << error;
    return tls;
}

// A TLS listener with the process's certificate, and what it raised.
class TlsTransportTest : public ::testing::Test {
protected:
    // Subscribes before Start, so no connection can arrive ahead of its handler. Port 0 lets the
    // system pick a free port, which the tests read back with LocalPort.
    TlsTransportTest() {
        TcpTransportSettings settings;
        settings.tls = ServerTls(TestTransportKeys::Get().certificate);
        server = std::make_unique<TcpTransportServer>(settings);
        subs.emplace_back(server->OnConnected.Add([this](int32_t id) {
            connected.push_back(id);
            // Sent at once: a client that is refused must never read it.
            server->Send(id, Message({7, 7, 7}));
        }));
        subs.emplace_back(server->OnData.Add([this](int32_t id, Bytes& m) { serverData[id].push_back(m); }));
        subs.emplace_back(client.OnConnected.Add([this] { clientEvents.push_back("connected"); }));
        subs.emplace_back(client.OnData.Add([this](Bytes& m) { clientData.push_back(m); }));
        subs.emplace_back(client.OnDisconnected.Add([this] { clientEvents.push_back("disconnected"); }));
        EXPECT_TRUE(server->Start(0));
    }
    void Pump() {
        server->Poll(100000);
        client.Poll(100000);
    }
    bool Until(const std::function<bool()>& done) {
        return PumpUntil(done, [this] { Pump(); });
    }

    LogRecorder log;
    std::unique_ptr<TcpTransportServer> server;
    TcpTransportClient client;
    std::vector<int32_t> connected;
    std::map<int32_t, std::vector<Bytes>> serverData;
    std::vector<std::string> clientEvents;
    std::vector<Bytes> clientData;
    // Declared last and so destroyed first: the handlers capture this and write to the members
    // above, which must still exist when the subscriptions end.
    std::vector<ScopedSubscription> subs;
};

TEST_F(TlsTransportTest, AClientTrustingTheCaOrThePinnedKeyExchangesFramedMessages) {
    const auto& certificate = TestTransportKeys::Get().certificate;
    // The same client object connects twice, first by CA file, then by pin. As the records are
    // cleared before each Connect, the single "connected" also shows that reconnecting raised no
    // "disconnected".
    for (auto tls : {ClientTls(certificate.certificateFile, ""), ClientTls("", certificate.pin)}) {
        clientEvents.clear();
        clientData.clear();
        client.Connect("127.0.0.1", server->LocalPort(), tls);
        ASSERT_TRUE(Until([&] { return clientData.size() == 1; }));
        EXPECT_EQ(clientEvents, std::vector<std::string>{"connected"});
        EXPECT_EQ(clientData[0], Message({7, 7, 7}));
        // The largest size a message may have: 64 doubled eight times is 16384.
        Bytes large(16384, 0xAB);
        client.Send(large);
        ASSERT_TRUE(Until([&] { return serverData[connected.back()].size() == 1; }));
        EXPECT_EQ(serverData[connected.back()][0], large);
    }
}

TEST_F(TlsTransportTest, AWrongCaPinOrHostIsRefusedBeforeAnythingIsRead) {
    test::TestKeyFolder other;
    const auto stranger = other.MakeCertificate("stranger");
    // The process's certificate names localhost and 127.0.0.1 only.
    const auto elsewhere = other.MakeCertificate("elsewhere", "DNS:play.example.com", "play.example.com");
    struct Case {
        const char* what;
        std::shared_ptr<TcpTlsContext> tls;
    } cases[] = {
        {"another CA", ClientTls(stranger.certificateFile, "")},
        {"another pinned key", ClientTls("", stranger.pin)},
        {"no trust but the system's CAs", ClientTls("", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clientEvents.clear();
        client.Connect("127.0.0.1", server->LocalPort(), c.tls);
        // Waits for the first event of either kind, so a connection that was reported open before
        // being refused would fail the next check.
        ASSERT_TRUE(Until([&] { return !clientEvents.empty(); }));
        EXPECT_EQ(clientEvents, std::vector<std::string>{"disconnected"});
        EXPECT_TRUE(clientData.empty());
    }
    // Holds for all three cases together: the server never raised OnConnected, so its immediate 7,
    // 7, 7 message was never sent either.
    EXPECT_TRUE(connected.empty());
    bool told = false;
    for (auto& line : log.lines) told |= line.text.find("TLS handshake failed") != std::string::npos;
    EXPECT_TRUE(told);

    // The right key on a certificate of another name.
    TcpTransportSettings settings;
    // The client pins this very certificate's key, so only the name is left to refuse it: it says
    // play.example.com while the client connects to 127.0.0.1.
    settings.tls = ServerTls(elsewhere);
    TcpTransportServer named(settings);
    ASSERT_TRUE(named.Start(0));
    clientEvents.clear();
    client.Connect("127.0.0.1", named.LocalPort(), ClientTls("", elsewhere.pin));
    ASSERT_TRUE(PumpUntil([&] { return !clientEvents.empty(); },
                          [&] {
                              named.Poll(100);
                              client.Poll(100);
                          }));
    EXPECT_EQ(clientEvents, std::vector<std::string>{"disconnected"});
    EXPECT_TRUE(clientData.empty());
}

TEST_F(TlsTransportTest, PlainClientsAreRefusedCleanlyWithOneLineASecondAtMost) {
    std::vector<std::unique_ptr<RawSocket>> plain;
    for (int i = 0; i < 6; ++i) {
        plain.push_back(std::make_unique<RawSocket>(server->LocalPort()));
        plain.back()->Write(Frame(Message({1, 2, 3})));
    }
    ASSERT_TRUE(Until([&] { return server->FailedHandshakes() == 6; }));
    for (auto& raw : plain)
        EXPECT_TRUE(raw->Read(1, std::chrono::milliseconds(2000)).size() <= 7u);  // an alert at most
    Pump();
    EXPECT_TRUE(connected.empty());
    int lines = 0;
    // Adds a bool, so this counts matching lines. Six refusals leave one line because the warning
    // is limited by time; the test relies on them falling within the same second.
    for (auto& line : log.lines) lines += line.text.find("without a TLS handshake") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // The listener still serves a client that speaks TLS.
    client.Connect("127.0.0.1", server->LocalPort(),
                   ClientTls(TestTransportKeys::Get().certificate.certificateFile, ""));
    ASSERT_TRUE(Until([&] { return clientData.size() == 1; }));
}

TEST(UdpSecureChannelTest, OpensEachMessageOnceAndDropsForgedCutReplayedAndTooOldOnes) {
    const UdpKeyPair server = UdpKeyPair::Generate();
    UdpSecureChannel client = UdpSecureChannel::ForClient(server.publicKey);
    std::string key;
    auto hello = client.Hello(Key);
    // ForServer opens the Hello with the server's key pair, hands out the key it carried and
    // yields the server's end of the channel. ReadWelcome then completes the client's end.
    auto accepted = UdpSecureChannel::ForServer(server, hello, &key);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(key, Key);
    EXPECT_FALSE(std::search(hello.begin(), hello.end(), Key.begin(), Key.end()) != hello.end());
    ASSERT_TRUE(client.ReadWelcome(accepted->Welcome()));

    std::vector<Bytes> sealed;
    for (uint8_t i = 0; i < 100; ++i) {
        Bytes out;
        client.Seal(Bytes{i, i, i}, out);
        sealed.push_back(out);
    }
    using R = UdpSecureChannel::OpenResult;
    Bytes opened;
    Bytes tampered = sealed[0];
    tampered.back() ^= 1;
    Bytes cut(sealed[0].begin(), sealed[0].end() - 1);
    Bytes counterChanged = sealed[0];
    // The first byte belongs to the counter. The seal has to cover it too, otherwise an old
    // message could be passed off as a new one.
    counterChanged[0] ^= 2;
    // The refused copies come before the real messages. Since sealed[0] still opens further down,
    // a forged datagram must leave the replay record untouched.
    EXPECT_EQ(accepted->Open(tampered, opened), R::Forged);
    EXPECT_EQ(accepted->Open(cut, opened), R::Forged);
    EXPECT_EQ(accepted->Open(Bytes(5, 0), opened), R::Forged);
    EXPECT_EQ(accepted->Open(counterChanged, opened), R::Forged);
    EXPECT_EQ(accepted->Open(sealed[1], opened), R::Opened);  // ahead of 0: within the window
    EXPECT_EQ(opened, (Bytes{1, 1, 1}));
    EXPECT_EQ(accepted->Open(sealed[0], opened), R::Opened);  // late, within the window
    EXPECT_EQ(accepted->Open(sealed[0], opened), R::Replayed);
    EXPECT_EQ(accepted->Open(sealed[1], opened), R::Replayed);
    EXPECT_EQ(accepted->Open(sealed[99], opened), R::Opened);
    // Message 30 was never opened, yet it counts as Replayed: that far behind 99 the channel
    // cannot tell a late message from a repeat, so it refuses both.
    EXPECT_EQ(accepted->Open(sealed[30], opened), R::Replayed);  // 69 behind: past the window
    EXPECT_EQ(accepted->Open(sealed[40], opened), R::Opened);    // 59 behind
    EXPECT_EQ(opened, (Bytes{40, 40, 40}));

    // A Hello made with another key does not open; a Welcome of another server does not either.
    const UdpKeyPair stranger = UdpKeyPair::Generate();
    UdpSecureChannel misled = UdpSecureChannel::ForClient(stranger.publicKey);
    EXPECT_FALSE(UdpSecureChannel::ForServer(server, misled.Hello(Key), nullptr));
    UdpSecureChannel other = UdpSecureChannel::ForClient(server.publicKey);
    auto answer = UdpSecureChannel::ForServer(server, other.Hello(Key), nullptr);
    ASSERT_TRUE(answer);
    UdpSecureChannel third = UdpSecureChannel::ForClient(server.publicKey);
    // Gives third a handshake of its own. The Welcome it then gets comes from the right server but
    // answers the Hello of other, so a Welcome fits only the handshake that asked for it.
    third.Hello(Key);
    EXPECT_FALSE(third.ReadWelcome(answer->Welcome()));
}

// A bare transport pair: a server with the process's key pair and a client.
struct Listener : IUdpTransportListener {
    std::optional<std::string> acceptKey;
    std::vector<std::shared_ptr<UdpTransportPeer>> connected;
    std::vector<UdpDisconnectReason> disconnected;
    std::vector<Bytes> received;
    // Counted before the decision, so zero means that the transport refused a peer without asking
    // its owner.
    int requests = 0;
    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& peer) override {
        connected.push_back(peer);
    }
    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>&, UdpDisconnectReason reason) override {
        disconnected.push_back(reason);
    }
    void OnNetworkError(std::string_view, std::string_view) override {}
    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>&, Bytes& message) override {
        received.push_back(message);
    }
    void OnNetworkReceiveUnconnected(std::string_view, Bytes&, UdpUnconnectedMessageType) override {}
    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}
    void OnConnectionRequest(UdpConnectionRequest& request) override {
        ++requests;
        if (acceptKey && request.Key() == *acceptKey)
            request.Accept();
        else
            request.Reject();
    }
};

class SecureUdpTest : public ::testing::Test {
protected:
    SecureUdpTest() {
        serverSide.acceptKey = Key;
        server.SetServerKeyPair(TestTransportKeys::Get().udp);
        server.SetUpdateTime(1);
        client.SetUpdateTime(1);
        EXPECT_TRUE(server.Start(0));
        EXPECT_TRUE(client.Start(0));
    }
    bool Until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        return PumpUntil(
            done,
            [this] {
                server.Poll();
                client.Poll();
            },
            limit);
    }

    LogRecorder log;
    Listener serverSide, clientSide;
    // Declared after the listeners they are built with, so they are destroyed first and cannot
    // call a listener that is gone.
    UdpTransportManager server{serverSide}, client{clientSide};
};

TEST_F(SecureUdpTest, AWrongPinnedKeyOrAPlainClientIsRefusedBeforeAnyMessageAndLoggedOnceASecond) {
    client.Connect("127.0.0.1", server.LocalPort(), Key, UdpKeyPair::Generate().publicKey);
    client.Connect("127.0.0.1", server.LocalPort(), Key);  // plain
    client.Connect("127.0.0.1", server.LocalPort(), Key);
    // Waits for all three refusals, since the counter and the log are compared as totals
    // afterwards.
    ASSERT_TRUE(Until([&] { return clientSide.disconnected.size() == 3; }));
    for (auto reason : clientSide.disconnected) EXPECT_EQ(reason, UdpDisconnectReason::ConnectionRejected);
    EXPECT_TRUE(clientSide.connected.empty());
    EXPECT_TRUE(clientSide.received.empty());
    EXPECT_EQ(serverSide.requests, 0);  // the owner never hears of them
    EXPECT_EQ(server.DroppedPackets().refusedHandshakes, 3u);
    int lines = 0;
    for (auto& line : log.lines) lines += line.text.find("connection request(s)") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Every way a datagram can be spoiled on the path, applied to datagrams of the running connection:
// ENet's checksum, the seal and its counter drop them, ENet sends again, and every message arrives
// once and in order.
TEST_F(SecureUdpTest, TamperedCutRepeatedAndReorderedDatagramsAreDroppedAndTheConnectionGoesOn) {
    std::atomic<int> seen{0};
    test::RelayBytes held;
    test::UdpRelay relay(server.LocalPort(), [&](const test::RelayBytes& d, bool toServer) {
        std::vector<test::RelayBytes> out;
        // Only datagrams to the server are numbered; the other direction gets -1 and passes
        // untouched.
        const int n = toServer ? seen++ : -1;
        // Short datagrams pass whole too, which keeps the offsets from the end below inside the
        // data. They still use up a number.
        if (n < 4 || d.size() < 40) return std::vector<test::RelayBytes>{d};  // the handshake passes
        // With long enough datagrams, number 4 passes with nothing held yet, 5 goes damaged and
        // then whole, 6 cut and then whole, 7 three times, 8 is held back and 9 is sent ahead of
        // it; then the cycle repeats.
        switch (n % 5) {
            case 0: {
                auto bad = d;
                bad[bad.size() - 3] ^= 0x40;
                out = {bad, d};  // damaged, then the real one
                break;
            }
            case 1:
                out = {test::RelayBytes(d.begin(), d.end() - 5), d};
                break;
            case 2:
                out = {d, d, d};
                break;
            case 3:
                // If the next datagram is a short one, this stays held until a later case 4, or a
                // later case 3 overwrites it. That is an ordinary loss, which ENet makes good by
                // sending again.
                held = d;  // goes after the next one
                break;
            case 4:
                out = {d};
                if (!held.empty()) out.push_back(held);
                held.clear();
                break;
        }
        return out;
    });
    auto peer = client.Connect("127.0.0.1", relay.Port(), Key, TestTransportKeys::Get().udp.publicKey);
    ASSERT_TRUE(Until([&] { return clientSide.connected.size() == 1 && serverSide.connected.size() == 1; }));
    std::vector<Bytes> sent;
    // Message i is 20 + i bytes of value i, so 20 to 59 bytes long, and a lost, doubled or swapped
    // message shows in the comparison.
    for (uint8_t i = 0; i < 40; ++i) {
        sent.push_back(Bytes(20 + i, i));
        client.Send(*peer, sent.back());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // one message a datagram, mostly
    }
    ASSERT_TRUE(Until([&] { return serverSide.received.size() == sent.size(); }));
    EXPECT_EQ(serverSide.received, sent);
    EXPECT_TRUE(clientSide.disconnected.empty());
    EXPECT_TRUE(serverSide.disconnected.empty());
    // The other way still works too.
    server.Send(*serverSide.connected[0], Bytes{9, 9});
    ASSERT_TRUE(Until([&] { return clientSide.received.size() == 1; }));
    // Nothing on the path carried the connection key or a message in clear.
    EXPECT_FALSE(test::AnyContains(relay.Captured(), Key));
    // The last message sent was 59 bytes of value 39, which is 0x27, so this is its exact plain
    // content.
    EXPECT_FALSE(test::AnyContains(relay.Captured(), std::string(59, '\x27')));
}

}  // namespace
}  // namespace oudiro::nettest
