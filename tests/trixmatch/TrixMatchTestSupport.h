/*
 * Drives a Trix match from both ends: the fixture owns the server match, and simulated clients
 * talk to it in raw signal bytes. Run and RunUntil step the engine one frame and then call Pump,
 * which feeds each unread message to Handle; Handle updates the client's own record and may send
 * an answer straight back. A test calls MakeMatch first, since Join, Request and Handle use the
 * match it creates. Wrong hands and foreign cards are collected in privacyFaults and do not fail a
 * test by themselves, so a test has to check that list.
 */
#pragma once

// A Trix server match on the hand-driven server, with clients of ours that read every signal
// they receive, keep their own hand and answer as a person would (or stay silent when told to).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../gameserver/MatchTestSupport.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/FakeHttpClient.h"
#include "encoding/HashExtensions.h"
#include "trix/rules/StubController.h"
#include "trixmatch/TrixServerMatchScope.h"

namespace oudiro::matchtest {

inline const std::vector<std::string>& MatchSignalNames() {
    static const std::vector<std::string> names = {"InitializeGame",
                                                   "RevertGame",
                                                   "SitIn",
                                                   "SitOut",
                                                   "SetComputerPlayer",
                                                   "GameWillStart",
                                                   "StartDealing",
                                                   "GameWillRedeal",
                                                   "PlayersRevealedTwos",
                                                   "PlayerWillSelectDomains",
                                                   "PlayerDidSelectDomains",
                                                   "PlayersWillDeclare",
                                                   "PlayerDidDeclare",
                                                   "RemotePlayerWillPlayCard",
                                                   "LocalPlayerWillPlayCard",
                                                   "PlayerDidPlayCard",
                                                   "PlayerWillPass",
                                                   "PlayerDidFinishTrix",
                                                   "DiamondsDidBreak",
                                                   "GattaDidEnd",
                                                   "RoundWillEnd",
                                                   "NewRoundWillStart",
                                                   "GameDidEnd",
                                                   "MissionProgressChanged",
                                                   "LocalPlayerKicked",
                                                   "PlayerReadied",
                                                   "MatchWillStart",
                                                   "PlayerEnteredTimeout",
                                                   "PlayerExitedTimeout"};
    return names;
}

// A hash cannot be turned back into its name, so each listed name is hashed and compared. Handle
// records the "?" of an unlisted id but does not act on it.
inline std::string SignalNameOf(std::int32_t id) {
    for (const auto& name : MatchSignalNames())
        if (SignalName::FromRuntime(name).id == id) return name;
    return "?";
}

// An administrators' account as the venue service reads it.
class AdminAccount : public IEconomyAccount {
public:
    bool isLoggedIn() const override { return true; }
    std::string AuthToken() const override { return "admin"; }
    std::shared_ptr<Profile> CurrentProfile() override { return nullptr; }
    void RefreshProfile(std::int32_t) override {}
    void SearchProfile(const std::vector<std::int32_t>&, ProfilesDelegate onFinish) override { onFinish({}); }
    Event<>& OnLogInSuccess() override { return logIn; }
    Event<> logIn;
};

// The venue service with its match posts recorded; end posts answer through the scripted HTTP client.
class RecordingVenues : public VenueService<TrixVenue> {
public:
    struct StartPost {
        std::int32_t venueID;
        std::vector<std::int32_t> userIDs;
    };
    struct EndPost {
        std::int32_t venueID;
        UserMatchResult result;
    };
    RecordingVenues(APIRequestProvider& p, IEconomyAccount& a) : VenueService<TrixVenue>(p, a, false) {}

    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> PostStartVenue(
        const IVenue& venue, std::int32_t seed, const std::vector<std::int32_t>& ids) override {
        starts.push_back({venue.id(), ids});
        return VenueService<TrixVenue>::PostStartVenue(venue, seed, ids);
    }
    std::shared_ptr<APIRequest> PostEndVenue(const IVenue& venue, std::int32_t seed,
                                             const std::vector<UserMatchResult>& results) override {
        // One entry per user result, not per request: a single post with four results adds four
        // entries to ends.
        for (const auto& r : results) ends.push_back({venue.id(), r});
        return VenueService<TrixVenue>::PostEndVenue(venue, seed, results);
    }

