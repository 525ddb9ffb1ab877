/*
 * Runs card animations frame by frame and checks where a card ends up, who its parent is and which
 * tweens a kill reaches. UICardAnimations and UITrixCardAnimations offer similar calls but tag
 * their tweens separately, so several tests run one against the other. Time moves only through
 * Step, at 0.05 s a frame, which lets a test stop just before or after a given moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "table/CardTableFixture.h"
#include "table/UICardAnimations.h"
#include "table/UITrixCardAnimations.h"

namespace oudiro::testsupport {

namespace {

class UICardAnimationsTest : public CardTableTest {
protected:
    UICardAnimationsTest() {
        card = &deck->GetUICard({100, 100}, C(CardRank::Num2, CardSuit::Hearts));
        session.clock.SetDeltaTime(0.05);
    }
    UICardWidget* card = nullptr;
};

// Half of 0.7 s is 0.35 s, so the checks at 0.30 s and 0.40 s lie on either side of the change of
// parent. Killing the tweens in between must also cancel that change, not just the motion.
TEST_F(UICardAnimationsTest, AMoveReParentsAtHalfItsDurationUnlessKilled) {
    for (bool kill : {false, true}) {
        // The first round leaves the card under the pile, so the second has to put it back to
        // start alike.
        card->Object().SetParent(deckObject, true);
        UICardAnimations::DoMove(*card, pileObject->Transform(), {0, 0}, 0.7f);
        Step(6);  // 0.30 s
        EXPECT_EQ(card->Object().Parent(), deckObject);
        if (kill) {
            EXPECT_GT(UICardAnimations::DoKillAllTweens(), 0);
        }
        Step(2);  // 0.40 s
        EXPECT_EQ(card->Object().Parent(), kill ? deckObject : pileObject) << kill;
        Step(10);
        if (!kill) {
            EXPECT_EQ(card->Transform().WorldPosition(), pileObject->Transform().WorldPosition());
        }
    }
}

// The kill comes before any frame has run, so the first card keeps its size of 0 while the other
// grows to 50. The fade was started through the same class as the killed scale, yet it finishes.
TEST_F(UICardAnimationsTest, EachClassKillsOnlyItsOwnTweens) {
    UICardWidget& other = deck->GetUICard({0, 0}, C(CardRank::Num3, CardSuit::Hearts));
    UICardAnimations::DoScale(*card, {50, 50}, 1);
    UITrixCardAnimations::DoScale(other, {50, 50}, 1);
    UICardAnimations::DoFade(*card, 0.5f);
    UICardAnimations::DoKillAllTweens();
    Step(30);
    EXPECT_EQ(card->Transform().sizeDelta, (Vector2{0, 0}));
    EXPECT_EQ(other.Transform().sizeDelta, (Vector2{50, 50}));
    EXPECT_FLOAT_EQ(card->cardImage().color.a, 0.5f) << "colour fades carry the card's own tag";
}

// The flag decides only whether the card is hidden at the end. Without it the card is fully
// transparent but still counts as visible.
TEST_F(UICardAnimationsTest, AFadeOutHidesOnlyWhenAsked) {
    UICardWidget& other = deck->GetUICard({0, 0}, C(CardRank::Num3, CardSuit::Hearts));
    UICardAnimations::DoFadeOut(*card, true);
    UITrixCardAnimations::DoFadeOut(other, false);
    Step(10);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(other.cardImage().color.a, 0);
}

// A target above zero gets 180 added, while zero or below gets 180 taken away: 90 ends at 270, 0
// at -180 and -30 at -210. The angle is not wrapped, so 270 must not come out as -90.
TEST_F(UICardAnimationsTest, ASpecialCardEndsItsHalfTurnPastTheTarget) {
    struct Case {
        float targetZ;
        float end;
    } cases[] = {{0, -180}, {90, 270}, {-30, -210}};
    for (const Case& c : cases) {
        EXPECT_EQ(UITrixCardAnimations::SpecialHalfTurnEnd(c.targetZ), c.end);
        pileObject->Transform().localRotationZ = c.targetZ;
        // Each case has to start from 0, since the card still holds the turn of the case before.
        card->SetLocalEuler({0, 0, 0});
        card->Object().SetParent(deckObject, true);
        UITrixCardAnimations::DoFlipAndMoveAndScale(*card, pileObject->Transform(), {0, 0}, true, true,
                                                    {80, 80});
        Step(20);
        EXPECT_NEAR(card->WorldRotationZ(), c.end, 1e-3) << "turned literally, not the short way";
    }
    // Later use of the pile would otherwise inherit the last case's tilt of -30.
    pileObject->Transform().localRotationZ = 0;
}

// Asking for the side already shown removes the 30 degree tilt without turning the card. A real
// flip must finish with x and y back at 0, so that nothing of the turn remains.
TEST_F(UICardAnimationsTest, TheTableFlipOnlyStraightensACardAlreadyShowingThatSide) {
    card->FlipImmediately(true);
    card->SetLocalEuler({0, 0, 30});
    UITrixCardAnimations::DoFlip(*card, true, 0);
    Step(5);
    EXPECT_TRUE(card->isFacingUp);
    EXPECT_NEAR(card->LocalEuler().z, 0, 1e-4);
    UITrixCardAnimations::DoFlip(*card, false, 0.1f);
    Step(10);
    EXPECT_FALSE(card->isFacingUp);
    EXPECT_NEAR(card->LocalEuler().x, 0, 1e-4);
    EXPECT_NEAR(card->LocalEuler().y, 0, 1e-4);
}

}  // namespace
}  // namespace oudiro::testsupport
