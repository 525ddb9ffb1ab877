/*
 * Plays the server's part in a match through a fake match scope and checks what the table scene,
 * its seat widgets and its popups show for it. The first fixture starts the client, connects the
 * network and lets the scene follow the fake scope; a test then begins a match, reports events on
 * the scope and steps the engine until their effect is due. One scope serves all matches of a
 * test, so a test that loops over cases leaves one table before it begins the next. The second
 * fixture needs no match: it links four seats into a ring and opens the report form over the main
 * menu, with one list of reported players shared between openings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "appservices/Preferences.h"
#include "client/ClientTestSupport.h"
#include "client/FeltboxDebugPreferences.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "gameserver/FeltboxUser.h"
#include "runtime/Routine.h"
#include "tablescene/PreGamePanel.h"
#include "tablescene/SittingOutView.h"
#include "tablescene/TableSceneTypes.h"
#include "tablescene/TrixGameScene.h"
#include "trix/rules/TrixPlayer.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro::clienttest {
namespace {

using Clock = std::chrono::system_clock;

// The client shell with the table shown by the fake match scope, as the server starts a match.
class OnlineTable : public ClientFixture {
protected:
    // Not owned here: the network's match scope holds it. It is set once in the constructor, so
    // what it recorded for one match is still there in the next one of the same test.
    FakeTrixMatchScope* match = nullptr;
    // The wall clock that the table reads through localNow. It stands still until a test adds to
    // it, so a time away is exactly the amount added, however long the test takes to run.
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1000);

    OnlineTable() {
        RegisterTableSceneTypes();
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        Preferences::Instance().voicesVolume = 0;
        Start();
        network->answers.AnswerNow();
        network->ConnectToMatchmaker(nullptr, HostAddress("play.test", 7777), "1.0");
        Step();
        match = network->MatchScope().get();
        TrixGameScene::ShowTableForMatches(*match);
        // Each step is worth 0.05 s from here on, which is also how exactly a test can hit a
        // moment. Checks around a deadline therefore keep at least 0.1 s of distance on both sides
        // of it.
        session.clock.SetDeltaTime(0.05);
    }

    // The result is checked for null before use where a table must have appeared, as the current
    // scene can be a different one, such as the main menu after a leave.
    TrixGameScene* Table() const { return Views::CurrentSceneAs<TrixGameScene>(); }

    // The server starts a match with the own player in seat 0.
    TrixGameScene& BeginMatch() {
        // Entering makes the match active, and InitializeGame then tells it the own seat. The
        // table is looked up after both calls.
        match->Enter();
        match->InitializeGame(0, TrixOptions(), "Layla", 3, 2);
        TrixGameScene* scene = Table();
        // A fatal gtest assertion works only in a function returning void, and this one returns a
        // reference. The exception ends the test as a failure instead of letting it use a null
        // scene.
        if (!scene) throw std::runtime_error("no table shown");
        // The lambda reads the fixture's clock at each call, so changing now is enough to move the
        // table's time. It belongs to one scene object and has to be set again for every new
        // table.
        scene->localNow = [this] { return now; };
        return *scene;
    }
    static FeltboxUser User(std::int32_t id, const std::string& name) {
        FeltboxUser u;
        u.userID(id);
        u.userName(name);
        return u;
    }
    // Steps whole frames until the time has passed. The target lies a millionth of a second early,
    // so a rounding error in the summed steps does not cost one frame more: with steps of 0.05 s,
    // 0.3 s ends after six frames even if the sum is 0.29999999.
    void Advance(double seconds) {
        const double until = engine.GameTime() + seconds - 1e-6;
        while (engine.GameTime() < until) Step();
    }
    // The seat number is the index into the table's widgets, unchecked. It is not relative to the
    // own player: after a rejoin in seat 2, the own hand is found at 2.
    UITrixPlayer& SeatWidget(TrixGameScene& scene, int seat) const { return *(*scene.players.Get())[seat]; }
    // A seat without a spinner counts as not shown, so a false result alone does not prove that
    // the widget exists. The tests also expect the spinner to be there at another moment.
    bool SpinnerShown(TrixGameScene& scene, int seat) const {
        Image* s = SeatWidget(scene, seat).readySpinner.Get();
        return s && s->Object().ActiveSelf();
    }
    bool CheckShown(TrixGameScene& scene, int seat) const {
        EngineObject* c = SeatWidget(scene, seat).readyCheck.Get();
        return c && c->ActiveSelf();
    }
    // The deal of a match: 13 cards of hearts and spades for the own seat, dealt by seat 3.
    std::vector<Card> Deal(TrixGameScene&) {
        // Ranks 0 to 6 of hearts and then 0 to 5 of spades make 7 + 6 = 13 cards. The order is
        // relied on by index: cards[3] and cards[5] are two different hearts.
        std::vector<Card> cards;
        for (int r = 0; r < 7; ++r) cards.emplace_back(static_cast<CardRank>(r), CardSuit::Hearts);
        for (int r = 0; r < 6; ++r) cards.emplace_back(static_cast<CardRank>(r), CardSuit::Spades);
        match->StartDealing(3, CardBundle(cards));
        // The cards fly into the hand over time; after this wait the callers find all 13 widgets
        // in place.
        Advance(2);
        return cards;
    }
    bool InMainMenu() const { return Views::IsCurrentSceneOfType<MainMenuScene>(); }
    // With no popup up the key is empty, so a missing message fails as a plain comparison instead
    // of a null access.
    std::string TopMessage() const {
        PopupView* p = TopPopupView();
        return p ? p->MessageKey() : std::string();
    }
    // Counts by name over the calls the fake has recorded, whichever match they came from. A test
    // with several matches compares the counts from before and after.
    int Calls(const std::string& name) const {
        const auto& c = match->answers.Calls();
        return static_cast<int>(std::count(c.begin(), c.end(), name));
    }
};

TEST_F(OnlineTable, TheMatchShowsTheTableWithThePreGamePanelAndItsReadyMarks) {
    TrixGameScene& scene = BeginMatch();
    EXPECT_EQ(scene.gameType(), GameType::Multiplayer);
    EXPECT_EQ(scene.onlineMatch(), match);
    // The count is exact: a subscription added to the table or dropped from it has to be changed
    // here too.
    EXPECT_EQ(scene.SubscriptionCount(), 21u);
    PreGamePanel* panel = scene.preGamePanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isInitialized());
    FeltboxButton& start = *panel->startGameButton.Get();
    EXPECT_TRUE(start.InteractionDisabled()) << "nobody else has sat down";
    for (int s = 1; s < 4; ++s) EXPECT_TRUE(SpinnerShown(scene, s)) << s;
    EXPECT_FALSE(SpinnerShown(scene, 0));

    // Seated and ready are two separate marks. Sitting in takes the spinner away but gives no
    // check mark yet, and this one player is enough to enable the start button while seats 2 and 3
    // are still empty.
    match->SitIn(1, User(41, "Omar"));
    Advance(0.3);
    EXPECT_FALSE(start.InteractionDisabled());
    EXPECT_FALSE(SpinnerShown(scene, 1));
    EXPECT_FALSE(CheckShown(scene, 1));
    match->PlayerReadied(1);
    Advance(0.3);
    EXPECT_TRUE(CheckShown(scene, 1));

    // The answer to the vote is held back, so the checks right after the click see what the panel
    // does by itself: the button goes off and the own check mark comes on.
    match->answers.AnswerLater(2);
    start.onClick.Invoke();
    EXPECT_FALSE(start.interactable) << "one vote";
    EXPECT_TRUE(CheckShown(scene, 0));
    EXPECT_EQ(Calls("VoteStartMatch"), 1);

    // Leaving the seat also takes back its readiness: the check mark set above goes and the
    // spinner returns, as for a seat never taken.
    match->SitOut(1);
    Advance(0.3);
    EXPECT_TRUE(SpinnerShown(scene, 1));
    EXPECT_FALSE(CheckShown(scene, 1));
    EXPECT_FALSE(SeatWidget(scene, 1).nameAreaRect->ActiveSelf()) << "no name";
}

TEST_F(OnlineTable, AStartAnnouncedWithNineSevenLeftCountsNineToZeroThenTheGameRemovesThePanel) {
    TrixGameScene& scene = BeginMatch();
    PreGamePanel* panel = scene.preGamePanel.Get();
    ASSERT_NE(panel, nullptr);
    Text& label = *panel->timerValueLabel->TextField();
    // Finer steps than the fixture's: the label is read about 50 times for each second it shows.
    session.clock.SetDeltaTime(0.02);
    // Part of a second counts down, not up: 9.7 s left starts at 9, so ten values appear in all
    // and 10 is not one of them.
    match->MatchWillStart(9.7f, {});
    std::vector<std::string> shown;
    const double start = engine.GameTime();
    while (engine.GameTime() - start < 9.8) {
        // Only changes are recorded. Each value is expected once, and a label that jumped back
        // would add an entry and fail the comparison.
        if (shown.empty() || shown.back() != label.GetText()) shown.push_back(label.GetText());
        Step();
    }
    // The loop reads the label before each step, so a change made by the very last step is picked
    // up here.
    if (shown.back() != label.GetText()) shown.push_back(label.GetText());
    const std::vector<std::string> expected{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(panel->timerTween().IsActive());

    match->GameWillStart();
    // The scene drops its reference at once, while the panel's object may still be fading. That is
    // why the object itself is looked for only after another half second.
    EXPECT_EQ(scene.preGamePanel.Get(), nullptr);
    EXPECT_TRUE(scene.IsGameStarted);
    Advance(0.5);
    EXPECT_EQ(scene.Object().FindChild("PreGamePanel"), nullptr) << "faded out and gone";
}

TEST_F(OnlineTable, ARejoinedMatchGetsNoPreGamePanel) {
    match->Enter();
    TrixDetailedState state;
    std::vector<Card> mine;
    for (int r = 0; r < 13; ++r) mine.emplace_back(static_cast<CardRank>(r), CardSuit::Clubs);
    // Takes the place of InitializeGame and StartDealing: the own seat and the cards held arrive
    // in one call. The checks follow without a single step, so a hand that flew in card by card
    // would fail them.
    match->RevertGame(std::move(state), 2, "Layla", 3, CardBundle(mine), 0, 0, 2);
    TrixGameScene* scene = Table();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->preGamePanel.Get(), nullptr);
    EXPECT_EQ(scene->players->localPlayerIndex, 2);
    EXPECT_EQ(SeatWidget(*scene, 2).cardLayout()->uicards().size(), 13u) << "the hand at once";
    EXPECT_EQ(SeatWidget(*scene, 0).cardLayout()->uicards().size(), 13u);
}

// A client rejoining a Trix deal gets its hand without the cards it has laid out already, and
// the layout with all of them: the hand keeps every card it holds, the layout shows the rest.
TEST_F(OnlineTable, ARejoinedTrixDealKeepsTheWholeOwnHandBesideTheLayout) {
    match->Enter();
    TrixDetailedState state;
    state.kingPlayerIndex = 1;
    state.currentDomains = {Domains::Trix};
    std::vector<Card> mine;
    for (int r = 0; r < 10; ++r) mine.emplace_back(static_cast<CardRank>(r), CardSuit::Clubs);
    // Laid out before the rejoin: the own jack of hearts, then two other seats' cards.
    const std::vector<std::pair<std::int32_t, Card>> laid{{2, Card(CardRank::Jack, CardSuit::Hearts)},
                                                          {3, Card(CardRank::Queen, CardSuit::Hearts)},
                                                          {0, Card(CardRank::Num10, CardSuit::Hearts)}};
    // A card laid out has left its seat's hand, so each entry lowers that seat's count by one:
    // seats 2, 3 and 0 here, while seat 1 keeps its count.
    for (const auto& entry : laid) {
        state.playedCards.push_back(entry);
        --state.playerStates[static_cast<std::size_t>(entry.first)].numCardsInHand;
    }
    match->RevertGame(std::move(state), 2, "Layla", 3, CardBundle(mine), 0, 0, 2);
    TrixGameScene* scene = Table();
    ASSERT_NE(scene, nullptr);
    Advance(1);
    UICardLayout& hand = *SeatWidget(*scene, 2).cardLayout();
    std::vector<Card> held;
    for (UICardWidget* v : hand.uicards()) held.push_back(*v->card);
    // The hand may arrange its cards as it likes, so both sides are sorted and only the set of
    // cards is compared.
    std::sort(held.begin(), held.end());
    std::vector<Card> expected = mine;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected) << "no card of the hand went to the layout";
    // Compared unsorted, unlike the hand: the layout must have taken the cards in the order they
    // were laid, jack, queen, ten.
    std::vector<Card> shown;
    for (UICardWidget* v : scene->pile->trixPile.addOrder.cards) shown.push_back(*v->card);
    std::vector<Card> all;
    for (const auto& [seat, card] : laid) all.push_back(card);
    EXPECT_EQ(shown, all);
}

TEST_F(OnlineTable, TheOwnCardShowsAtOnceAndTheServersReportSettlesIt) {
    struct Case {
        const char* name;
        int reported;  // index into the hand; -1 the card played
    };
    // In both cases cards[5] is played. The server then reports either that card or cards[3]; in
    // the second case cards[5] must go back to the hand and cards[3] lie on the pile instead, so
    // the hand ends with 12 cards either way.
    for (const Case c : {Case{"the same card", -1}, Case{"another card", 3}}) {
        SCOPED_TRACE(c.name);
        TrixGameScene& scene = BeginMatch();
        match->GameWillStart();
        const std::vector<Card> cards = Deal(scene);
        UITrixCardLayout& hand = *SeatWidget(scene, 0).trixCardLayout();
        ASSERT_EQ(hand.uicards().size(), 13u);
        for (int s = 1; s < 4; ++s)
            for (UICardWidget* v : SeatWidget(scene, s).cardLayout()->uicards())
                EXPECT_FALSE(v->card.has_value()) << "a remote hand holds placeholders only";

        // Sorting moves the widgets, so the order is recorded only after they have settled. It is
        // the order that the hand must still have at the end, less the reported card.
        hand.SortCards();
        Advance(1);
        // The scope is the same for both cases, so the card sent in the first would still be
        // listed in the second.
        match->playedCards.clear();
        std::vector<Card> order;
        for (UICardWidget* v : hand.uicards()) order.push_back(*v->card);
        match->LocalPlayerWillPlayCard(0, CardBundle(cards));
        const Card played = cards[5];
        hand.SelectCard(played);
        scene.PlaySelectedCardForLocalPlayer();
        UITrixPile& pile = *scene.pile.Get();
        // No step lies between playing the card and this check: the pile has to show it within the
        // call itself.
        ASSERT_EQ(pile.standardPile.cardPlays.cards.size(), 1u) << "shown before the server answers";
        EXPECT_EQ(*pile.standardPile.cardPlays.cards[0]->card, played);
        EXPECT_EQ(match->playedCards, std::vector<Card>{played});

        const Card reported = c.reported < 0 ? played : cards[static_cast<std::size_t>(c.reported)];
        match->PlayerDidPlayCard(0, reported);
        Advance(1);
        ASSERT_EQ(pile.standardPile.cardPlays.cards.size(), 1u) << "never both";
        EXPECT_EQ(*pile.standardPile.cardPlays.cards[0]->card, reported);
        std::vector<Card> now;
        for (UICardWidget* v : hand.uicards()) now.push_back(*v->card);
        std::vector<Card> expected = order;
        expected.erase(std::find(expected.begin(), expected.end(), reported));
        EXPECT_EQ(now, expected) << "the first card back in the hand's own order";
        // Ends this table so that the next case begins its match with a new one.
        scene.LeaveGameImmediately();
        Step();
    }
}

// The server may ask for a card while the deal still flies into the hand one card at a time: the
// auto-played turn waits for the offered card to land instead of letting the turn time out.
TEST_F(OnlineTable, AnAutoPlayedTurnAskedWhileTheDealLandsPlaysTheOfferedCard) {
    std::vector<Card> cards;
    for (int r = 0; r < 13; ++r)
        cards.emplace_back(static_cast<CardRank>(r), r % 2 ? CardSuit::Clubs : CardSuit::Hearts);
    // A first match shows the order the cards land in: the hand's own order.
    Card lastToLand = cards.front();
    {
        // This table serves only to learn which card lands last. The second match deals the same
        // cards, so the same one must be the last again.
        TrixGameScene& scene = BeginMatch();
        match->GameWillStart();
        match->StartDealing(3, CardBundle(cards));
        Advance(3);
        lastToLand = *SeatWidget(scene, 0).trixCardLayout()->uicards().back()->card;
        scene.LeaveGameImmediately();
        Step();
    }
    TrixGameScene& scene = BeginMatch();
    match->GameWillStart();
    match->StartDealing(3, CardBundle(cards));
    Advance(0.3);
    UITrixCardLayout& hand = *SeatWidget(scene, 0).trixCardLayout();
    // Guards the premise: if the card had landed already, the turn below would pass without any
    // waiting.
    ASSERT_FALSE(hand.HasCard(lastToLand)) << "the deal is still landing";
    // A global switch that outlives the test. It is turned off again below by a plain assignment,
    // so no fatal assertion may stand in between, or auto-play would stay on for later tests.
    FeltboxDebugPreferences::enableAutoPlay = true;
    match->playedCards.clear();
    // One single card is offered, the one still in flight, so auto-play cannot satisfy the turn
    // with a card that has landed.
    match->LocalPlayerWillPlayCard(0, CardBundle(std::vector<Card>{lastToLand}));
    Advance(4);
    FeltboxDebugPreferences::enableAutoPlay = false;
    EXPECT_EQ(match->playedCards, std::vector<Card>{lastToLand});
    EXPECT_EQ(hand.uicards().size(), cards.size() - 1);
    EXPECT_FALSE(hand.HasCard(lastToLand));
    scene.LeaveGameImmediately();
    Step();
}

// The online entry makes the tick-tock source, silent until the local turn's last 3.7 s.
TEST_F(OnlineTable, TheOnlineTableTicksForTheLastSecondsOfTheOwnTurn) {
    // Set before the match begins, because the table's tick source is expected to carry this
    // volume as soon as the table is shown.
    Preferences::Instance().sfxVolume = 0.6f;
    TrixGameScene& scene = BeginMatch();
    AudioSource* tick = scene.tickTockSource.Get();
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(&tick->Object(), &scene.Object());
    EXPECT_FALSE(tick->IsPlaying());
    EXPECT_FLOAT_EQ(tick->Volume(), 0.6f);
    if (!tick->clip) {
        // A clip of its own, so playing can be seen without the shipped sound bundle.
        tick->clip = &engine.Resources().AddClip(AudioClip{"tick", 44100, 1, {}, 10.0f, 0});
    }
    match->GameWillStart();
    Deal(scene);
    const float timer = scene.playTimers.autoPlayTimer;
    // The wait below is this time less 3.9 s, which makes sense only for a turn longer than the
    // ticking.
    ASSERT_GT(timer, 3.7f);
    match->LocalPlayerWillPlayCard(0, CardBundle(std::vector<Card>{Card(CardRank::Num2, CardSuit::Hearts)}));
    // Stops 3.9 s before the turn's end, 0.2 s ahead of the ticking. The next 0.4 s lead to 3.5 s
    // before the end, 0.2 s past its start, so a shift of more than that in either direction
    // fails.
    Advance(timer - 3.7 - 0.2);
    EXPECT_FALSE(tick->IsPlaying());
    Advance(0.4);
    EXPECT_TRUE(tick->IsPlaying());
    scene.LeaveGameImmediately();
    Step();
}

TEST_F(OnlineTable, SittingOutShowsThirtySecondsAndRejoiningHidesItWithoutLeaving) {
    TrixGameScene& scene = BeginMatch();
    match->GameWillStart();
    match->PlayerEnteredTimeout(0);
    Step();
    EXPECT_TRUE(scene.isLocalPlayerTimedOut);
    // The view hangs beside the table under the same parent, not inside it, so it is searched for
    // from there. The same lookup must find nothing after the rejoin.
    auto* overlay = scene.Object().Parent()->FindChild("SittingOutView(Clone)");
    SittingOutView* view = overlay ? overlay->GetComponent<SittingOutView>() : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kickTimerLabel->TextField()->GetText(), "30");

    // The event names a seat, and the table has to compare it with its own: the return of seat 1
    // must not end the countdown of seat 0.
    match->PlayerExitedTimeout(1);
    Step();
    EXPECT_TRUE(view->kickTimerTween().IsActive()) << "another player's return leaves it up";

    match->answers.AnswerLater(2);
    view->rejoinButton->onClick.Invoke();
    Advance(1);
    EXPECT_FALSE(scene.isLocalPlayerTimedOut);
    EXPECT_EQ(scene.Object().Parent()->FindChild("SittingOutView(Clone)"), nullptr);
    // Longer than the 30 seconds of the countdown, so one that went on running behind the hidden
    // view would have sent its leave by now.
    Advance(35);
    EXPECT_EQ(Calls("LeaveMatch"), 0) << "the stopped countdown cannot leave";
    EXPECT_EQ(Table(), &scene);
}

TEST_F(OnlineTable, ThirtySecondsSittingOutLeaveTheMatchWithTheRemovedMessage) {
    BeginMatch();
    match->GameWillStart();
    match->PlayerEnteredTimeout(0);
    // The two waits end at 29.5 s and 30.5 s, on either side of the 30 second limit. The leave
    // must be missing at the first and sent exactly once by the second.
    Advance(29.5);
    EXPECT_EQ(Calls("LeaveMatch"), 0);
    Advance(1);
    EXPECT_EQ(Calls("LeaveMatch"), 1);
    EXPECT_TRUE(InMainMenu());
    EXPECT_EQ(TopMessage(), "RemovedFromMatchForTimingOut");
}

TEST_F(OnlineTable, APauseOfFifteenSecondsDisconnectsAndOneJustShortDoesNot) {
    for (const auto& [away, disconnects] : std::vector<std::pair<std::chrono::milliseconds, bool>>{
             {std::chrono::milliseconds(14900), false}, {std::chrono::milliseconds(15000), true}}) {
        SCOPED_TRACE(away.count());
        TrixGameScene& scene = BeginMatch();
        ASSERT_TRUE(network->IsConnected());
        // No step is made while paused. The table measures the absence with localNow, so only the
        // change of now counts: 14,900 ms keeps the connection, and exactly 15,000 ms already ends
        // it.
        engine.SetPaused(true);
        now += away;
        engine.SetPaused(false);
        EXPECT_EQ(!network->IsConnected(), disconnects);
        // With the connection kept, the table is still up and has to be left by hand before the
        // next match.
        if (!disconnects) scene.LeaveGameImmediately();
        // Back for the next case.
        network->ConnectToMatchmaker(nullptr, HostAddress("play.test", 7777), "1.0");
        Step();
    }
}

TEST_F(OnlineTable, AMatchStillGoneTwoAndAHalfSecondsAfterReconnectingEndsTheTable) {
    struct Case {
        const char* name;
        bool serverTakesUsBack;
    };
    for (const Case c : {Case{"taken back", true}, Case{"gone", false}}) {
        SCOPED_TRACE(c.name);
        TrixGameScene& scene = BeginMatch();
        match->GameWillStart();
        network->KeepAlive = false;  // the reconnect is the test's
        network->DropConnection(0);
        ASSERT_NE(scene.noConnectionCanvas.Get(), nullptr);
        EXPECT_TRUE(scene.noConnectionCanvas->Object().ActiveSelf());
        EXPECT_EQ(Table(), &scene) << "the table stays while reconnecting";
        network->Connect("play.test", 7777);
        ASSERT_TRUE(network->Matchmaker().IsActive());
        // Entering again stands for the server taking the player back. In the other case the scope
        // stays as the lost connection left it.
        if (c.serverTakesUsBack) match->Enter();
        // 2.4 s and then 2.6 s after reconnecting lie on either side of the 2.5 s limit. Until
        // then the table stays in both cases, as the server may still answer.
        Advance(2.4);
        EXPECT_EQ(Table(), &scene);
        Advance(0.2);
        if (c.serverTakesUsBack) {
            EXPECT_EQ(Table(), &scene);
            scene.LeaveGameImmediately();
        } else {
            EXPECT_TRUE(InMainMenu());
            EXPECT_EQ(TopMessage(), "MatchDoesNotExist");
            View::HideAllPopups();
        }
        Step();
    }
}

TEST_F(OnlineTable, AKickLeavesTheTableWithTheRemovedMessage) {
    TrixGameScene& scene = BeginMatch();
    match->GameWillStart();
    bool fired = false;
    // Due after 1 s, within the 2 s waited below. It would run if the table's routines went on
    // after the kick.
    scene.routiner()->Delay(1, [&] { fired = true; });
    match->LocalPlayerKicked();
    EXPECT_EQ(match->matchmakerScope.EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::None);
    Advance(2);
    EXPECT_TRUE(InMainMenu());
    EXPECT_EQ(TopMessage(), "RemovedFromMatchForTimingOut");
    EXPECT_FALSE(fired);
}

TEST_F(OnlineTable, ASeatTapWhoseProfileCannotBeFetchedLeavesNoOverlayUp) {
    TrixGameScene& scene = BeginMatch();
    match->SitIn(1, User(4141, "Omar"));
    ASSERT_TRUE(match->Players()[1]->userProfile);
    scene.OnPlayerUIClicked(match->Players()[1]->userProfile);
    // The overlay is up straight after the tap, before any step. Without this check, the wait
    // below would also succeed for an overlay that had not been shown at all.
    EXPECT_TRUE(LoadingOverlay::IsShown()) << "while the profile is fetched";
    ASSERT_TRUE(StepUntil([] { return !LoadingOverlay::IsShown(); }, 40)) << "the failed fetch hides it";
    EXPECT_EQ(ProfilePopupOpener::OpenCount(), 0);
}

TEST_F(OnlineTable, LeavingSendsTheLeaveOnlyWhileTheMatchIsActiveAndNothingOfTheTableRunsAfter) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "already left");
        TrixGameScene& scene = BeginMatch();
        match->GameWillStart();
        // Leaving comes straight after the deal has started, with no step between, so the table
        // goes while there is dealing to do. Thirteen equal cards will do, as their faces are not
        // looked at.
        match->StartDealing(0, CardBundle(std::vector<Card>(13, Card(CardRank::Num2, CardSuit::Hearts))));
        int fired = 0;
        scene.routiner()->Delay(0.5, [&] { ++fired; });
        const int before = Calls("LeaveMatch");
        // Exit ends the match before the table is left. The table must still close, but with no
        // match to leave it sends nothing.
        if (!active) match->Exit();
        scene.LeaveGameImmediately();
        EXPECT_EQ(Calls("LeaveMatch") - before, active ? 1 : 0);
        EXPECT_EQ(match->matchmakerScope.EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::None);
        // Far longer than the half second of the delayed call, so anything the table left running
        // has time to show itself.
        Advance(10);
        EXPECT_EQ(fired, 0);
        EXPECT_TRUE(InMainMenu());
    }
}

}  // namespace
}  // namespace oudiro::clienttest

#include "tablescene/ReportPlayerPopup.h"

namespace oudiro::clienttest {
namespace {

// The report form over a table of the local player (seat 0), a person in seat 1 and computers.
class ReportForm : public ClientFixture {
protected:
    // Owns the players. The links between them, the list of reported players and the form's panels
    // hold plain pointers into it, so it must stay unchanged once the ring is linked.
    std::vector<std::unique_ptr<TrixPlayer>> seats;
    // Filled by the form when a report is confirmed. It belongs to the fixture and not to a popup,
    // so a form opened later knows who has been reported already.
    std::vector<TrixPlayer*> reported;
    ReportPlayerPopup* popup = nullptr;

    ReportForm() {
        RegisterTableSceneTypes();
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        Start();
        for (int i = 0; i < 4; ++i) {
            seats.push_back(TrixPlayer::CreatePlayer("", PlayerType::Computer));
            seats.back()->seatingIndex = i;
        }
        // Links the seats into a ring. Adding 3 steps back by one without going negative: seat 0
        // gets (0 + 3) % 4 = 3 as previous and seat 1 as next.
        for (int i = 0; i < 4; ++i) {
            seats[static_cast<std::size_t>(i)]->SetNext(seats[static_cast<std::size_t>((i + 1) % 4)].get());
            seats[static_cast<std::size_t>(i)]->previous = seats[static_cast<std::size_t>((i + 3) % 4)].get();
        }
        // Seat 0 becomes the local player and seat 1 a person; seats 2 and 3 stay computers, which
        // leaves one player who can be reported.
        seats[0]->SetToLocal("Layla", 3);
        FeltboxUser omar;
        omar.userID(41);
        omar.userName("Omar");
        seats[1]->SetToRemote(std::make_shared<FeltboxUser>(omar));
        FeltboxSceneUtility::ShowMainMenuScene(true);
        Step(5);
    }
    // Makes a new popup on each call and points the fixture at it, so Panel then means the newest
    // form. References to panels taken earlier still mean the older one.
    ReportPlayerPopup& Open() {
        EngineObject* o = engine.Templates().Instantiate("ui/tablescene/ReportPlayerPopup.json", client);
        popup = o ? o->GetComponent<ReportPlayerPopup>() : nullptr;
        if (!popup) throw std::runtime_error("no report popup");
        popup->Show();
        std::vector<TrixPlayer*> all;
        for (auto& s : seats) all.push_back(s.get());
        popup->Initialize(all, reported);
        // Hands over the two categories directly. It follows Initialize, which gives the panels
        // their players and the list of those already reported.
        popup->Fill({{"Bad language", true, ""}, {"Cheating", true, ""}});
        Step();
        return *popup;
    }
    // Panels in order: the player before the local one (seat 3), opposite (2), after (1).
    ReportPlayerPanel& Panel(int i) const { return *popup->reportPanels[static_cast<std::size_t>(i)].Get(); }
    // The category area is switched by an object two levels above the grid, so moving the grid in
    // the template changes what is read here.
    static bool CategoriesShown(const ReportPlayerPanel& p) {
        return p.grid->Parent()->Parent()->ActiveSelf();
    }
    std::string TopMessage() const {
        PopupView* p = TopPopupView();
        return p ? p->MessageKey() : std::string();
    }
};

TEST_F(ReportForm, OnlyThePersonOfTheTableCanBeReportedAndOnlyOnce) {
    ReportPlayerPopup& form = Open();
    EXPECT_EQ(Panel(2).player(), seats[1].get());
    // Panels 0 and 1 belong to seats 3 and 2, the two computers.
    for (int i : {0, 1}) {
        EXPECT_FALSE(Panel(i).playerPanel->Object().ActiveSelf()) << "a computer has no profile";
        EXPECT_FALSE(CategoriesShown(Panel(i)));
    }
    ReportPlayerPanel& omar = Panel(2);
    EXPECT_TRUE(omar.playerPanel->Object().ActiveSelf());
    ASSERT_EQ(omar.cells().size(), 2u);
    EXPECT_EQ(ReportTypeCell::TermOf(omar.cells()[0]->reportType), "OneTime/Report_Badlanguage");

    // A category chosen, then taken back: the panel stays chosen and confirming asks for one.
    omar.cells()[1]->toggle->SetIsOn(true);
    EXPECT_EQ(form.selectedReportPanel(), &omar);
    // The background tells the two states apart: opacity 0.15 with a category chosen, 0.05 once it
    // is taken back.
    EXPECT_FLOAT_EQ(omar.backgroundImage->color.a, 0.15f);
    omar.cells()[1]->toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(omar.backgroundImage->color.a, 0.05f);
    // No category is on, so confirming must bring up the message and leave the list empty.
    form.OnConfirmReport();
    EXPECT_EQ(TopMessage(), "NoReportTypeSelected");
    EXPECT_TRUE(reported.empty());
    View::HideAllPopups();
    Step();

    omar.cells()[0]->toggle->SetIsOn(true);
    omar.cells()[1]->toggle->SetIsOn(true);
    EXPECT_FALSE(omar.cells()[0]->toggle->IsOn()) << "one category at most";
    form.OnConfirmReport();
    // One entry, although both categories were switched on: the second had turned the first off.
    EXPECT_EQ(reported, std::vector<TrixPlayer*>{seats[1].get()});

    // A new form with the same list of reported players. Its panel for seat 1 must show the mark
    // and offer no categories, so a second report cannot be chosen.
    Open();
    EXPECT_TRUE(Panel(2).reportIndicator->ActiveSelf());
    EXPECT_TRUE(Panel(2).cells().empty()) << "reported once per game-over popup";
}

}  // namespace
}  // namespace oudiro::clienttest