    std::vector<StartPost> starts;
    std::vector<EndPost> ends;
};

// The id goes nowhere but into the URL, and ranked does no more than close the venue to invites.
// The rewards are fixed, so a test can expect 100 and 50 coins for the first two places and 30,
// 20, 10 and 5 XP by place.
inline std::shared_ptr<TrixVenue> MakeTrixVenue(std::int32_t id, std::int32_t cost = 0, bool ranked = false) {
    auto venue = std::make_shared<TrixVenue>();
    venue->data.url = "https://backend/api/trix/venue/" + std::to_string(id) + "/";
    venue->data.costInCoins = cost;
    venue->data.inviteEnabled = !ranked;
    venue->rewardInCoins_1st = 100;
    venue->rewardInCoins_2nd = 50;
    venue->rewardInXP_1st = 30;
    venue->rewardInXP_2nd = 20;
    venue->rewardInXP_3rd = 10;
    venue->rewardInXP_4th = 5;
    return venue;
}

// One client of ours as the server sees it: what it was told, and its own view of its hand.
struct SimClient {
    std::shared_ptr<FeltboxPeer> peer;
    // Index of the next unread message in the peer's sent list; it belongs to one connection and
    // goes back to 0 with a new peer.
    std::size_t read = 0;
    std::int32_t seat = -1;
    bool answers = true;  // plays, chooses and declares when asked
    // How it declares when asked (while answering); Nothing without one.
    std::function<void(SimClient&)> declare;
    // Filled from StartDealing or RevertGame; a card leaves when PlayerDidPlayCard confirms it,
    // not when the client sends it.
    CardBundle hand;
    std::vector<std::string> signals;
    // Every card list it received, with the signal that carried it.
    std::vector<std::pair<std::string, CardBundle>> cardLists;
    std::vector<std::string> privacyFaults;
    bool gameEnded = false;
    bool kicked = false;
    // The trick in play as the client counts it: from the deal, each finished trick, the deal's end,
    // or as a return's snapshot gives it.
    std::int32_t trickInPlay = 0;
    // The round as the client counts it: one more at each round start that does not follow a
    // redeal, or as a return's snapshot gives it.
    std::int32_t round = 0;
    bool redealt = false;
    TrixPlayerRewards rewards;
};

class TrixMatchFixture : public ::testing::Test {
protected:
    explicit TrixMatchFixture(float frame = 0.05f) : session(frame) {
        // The installed pointer leads into this fixture, so the destructor has to take it back.
        IControllerFactory::Set(&factory);
        provider.CurrentAPIServerUrl = "https://backend.test/";
        provider.CurrentApp = CloudUrls::App::Trix;
        FeltboxServer::IsMatchmaker = true;
        config.preStartMatchWaitTime = 30;
    }
    ~TrixMatchFixture() override {
        match.reset();
        FeltboxServer::IsMatchmaker = false;
        IControllerFactory::Set(nullptr);
    }

    // Quick computer players; people get long to answer unless a test says otherwise.
    static TrixPlayTimers QuickTimers() {
        // With the default frame of 0.05 a pause of 0.1 lasts about two frames. The auto timers at
        // 1000 keep the server from answering for a silent client during a short run.
        TrixPlayTimers t;
        t.delayAfterDealing = t.delayAISelectDomains = t.delayAfterBreakingDiamonds = t.delayTrixPass = 0.1f;
        t.delayAIPlay = t.delayDeclaringPerDomain = t.delayEndTrick = t.delayNewHand = 0.1f;
        t.delaySuperTrickBetweenDomainSelections = t.delayBeforeRedealing = t.delayEndRoundOrGame = 0.1f;
        t.autoSetDomain = t.autoDeclare = t.autoPlayTimer = 1000;
        return t;
    }

