/*
 * Drives a single card widget with simulated presses, moves and releases, and counts what its
 * owner is told. A press passes through the raycast to the card, which asks the owner for
 * selection, reports a swipe when the card is to be played and reports a drop on release. Whether
 * a pointer is held is shared by all card widgets, which is what lets a press slide from one card
 * to the next. The other tests cover flipping, dimming and the choice of card back.
 */
#include <gtest/gtest.h>

#include "appservices/Preferences.h"
#include "engine/assets/AssetCache.h"
#include "table/CardTableFixture.h"
#include "visuals/CardBackConfig.h"

namespace oudiro::testsupport {

namespace {

// The card is 100 by 150 and its middle lies at screen point (500, 500), so it covers x 450 to 550
// and y 425 to 575. The press points in the tests are chosen from these edges.
class UICardWidgetTest : public CardTableTest {
protected:
    UICardWidgetTest() {
        EngineObject& o = engine.GetScene().CreateObject("Card", canvas);
        card = &o.AddComponent<UICardWidget>();
        o.Transform().sizeDelta = {100, 150};
        o.Transform().SetLocalPosition({0, 0});
        card->SetCard(C(CardRank::Queen, CardSuit::Spades), nullptr);
        card->FlipImmediately(true);
        card->RegisterForCardEvents(&owner);
        session.clock.SetDeltaTime(0.01);
    }
    // A tap lasts two frames, one for the press and one for the release. Tests that count frames
    // between presses have to include them.
    void TapCard() {
        Press({500, 500});
        Step();
        Release({500, 500});
        Step();
    }
    UICardWidget* card = nullptr;
    RecordingOwner owner;
};

// The limit is 0.2 s and belongs to the allowed range: 20 frames of 0.01 s still play the card, 21
// do not. Time is counted from press to press, not from the release.
TEST_F(UICardWidgetTest, ASecondPressPlaysOnlyWithinTheDoubleTapTime) {
    struct Case {
        int framesBetweenPresses;  // of 0.01 s
        int swipes;
    } cases[] = {{20, 1}, {21, 0}, {5, 1}};
    for (const Case& c : cases) {
        // Clears the counters in the same object, so the card's registration with this owner stays
        // valid.
        owner = {};
        card->isSelected = false;
        TapCard();
        ASSERT_TRUE(card->isSelected);
        // The tap has already used two of the frames between the presses.
        Step(c.framesBetweenPresses - 2);
        Press({500, 500});
        Step();
        Release({500, 500});
        Step();
        EXPECT_EQ(owner.swipe, c.swipes) << c.framesBetweenPresses;
        EXPECT_EQ(owner.willSelect, 1) << "a press on a selected card asks nothing";
        EXPECT_EQ(owner.drop, 2) << "every release is a drop";
        // Half a second of rest keeps the next case's first press from counting as the second half
        // of a double tap.
        Step(50);
    }
}

// The two taps are only 0.02 s apart, well inside the double tap time, so it is the flag and not
// the delay that prevents a play.
TEST_F(UICardWidgetTest, AlwaysFiringSelectionAsksOnEveryPressAndNeverPlays) {
    card->alwaysFireWillSelectCard = true;
    TapCard();
    TapCard();
    EXPECT_EQ(owner.willSelect, 2);
    EXPECT_EQ(owner.swipe, 0);
}

// The distance must exceed 40, and the 15 units that start the drag do not count: in the first
// case the pointer ends 55 above the press and still nothing is played. A card that is not
// selected is not played however far it is dragged.
TEST_F(UICardWidgetTest, AnUpwardDragPlaysOnlyPastFortyUnits) {
    struct Case {
        float step;
        bool selected;
        int swipes;
    } cases[] = {{40, true, 0}, {40.5f, true, 1}, {60, false, 0}};
    for (const Case& c : cases) {
        owner = {};
        // The owner decides whether the press selects the card, so refusing here gives the
        // unselected case.
        owner.grant = c.selected;
        card->isSelected = false;
        Press({500, 480});
        Step();
        Move({500, 495});  // past the drag threshold: the drag begins
        Step();
        Move({500, 495 + c.step});
        Step();
        Release({500, 495 + c.step});
        Step();
        EXPECT_EQ(owner.swipe, c.swipes) << c.step;
        Step(50);
    }
}

// The second card's middle is at (800, 500). One move both deselects the card that was left and
// selects the one entered, with no new press in between.
TEST_F(UICardWidgetTest, SlidingAHeldPointerSelectsAndDeselects) {
    EngineObject& o = engine.GetScene().CreateObject("Other", canvas);
    auto& other = o.AddComponent<UICardWidget>();
    o.Transform().sizeDelta = {100, 150};
    o.Transform().SetLocalPosition({300, 0});
    RecordingOwner otherOwner;
    other.RegisterForCardEvents(&otherOwner);
    Press({500, 500});
    Step();
    ASSERT_TRUE(card->isSelected);
    Move({800, 500});
    Step();
    EXPECT_FALSE(card->isSelected);
    EXPECT_EQ(owner.deselect, 1);
    EXPECT_TRUE(other.isSelected) << "entered while the press is held";
    Release({800, 500});
    Step();
    // The flag belongs to the class, so a release over the second card also clears what the press
    // on the first one set.
    EXPECT_FALSE(UICardWidget::isPointerDown);
}

// The entries run left, bottom, right, top, and a negative value enlarges the area. Touches
// therefore count from y 377 (425 - 48) to y 569 (575 - 6), which takes in 385 and leaves out 572.
TEST_F(UICardWidgetTest, TouchAreaIsInsetAtTheSidesAndTopAndGrownBelow) {
    const Image& img = card->cardImage();
    EXPECT_EQ(img.raycastPadding[0], 6);
    EXPECT_EQ(img.raycastPadding[1], -48);
    EXPECT_EQ(img.raycastPadding[2], 6);
    EXPECT_EQ(img.raycastPadding[3], 6);
    // The card spans y 425..575: a press 40 below its bottom edge still hits it, 3 inside its
    // top edge does not.
    Press({500, 385});
    Step();
    EXPECT_TRUE(card->isSelected);
    Release({500, 385});
    Step();
    // A press on a selected card asks the owner nothing, so without this reset the zero below
    // would prove nothing about the touch area.
    card->isSelected = false;
    owner = {};
    Press({500, 572});
    Step();
    EXPECT_EQ(owner.willSelect, 0);
    Release({500, 572});
    Step();
}

// The side changes at 0.14 s: after 0.10 s the card still shows its face, after 0.15 s its back. A
// call during that first half is dropped, not queued.
TEST_F(UICardWidgetTest, AFlipIsBlockedDuringItsFirstHalf) {
    card->FlipAnimated(false, false);
    ASSERT_TRUE(card->IsFlipping());
    card->FlipAnimated(false, true);  // ignored: one is running
    StepBy(0.1);
    EXPECT_TRUE(card->isFacingUp) << "still in the first 0.14 s";
    StepBy(0.05);
    EXPECT_FALSE(card->isFacingUp);
    EXPECT_FALSE(card->IsFlipping()) << "from the middle step on a new flip may start";
    // Starts while the second half of the earlier flip may still be due. The angles of 0 at the
    // end show that the two do not leave the card tilted.
    card->FlipAnimated(true, true);
    EXPECT_TRUE(card->IsFlipping());
    StepBy(0.5);
    EXPECT_TRUE(card->isFacingUp);
    EXPECT_EQ(card->LocalEuler(), (Vector3{0, 0, 0}));
    card->FlipAnimated(true, false);  // the side already shown
    EXPECT_FALSE(card->IsFlipping());
}

// A card without a value has no face to show, so it turns over and displays the back sprite set
// beforehand. Dimming takes time, hence the half second before the colour is compared.
TEST_F(UICardWidgetTest, NoValueTurnsTheCardFaceDownAndDisablingDims) {
    Sprite back;
    card->SetBackSprite(&back);
    card->SetCard(std::nullopt, nullptr);
    EXPECT_FALSE(card->isFacingUp);
    EXPECT_EQ(card->cardImage().overrideSprite, &back);
    card->SetEnabledForPlaying(false);
    StepBy(0.5);
    EXPECT_EQ(card->cardImage().color, (Color{0.6f, 0.6f, 0.6f, 1}));
}

// The stored number is compared with the number inside each entry, not with its position: 7 finds
// the second back, and 99 matches none and falls back to the first.
TEST_F(UICardWidgetTest, AnUnknownStoredCardBackShowsTheFirstBack) {
    CardBackConfig& config = engine.GetScene().CreateObject("Backs").AddComponent<CardBackConfig>();
    Sprite first, second;
    config.cardBacks = {{"A", {3, &first, "a"}}, {"B", {7, &second, "b"}}};
    struct Case {
        int stored;
        const Sprite* shown;
    } cases[] = {{7, &second}, {3, &first}, {99, &first}};
    for (const Case& c : cases) {
        Preferences::Instance().currentCardBack = c.stored;
        // The back sprite is visible on the card image only while the card lies face down.
        card->FlipImmediately(false);
        card->LoadBackSprite(&config);
        EXPECT_EQ(card->cardImage().overrideSprite, c.shown) << c.stored;
    }
}

// Losing the owner stops selection and drop reports, but the shared pointer flag must still follow
// the press and release, because other cards rely on it when a held pointer enters them.
TEST_F(UICardWidgetTest, ACardWithoutOwnerIgnoresTouchesButTracksThePointer) {
    card->DeregisterCardEvents();
    Press({500, 500});
    Step();
    EXPECT_TRUE(UICardWidget::isPointerDown);
    EXPECT_FALSE(card->isSelected);
    Release({500, 500});
    Step();
    EXPECT_FALSE(UICardWidget::isPointerDown);
    EXPECT_EQ(owner.drop, 0);
}

}  // namespace
}  // namespace oudiro::testsupport
