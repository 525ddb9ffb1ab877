/*
 * Checks the pictures that mark declared cards and revealed twos through their life: shown, greyed
 * once played, and reset. Images are bound to the indicators by weak reference, and time moves
 * only through StepBy, so a fade can be read at a chosen moment from the image's colour and alpha.
 */
#include "table/DoubleIndicators.h"

#include <gtest/gtest.h>

#include "table/TableTestKit.h"
#include "table/TrixTwoIndicators.h"

namespace oudiro::testsupport {
namespace {

class DoubleIndicatorsTest : public TableTest {
protected:
    Image& Picture(const char* name) {
        Image& i = Make(name, nullptr, {}, {10, 10}, false).AddComponent<Image>();
        return i;
    }
    void StepBy(double seconds, int frames) {
        session.clock.SetDeltaTime(seconds);
        Step(frames);
    }
};

TEST_F(DoubleIndicatorsTest, DeclarationsShowTheirCardAndGreyOncePlayed) {
    DoubleIndicators d;
    Image& sq = Picture("SQ");
    Image& king = Picture("K");
    d.queenSpades = MakeWeak(&sq);
    d.king = MakeWeak(&king);
    d.ShowDeclareIndicator(Declares::SuperSQ);
    EXPECT_TRUE(sq.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(sq.color.a, 0);
    // Four frames of 0.1 s give the fade 0.4 s, enough to reach full white from alpha 0.
    StepBy(0.1, 4);
    EXPECT_EQ(sq.color, (Color{1, 1, 1, 1}));
    // The normal and the super declaration share the queen's picture, so this greys what SuperSQ
    // showed.
    d.SetDeclarePlayed(Declares::NormalSQ);
    StepBy(0.1, 4);
    EXPECT_EQ(sq.color, (Color{0.5f, 0.5f, 0.5f, 1}));

    d.ShowDeclareIndicator(Declares::SuperK);
    d.ShowDeclareIndicator(Declares::Nothing);
    EXPECT_FALSE(king.Object().ActiveSelf()) << "the super king has no picture";
    d.Reset();
    EXPECT_FALSE(sq.Object().ActiveSelf());
}

TEST_F(DoubleIndicatorsTest, TwosShowAtOnceWhenReplayingAndFadeOutSuitBySuit) {
    TrixTwoIndicators t;
    Image& hearts = Picture("2H");
    Image& clubs = Picture("2C");
    t.twoHeart = MakeWeak(&hearts);
    t.twoClub = MakeWeak(&clubs);
    // Jokers has no picture here and must be passed over. The false flag skips the fade, so alpha
    // is 1 without any frame in between.
    t.Show({CardSuit::Hearts, CardSuit::Clubs, CardSuit::Jokers}, false);
    EXPECT_TRUE(hearts.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(hearts.color.a, 1);
    t.SetPlayed(CardSuit::Clubs, false);
    EXPECT_EQ(clubs.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    t.SetPlayed(CardSuit::NotSet, true);
    EXPECT_EQ(t.GetSuitIndicatorImage(CardSuit::Spades), nullptr);

    t.Reset();
    StepBy(0.1, 14);  // 1.4 s: hearts (from 1.2 s) is fading, clubs (from 1.8 s) not yet
    EXPECT_LT(hearts.color.a, 1);
    EXPECT_FLOAT_EQ(clubs.color.a, 1);
    // Ten more frames make 2.4 s since Reset, by which time both fades are over.
    StepBy(0.1, 10);
    EXPECT_FLOAT_EQ(hearts.color.a, 0);
    EXPECT_FLOAT_EQ(clubs.color.a, 0);
    EXPECT_TRUE(clubs.Object().ActiveSelf()) << "pictures stay active";

    // Showing again after the fade-out starts from alpha 0 and must climb back to full white.
    t.Show({CardSuit::Hearts}, true);
    EXPECT_FLOAT_EQ(hearts.color.a, 0);
    StepBy(0.1, 4);
    EXPECT_EQ(hearts.color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace oudiro::testsupport