    // Copies maxExperience and aiSettings into the services here, so a test sets them before the
    // call. The match receives raw pointers to venues and cache and callbacks that capture the
    // fixture, so it must not be used after the fixture is gone.
    void MakeMatch(std::shared_ptr<TrixVenue> matchVenue, TrixPlayTimers timers = QuickTimers()) {
        venue = std::move(matchVenue);
        TrixMatchServices services;
        services.venues = &venues;
        services.timers = timers;
        services.aiSettings = aiSettings;
        services.ranks = LegacyRankStructure::Create({{0, ""}, {10, ""}, {30, ""}});
        services.maxExperience = maxExperience;
        services.notifyOutOfGameRewards = [this](std::int32_t user, std::int32_t coins, std::int32_t xp,
                                                 std::int32_t score) {
            outOfGame.push_back({user, coins, xp, score});
        };
        match = std::make_shared<TrixServerMatchScope>(config, std::move(services));
        match->matchCache = &cache;
        match->matchmakerScope = server.lobby.get();
        server.RegisterScope(match, ScopeIdentifier(2));
        match->InitializeMatch(venue, 4, "");
        match->OnMatchDestroyed().Add([this](IServerMatchScope&) { destroyed = true; });
    }

    // Connects through the lobby, hands the peer over and adds it to the match, then reads what
    // arrived. Without an ownVenue the client brings the match's own venue. The returned reference
    // stays valid when more clients join, because the vector holds pointers to separately
    // allocated clients.
    SimClient& Join(std::int32_t userID, TeamPreference side = TeamPreference::None,
                    std::shared_ptr<TrixVenue> ownVenue = nullptr) {
        auto peer = server.Connect(userID, 100 * userID, 5);
        server.lobby->HandoverPeer(peer, *match);
        match->AddPeerToMatch(peer, ownVenue ? ownVenue : venue, side);
        clients.push_back(std::make_unique<SimClient>());
        clients.back()->peer = peer;
        Pump();
        return *clients.back();
    }

    // A client that comes back on a new connection.
    SimClient& Rejoin(SimClient& old, std::int32_t userID) {
        auto peer = server.Connect(userID, 100 * userID, 5);
        server.lobby->HandoverPeer(peer, *match);
        match->AddPeerToMatch(peer, venue, TeamPreference::None);
        // The client object is kept, so signals, cardLists and privacyFaults run on across both
        // connections and Count covers both.
        old.peer = peer;
        // The new peer has its own sent list; the old index would skip its first messages.
        old.read = 0;
        old.hand.clear();
        Pump();
        return old;
    }

    void Send(SimClient& c, SignalWriter writer) {
        const auto bytes = writer.Written();
        server.Receive(c.peer, Bytes(bytes.begin(), bytes.end()));
    }
    // Writes the header in the order Handle reads it on the way back: an int16 channel, then the
    // int32 id. The caller adds the arguments behind it in wire order.
    SignalWriter Request(const char* name) {
        SignalWriter w(static_cast<std::int16_t>(match->channel()));
        w.Write(SignalName::FromRuntime(name).id);
        return w;
    }
    void SendPlayCard(SimClient& c, const Card& card) {
        SignalWriter w = Request("PlayCard");
        card.Serialize(w);
        Send(c, std::move(w));
    }
    void SendSetDomains(SimClient& c, const std::vector<Domains>& domains) {
        SignalWriter w = Request("SetDomains");
        TrixDomainList{domains}.Serialize(w);
        Send(c, std::move(w));
    }
    // The declarer's seat is sent as given and not taken from c, so a test can also ask on behalf
    // of another seat.
    void SendDeclare(SimClient& c, std::int32_t declarer, Declares type, std::int32_t target = -1) {
        SendDeclares(c, declarer, {{type, target}});
    }
    // Several declarations in one request, each with its target's seat (-1 for none).
    void SendDeclares(SimClient& c, std::int32_t declarer,
                      const std::vector<std::pair<Declares, std::int32_t>>& list) {
        SignalWriter w = Request("Declare");
        DeclareParamsData data;
        data.declarerSeat = declarer;
        for (const auto& [type, target] : list) {
            // Two parallel lists, matched by index: {NormalSQ, -1} and {SuperK, 3} give the types
            // NormalSQ, SuperK and the targets -1, 3.
            data.declareTypes.push_back(type);
            data.declareSeatTargets.push_back(target);
        }
        data.Serialize(w);
        Send(c, std::move(w));
    }
    void SendBare(SimClient& c, const char* name) { Send(c, Request(name)); }

