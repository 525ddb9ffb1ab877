#include "table/TrixTableTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "support/FakeTrixGameHandler.h"
#include "support/ScreenTest.h"

namespace oudiro::testsupport {
namespace {

namespace fs = std::filesystem;
using MoveKind = FakeTrixGameHandler::MoveKind;

// The shipped table test template bound to the fake game: a whole deal played by taps and
// drags at screen points, through the real raycast, against the real pile and seats.
class TrixTableTestDriverTest : public ScreenTest {
protected:
    FakeTrixGameHandler game;
    TrixTableTestDriver* driver = nullptr;
    UITrixPile* pile = nullptr;
    std::vector<Card> hands[4];

    TrixTableTestDriverTest() {
        RegisterAllTypes();
        platform.SetScreen(ScreenMetrics::Of(540, 960));
        engine.Resources().SetSearchPath(
            Engine::ResourceSearchPath(fs::path(OUDIRO_DATA_DIR), fs::path(OUDIRO_ASSETS_DIR)));
        // The local player holds the hearts, the others a suit each: the local seat takes every trick.
        for (int s = 0; s < 4; ++s) {
            for (int r = 0; r < 13; ++r)
                hands[s].emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(s));
            game.Seat(s)->cards = hands[s];
            game.Seat(s)->nextPlayer = game.Seat((s + 1) % 4);
        }
        game.Seat(0)->type = PlayerType::Local;
        EngineObject* root = engine.Templates().Instantiate("ui/table/TableTest.json");
        if (!root) return;
        driver = root->GetComponent<TrixTableTestDriver>();
        pile = root->FindChild("Pile")->GetComponent<UITrixPile>();
        driver->Bind(game);
        driver->Deal();
        session.clock.SetDeltaTime(0.02);
        Step(60);
    }

    UITrixCardLayout& Hand() const { return *driver->LocalHand(); }
    // The local card nearest the middle of the screen, where the fan is in view.
    UICardWidget& MiddleCard() const {
        UICardWidget* best = nullptr;
        for (UICardWidget* c : Hand().uicards())
            if (!best || std::abs(c->Transform().WorldPosition().x - 270) <
                             std::abs(best->Transform().WorldPosition().x - 270))
                best = c;
        return *best;
    }
    static Vector2 At(const UICardWidget& c) { return c.Transform().WorldPosition(); }
    std::size_t Played() const { return game.MovesOf(MoveKind::PlayCard).size(); }
    void StepBy(double seconds, int frames) {
        session.clock.SetDeltaTime(seconds);
        Step(frames);
    }
};

TEST_F(TrixTableTestDriverTest, AWholeDealIsPlayedByTouchesOnTheTable) {
    ASSERT_NE(driver, nullptr) << "the template did not open";
    ASSERT_EQ(Hand().uicards().size(), 13u);
    for (int trick = 0; trick < 13; ++trick) {
        SCOPED_TRACE(trick);
        std::vector<Card> mine(Hand().uicards().size());
        std::transform(Hand().uicards().begin(), Hand().uicards().end(), mine.begin(),
                       [](const UICardWidget* c) { return *c->card; });
        game.RaisePlayerWillPlay(0, mine);
        StepBy(0.02, 2);

        UICardWidget& card = MiddleCard();
        const Card value = *card.card;
        const std::size_t before = Played();
        // A lone playable card is selected by itself: a tap on the pile plays it.
        switch (Hand().uicards().size() == 1 ? 3 : trick % 3) {
            case 0:  // a double tap
                TapAt(At(card));
                Step(5);
                ASSERT_TRUE(card.isSelected);
                ASSERT_EQ(Played(), before);
                TapAt(At(card));
                break;
            case 1:  // a slow drag onto the pile
                Drag(At(card), pile->Transform().WorldPosition(), 40);
                break;
            case 2: {  // dropped short of the pile: back in the hand, still selected; then a tap on the pile
                const Vector2 from = At(card);
                Drag(from, {from.x, from.y + 30}, 8);
                StepBy(0.2, 2);
                ASSERT_EQ(Played(), before) << "a drop outside the pile plays nothing";
                ASSERT_TRUE(card.isSelected);
                ASSERT_EQ(&Hand().SelectedCard(), &card);
                TapAt(pile->Transform().WorldPosition() + Vector2{0, 120});
                break;
            }
            case 3:
                ASSERT_TRUE(Hand().HasCardSelected());
                TapAt(pile->Transform().WorldPosition() + Vector2{0, 120});
                break;
        }
        Step(2);
        ASSERT_EQ(Played(), before + 1);
        EXPECT_EQ(game.moves.back().card, value);
        EXPECT_EQ(game.moves.back().source, PlaySource::LocalPlayer);

        // The game answers on a later frame: the play shows, then the other three, then the trick ends.
        game.RaisePlayerDidPlay(0, value);
        EXPECT_EQ(pile->LastUICard(), &card);
        Eat eat;
        eat.AddCardToEat(value, game.Seat(0));
        for (int s = 1; s < 4; ++s) {
            game.RaisePlayerWillPlay(s, {hands[s][static_cast<std::size_t>(trick)]});
            StepBy(0.05, 4);
            game.RaisePlayerDidPlay(s, hands[s][static_cast<std::size_t>(trick)], PlaySource::AIPlayer);
            eat.AddCardToEat(hands[s][static_cast<std::size_t>(trick)], game.Seat(s));
        }
        EXPECT_EQ(pile->standardPile.cardPlays.cards.size(), 4u);
        StepBy(0.05, 20);
        EXPECT_EQ(card.Object().Parent(), pile->standardPile.cardTransforms[0].Get())
            << "landed in the local slot";
        game.gattaDidEnd.Invoke(eat);
        StepBy(0.05, 40);
        EXPECT_TRUE(pile->standardPile.cardPlays.Empty());
        EXPECT_FALSE(card.isVisible()) << "the trick flew to the winner and faded";
        EXPECT_EQ(Hand().uicards().size(), static_cast<std::size_t>(12 - trick));
    }
    EXPECT_EQ(Played(), 13u);
}

}  // namespace
}  // namespace oudiro::testsupport
