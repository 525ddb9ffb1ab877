#pragma once

// A hand-driven game server (peers come, go and send when the test says so, and every byte sent to a
// peer is kept), players with profiles, and venues, for the match host and the match scopes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cloud/records/VenueRecords.h"
#include "encoding/SignalReader.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/IServerMatchScope.h"
#include "gameserver/ServerScopes.h"
#include "messaging/INetworkPeerAdapter.h"
#include "messaging/NetworkServer.h"

namespace oudiro::matchtest {

using Bytes = std::vector<std::uint8_t>;

class RecordingAdapter final : public INetworkPeerAdapter {
public:
    bool IsConnected() const override { return connected; }
    std::string ipAddress() const override { return "10.0.0.1"; }
    void SendSignal(const SignalWriter& signal) override {
        sent.emplace_back(signal.Written().begin(), signal.Written().end());
    }
    void TrySendPing() override {}
    void Disconnect() override { connected = false; }

    std::vector<Bytes> sent;
    bool connected = true;
};

inline RecordingAdapter& Wire(const std::shared_ptr<FeltboxPeer>& peer) {
    return static_cast<RecordingAdapter&>(*peer->Adapter());
}

// A four-seat venue of the backend's record.
class TestVenue : public Venue {
public:
    explicit TestVenue(std::int32_t id) {
        data.url = "https://backend/api/venues/" + std::to_string(id) + "/";
    }
    std::int32_t MaxPlayers() const override { return 4; }
    std::int32_t ScoreLimit() const override { return 0; }
    std::int32_t UniqueMatchmakingID() const override { return 0; }
};

// A lobby that stands for the matchmaker scope: peers wait in it and come back to it.
class LobbyScope : public ServerScope<FeltboxPeer, NoSignals>, public NoSignals {
public:
    NoSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(LobbyScope)
    static void BindReceivers(ReceiverBinder<LobbyScope>&) {}
};

class HandServer final : public NetworkServer<FeltboxPeer> {
public:
    HandServer() { lobby = RegisterScope<LobbyScope>(ScopeIdentifier(1)); }

    bool IsListening() const override { return true; }
    bool StartListening(int) override { return true; }
    std::vector<PeerPtr> Peers() const override { return peers; }

    // A connected player with a full profile, waiting in the lobby.
    PeerPtr Connect(std::int32_t userID, std::int32_t xp = 0, std::int32_t rankScore = 0) {
        auto peer = std::make_shared<FeltboxPeer>();
        peer->SetAdapter(std::make_unique<RecordingAdapter>());
        auto profile = std::make_shared<Profile>("player" + std::to_string(userID));
        profile->userAcc->userID = userID;
        profile->userAcc->isGuest = false;
        profile->xp = xp;
        profile->storedLevel(1);
        profile->rankInfo().score = rankScore;
        profile->balance = std::make_shared<Balance>();
        profile->balance->coins = 1000;
        profile->balance->gems = 10;
        peer->AuthenticatePeer(profile);
        peers.push_back(peer);
        PeerConnected(peer);
        return peer;
    }
    // By value: the caller's reference may be the match's own, which the disconnection frees.
    void Drop(PeerPtr peer) {
        auto it = std::find(peers.begin(), peers.end(), peer);
        if (it != peers.end()) peers.erase(it);
        PeerDisconnected(peer);
    }
    void Receive(const PeerPtr& peer, Bytes bytes) {
        SignalReader reader(std::move(bytes));
        ProcessSignal(reader, peer);
    }

    std::vector<PeerPtr> peers;
    std::shared_ptr<LobbyScope> lobby;
};

// The rejoin records as a plain table, the way the server's match cache keeps them.
class RecordingMatchCache : public IMatchCache {
public:
    struct Record {
        IServerMatchScope* match;
        std::int32_t userID;
    };
    void QueueUser(IServerMatchScope& match, std::int32_t userID, std::shared_ptr<IVenue>) override {
        UnqueueUser(match, userID);
        records.push_back({&match, userID});
    }
    void UnqueueUser(IServerMatchScope&, std::int32_t userID) override {
        std::erase_if(records, [&](const Record& r) { return r.userID == userID; });
    }
    bool MatchContainsAnyQueuedUsers(IServerMatchScope& match) const override {
        return std::any_of(records.begin(), records.end(),
                           [&](const Record& r) { return r.match == &match; });
    }
    void ClearMatchQueue(IServerMatchScope& match) override {
        std::erase_if(records, [&](const Record& r) { return r.match == &match; });
    }
    bool Has(std::int32_t userID) const {
        return std::any_of(records.begin(), records.end(),
                           [&](const Record& r) { return r.userID == userID; });
    }
    std::vector<Record> records;
};

// Every engine log line while it lives.
class LogLines {
public:
    LogLines() {
        sub = EngineLog::OnMessage().Add(
            [this](const std::string& text, const std::string&, LogType) { lines.push_back(text); });
    }
    bool Has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> lines;

private:
    ScopedSubscription sub;
};

}  // namespace oudiro::matchtest