    // Reads what every client has been sent since the last call and lets it answer.
    void Pump() {
        // One pass is not enough: when the last client plays a card, the server may send signals
        // to clients already visited. The loop ends after a full pass in which nobody had anything
        // to read.
        for (bool progressed = true; progressed;) {
            progressed = false;
            // A declare callback must not call Join, which would grow this vector while it is
            // being walked.
            for (auto& c : clients) {
                if (!c->peer || c->peer->IsDestroyed()) continue;
                auto& sent = Wire(c->peer).sent;
                while (c->read < sent.size()) {
                    // Copied, because Handle can send an answer and make the server append to this
                    // same list, which may move its elements. For the same reason the size is read
                    // again on each turn.
                    Bytes bytes = sent[c->read++];
                    progressed = true;
                    Handle(*c, bytes);
                }
            }
        }
    }

    void Handle(SimClient& c, const Bytes& bytes) {
        SignalReader r(bytes);
        const std::int16_t channel = r.ReadInt16();
        if (channel != static_cast<std::int16_t>(match->channel())) return;
        const std::string name = SignalNameOf(r.ReadInt32());
        // Recorded ahead of the branches, so signals without one, such as SitIn, can still be
        // counted.
        c.signals.push_back(name);
        if (name == "InitializeGame") {
            c.seat = r.ReadInt32();
        } else if (name == "RevertGame") {
            TrixDetailedState state;
            state.Deserialize(r);
            c.seat = r.ReadInt32();
            // The reader goes strictly forward, so the string and the number are read and dropped
            // to reach the cards.
            r.ReadString();
            r.ReadInt32();
            CardBundle cards;
            cards.Deserialize(r);
            c.cardLists.push_back({name, cards});
            c.hand = cards;
            CheckOwnHand(c, name, cards);
            c.trickInPlay = r.ReadInt32();
            c.round = r.ReadInt32();
            // A redeal seen before the break must not swallow a later round start; the snapshot
            // gives the round outright.
            c.redealt = false;
        } else if (name == "GameWillRedeal") {
            c.redealt = true;
        } else if (name == "NewRoundWillStart") {
            // From round 0, a plain NewRoundWillStart gives 1, while GameWillRedeal followed by
            // NewRoundWillStart stays at 0.
            if (!std::exchange(c.redealt, false)) ++c.round;
        } else if (name == "StartDealing") {
            c.trickInPlay = 0;
            r.ReadInt32();
            CardBundle cards;
            cards.Deserialize(r);
            c.cardLists.push_back({name, cards});
            c.hand = cards;
            CheckOwnHand(c, name, cards);
        } else if (name == "LocalPlayerWillPlayCard") {
            const std::int32_t seat = r.ReadInt32();
            CardBundle playable;
            playable.Deserialize(r);
            c.cardLists.push_back({name, playable});
            if (seat != c.seat) c.privacyFaults.push_back("told to play for seat " + std::to_string(seat));
            for (const Card& card : playable)
                if (std::find(c.hand.begin(), c.hand.end(), card) == c.hand.end())
                    c.privacyFaults.push_back("playable card not in own hand");
            // Plays the first card offered; an empty list gets no answer. The hand is left alone
            // until the server reports the card as played.
            if (c.answers && !playable.empty()) SendPlayCard(c, playable.front());
        } else if (name == "PlayerWillSelectDomains") {
            const std::int32_t seat = r.ReadInt32();
            TrixDomainList available;
            available.Deserialize(r);
            // The signal can name another seat, so the client answers just for its own, and it
            // picks the first contract alone even where several are offered.
            if (c.answers && seat == c.seat && !available.domains.empty())
                SendSetDomains(c, {available.domains.front()});
        } else if (name == "PlayersWillDeclare") {
            if (c.answers && c.declare)
                c.declare(c);
            else if (c.answers)
                SendDeclare(c, c.seat, Declares::Nothing);
        } else if (name == "PlayerDidPlayCard") {
            const std::int32_t seat = r.ReadInt32();
            Card card;
            card.Deserialize(r);
            auto it = std::find(c.hand.begin(), c.hand.end(), card);
            // A deck holds each card once, so a card played from another seat that matches one
            // held here means that one of the hands was wrong.
            if (seat == c.seat) {
                if (it != c.hand.end()) c.hand.erase(it);
            } else if (it != c.hand.end()) {
                c.privacyFaults.push_back("another seat played a card of my hand");
            }
        } else if (name == "GattaDidEnd") {
            ++c.trickInPlay;
        } else if (name == "RoundWillEnd") {
            // Marks that no trick is in play; the next StartDealing sets it back to 0.
            c.trickInPlay = -1;
        } else if (name == "GameDidEnd") {
            c.rewards.Deserialize(r);
            c.gameEnded = true;
        } else if (name == "LocalPlayerKicked") {
            c.kicked = true;
        }
    }

