/*
 * Raises the events of a scripted game by hand, steps the engine through short frames and checks
 * what the table scene then shows, says or sends back as moves. The fixture deals four hands into
 * the game and binds the scene to it, so a test starts at a bound table with nothing dealt on
 * screen yet. From there a test usually changes the game's state, raises an event and lets game
 * time pass before it looks. Setting the game's reverting flag around a deal makes the hands land
 * at once, which many tests use as a shortcut before they clear it and play live.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "TableSceneFixture.h"
#include "appservices/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "support/FakeTrixGameHandler.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro::testsupport {
namespace {

using MoveKind = FakeTrixGameHandler::MoveKind;

// The table scene bound to the scripted game: every seat holds a suit of 13 cards.
class TableOnFakeGame : public TableSceneTest {
protected:
    FakeTrixGameHandler game;

    // Seats are filled before InitializeGame, so the scene binds to a game that already has its
    // hands and turn order. Seat s gets all ranks of suit s: hearts at seat 0, spades at 1,
    // diamonds at 2 and clubs at 3. Tests below count on this when they name a card for a seat.
    TableOnFakeGame() {
        for (int s = 0; s < 4; ++s) {
            std::vector<Card> cards;
            for (int r = 0; r < 13; ++r)
                cards.emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(s));
            game.Seat(s)->cards = cards;
            // Closes the ring of turns: seat 3 is followed by (3 + 1) % 4 = 0.
            game.Seat(s)->nextPlayer = game.Seat((s + 1) % 4);
        }
        // Only seat 0 is made the local player, so the automatic plays and declarations checked
        // below are looked for at that seat.
        game.Seat(0)->type = PlayerType::Local;
        if (scene) scene->InitializeGame(game);
        session.clock.SetDeltaTime(0.05);
    }
    // The game dies before the engine's objects: the table lets go of it first.
    ~TableOnFakeGame() override {
        if (scene) scene->LeaveGameImmediately();
    }
    // Counts the card widgets laid out on the table, not the cards the game holds for the seat. A
    // hand that is dealt but has not landed therefore counts 0 while the game's seat already has
    // 13.
    std::size_t HandSize(int seat) const {
        return (*scene->players.Get())[seat]->cardLayout()->uicards().size();
    }
    // Steps frames of 0.05 s until `seconds` of game time have passed.
    void Advance(double seconds) {
        // The 1e-6 absorbs rounding in the summed frame times; without it a clock a hair short of
        // the target would run one frame more. A span that is no multiple of the frame is rounded
        // up, so 0.12 s takes three frames of 0.05 s.
        const double until = engine.GameTime() + seconds - 1e-6;
        while (engine.GameTime() < until) Step();
    }
    // A voice with the named cues, each clip `length` seconds long.
    void GiveVoice(int seat, const std::vector<std::string>& cues, float length = 1.0f) {
        // The engine's scene owns this object and with it the bundle. The clip name gets the seat
        // number, as in Pass2, while the cue keeps its plain name, which is what the tests see in
        // onVoiceClip.
        EngineObject& o = engine.GetScene().CreateObject("Voice" + std::to_string(seat));
        VoiceBundle& bundle = o.AddComponent<VoiceBundle>();
        std::vector<SoundAsset> sounds;
        for (const std::string& c : cues)
            sounds.push_back(
                {c, "Default",
                 &engine.Resources().AddClip(AudioClip{c + std::to_string(seat), 44100, 1, {}, length, 0})});
        bundle.SetSounds(sounds);
        // The deleter does nothing because the component belongs to its engine object; an ordinary
        // shared_ptr would delete it a second time.
        scene->SetSeatVoice(seat, std::shared_ptr<const VoiceBundle>(&bundle, [](const VoiceBundle*) {}));
    }
};

TEST_F(TableOnFakeGame, BindingSubscribesTheTwentyOneEventsAndLeavingRemovesExactlyThose) {
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->SubscriptionCount(), 21u);
    EXPECT_EQ(game.OnPlayerDidPlay().Count(), 1u);
    EXPECT_EQ(game.OnGameDidEndWithRewards().Count(), 1u);
    // A second listener on an event the scene also listens to. Its count must fall from 2 to 1 on
    // leaving, which shows that the scene takes off its own subscription and does not clear the
    // event.
    ScopedSubscription other = game.OnPlayerDidPlay().Add([](TrixPlayer*, const Card&, PlaySource) {});
    scene->LeaveGameImmediately();
    EXPECT_EQ(scene->SubscriptionCount(), 0u);
    EXPECT_EQ(game.OnPlayerDidPlay().Count(), 1u) << "another listener stays";
    EXPECT_EQ(game.OnStartDealing().Count(), 0u);
    // Leaving also ends the game and drops the scene's handler. The fixture's destructor then
    // leaves once more, so LeaveGameImmediately has to cope with a table that has no game.
    EXPECT_TRUE(game.destroyed);
    EXPECT_EQ(scene->trixGameHandler(), nullptr);
}

TEST_F(TableOnFakeGame, ADealFromSeatTwoGoesToSeatsThreeZeroOneTwoATenthApart) {
    ASSERT_NE(scene, nullptr);
    // Frames of 0.01 s are needed to tell seats 0.1 s apart within the tolerance of 0.025 s; a
    // frame of 0.05 s alone would exceed it.
    session.clock.SetDeltaTime(0.01);
    const double start = engine.GameTime();
    game.RaiseStartDealing(2);
    // -1 marks a seat that has no card yet, since 0 is a valid time for a hand that gets its first
    // card inside the event itself.
    double firstCardAt[4] = {-1, -1, -1, -1};
    for (int f = 0; f < 300; ++f) {
        for (int s = 0; s < 4; ++s)
            if (firstCardAt[s] < 0 && HandSize(s) > 0) firstCardAt[s] = engine.GameTime() - start;
        Step();
    }
    const int order[] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(firstCardAt[order[i]], 0) << order[i];
        // Times are taken relative to seat 3, the first one served, so a pause before the whole
        // deal does not matter. Seat 0 is expected 0.1 s later, seat 1 0.2 s and seat 2 0.3 s.
        EXPECT_NEAR(firstCardAt[order[i]] - firstCardAt[3], 0.1 * i, 0.025) << "seat " << order[i];
    }
    for (int s = 0; s < 4; ++s) EXPECT_EQ(HandSize(s), 13u) << s;
}

TEST_F(TableOnFakeGame, AReplayedDealShowsEveryHandAtOnce) {
    ASSERT_NE(scene, nullptr);
    // No frame is stepped between the event and the check, so the hands must be complete when
    // RaiseStartDealing returns.
    game.reverting = true;
    game.RaiseStartDealing(1);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(HandSize(s), 13u) << s;
}

TEST_F(TableOnFakeGame, NothingRunsOnTheTablesDispatcherAfterLeaving) {
    ASSERT_NE(scene, nullptr);
    game.RaiseStartDealing(0);
    // A deal from seat 0 serves seat 1 first, and one frame is enough for its first card. Seats 2
    // and 0 are still waiting for theirs when the table is left, so any card they get later would
    // come from a step that outlived the game.
    Step();
    ASSERT_GT(HandSize(1), 0u);
    scene->LeaveGameImmediately();
    for (int i = 0; i < 200; ++i) Step();  // 10 s
    EXPECT_EQ(HandSize(2), 0u);
    EXPECT_EQ(HandSize(0), 0u);
}

TEST_F(TableOnFakeGame, ThreeContractsShowTheirMarkersInDescendingOrderStaggered) {
    ASSERT_NE(scene, nullptr);
    const float d = scene->playTimers.delayDeclaringPerDomain;
    std::vector<Domains> chosen{Domains::King, Domains::Queens, Domains::Diamonds};
    game.kingdom.King = game.Seat(1);
    game.playerDidSelectDomains.Invoke(game.Seat(1), chosen, PlaySource::AIPlayer);
    EXPECT_EQ(chosen, (std::vector<Domains>{Domains::King, Domains::Queens, Domains::Diamonds}))
        << "the event's own list is left as it was";
    // Listed in the order the scene should show them, which is the reverse of the chosen list. The
    // loop below expects sibling indices 1, 2 and 3 in this order, with all three markers still
    // hidden.
    EngineObject* markers[] = {scene->diamondsCall.Get(), scene->queensCall.Get(), scene->kingCall.Get()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(markers[i]->GetSiblingIndex(), i + 1);
        EXPECT_FALSE(markers[i]->ActiveSelf());
    }
    const double start = engine.GameTime();
    for (int i = 0; i < 3; ++i) {
        // Marker i is due 0.37 s plus i + 1 delays after the event: with a delay of 1 s that would
        // be 1.37, 2.37 and 3.37 s. The first loop stops on the last frame before that moment, so
        // the check for a hidden marker is tight to one frame, and the second allows 0.2 s for it
        // to appear.
        const double due = start + 0.37 + d * (i + 1);
        while (engine.GameTime() + 0.05 < due - 1e-6) Step();
        EXPECT_FALSE(markers[i]->ActiveSelf()) << i;
        while (!markers[i]->ActiveSelf() && engine.GameTime() < due + 0.2) Step();
        EXPECT_TRUE(markers[i]->ActiveSelf()) << i;
        EXPECT_NEAR(engine.GameTime(), due, 0.06) << i;
    }
    EXPECT_FALSE(scene->trixCall->ActiveSelf());
    EXPECT_EQ(scene->activeDomainEffects.size(), 3u);
}

// The announcements play at 0, d and 2d in the sorted order; each marker punches to 1.2 and
// settles at 1.
TEST_F(TableOnFakeGame, ChosenContractsAreAnnouncedOneAfterTheOtherAndTheirMarkersPunchIn) {
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->preloadedDomainEffects.size(), 5u) << "one announcement per contract";
    // The announcements exist before any contract is chosen and wait inactive, so an active one
    // later means it is being played.
    for (const auto& [domain, effect] : scene->preloadedDomainEffects) {
        ASSERT_TRUE(effect);
        EXPECT_FALSE(effect->Object().ActiveSelf());
    }
    session.clock.SetDeltaTime(0.01);
    const float d = scene->playTimers.delayDeclaringPerDomain;
    game.kingdom.King = game.Seat(2);
    const std::vector<Domains> chosen{Domains::King, Domains::Queens, Domains::Diamonds};
    game.playerDidSelectDomains.Invoke(game.Seat(2), chosen, PlaySource::AIPlayer);
    // Taken after the event, with no frame in between, so an announcement shown inside the event
    // itself reads exactly 0 in the first pass of the loop.
    const double start = engine.GameTime();
    const Domains order[] = {Domains::Diamonds, Domains::Queens, Domains::King};
    double shownAt[3] = {-1, -1, -1};
    float peak = 0;
    EngineObject* king = scene->kingCall.Get();
    for (int f = 0; f < 400; ++f) {
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0 && scene->preloadedDomainEffects[order[i]]->Object().ActiveSelf())
                shownAt[i] = engine.GameTime() - start;
        // Transparency can only be judged before the first Step, while the fade has not moved on
        // yet; later frames would find it partly faded in.
        if (shownAt[0] == 0 && f == 0) {
            auto* group = scene->preloadedDomainEffects[order[0]]->Object().GetComponent<CanvasGroup>();
            ASSERT_NE(group, nullptr);
            EXPECT_LT(group->alpha, 0.5f) << "the announcement starts transparent";
        }
        // The punch is brief, so the largest scale is collected over all frames. Hidden frames are
        // left out because their scale says nothing about what is seen.
        if (king->ActiveSelf()) peak = std::max(peak, king->Transform().localScale.x);
        Step();
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shownAt[i], d * i, 0.02) << i;
    EXPECT_NEAR(peak, 1.2f, 0.03);
    EXPECT_FLOAT_EQ(king->Transform().localScale.x, 1.0f);
    EXPECT_FALSE(scene->preloadedDomainEffects[Domains::Trix]->Object().ActiveSelf());
    // The authored motion ends the announcement by itself.
    Advance(5);
    for (Domains dm : order) EXPECT_FALSE(scene->preloadedDomainEffects[dm]->Object().ActiveSelf());
}

// Fast Trix: a contract chosen twice carries "2x", the others no label; a contract chosen again
// later in the deal is neither announced nor punched in a second time (the list of one choice
// holds it once), and markers not chosen again zoom out.
TEST_F(TableOnFakeGame, FastTrixCountsAContractChosenTwiceAndKeepsEarlierMarkers) {
    ASSERT_NE(scene, nullptr);
    scene->gameOptions.isFastTrixEnabled = true;
    game.kingdom.King = game.Seat(1);
    // The kingdom's list holds every contract of the deal so far, while the event carries the
    // current choice. Here both are the same; in the second choice below they differ.
    game.kingdom.currentDomains = {Domains::Eats, Domains::King};
    game.playerDidSelectDomains.Invoke(game.Seat(1), game.kingdom.currentDomains, PlaySource::AIPlayer);
    const float d = scene->playTimers.delayDeclaringPerDomain;
    // The second marker is due at 0.37 + 2d, so this leaves about 0.23 s for it to come in.
    Advance(0.6 + 2 * d);
    EXPECT_TRUE(scene->eatsCall->ActiveSelf());
    EXPECT_TRUE(scene->kingCall->ActiveSelf());
    for (Domains dm : {Domains::Eats, Domains::King})
        EXPECT_FALSE(scene->GetDomainMultiplierText(dm)->Object().Parent()->ActiveSelf()) << ToString(dm);
    // Lets the first announcements run out. After that an active eats announcement can only be a
    // new one.
    Advance(3);
    EngineObject& eatsEffect = scene->preloadedDomainEffects[Domains::Eats]->Object();
    EngineObject& trixEffect = scene->preloadedDomainEffects[Domains::Trix]->Object();
    ASSERT_FALSE(eatsEffect.ActiveSelf());

    int eatsShown = 0;
    bool eatsAnnounced = false, trixAnnounced = false;
    // Eats now stands twice in the deal's list, which gives it the 2x label, while the event's
    // list below names it once.
    game.kingdom.currentDomains = {Domains::Eats, Domains::King, Domains::Eats, Domains::Trix};
    const std::vector<Domains> again{Domains::Eats, Domains::Trix};
    game.playerDidSelectDomains.Invoke(game.Seat(1), again, PlaySource::AIPlayer);
    const double until = engine.GameTime() + 0.6 + 2 * d;
    while (engine.GameTime() < until) {
        // Adds one for each frame in which the eats marker is smaller than full size. A second
        // punch or a zoom out would pass through such sizes, even if the marker ended up back at
        // 1.
        eatsShown += scene->eatsCall->Transform().localScale.x < 0.99f;
        eatsAnnounced |= eatsEffect.ActiveSelf();
        trixAnnounced |= trixEffect.ActiveSelf();
        Step();
    }
    EXPECT_EQ(eatsShown, 0) << "the eats marker stays as it was";
    EXPECT_FALSE(eatsAnnounced) << "announced once in this deal already";
    EXPECT_TRUE(trixAnnounced);
    EXPECT_TRUE(scene->trixCall->ActiveSelf());
    EXPECT_FALSE(scene->kingCall->ActiveSelf()) << "not chosen this time: zoomed out";
    Text* eats = scene->GetDomainMultiplierText(Domains::Eats);
    // The label is switched on and off through the parent of its text, so that object is checked
    // and not the text itself.
    EXPECT_TRUE(eats->Object().Parent()->ActiveSelf());
    EXPECT_EQ(eats->GetText(), "2x");
    for (Domains dm : {Domains::King, Domains::Trix, Domains::Queens, Domains::Diamonds})
        EXPECT_FALSE(scene->GetDomainMultiplierText(dm)->Object().Parent()->ActiveSelf()) << ToString(dm);
    // Three is the number of different contracts in the deal, Eats, King and Trix, not the four
    // entries of the list.
    EXPECT_EQ(scene->activeDomainEffects.size(), 3u);
}

// A team Trix deal: the revealed twos show on their seats, a played two greys its suit, the round's
// end fades them out.
TEST_F(TableOnFakeGame, TeamTrixTwosShowOnTheirSeatsAndAPlayedTwoIsMarked) {
    ASSERT_NE(scene, nullptr);
    scene->gameOptions.isTeamGame = true;
    game.trixGame = true;
    game.kingdom.currentDomains = {Domains::Trix};
    TrixTwoHolder holder;
    holder.playerIndex = 1;
    // Seat 1's hand is all spades, yet hearts is listed too: the indicators follow the list in the
    // event and not the cards the seat holds.
    holder.suits = {CardSuit::Spades, CardSuit::Hearts};
    const std::vector<TrixTwoHolder> holders{holder};
    game.playersRevealedTwos.Invoke(holders);
    Advance(0.5);
    TrixTwoIndicators& twos = (*scene->players.Get())[1]->twoIndicators;
    for (CardSuit suit : {CardSuit::Spades, CardSuit::Hearts}) {
        Image* image = twos.GetSuitIndicatorImage(suit);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->Object().ActiveSelf());
        EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    }
    EXPECT_FALSE(twos.GetSuitIndicatorImage(CardSuit::Clubs)->Object().ActiveSelf());
    game.RaisePlayerDidPlay(1, Card(CardRank::Num2, CardSuit::Spades), PlaySource::AIPlayer);
    Advance(0.5);
    // A played two is darkened and not hidden: its red falls below 0.6 while the hearts image,
    // whose two is still out, keeps full colour.
    EXPECT_LT(twos.GetSuitIndicatorImage(CardSuit::Spades)->color.r, 0.6f) << "the two of spades is played";
    EXPECT_FLOAT_EQ(twos.GetSuitIndicatorImage(CardSuit::Hearts)->color.r, 1.0f);
    for (int seat = 0; seat < 4; ++seat) {
        game.Seat(seat)->scores.setKing(*game.Seat(1));
        game.Seat(seat)->scores.AppendToLastScore(ScoreDetails::RoundScore, 0);
    }
    game.roundWillEnd.Invoke();
    Advance(3);
    EXPECT_FLOAT_EQ(twos.GetSuitIndicatorImage(CardSuit::Hearts)->color.a, 0.0f);
}

// RedealNoticeFor is static and needs no table, so this test runs even without a loaded scene.
TEST_F(TableOnFakeGame, RedealNoticesNameTheLastPlayerAndTheFirstContractListed) {
    TrixPlayer* a = game.Seat(1);
    TrixPlayer* b = game.Seat(2);
    // The same king of hearts stands under every contract, even Queens, so the notice can only
    // depend on which contract is listed and never on the cards.
    const std::vector<Card> cards{Card(CardRank::King, CardSuit::Hearts)};
    struct Case {
        RedealCriteria reasons;
        const char* term;
        TrixPlayer* named;
    };
    std::vector<Case> cases(6);
    cases[0].reasons[a][Domains::King] = cards;
    cases[0].term = "RedealMessageKing", cases[0].named = a;
    // The two parts of a notice can come from different entries: the contract is the one seat 1
    // lists, the name is that of seat 2, which comes last.
    cases[1].reasons[a][Domains::Queens] = cards;
    cases[1].reasons[b];  // the last player lists nothing: still the one named
    cases[1].term = "RedealMessageQueens", cases[1].named = b;
    cases[2].reasons[a][Domains::Trix] = cards;
    // Two contracts for one player: the one entered first, Trix, gives the notice.
    cases[2].reasons[a][Domains::King] = cards;
    cases[2].term = "RedealMessageTrix", cases[2].named = a;
    // A contract is listed here, but Diamonds has no notice of its own, so the result is empty
    // although the reasons are not.
    cases[3].reasons[a][Domains::Diamonds] = cards;
    cases[3].term = nullptr;
    cases[4].reasons[a];  // nobody lists a contract: Eats, no notice
    cases[4].term = nullptr;
    cases[5].term = nullptr;  // nobody
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto notice = TrixGameScene::RedealNoticeFor(cases[i].reasons);
        if (!cases[i].term) {
            EXPECT_FALSE(notice) << i;
            continue;
        }
        ASSERT_TRUE(notice) << i;
        EXPECT_EQ(notice->term, cases[i].term) << i;
        EXPECT_EQ(notice->playerName, cases[i].named->name) << i;
    }
}

TEST_F(TableOnFakeGame, TheRedealToastFadesInAtHalfASecondAndIsGoneBy4Point4) {
    ASSERT_NE(scene, nullptr);
    RedealCriteria reasons;
    reasons[game.Seat(3)][Domains::King] = {Card(CardRank::King, CardSuit::Hearts)};
    game.gameWillRedeal.Invoke(reasons);
    Toast& toast = *scene->toastMessage.Get();
    // The text is set and the object active inside the event itself; only the alpha keeps the
    // toast unseen at first.
    EXPECT_NE(toast.Shown().find("RedealMessageKing"), std::string::npos);
    EXPECT_TRUE(toast.Object().ActiveSelf());
    CanvasGroup& group = *toast.canvasGroup.Get();
    // The checks fall at 0.45 s (still transparent), 0.75 s (fully shown), 4.30 s (still active)
    // and 4.45 s (gone), each at a frame just beside the change it brackets.
    Advance(0.45);
    EXPECT_EQ(group.alpha, 0.0f);
    Advance(0.3);
    EXPECT_EQ(group.alpha, 1.0f);
    Advance(3.55);
    EXPECT_TRUE(toast.Object().ActiveSelf());
    Advance(0.15);
    EXPECT_FALSE(toast.Object().ActiveSelf());
}

TEST_F(TableOnFakeGame, TheLastCardOfTheDealPlaysItselfAfterFourTenths) {
    ASSERT_NE(scene, nullptr);
    game.Seat(0)->cards = {Card(CardRank::Ace, CardSuit::Spades)};
    game.reverting = true;
    game.RaiseStartDealing(3);
    game.reverting = false;
    // Tricks count from 0, so 12 is the last of the thirteen and the one card left is the only
    // possible play.
    game.trickIndex = 12;
    game.RaisePlayerWillPlay(0, {Card(CardRank::Ace, CardSuit::Spades)});
    // Brackets the delay of 0.4 s: no move at 0.35 s, exactly one at 0.45 s.
    Advance(0.35);
    EXPECT_TRUE(game.MovesOf(MoveKind::PlayCard).empty());
    Advance(0.1);
    ASSERT_EQ(game.MovesOf(MoveKind::PlayCard).size(), 1u);
    EXPECT_EQ(game.moves.back().card, Card(CardRank::Ace, CardSuit::Spades));
    // One play per turn: a second try does nothing.
    scene->PlaySelectedCardForLocalPlayer();
    EXPECT_EQ(game.MovesOf(MoveKind::PlayCard).size(), 1u);
}

TEST_F(TableOnFakeGame, AHandWithNothingToDeclareDeclaresNothingAtOnce) {
    ASSERT_NE(scene, nullptr);
    // The fixture gives seat 0 every heart, the king included, which could be declared under the
    // King contract, so its hand has to be exchanged first.
    game.Seat(0)->cards = game.Seat(3)->cards;  // clubs only: no king of hearts
    game.reverting = true;
    game.RaiseStartDealing(3);
    game.reverting = false;
    game.kingdom.currentDomains = {Domains::King};
    game.playersWillDeclare.Invoke();
    // No frame is stepped after the event, so the empty declaration must have been sent within it.
    ASSERT_EQ(game.MovesOf(MoveKind::Declare).size(), 1u);
    EXPECT_EQ(game.moves.back().declarer, game.Seat(0));
}

TEST_F(TableOnFakeGame, VoicesPlayOnlyAboveTheGate) {
    ASSERT_NE(scene, nullptr);
    GiveVoice(1, {"Goodbye"});
    std::vector<std::string> heard;
    scene->onVoiceClip = [&](int, const SoundAsset& s) { heard.push_back(s.name); };
    // The gate lies between these two volumes: 0.02 is silent and 0.03 is heard, with the same
    // seat and cue.
    Preferences::Instance().voicesVolume = 0.02f;
    EXPECT_FALSE(scene->PlayVoiceCue(game.Seat(1), VoiceCue::Goodbye));
    Preferences::Instance().voicesVolume = 0.03f;
    EXPECT_TRUE(scene->PlayVoiceCue(game.Seat(1), VoiceCue::Goodbye));
    EXPECT_EQ(heard, std::vector<std::string>{"Goodbye"});
    EXPECT_FALSE(scene->PlayVoiceCue(game.Seat(2), VoiceCue::Goodbye)) << "a seat without the cue is silent";
    game.reverting = true;
    EXPECT_FALSE(scene->PlayVoiceCue(game.Seat(1), VoiceCue::Goodbye)) << "no voice while replaying";
}

TEST_F(TableOnFakeGame, TheKingNamesItsContractsWithTheCombinedCueElseMixElseTheFirst) {
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> heard;
    scene->onVoiceClip = [&](int, const SoundAsset& s) { heard.push_back(s.name); };
    // Queens is chosen first, yet the combined cue is named King,Queens, so cue names do not
    // follow the order of the choice. The same holds for seat 3, which has neither a combined nor
    // a mix cue: it says King and not Queens.
    const std::vector<Domains> chosen{Domains::Queens, Domains::King};
    GiveVoice(1, {"King,Queens", "MixDomains", "King"});
    GiveVoice(2, {"MixDomains", "King"});
    GiveVoice(3, {"King", "Queens"});
    for (int s = 1; s <= 3; ++s) {
        // No time passes between the seats and each clip lasts 1 s, so a fresh queue keeps one
        // seat's clip from holding back the next.
        scene->voiceCueQueue = VoiceCueQueue(4);
        scene->PlayDomainVoiceCue(game.Seat(s), chosen);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"King,Queens", "MixDomains", "King"}));
}

TEST_F(TableOnFakeGame, PassingTwiceWithinSixSecondsSpeaksOnce) {
    ASSERT_NE(scene, nullptr);
    // The clip is only 0.5 s long and has ended well before the second pass at 3 s, so the silence
    // there comes from the six seconds and not from a voice still busy.
    GiveVoice(2, {"Pass"}, 0.5f);
    int heard = 0;
    scene->onVoiceClip = [&](int, const SoundAsset&) { ++heard; };
    game.playerWillPass.Invoke(game.Seat(2));
    Advance(3);
    game.playerWillPass.Invoke(game.Seat(2));
    EXPECT_EQ(heard, 1);
    // The third pass comes at 7 s, which is 7 s after the spoken one but only 4 s after the silent
    // one. It is heard, so a silent pass does not start the six seconds anew.
    Advance(4);
    game.playerWillPass.Invoke(game.Seat(2));
    EXPECT_EQ(heard, 2);
}

TEST_F(TableOnFakeGame, ConsecutiveDoublingsAreOneClipEachAndSuperKingIsSilent) {
    ASSERT_NE(scene, nullptr);
    // The voice does have a DoubleKing clip, so the silence for SuperK is a choice of the scene
    // and not a missing cue.
    GiveVoice(1, {"DoubleQS", "DoubleKing"});
    std::vector<std::string> heard;
    scene->onVoiceClip = [&](int, const SoundAsset& s) { heard.push_back(s.name); };
    game.kingdom.currentDomains = {Domains::Queens, Domains::King};
    DeclareParams dp(game.Seat(1), game.kingdom.currentDomains);
    // NormalSQ and SuperSQ follow each other and share one DoubleQS clip.
    dp.declares.emplace_back(Declares::NormalSQ, nullptr);
    dp.declares.emplace_back(Declares::SuperSQ, nullptr);
    dp.declares.emplace_back(Declares::SuperK, nullptr);
    game.playerDidDeclare.Invoke(dp, PlaySource::AIPlayer);
    // Long enough for a queued second clip to start, as each lasts 1 s.
    Advance(5);
    EXPECT_EQ(heard, std::vector<std::string>{"DoubleQS"});
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

TEST_F(TableOnFakeGame, ACardReportedBeforeTheDealIsShownOnceTheHandHasCards) {
    ASSERT_NE(scene, nullptr);
    // With no cards in the game's seat and nothing dealt, the reported ace has no widget to be
    // taken from and has to wait.
    game.Seat(2)->cards.clear();
    const Card card(CardRank::Ace, CardSuit::Diamonds);
    game.RaisePlayerDidPlay(2, card, PlaySource::AIPlayer);
    EXPECT_EQ(scene->pile->LastUICard(), nullptr);
    // The play has been waiting for 0.3 s when the hand arrives; the next check allows 0.2 s for
    // it to be tried again.
    Advance(0.3);
    game.Seat(2)->cards = {card, Card(CardRank::Num3, CardSuit::Diamonds)};
    game.reverting = true;
    game.RaiseStartDealing(1);
    game.reverting = false;
    Advance(0.2);
    ASSERT_NE(scene->pile->LastUICard(), nullptr);
    EXPECT_EQ(*scene->pile->LastUICard()->card, card);
}

TEST_F(TableOnFakeGame, APlayWaitingForItsHandHoldsBackTheLaterPlaysInOneSecondFrames) {
    ASSERT_NE(scene, nullptr);
    LogRecorder log;
    // Seat 3, dealt last, opens the diamonds with the jack before its hand has landed; the queen
    // (seat 2) and the ten (seat 1) come while it waits. Frames of 1 s land one delayed
    // step per dispatcher per frame, so the deal takes many frames.
    const Card jack(CardRank::Jack, CardSuit::Diamonds), queen(CardRank::Queen, CardSuit::Diamonds),
        ten(CardRank::Num10, CardSuit::Diamonds);
    // Exchanges card x of seat a with card y of seat b, so every hand keeps 13 cards and no card
    // exists twice. It gives seat 3 the jack and seat 1 the ten of diamonds, because a play can
    // only be shown from a hand that holds the card.
    auto swap = [&](int a, const Card& x, int b, const Card& y) {
        for (auto [seat, from, to] : {std::tuple{a, x, y}, std::tuple{b, y, x}}) {
            std::vector<Card> cards(game.Seat(seat)->cards.begin(), game.Seat(seat)->cards.end());
            std::replace(cards.begin(), cards.end(), from, to);
            game.Seat(seat)->cards = cards;
        }
    };
    swap(3, Card(CardRank::Jack, CardSuit::Clubs), 2, jack);
    swap(1, Card(CardRank::Num10, CardSuit::Spades), 2, ten);
    game.trixGame = true;
    session.clock.SetDeltaTime(1.0);
    game.RaiseStartDealing(3);
    game.RaisePlayerDidPlay(3, jack, PlaySource::AIPlayer);
    // Waits until seats 1 and 2 both have cards, at most 20 frames. A deal from seat 3 serves it
    // last, so its hand is still empty then and the jack has to wait while the other two plays
    // could be shown.
    for (int f = 0; f < 20 && (HandSize(1) == 0 || HandSize(2) == 0); ++f) Step();
    ASSERT_GT(HandSize(1) * HandSize(2), 0u);
    ASSERT_EQ(HandSize(3), 0u) << "the jack's hand has not landed yet";
    game.RaisePlayerDidPlay(2, queen, PlaySource::AIPlayer);
    game.RaisePlayerDidPlay(1, ten, PlaySource::AIPlayer);
    for (int f = 0; f < 60; ++f) Step();
    std::vector<Card> column;
    for (UICardWidget* c :
         scene->pile->trixPile.piles[static_cast<std::size_t>(CardSuit::Diamonds)].cardPlays.cards)
        column.push_back(*c->card);
    // The column is ordered by rank, so it would look the same in any order of play. The last card
    // laid down tells the orders apart: had the later plays gone ahead, it would be the jack.
    EXPECT_EQ(column, (std::vector<Card>{queen, jack, ten}));
    EXPECT_EQ(scene->pile->LastUICard()->card, ten) << "shown in the order played";
    EXPECT_EQ(HandSize(3), 12u);
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.kind != LogType::Error && line.kind != LogType::Exception) << line.text;
}

TEST_F(TableOnFakeGame, AnOwnPlayShownAfterTheNextOwnTurnBeganLeavesThatTurnPlayable) {
    ASSERT_NE(scene, nullptr);
    LogRecorder log;
    game.Seat(3)->cards.clear();
    game.reverting = true;
    game.RaiseStartDealing(3);
    game.reverting = false;
    // Seat 3 has no hand to take its card from: the own card timed out after it waits behind it
    // while the next own turn begins.
    game.RaisePlayerDidPlay(3, Card(CardRank::Ace, CardSuit::Clubs), PlaySource::AIPlayer);
    // Comes while the ace of clubs is still being retried, so it queues behind it and is shown
    // only after the next own turn has begun.
    game.RaisePlayerDidPlay(0, Card(CardRank::Num2, CardSuit::Hearts), PlaySource::RemotePlayerTimeout);
    game.RaisePlayerWillPlay(
        0, {Card(CardRank::Num3, CardSuit::Hearts), Card(CardRank::Num4, CardSuit::Hearts)});
    Advance(6);  // the waiting card's retries run out
    EXPECT_EQ(*scene->pile->LastUICard()->card, Card(CardRank::Num2, CardSuit::Hearts));
    UITrixCardLayout& hand = *scene->players->LocalPlayer()->trixCardLayout();
    EXPECT_TRUE(hand.isPlayingEnabled());
    // Exactly the three and four of hearts, the cards offered for the new turn, must stay
    // playable. Had the late card closed the turn, the count would be 0.
    int enabled = 0;
    for (UICardWidget* c : hand.uicards()) enabled += c->isEnabledForPlaying();
    EXPECT_EQ(enabled, 2);
    EXPECT_EQ(log.Count(LogType::Error), 1) << "the card nobody held";
}

TEST_F(TableOnFakeGame, TheRetryIsDroppedOnceTheTableIsLeft) {
    ASSERT_NE(scene, nullptr);
    LogRecorder log;
    game.RaisePlayerDidPlay(2, Card(CardRank::Ace, CardSuit::Diamonds), PlaySource::AIPlayer);
    scene->LeaveGameImmediately();
    // Ten seconds is longer than the retries last, since the six seconds in the test above were
    // enough for them to end with an error. No error here means that they stopped with the table.
    Advance(10);
    EXPECT_EQ(scene->pile->LastUICard(), nullptr);
    for (const auto& line : log.lines) EXPECT_NE(line.kind, LogType::Error) << line.text;
}

}  // namespace
}  // namespace oudiro::testsupport
