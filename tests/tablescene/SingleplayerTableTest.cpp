#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TableSceneFixture.h"

namespace oudiro::testsupport {
namespace {

TEST_F(TableSceneTest, AnAutoPlayedGameReachesItsEndWithoutAnError) {
    ASSERT_NE(scene, nullptr) << "the table template did not open";
    LogRecorder log;
    FeltboxDebugPreferences::enableAutoPlay = true;
    bool ended = false;
    ScopedSubscription end = scene->OnGameOverShown.Add([&] { ended = true; });
    scene->InitializeForSingleplayer(4242, false, true, TrixOptions());
    EXPECT_EQ(scene->SubscriptionCount(), 21u);
    session.clock.SetDeltaTime(0.1);
    // Coarse frames: one due step per dispatcher per frame still lets the game run through.
    for (int i = 0; i < 200000 && !ended; ++i) Step();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(Game().IsGameOver());
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.kind != LogType::Error && line.kind != LogType::Exception) << line.text;
    EXPECT_FALSE(std::filesystem::exists(TrixGameCore::SavePath())) << "a finished game leaves no save";
    // Auto-play asks for the next game 5 s after the end.
    for (int i = 0; i < 45; ++i) Step();
    EXPECT_TRUE(Game().IsGameOver()) << "not before 5 s";
    for (int i = 0; i < 10; ++i) Step();
    ASSERT_FALSE(Game().IsGameOver());
    EXPECT_EQ(scene->SubscriptionCount(), 21u);
    int plays = 0;
    ScopedSubscription counting =
        Game().OnPlayerDidPlay().Add([&](TrixPlayer*, const Card&, PlaySource) { ++plays; });
    for (int i = 0; i < 400; ++i) Step();
    EXPECT_GT(plays, 0) << "the new game runs";
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

TEST_F(TableSceneTest, ADealIsPlayedByTapsOnTheTable) {
    ASSERT_NE(scene, nullptr);
    TrixOptions options;
    options.isDeclaringEnabled = false;  // the declaration view is not on this table
    scene->InitializeForSingleplayer(1717, false, true, options);
    // The person's contract choice, as the selector would send it.
    ScopedSubscription choose =
        Game().OnPlayerWillSelectDomains().Add([&](TrixPlayer* king, const DomainSelector& offer) {
            if (!king->isLocal()) return;
            std::vector<Domains> selectable = *offer.selectableDomains;
            TrixOptions o = offer.options;
            Routine::GlobalDelay(0.3f, [this, selectable, o] {
                DomainSelector choice(o, selectable);
                StubController::ChooseDomains(choice, o);
                Game().SetDomains(choice, PlaySource::LocalPlayer);
            });
        });
    int played = 0;
    ScopedSubscription count =
        Game().OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource source) {
            if (p->isLocal() && source == PlaySource::LocalPlayer) ++played;
        });
    bool dealOver = false;
    ScopedSubscription end = Game().OnRoundWillEnd().Add([&] { dealOver = true; });
    session.clock.SetDeltaTime(0.05);
    for (int f = 0; f < 4000 && !dealOver; ++f) {
        UITrixCardLayout& hand = Hand();
        if (hand.isPlayingEnabled() && !hand.uicards().empty()) {
            UICardWidget* best = nullptr;
            for (UICardWidget* c : hand.uicards())
                if (c->isEnabledForPlaying() &&
                    (!best || std::abs(c->Transform().WorldPosition().x - 270) <
                                  std::abs(best->Transform().WorldPosition().x - 270)))
                    best = c;
            if (best) {
                // A tap on the card selects it; a tap on the pile plays it.
                if (!hand.HasCardSelected() || &hand.SelectedCard() != best) {
                    TapAt(best->Transform().WorldPosition());
                    Step(8);
                }
                if (Hand().isPlayingEnabled())
                    TapAt(scene->pile->Transform().WorldPosition() + Vector2{0, 120});
            }
        }
        Step();
    }
    ASSERT_TRUE(dealOver) << played << " state " << static_cast<int>(Game().State()) << " active "
                          << (Game().ActivePlayer() ? Game().ActivePlayer()->seatingIndex : -1) << " playing "
                          << Hand().isPlayingEnabled() << " cards " << Hand().uicards().size() << " enabled "
                          << std::count_if(Hand().uicards().begin(), Hand().uicards().end(),
                                           [](UICardWidget* c) { return c->isEnabledForPlaying(); })
                          << " selected " << Hand().HasCardSelected() << " selection "
                          << Hand().isSelectionEnabled << " cb " << static_cast<bool>(Hand().OnCardPlayed);
    EXPECT_GT(played, 0) << "the person's cards went through taps";
}

TEST_F(TableSceneTest, AGameLeftMidTrickIsKeptAndResumedFromItsFile) {
    ASSERT_NE(scene, nullptr);
    FeltboxDebugPreferences::enableAutoPlay = true;
    TrixOptions options;
    options.isDeclaringEnabled = false;
    scene->InitializeForSingleplayer(2024, false, true, options);
    session.clock.SetDeltaTime(0.05);
    auto midTrick = [&] {
        return !Game().IsTrixGame() && Game().State() == GameStates::Playing &&
               Game().CurrentEat().cards.size() == 2;
    };
    for (int f = 0; f < 20000 && !midTrick(); ++f) Step();
    ASSERT_TRUE(midTrick());
    const std::vector<Card> open = Game().CurrentEat().cards;
    const int trick = Game().CurrentTrickIndex();
    FeltboxDebugPreferences::enableAutoPlay = false;
    scene->LeaveGameImmediately();
    ASSERT_TRUE(std::filesystem::exists(TrixGameCore::SavePath())) << "an unfinished game is kept";
    root->Destroy();
    Step();

    root = engine.Templates().Instantiate("ui/tablescene/TrixGameScene.json");
    scene = root->GetComponent<TrixGameScene>();
    scene->InitializeForSingleplayer(0, true, true, TrixOptions());
    EXPECT_EQ(Game().CurrentTrickIndex(), trick);
    EXPECT_EQ(Game().CurrentEat().cards, open);
    UICardWidget* last = scene->pile->LastUICard();
    ASSERT_NE(last, nullptr) << "the open trick is on the pile again";
    EXPECT_EQ(*last->card, open.back());
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// Every seat's name plate carries its player's name, the computer characters' too, and stays
// drawn once the deal is on the table.
TEST_F(TableSceneTest, EverySeatShowsItsPlayersName) {
    ASSERT_NE(scene, nullptr);
    scene->InitializeForSingleplayer(2468, false, true, TrixOptions());
    session.clock.SetDeltaTime(0.1);
    Step(30);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        UITrixPlayer& seat = *(*scene->players.Get())[s];
        ASSERT_NE(seat.player, nullptr);
        EXPECT_FALSE(seat.player->name.empty());
        Text* label = seat.nameLabel.Get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), seat.player->name);
        EXPECT_TRUE(label->Object().ActiveInHierarchy());
        // Drawn after every seat, so no seat's plate or cards cover it.
        EngineObject& holder = *label->Object().Parent();
        for (int other = 0; other < 4; ++other) {
            EngineObject& o = (*scene->players.Get())[other]->Object();
            if (o.Parent() == holder.Parent())
                EXPECT_GT(holder.GetSiblingIndex(), o.GetSiblingIndex()) << other;
        }
    }
}

}  // namespace
}  // namespace oudiro::testsupport