    // A hand a client receives must be exactly its own seat's hand on the server now: the dealt
    // hand, or on a return the cards not yet played (the whole hand in the Trix layout).
    void CheckOwnHand(SimClient& c, const std::string& signal, const CardBundle& cards) {
        // Reads the server's live state, so the signal has to be handled before the hand changes
        // further; pumping after every frame keeps the two close. A seat still at -1 becomes a
        // huge index, which at() refuses with an exception.
        TrixPlayer* own = match->Game()->Players().at(static_cast<std::size_t>(c.seat));
        const bool whole = signal == "StartDealing" || match->Game()->IsTrixGame();
        // Multisets ignore the order but count copies, so a card sent twice does not match a hand
        // that holds it once.
        std::multiset<std::int16_t> got, held;
        for (const Card& card : cards) got.insert(card.ToShort());
        for (const Card& card : whole ? own->cards : own->CardsActuallyInHand()) held.insert(card.ToShort());
        if (got != held) c.privacyFaults.push_back(signal + " carried cards that are not the own hand");
    }

    // Steps single frames so that clients can answer in between. Run(1) with a frame of 0.05 takes
    // about 20 steps and may pass the end by part of a frame.
    void Run(double seconds) {
        const double end = session.engine.GameTime() + seconds;
        while (session.engine.GameTime() < end) {
            session.engine.StepFrames(1);
            Pump();
        }
    }
    template <class Pred>
    bool RunUntil(Pred done, double limitSeconds) {
        const double end = session.engine.GameTime() + limitSeconds;
        // The condition is tested before the clock, so one that already holds costs no frame and
        // one that comes true on the last frame still counts.
        while (!done()) {
            if (session.engine.GameTime() >= end) return false;
            session.engine.StepFrames(1);
            Pump();
        }
        return true;
    }
    static std::size_t Count(const SimClient& c, const std::string& name) {
        return static_cast<std::size_t>(std::count(c.signals.begin(), c.signals.end(), name));
    }

    struct OutOfGame {
        std::int32_t user, coins, xp, score;
    };

    // Members are built in this order and destroyed in reverse: provider needs http, venues needs
    // provider and admin, and match comes after the objects it points to.
    HeadlessSession session;
    StubControllerFactory factory;
    ServerConfig config;
    RecordingMatchCache cache;
    HandServer server;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};
    AdminAccount admin;
    RecordingVenues venues{provider, admin};
    std::shared_ptr<TrixVenue> venue;
    std::shared_ptr<TrixServerMatchScope> match;
    std::vector<std::unique_ptr<SimClient>> clients;
    std::vector<OutOfGame> outOfGame;
    bool destroyed = false;
    // The experience cap of the next match made; none: no cap.
    std::optional<std::int32_t> maxExperience;
    // The computer players' rules of the next match made (the stub players need none).
    AiSettings aiSettings;
};

}  // namespace oudiro::matchtest
