/*
 * Runs a real client network service against a scripted server table over an in-process memory
 * network and checks what the client's match scope does with each signal. A test writes server
 * signals with Tell, steps the engine with Frames, then compares the text lines that the match's
 * events left behind, or the requests the table recorded, with the expected ones. The fixture
 * connects the client before each test, so a test begins with an active match scope but no game.
 * Signals take effect while frames run, so a check placed before the stepping sees the old state.
 * Time is counted in engine frames of 0.01 s, which is how the tests land just before or just
 * after the pause that follows a deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cloud/FakeHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "gameserver/FeltboxPeer.h"
#include "messaging/memory/MemoryClientAdapter.h"
#include "messaging/memory/MemoryNetworkServer.h"
#include "netclient/FeltboxNetworkService.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro::clienttest {
namespace {

using Lines = std::vector<std::string>;

Card C(CardRank rank, CardSuit suit) {
    return Card(rank, suit);
}

// The server's end of the match scope, scripted by the test: it writes the signals of the
// protocol by name and records the client's requests.
class NoSignals : public IScopeSender {};
// Acts as its own signal sender: the sender interface is empty because Tell sends signals by their
// runtime name instead of through typed methods.
class ScriptedTable : public ServerScope<FeltboxPeer, NoSignals>, public NoSignals {
public:
    // Requests in order of arrival, one line each. It is not cleared between checks, so a test
    // compares the whole history since the connection.
    Lines requests;
    NoSignals& GetScopeSender() override { return *this; }

    OUDIRO_RECEIVER_TABLE(ScriptedTable)
    static void BindReceivers(ReceiverBinder<ScriptedTable>& r) {
        // The strings are the names the client's requests are matched by, so they must stay equal
        // to what the client sends; the method names beside them are free to differ.
        r.ReceiveSignal<&ScriptedTable::VoteStartMatch>("VoteStartMatch");
        r.ReceiveSignal<&ScriptedTable::SetDomains>("SetDomains");
        r.ReceiveSignal<&ScriptedTable::Declare>("Declare");
        r.ReceiveSignal<&ScriptedTable::PlayCard>("PlayCard");
        r.ReceiveSignal<&ScriptedTable::LeaveMatch>("LeaveMatch");
    }

private:
    void VoteStartMatch() { requests.push_back("VoteStartMatch"); }
    // Records how many contracts came, not which ones.
    void SetDomains(TrixDomainList d) {
        requests.push_back("SetDomains " + std::to_string(d.domains.size()));
    }
    void Declare(DeclareParamsData d) { requests.push_back("Declare " + std::to_string(d.declarerSeat)); }
    void PlayCard(Card c) { requests.push_back("PlayCard " + std::to_string(c.ToShort())); }
    void LeaveMatch() { requests.push_back("LeaveMatch"); }
};

class TrixClientMatchScopeTest : public ::testing::Test {
protected:
    static constexpr int Port = 7002;

    // The order matters: the table is registered before the server listens, the adapter is set
    // before the service is initialized, and the listeners and the character catalog are in place
    // before Connect, so nothing that joining triggers is missed. The final assertion stops a test
    // early if the scope was not entered.
    void SetUp() override {
        cloud = std::make_shared<TrixCloudService>(std::make_shared<FakeHttpClient>());
        cloud->OnEnableService();
        server = std::make_unique<MemoryNetworkServer<FeltboxPeer>>(network);
        table = server->RegisterScope<ScriptedTable>(2);
        ASSERT_TRUE(server->StartListening(Port));
        net = std::make_shared<TypedFeltboxNetworkService<TrixClientMatchScope>>();
        net->SetAdapter(std::make_unique<MemoryClientAdapter>(network));
        net->InitializeBare(cloud);
        match = net->MatchScope();
        auto catalog = std::make_shared<CharacterCatalog>();
        // Avatars 4 and 7 are the two that have a character. Other tests lean on this: 7 resolves
        // to Nour, while 12 matches neither and falls back to the first entry, Sami.
        catalog->characters.push_back(std::make_shared<FeltboxCharacter>("Character-Sami", 4));
        catalog->characters.push_back(std::make_shared<FeltboxCharacter>("Character-Nour", 7));
        match->characterCatalog = catalog;
        Follow();
        net->Connect("localhost", Port);
        Frames();
        ASSERT_TRUE(match->IsActive());
    }
    // The listeners capture the fixture and read the match, so they are dropped before the service
    // is disposed; otherwise events raised during disposal could still call them.
    void TearDown() override {
        subs.clear();
        net->Dispose();
    }

    // Three frames are enough for a signal or request to cross the memory network and be handled,
    // but far too few to outlast the pause after dealing.
    void Frames(int n = 3) { session.engine.StepFrames(n); }
    // The signal to the one client, written as the server's half writes it.
    template <class... A>
    void Tell(const char* name, const A&... args) {
        // Selects the receiver of the Send that follows, so the two calls belong together. Peer 0
        // is the fixture's single client, which must still be connected to the server.
        table->SendToPeer(server->Peers().at(0));
        table->Send(SignalName::FromRuntime(name), args...);
    }
    // Hands over the collected lines and leaves the list empty, so each check covers just what
    // happened since the previous one.
    Lines Take() { return std::exchange(events, {}); }
    std::string SeatText(TrixPlayer* p) { return p ? std::to_string(p->seatingIndex) : std::string("none"); }

    // Turns each event into a line of text while the event is being raised. Reading the match
    // inside the callback is deliberate: the reverting flag, the size of the trick and the
    // game-over state are recorded as a listener would see them at that moment, not as they are
    // once the frames have run.
    void Follow() {
        auto& m = *match;
        subs.emplace_back(m.OnPlayerDidSitIn().Add(
            [this](TrixPlayer* p) { events.push_back("sit in " + SeatText(p) + " " + p->name); }));
        subs.emplace_back(m.OnPlayerDidSitOut().Add(
            [this](TrixPlayer* p) { events.push_back("sit out " + SeatText(p) + " " + p->name); }));
        subs.emplace_back(m.OnStartDealing().Add([this](TrixPlayer* p) {
            events.push_back("dealing " + SeatText(p) + (match->IsReverting() ? " reverting" : ""));
        }));
        subs.emplace_back(m.OnPlayerDidSelectDomains().Add(
            [this](TrixPlayer* p, const std::vector<Domains>& d, PlaySource) {
                events.push_back("selected " + SeatText(p) + " " + std::to_string(d.size()));
            }));
        // The number is the count of cards offered for the turn: 2 when the own player may choose
        // between two cards, 0 for a remote player, whose choices are not told.
        subs.emplace_back(m.OnPlayerWillPlay().Add([this](TrixPlayer* p, const CardBundle& ok) {
            events.push_back("will play " + SeatText(p) + " " + std::to_string(ok.size()));
        }));
        // The line reads seat, card, play source as a number, and cards in the trick. An own card
        // shown ahead of the server gives source 1 and trick 0; a play told by the server gives
        // source 4 and a trick that already includes it.
        subs.emplace_back(m.OnPlayerDidPlay().Add([this](TrixPlayer* p, const Card& c, PlaySource s) {
            events.push_back("played " + SeatText(p) + " " + std::to_string(c.ToShort()) + " " +
                             std::to_string(static_cast<int>(s)) + " trick " +
                             std::to_string(match->CurrentEat().cards.size()));
        }));
        subs.emplace_back(m.OnGattaDidEnd().Add(
            [this](const Eat& e) { events.push_back("gatta " + std::to_string(e.cards.size())); }));
        subs.emplace_back(m.OnRoundWillEnd().Add([this] { events.push_back("round end"); }));
        subs.emplace_back(
            m.OnGameDidEnd().Add([this](const TrixGameResults&) { events.push_back("game did end"); }));
        subs.emplace_back(m.OnGameDidEndWithRewards().Add([this](const TrixPlayerRewards& r) {
            events.push_back("rewards " + std::to_string(r.coinReward) +
                             (match->IsGameOver() ? " over" : ""));
        }));
        // std::to_string writes a float with six decimals, so a countdown of 5 reads "starts in
        // 5.000000".
        subs.emplace_back(
            m.OnMatchWillStart.Add([this](float t) { events.push_back("starts in " + std::to_string(t)); }));
        subs.emplace_back(
            m.OnPlayerReadied.Add([this](TrixPlayer* p) { events.push_back("ready " + SeatText(p)); }));
    }

    // A match joined at seat 1 and its first deal, past the pause after dealing.
    void SeatedAndDealt(const CardBundle& hand) {
        // The arguments are own seat 1, the options, the player's name, avatar 3 and venue 2.
        Tell("InitializeGame", 1, TrixOptions(), std::string("Layla"), 3, 2);
        Tell("StartDealing", 0, hand);
        Frames();
        // The delay is in seconds and a frame lasts 0.01 s, hence the factor 100; the two extra
        // frames cover the rounding down of the cast and the frame in which the pause runs out.
        session.engine.StepFrames(static_cast<int>(match->PlayTimers().delayAfterDealing * 100) + 2);
        // Throws away the sit-in and dealing lines so that a test's first Take starts with its own
        // signals.
        Take();
    }

    // Declared first and therefore destroyed last, so the engine outlives the service, server and
    // subscriptions below. The 0.01 s step is what the factor 100 in the frame counts stands for.
    HeadlessSession session{0.01};
    std::shared_ptr<TrixCloudService> cloud;
    MemoryNetwork network;
    std::unique_ptr<MemoryNetworkServer<FeltboxPeer>> server;
    std::shared_ptr<ScriptedTable> table;
    std::shared_ptr<TypedFeltboxNetworkService<TrixClientMatchScope>> net;
    std::shared_ptr<TrixClientMatchScope> match;
    Lines events;
    // Declared last, so the subscriptions also go first if the fixture is destroyed without a
    // complete TearDown.
    std::vector<ScopedSubscription> subs;
};

// Joining arms the automatic rejoin in the matchmaker scope, and leaving on purpose disarms it; a
// lost connection would find it still armed.
TEST_F(TrixClientMatchScopeTest, AMatchSeatsTheOwnPlayerAndAsksForARejoinAfterALostConnection) {
    TrixOptions options;
    options.isTeamGame = true;
    Tell("InitializeGame", 2, options, std::string("Layla"), 9, 3);
    Frames();
    EXPECT_EQ(Take(), Lines{"sit in 2 Layla"});
    ASSERT_EQ(match->Players().size(), 4u);
    EXPECT_TRUE(match->Players()[2]->isLocal());
    EXPECT_EQ(match->Players()[2]->avatarID, 9);
    // Seats form a ring: the player after seat 3 is seat 0.
    EXPECT_EQ(match->Players()[3]->next(), match->Players()[0]);
    EXPECT_TRUE(match->Options().isTeamGame);
    EXPECT_EQ(match->localPlayerIndex(), 2);
    EXPECT_EQ(match->CurrentGameIndex(), 0);
    EXPECT_EQ(match->State(), GameStates::New);
    EXPECT_EQ(match->ActivePlayer(), nullptr);
    EXPECT_TRUE(match->isAIEnabled());
    // The venue is the last argument of InitializeGame, kept so that a later rejoin knows where to
    // go.
    EXPECT_EQ(net->MatchmakerScope()->LastMatchmakingVenueID, 3);
    EXPECT_EQ(net->MatchmakerScope()->EnterScopeSceneAction,
              ClientMatchmakerScope::ScopeAction::AutoRejoinMatch);

    // A mission the player does not have is only logged; a set completion handler is not called.
    Lines log;
    // The subscription lives to the end of the test, so the log also collects unrelated messages;
    // the check therefore counts one exact text rather than comparing the whole list.
    ScopedSubscription logSub = EngineLog::OnMessage().Add(
        [&](const std::string& text, const std::string&, LogType) { log.push_back(text); });
    int completed = 0;
    match->OnMissionComplete = [&](LegacyUserMission&) { ++completed; };
    Tell("MissionProgressChanged", 5, 2);
    Tell("MissionProgressChanged", 5, 3);
    Tell("MissionProgressChanged", 5, 4);
    Frames();
    // Once per mission, however often its progress comes.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Could not find User Mission with ID 5"), 1);
    EXPECT_EQ(completed, 0);

    match->LeaveMatch();
    Frames();
    EXPECT_EQ(table->requests, Lines{"LeaveMatch"});
    EXPECT_EQ(net->MatchmakerScope()->EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::None);
}

// A deal starts a pause during which later signals are held back in order. A deal among the held
// signals must stop the release again, or the turn after it would show before the second deal had
// its own pause.
TEST_F(TrixClientMatchScopeTest, SignalsAfterADealWaitForThePauseAndADealAmongThemPausesAgain) {
    Tell("InitializeGame", 1, TrixOptions(), std::string("Layla"), 3, 2);
    CardBundle hand{C(CardRank::Num2, CardSuit::Hearts), C(CardRank::Ace, CardSuit::Spades)};
    Tell("StartDealing", 3, hand);
    Tell("RemotePlayerWillPlayCard", 0);
    Tell("StartDealing", 0, hand);
    Tell("RemotePlayerWillPlayCard", 2);
    Frames();
    EXPECT_EQ(Take(), (Lines{"sit in 1 Layla", "dealing 3"}));
    // The hand is filled as soon as the deal is handled; the pause delays only the signals that
    // come after it.
    EXPECT_EQ(match->Players()[1]->cards, hand);
    EXPECT_EQ(match->Players()[0]->cards.size(), 2u);  // hidden cards, as many as the own hand
    const int pauseFrames = static_cast<int>(match->PlayTimers().delayAfterDealing * 100);
    // With the three frames already run, this stops about seven frames short of the end of the
    // pause, and the next 12 frames pass it by about five. That releases the turn of seat 0 and
    // the second deal, while the turn of seat 2 waits for another full pause.
    session.engine.StepFrames(pauseFrames - 10);
    EXPECT_TRUE(Take().empty());
    session.engine.StepFrames(12);
    EXPECT_EQ(Take(), (Lines{"will play 0 0", "dealing 0"}));
    session.engine.StepFrames(pauseFrames + 2);
    EXPECT_EQ(Take(), Lines{"will play 2 0"});
}

TEST_F(TrixClientMatchScopeTest, LeavingTheScopeDropsWhatWaitedForThePause) {
    Tell("InitializeGame", 1, TrixOptions(), std::string("Layla"), 3, 2);
    Tell("StartDealing", 3, CardBundle{C(CardRank::Num2, CardSuit::Hearts)});
    Tell("RemotePlayerWillPlayCard", 0);
    Tell("PlayerDidPlayCard", 0, C(CardRank::Num5, CardSuit::Clubs));
    Frames();
    // The turn and the card played are both held; the deal itself was handled at once and is not
    // counted.
    EXPECT_EQ(match->PausedMessageCount(), 2u);
    // Takes the client out of the match scope while the connection stays, so the same peer can be
    // added again below.
    table->RemovePeer(server->Peers().at(0), true);
    Frames();
    EXPECT_FALSE(match->IsActive());
    EXPECT_EQ(match->PausedMessageCount(), 0u);
    EXPECT_FALSE(match->IsPaused());
    table->AddPeer(server->Peers().at(0), true);
    Take();
    // Three seconds of engine time in which a signal wrongly kept from before would get its chance
    // to show up. The new turn then arrives without waiting, which proves the old pause is gone
    // too.
    session.engine.StepFrames(300);
    Tell("RemotePlayerWillPlayCard", 2);
    Frames();
    EXPECT_EQ(Take(), Lines{"will play 2 0"});
    // The card played by seat 0 was among the dropped signals, so it must not have reached the
    // trick.
    EXPECT_TRUE(match->CurrentEat().cards.empty());
}

// Of five calls to PlayCard one passes: the first comes before the turn, the next two name a card
// that was not offered and no card at all, and the last follows a card already sent. The refused
// calls leave no event either.
TEST_F(TrixClientMatchScopeTest, TheOwnCardIsSentOnlyInTheOwnTurnAndOnlyOneOfferedCard) {
    const Card a = C(CardRank::Num2, CardSuit::Hearts), b = C(CardRank::Ace, CardSuit::Spades),
               notOffered = C(CardRank::King, CardSuit::Clubs);
    SeatedAndDealt({a, b, notOffered});
    match->PlayCard(a, PlaySource::LocalPlayer);  // not the own turn yet
    Tell("LocalPlayerWillPlayCard", 1, CardBundle{a, b});
    Frames();
    match->PlayCard(notOffered, PlaySource::LocalPlayer);
    match->PlayCard(std::nullopt, PlaySource::LocalPlayer);
    match->PlayCard(b, PlaySource::LocalPlayer);
    match->PlayCard(a, PlaySource::LocalPlayer);  // a second card in one turn
    Frames();
    EXPECT_EQ(table->requests, Lines{"PlayCard " + std::to_string(b.ToShort())});
    // Shown at once, in the trick only once the server confirms it (possibly with another card).
    Tell("PlayerDidPlayCard", 1, a);
    Frames();
    EXPECT_EQ(Take(), (Lines{"will play 1 2", "played 1 " + std::to_string(b.ToShort()) + " 1 trick 0",
                             "played 1 " + std::to_string(a.ToShort()) + " 4 trick 1"}));
    // The offer is gone once the turn is over, which is different from an offer with no cards in
    // it.
    EXPECT_FALSE(match->PlayableCards().has_value());
}

// Plays one deal from the king's choice to the end of the match, with the client taking each
// change from the server's signals rather than working it out.
TEST_F(TrixClientMatchScopeTest, ContractsTricksAndRoundsChangeTheKingdomAndTheSheetsAsTheServerSays) {
    SeatedAndDealt({C(CardRank::Num2, CardSuit::Hearts)});
    // This signal alone names the king, seat 2; the choice that follows sets the current contracts
    // and takes them off the remaining ones, leaving four after one was chosen.
    Tell("PlayerWillSelectDomains", 2, TrixDomainList{{Domains::King, Domains::Eats}});
    Tell("PlayerDidSelectDomains", 2, TrixDomainList{{Domains::Eats}});
    Frames();
    EXPECT_EQ(match->Kingdom().King, match->Players()[2]);
    EXPECT_EQ(match->Kingdom().currentDomains, std::vector<Domains>{Domains::Eats});
    EXPECT_EQ(match->Kingdom().remainingDomains.size(), 4u);
    EXPECT_FALSE(match->IsTrixGame());
    // The choice opens a score column on all four sheets, not just the king's, marked with the
    // king's seat and the chosen contract.
    for (TrixPlayer* p : match->Players()) {
        ASSERT_EQ(p->scores.GetNumScores(), 1) << p->seatingIndex;
        EXPECT_EQ(p->scores.GetLastScoreDetails()->at(ScoreDetails::KingIndex), 2);
        EXPECT_EQ(p->scores.GetLastScoreDetails()->at(ScoreDetails::DomainE), 1);
    }
    // Play runs round the ring from the king's seat, 2, 3, 0, 1, so the fourth card comes from the
    // own seat.
    for (int seat : {2, 3, 0, 1}) Tell("PlayerDidPlayCard", seat, C(CardRank::Num3, CardSuit::Clubs));
    TrixScoreDelta delta;
    // Scores travel as differences per seat: seat 3 gains 15, and the seats left empty stay at 0.
    delta.deltas[3] = {{ScoreDetails::RoundScore, 15}};
    Tell("GattaDidEnd", delta);
    TrixRoundScores ignored;
    // The totals sent with the end of the round are set to 99 on purpose. The sheets still reading
    // 15 and 0 afterwards show that the client keeps what the trick deltas added up to.
    ignored.playerScoresArr.resize(4, {{99}, {{{ScoreDetails::RoundScore, 99}}}});
    Tell("RoundWillEnd", ignored);
    Tell("GameDidEnd", TrixPlayerRewards{});
    Frames();
    Lines seen = Take();
    // Compares the last four lines, as the selection and the first three cards come before them.
    EXPECT_EQ(
        Lines(seen.end() - 4, seen.end()),
        (Lines{"played 1 " + std::to_string(C(CardRank::Num3, CardSuit::Clubs).ToShort()) + " 4 trick 4",
               "gatta 4", "round end", "rewards 0 over"}));
    EXPECT_EQ(match->Players()[3]->scores.GetLastScore(), 15);
    EXPECT_EQ(match->Players()[0]->scores.GetLastScore(), 0);
    EXPECT_TRUE(match->CurrentEat().cards.empty());
    // The trick counter falls back to -1, its value while no trick of a round is complete.
    EXPECT_EQ(match->CurrentTrickIndex(), -1);
    EXPECT_TRUE(match->IsGameOver());
}

// The round counter follows the server's count of played deals: a redealt deal is not one.
TEST_F(TrixClientMatchScopeTest, ARedealtDealDoesNotCountAsARound) {
    const CardBundle hand{C(CardRank::Num2, CardSuit::Hearts)};
    SeatedAndDealt(hand);
    const int pause = static_cast<int>(match->PlayTimers().delayAfterDealing * 100) + 2;
    // Steps past the pause, so that the signals sent next are handled within the usual three
    // frames.
    auto dealAgain = [&] {
        Tell("StartDealing", 0, hand);
        Frames(pause);
    };
    // The round end followed by the new round's start is what moves the counter on by one.
    auto roundEnds = [&] {
        Tell("RoundWillEnd", TrixRoundScores{});
        Tell("NewRoundWillStart");
        Frames();
    };
    // Sends the same NewRoundWillStart, but after a redeal instead of a round end. Counting on
    // that signal alone would make the counter run ahead of the server by one for each redeal.
    auto redealt = [&] {
        Tell("PlayerDidSelectDomains", 2, TrixDomainList{{Domains::Eats}});
        Tell("GameWillRedeal", RedealReasonsData{});
        Tell("NewRoundWillStart");
        Frames();
    };
    roundEnds();
    EXPECT_EQ(match->CurrentGameIndex(), 1);
    dealAgain();
    redealt();
    EXPECT_EQ(match->CurrentGameIndex(), 1);
    dealAgain();
    redealt();
    dealAgain();
    EXPECT_EQ(match->CurrentGameIndex(), 1);
    roundEnds();
    EXPECT_EQ(match->CurrentGameIndex(), 2);
    // A revert takes the server's count; a redeal already under way before it is not known.
    TrixDetailedState state;
    state.kingPlayerIndex = 2;
    state.currentDomains = {Domains::Eats};
    // After the hand come the trick counter 0, the deal counter 5 and the venue 2. The counter
    // jumps from 2 to 5 and the next round end gives 6, so the two earlier redeals are not
    // subtracted from the server's number.
    Tell("RevertGame", state, 1, std::string("Layla"), 3, hand, 0, 5, 2);
    Frames();
    EXPECT_EQ(match->CurrentGameIndex(), 5);
    roundEnds();
    EXPECT_EQ(match->CurrentGameIndex(), 6);
}

TEST_F(TrixClientMatchScopeTest, SeatsChangeHandsAndTheCountdownListsItsReadySeats) {
    SeatedAndDealt({C(CardRank::Num2, CardSuit::Hearts)});
    FeltboxUser omar;
    omar.userName("omar");
    omar.avatarID(12);  // no character has it
    // When the player leaves again, a computer player takes the seat. Avatar 12 belongs to no
    // character, so the name comes from the first one in the catalog, Sami.
    Tell("SitIn", 3, omar);
    Tell("SitOut", 3);
    // Raises no sit-in or sit-out line. The name Hadi does not last: the sit-out that follows
    // names the seat after the character with avatar 7.
    Tell("SetComputerPlayer", 0, std::string("Hadi"), 7);
    Tell("SitOut", 0);  // avatar 7 is Nour's
    Tell("SitIn", 2, omar);
    Tell("PlayerDidPlayCard", 2, C(CardRank::Num2, CardSuit::Clubs));
    Tell("SitOut", 9);  // no such seat: dropped, nothing changes
    // The ready seats are announced after the countdown and in the order of the list, 2 before 0.
    Tell("MatchWillStart", 5.0f, std::vector<std::int32_t>{2, 0});
    Frames();
    EXPECT_EQ(Take(), (Lines{"sit in 3 omar", "sit out 3 Sami", "sit out 0 Nour", "sit in 2 omar",
                             "played 2 " + std::to_string(C(CardRank::Num2, CardSuit::Clubs).ToShort()) +
                                 " 4 trick 1",
                             "starts in 5.000000", "ready 2", "ready 0"}));
    EXPECT_TRUE(match->Players()[3]->isAI());
    EXPECT_EQ(match->Players()[3]->avatarID, 12);  // kept, named after the first character
}

// A return's snapshot leaves the contracts as seeing the king's choice leaves them.
TEST_F(TrixClientMatchScopeTest, ARevertLeavesTheContractsAsTheChoiceOfThemDoes) {
    // Returns copies, because std::make_tuple stores values and not references; the result taken
    // before the revert is thus untouched by it. The multipliers go into a vector of pairs so that
    // the whole tuple compares with one ==.
    auto contracts = [&] {
        const Kingdom& k = match->Kingdom();
        std::vector<std::pair<Domains, std::int32_t>> multipliers(k.currentDomainMultipliers.begin(),
                                                                  k.currentDomainMultipliers.end());
        return std::make_tuple(k.currentDomains, k.remainingDomains, multipliers);
    };
    // One contract and a pair are both tried. Each pass begins a new game on the same match, so
    // the second also starts from a table that a revert has left behind.
    for (const auto& chosen :
         {std::vector<Domains>{Domains::Queens}, std::vector<Domains>{Domains::King, Domains::Diamonds}}) {
        SeatedAndDealt({C(CardRank::Num2, CardSuit::Hearts)});
        Tell("PlayerDidSelectDomains", 2, TrixDomainList{chosen});
        Frames();
        const auto seen = contracts();
        TrixDetailedState state;
        state.kingPlayerIndex = 2;
        state.currentDomains = chosen;
        Tell("RevertGame", state, 1, std::string("Layla"), 3, CardBundle{C(CardRank::Num2, CardSuit::Hearts)},
             0, 0, 2);
        Frames();
        EXPECT_EQ(contracts(), seen) << chosen.size() << " contracts";
    }
}

TEST_F(TrixClientMatchScopeTest, ARevertRebuildsTheTableWhileReverting) {
    // The snapshot gives each seat something different to check: a score of 25 for seat 0, 11
    // cards for seat 2, the kingdom for seat 3, and a trick two cards long.
    TrixDetailedState state;
    state.gameOptions().isDeclaringEnabled = true;
    state.kingPlayerIndex = 3;
    state.currentDomains = {Domains::Queens};
    state.playerStates[0].scores().AddProcessedScore(25, ScoreDetails::RoundScore);
    state.playerStates[2].numCardsInHand = 11;
    const Card x = C(CardRank::Queen, CardSuit::Hearts), y = C(CardRank::Num4, CardSuit::Hearts);
    state.playedCards = {{3, x}, {0, y}};
    CardBundle own{C(CardRank::Ace, CardSuit::Spades), C(CardRank::Num2, CardSuit::Spades)};
    // The own hand travels beside the state, followed by trick counter 1, deal counter 4 and the
    // venue.
    Tell("RevertGame", state, 1, std::string("Layla"), 3, own, 1, 4, 2);
    Frames();
    // The snapshot is replayed through the ordinary events, without a pause after the deal. Only
    // the flag seen during the dealing event tells a listener that this is a return, and the trick
    // grows from one card to two as in live play.
    EXPECT_EQ(Take(), (Lines{"sit in 1 Layla", "dealing 0 reverting", "selected 3 1",
                             "played 3 " + std::to_string(x.ToShort()) + " 4 trick 1",
                             "played 0 " + std::to_string(y.ToShort()) + " 4 trick 2"}));
    EXPECT_FALSE(match->IsReverting());
    EXPECT_EQ(match->Kingdom().King, match->Players()[3]);
    EXPECT_EQ(match->CurrentGameIndex(), 4);
    EXPECT_EQ(match->CurrentTrickIndex(), 1);
    EXPECT_EQ(match->Players()[0]->scores.GetLastScore(), 25);
    EXPECT_EQ(match->Players()[1]->cards, own);
    EXPECT_EQ(match->Players()[2]->cards.size(), 11u);
    EXPECT_EQ(match->Players()[3]->cards.size(), 14u);  // 13 hidden and the played card
    EXPECT_TRUE(match->Options().isDeclaringEnabled);
    // A return by snapshot arms the automatic rejoin just as InitializeGame does, so a second lost
    // connection is covered as well.
    EXPECT_EQ(net->MatchmakerScope()->EnterScopeSceneAction,
              ClientMatchmakerScope::ScopeAction::AutoRejoinMatch);

    // Before the first contract choice: no choice is shown and both counters stay.
    TrixDetailedState fresh;
    // Both counters are sent as 7, a value that differs from the 4 and 1 left by the first
    // snapshot, so the checks below can tell that neither was taken over.
    Tell("RevertGame", fresh, 1, std::string("Layla"), 3, own, 7, 7, 2);
    Frames();
    EXPECT_EQ(Take(), (Lines{"sit in 1 Layla", "dealing 0 reverting"}));
    EXPECT_EQ(match->CurrentGameIndex(), 4);
    EXPECT_EQ(match->CurrentTrickIndex(), 1);
}

}  // namespace
}  // namespace oudiro::clienttest
