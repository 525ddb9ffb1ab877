/*
 * Drives the table scene with a scripted game and checks what the person sees and what moves reach
 * the game. The fixture deals each seat one suit and binds the scene to the game; a test then
 * raises game events or calls the scene, lets frames run where a view or banner needs them, and
 * looks at visible views, recorded moves or sounds. Static rating hooks catch the calls that leave
 * nothing on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableSceneFixture.h"
#include "support/FakeTrixGameHandler.h"
#include "table/TrixDeclarationView.h"
#include "table/TrixDomainSelector.h"
#include "tablescene/TrixGameOverPopup.h"

namespace oudiro::testsupport {
namespace {

using MoveKind = FakeTrixGameHandler::MoveKind;

// The shipped table bound to the scripted game, the person in seat 0 holding the hearts.
class PersonTable : public TableSceneTest {
protected:
    FakeTrixGameHandler game;
    std::vector<std::string> sounds;

    // Seat s gets the thirteen cards of suit s and is followed by seat (s + 1) % 4, so seat 3
    // leads back to seat 0.
    PersonTable() {
        for (int s = 0; s < 4; ++s) {
            std::vector<Card> cards;
            for (int r = 0; r < 13; ++r)
                cards.emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(s));
            game.Seat(s)->cards = cards;
            game.Seat(s)->nextPlayer = game.Seat((s + 1) % 4);
        }
        game.Seat(0)->type = PlayerType::Local;
        // If the template did not open, the binding is skipped and the ASSERT that begins each
        // test reports it.
        if (!scene) return;
        scene->InitializeGame(game);
        scene->onSoundEffect = [this](const std::string& name) { sounds.push_back(name); };
        session.clock.SetDeltaTime(0.05);
    }
    // This body runs before the members are destroyed, so the scene leaves while game and the
    // sounds list its callback writes to still exist.
    ~PersonTable() override {
        if (scene) scene->LeaveGameImmediately();
    }
    void Advance(double seconds) {
        // The 1e-6 keeps rounding in the summed frame times from adding a frame: Advance(1) at
        // 0.05 s should take 20 steps.
        const double until = engine.GameTime() + seconds - 1e-6;
        while (engine.GameTime() < until) Step();
    }
    // Returns the first visible T under root; null means that none is visible, though hidden ones
    // may exist.
    template <class T>
    T* Shown() const {
        for (T* v : root->GetComponentsInChildren<T>())
            if (v->isVisible()) return v;
        return nullptr;
    }
};

TEST_F(PersonTable, TheKingsSelectorOpensForThePersonAndTheChoiceGoesToTheGame) {
    ASSERT_NE(scene, nullptr);
    game.RaisePlayerWillSelectDomains(1);
    Step(2);
    EXPECT_EQ(Shown<TrixDomainSelector>(), nullptr) << "a computer king chooses alone";
    game.RaisePlayerWillSelectDomains(0);
    Step(2);
    TrixDomainSelector* selector = Shown<TrixDomainSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_FALSE(Hand().isSelectionEnabled) << "no card selection while the selector is open";
    selector->OnDomainSelected_Normal(Domains::Queens, true);
    selector->OnConfirmSelection();
    const auto moves = game.MovesOf(MoveKind::SetDomains);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].source, PlaySource::LocalPlayer);
}

TEST_F(PersonTable, APersonSittingOutSeesNoSelectorAndNoDeclarationView) {
    ASSERT_NE(scene, nullptr);
    game.RaiseStartDealing(3);
    Advance(1);
    // Set before both events. In the neighbouring tests, where the flag is not set, the same
    // events open the selector and the declaration view.
    scene->isLocalPlayerTimedOut = true;
    game.RaisePlayerWillSelectDomains(0);
    game.kingdom.currentDomains = {Domains::King};
    game.playersWillDeclare.Invoke();
    Step(2);
    EXPECT_EQ(Shown<TrixDomainSelector>(), nullptr);
    EXPECT_EQ(Shown<TrixDeclarationView>(), nullptr);
    EXPECT_TRUE(game.MovesOf(MoveKind::Declare).empty()) << "the game's own time-out answers";
}

TEST_F(PersonTable, TheDeclarationViewOpensForADeclarableKingAndConfirmsToTheGame) {
    ASSERT_NE(scene, nullptr);
    game.reverting = true;  // the hand at once
    game.RaiseStartDealing(3);
    game.reverting = false;
    game.kingdom.currentDomains = {Domains::King};
    game.playersWillDeclare.Invoke();
    Step(2);
    TrixDeclarationView* view = Shown<TrixDeclarationView>();
    ASSERT_NE(view, nullptr) << "the person holds the king of hearts";
    EXPECT_TRUE(Hand().declareModeEnabled);
    view->OnConfirm();
    ASSERT_EQ(game.MovesOf(MoveKind::Declare).size(), 1u);
}

TEST_F(PersonTable, FedQueensSoundWhenCutAtPlayOrUnderAHigherCardAtTheTricksEnd) {
    ASSERT_NE(scene, nullptr);
    game.kingdom.currentDomains = {Domains::Queens};
    const Card kingSpades(CardRank::King, CardSuit::Spades), queenHearts(CardRank::Queen, CardSuit::Hearts),
        queenSpades(CardRank::Queen, CardSuit::Spades);
    // The trick lists cards in playing order with their seats, and its last entry is the play
    // handed to PlayFeedingVoiceQueue. mustCut picks the moment: true for a cut at play, false for
    // the trick's end.
    struct Case {
        std::vector<std::pair<Card, int>> trick;
        bool mustCut;
        bool sounds;
        const char* what;
    };
    // The second and third cases hold the same trick and differ in mustCut alone: the queen of
    // spades is silent when played and sounds at the trick's end.
    const Case cases[] = {
        {{{kingSpades, 1}, {queenHearts, 0}}, true, true, "a queen thrown on a spades trick"},
        {{{kingSpades, 1}, {queenSpades, 0}}, true, false, "following suit is no cut"},
        {{{kingSpades, 1}, {queenSpades, 0}}, false, true, "the queen under the king at the trick's end"},
        {{{queenSpades, 0}, {kingSpades, 1}}, false, false, "the queen that opened the trick"},
        {{{queenSpades, 1}, {Card(CardRank::Num2, CardSuit::Spades), 0}}, false, false, "not a queen"},
    };
    for (const Case& c : cases) {
        sounds.clear();
        game.eat = Eat();
        for (const auto& [card, seat] : c.trick) game.eat.AddCardToEat(card, game.Seat(seat));
        const auto& last = c.trick.back();
        scene->PlayFeedingVoiceQueue(c.mustCut, game.Seat(last.second), last.first);
        // The empty check must come first, because back() on an empty vector is undefined. Another
        // sound in last place counts as no queen sound.
        EXPECT_EQ(!sounds.empty() && sounds.back() == "QueenEffect", c.sounds) << c.what;
    }
    // Replays the first case, which sounded under Queens, with the contract changed.
    game.kingdom.currentDomains = {Domains::Eats};
    sounds.clear();
    game.eat = Eat();
    game.eat.AddCardToEat(kingSpades, game.Seat(1));
    game.eat.AddCardToEat(queenHearts, game.Seat(0));
    scene->PlayFeedingVoiceQueue(true, game.Seat(0), queenHearts);
    EXPECT_TRUE(sounds.empty()) << "only under Queens";
}

TEST_F(PersonTable, MissionBannersComeOneAtATimeAndHoldTheRewardsTillTheLast) {
    ASSERT_NE(scene, nullptr);
    int overs = 0;
    ScopedSubscription end = scene->OnGameOverShown.Add([&] { ++overs; });
    LegacyUserMission first, second;
    first.coinReward = 10;
    second.coinReward = 20;
    scene->OnMissionComplete(first);
    scene->OnMissionComplete(second);
    auto banners = [&] { return root->GetComponentsInChildren<MissionCompletePanel>().size(); };
    EXPECT_EQ(banners(), 1u);
    EXPECT_EQ(scene->missionPanelQueue.pendingCompletedMissions.size(), 1u);
    TrixPlayerRewards rewards;
    rewards.finishPlace = FinishPlace::Second;
    game.gameDidEndWithRewards.Invoke(rewards);
    EXPECT_EQ(overs, 0) << "held while a banner shows";
    // The banner template's animation never ends in Destroy: its fallback timer moves the queue.
    Advance(4.2);
    // The second banner has replaced the first and the queue is empty, yet the popup still waits:
    // an empty queue is not enough while a banner shows.
    EXPECT_EQ(banners(), 1u);
    EXPECT_TRUE(scene->missionPanelQueue.pendingCompletedMissions.empty());
    EXPECT_EQ(overs, 0);
    Advance(4.2);
    EXPECT_EQ(banners(), 0u);
    EXPECT_EQ(overs, 1) << "the game-over popup after the last banner";
    TrixGameOverPopup* popup = Shown<TrixGameOverPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->finishPlace(), FinishPlace::Second);
    // The sprites are indexed from zero, so second place takes index 1.
    EXPECT_EQ(popup->medalImage->sprite, popup->soloMedalSprites[1]);
}

// The app-rating prompt counts a first place and each mission reward, never showing itself from
// the table; other places count nothing.
TEST_F(PersonTable, AFirstPlaceAndAMissionRewardCountTowardsTheRatingPrompt) {
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> counted;
    // These hooks are static and hold counted by reference, so they are cleared before the test
    // returns. Keep the checks in between as EXPECT: a failing ASSERT would return before the
    // clearing.
    TrixGameScene::appRatingWin = [&](bool show) { counted.push_back(show ? "win shown" : "win"); };
    TrixGameScene::appRatingMission = [&](bool show) {
        counted.push_back(show ? "mission shown" : "mission");
    };
    LegacyUserMission mission;
    mission.coinReward = 5;
    scene->OnMissionComplete(mission);
    EXPECT_EQ(counted, std::vector<std::string>{"mission"});
    // Outlasts the mission banner, which takes about 4.2 s in the test above, so it no longer
    // holds back the rewards.
    Advance(9);
    for (FinishPlace place : {FinishPlace::Third, FinishPlace::First}) {
        TrixPlayerRewards rewards;
        rewards.finishPlace = place;
        game.gameDidEndWithRewards.Invoke(rewards);
        Step(2);
    }
    // Two games ended but one win was counted, so third place added nothing, and show was false in
    // both calls.
    EXPECT_EQ(counted, (std::vector<std::string>{"mission", "win"}));
    TrixGameScene::appRatingWin = nullptr;
    TrixGameScene::appRatingMission = nullptr;
}

}  // namespace
}  // namespace oudiro::testsupport
