#include <gtest/gtest.h>

#include "cards/CardComparison.h"
#include "support/FakeTrixGameHandler.h"
#include "table/CardTableFixture.h"

namespace oudiro::testsupport {

namespace {

// The local hand wired to the fake game as the table does it: on the player's turn the
// playable cards are enabled and a play sends the selected card. Every input is a synthetic
// pointer event at a screen point, through the real raycast.
class HandPlayTest : public CardTableTest {
protected:
    HandPlayTest() {
        CardComparison::cardSuitSortDict.reset();
        MakeHand();
        hand->autoSortCards = true;
        cards = {C(CardRank::Ace, CardSuit::Hearts), C(CardRank::Num9, CardSuit::Hearts),
                 C(CardRank::King, CardSuit::Spades), C(CardRank::Num4, CardSuit::Clubs)};
        Deal(cards);
        sub = game.playerWillPlay.Add([this](TrixPlayer*, const CardBundle& playable) {
            hand->SetPlayingEnabled(true);
            hand->SetEnabledCards(playable);
            hand->OnCardPlayed = [this] {
                const oudiro::Card c = *hand->SelectedCard().card;
                hand->DeselectSelectedCard();
                game.PlayCard(c, PlaySource::LocalPlayer);
                hand->PlayCard(c);
            };
        });
        session.clock.SetDeltaTime(0.02);
        Step(30);  // the fan settles
        game.RaisePlayerWillPlay(0, cards);
        Step();
    }
    UICardWidget& At(int i) { return *hand->uicards()[static_cast<size_t>(i)]; }
    std::vector<oudiro::Card> Played() const {
        std::vector<oudiro::Card> out;
        for (const auto& m : game.MovesOf(FakeTrixGameHandler::MoveKind::PlayCard)) out.push_back(*m.card);
        return out;
    }

    FakeTrixGameHandler game;
    std::vector<oudiro::Card> cards;
    ScopedSubscription sub;
};

TEST_F(HandPlayTest, ADoubleTapPlaysTheCard) {
    const oudiro::Card target = *At(1).card;
    const Vector2 at = ScreenOf(At(1));
    TapAt(at);
    Step(5);
    ASSERT_TRUE(At(1).isSelected);
    EXPECT_TRUE(Played().empty()) << "a single tap only selects";
    TapAt(ScreenOf(At(1)));
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0], target);
    EXPECT_EQ(hand->uicards().size(), 3u);
}

TEST_F(HandPlayTest, AnUpwardFlickOrADropOnThePilePlays) {
    // 8 steps move about 45 units up per event (a flick); 40 steps about 9 (a drag to the pile).
    for (int steps : {8, 40}) {
        SCOPED_TRACE(steps);
        if (steps == 40) {
            game.moves.clear();
            Step(60);  // past the re-sort that follows the first play
            game.RaisePlayerWillPlay(0, cards);
            Step(20);
        }
        const oudiro::Card target = *At(1).card;
        const size_t before = hand->uicards().size();
        Drag(ScreenOf(At(1)), pileObject->Transform().WorldPosition(), steps);
        Step(3);
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_EQ(Played()[0], target);
        EXPECT_EQ(hand->uicards().size(), before - 1);
    }
}

TEST_F(HandPlayTest, ADropOutsideThePileReturnsTheCardStillSelected) {
    UICardWidget& c = At(0);
    const Vector2 from = ScreenOf(c);
    Drag(from, {from.x - 150, from.y + 30}, 8);
    Step(5);
    // Long frames: the raise follows the card's current turn, so the second one lands it.
    StepBy(0.2, 2);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(c.isSelected);
    EXPECT_EQ(hand->selectedCardIndex, 0);
    EXPECT_EQ(hand->draggedCardIndex, -1);
    EXPECT_EQ(c.Object().Parent(), handArea);
    float a = 0;
    const Vector2 fan = hand->FanTarget(0, 4, a);
    EXPECT_NEAR(c.Transform().LocalPosition().x, fan.x + -std::sin(a * 3.14159265f / 180) * 40, 1e-2)
        << "back in the fan, raised";
    EXPECT_GT(c.Transform().LocalPosition().y, fan.y + 30);
}

}  // namespace
}  // namespace oudiro::testsupport
