/*
 * Drives a player's hand of cards through its fan geometry, per-frame smoothing, sorting,
 * selection, play and declare mode. Most tests make a hand through the fixture, deal into it, then
 * advance a simulated clock and compare widget transforms or hand state with worked values.
 * FanTarget gives the resting place of a card; the layout moves the widgets towards it frame by
 * frame, so positions are read only after enough simulated time or a direct layout update. Taps go
 * through the canvas, while other tests call the selection hook directly and read its answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "cards/CardComparison.h"
#include "support/FakeTrixGameHandler.h"
#include "support/LogRecorder.h"
#include "table/CardTableFixture.h"

namespace oudiro::testsupport {

namespace {

// The suit order is state shared between tests, so it is cleared before each one; otherwise a
// sorted hand could depend on which test ran earlier.
class UITrixCardLayoutTest : public CardTableTest {
protected:
    UITrixCardLayoutTest() { CardComparison::cardSuitSortDict.reset(); }
    // Gives n hearts from rank value 12 downwards, which is already the order a sorted hand has,
    // so sorting leaves such a hand as dealt. n must stay within 0 to 13, the range of rank
    // values.
    std::vector<Card> Hearts(int n) {
        std::vector<Card> out;
        for (int i = 0; i < n; ++i) out.push_back(C(static_cast<CardRank>(12 - i), CardSuit::Hearts));
        return out;
    }
};

TEST_F(UITrixCardLayoutTest, FanAnglesSpreadEvenlyAroundTheMiddle) {
    UICardLayoutSettings s;
    s.cardSpacing = 5;
    UITrixCardLayout& h = MakeHand(s);
    // The first card leans by (n - 1) / 2 spacings and the last by the same amount the other way:
    // 1.5 x 5 = 7.5 degrees for four cards, 6 x 5 = 30 for thirteen.
    struct Case {
        int n;
        std::vector<float> firstLast;
    } cases[] = {{4, {7.5f, 2.5f, -2.5f, -7.5f}}, {13, {30, -30}}};
    for (const Case& c : cases) {
        float a = 0;
        h.FanTarget(0, c.n, a);
        EXPECT_FLOAT_EQ(a, c.firstLast.front()) << c.n;
        h.FanTarget(c.n - 1, c.n, a);
        EXPECT_FLOAT_EQ(a, c.firstLast.back()) << c.n;
    }
    float a = 0;
    h.FanTarget(1, 4, a);
    EXPECT_FLOAT_EQ(a, 2.5f);
}

TEST_F(UITrixCardLayoutTest, AFanWiderThanTheScreenIsNarrowedAndItsSpreadStopsAtTheEdge) {
    // Big cards 3 degrees apart: 5 fit the 1000 px screen as authored, 13 would reach past it.
    UITrixCardLayout& h = MakeHand();
    struct Case {
        int n;
        bool narrowed;
    } cases[] = {{5, false}, {13, true}};
    // Runs on across the cases: the second one adds eight cards to the five already in the hand,
    // so the hand's size equals n each time.
    int dealt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<Card> cards;
        for (; dealt < c.n; ++dealt) cards.push_back(C(static_cast<CardRank>(dealt), CardSuit::Spades));
        Deal(cards);
        const float spacing = h.FanSpacing(c.n);
        if (c.narrowed) {
            EXPECT_LT(spacing, 3.0f);
            EXPECT_GT(spacing, 2.0f);
        } else {
            EXPECT_FLOAT_EQ(spacing, 3.0f);
        }
        // At rest, and with the second card raised and the first spread towards the edge.
        for (int selected : {-1, 1}) {
            h.selectedCardIndex = selected;
            // Three frames of 0.2 s let the cards come to rest before their corners are measured;
            // a position read mid-flight would say nothing about the final spread.
            StepBy(0.2, 3);
            for (UICardWidget* end : {h.uicards().front(), h.uicards().back()}) {
                Vector2 corners[4];
                end->Transform().WorldCorners(corners);
                for (const Vector2& p : corners) {
                    EXPECT_GE(p.x, 0) << "selected " << selected;
                    EXPECT_LE(p.x, 1000) << "selected " << selected;
                }
            }
        }
        h.selectedCardIndex = -1;
    }
}

TEST_F(UITrixCardLayoutTest, NeighboursSpreadAwayFromTheSelectedCard) {
    UICardLayoutSettings s = Settings();
    s.cardSpreadFactor = 1;
    s.cardSpreadReach = 3;
    s.defaultCardHeight = 0;
    UITrixCardLayout& h = MakeHand(s);
    Deal(Hearts(13));
    h.selectedCardIndex = 5;
    h.UpdateLayout(false);
    // Card 5 stays put and its neighbours move outwards on both sides. At distance d the shift is
    // d x (3.5 - d), giving 2.5, 3 and 1.5 for distances 1 to 3; cards beyond the reach of 3 do
    // not move. The shift is measured against the plain fan position, so the fan's own spacing
    // cancels out.
    const float moved[] = {0, 0, -1.5f, -3, -2.5f, 0, 2.5f, 3, 1.5f, 0, 0, 0, 0};
    for (int i = 0; i < 13; ++i) {
        float a = 0;
        const Vector2 fan = h.FanTarget(i, 13, a);
        EXPECT_NEAR(h.uicards()[i]->Transform().LocalPosition().x - fan.x, moved[i], 1e-3) << i;
    }
}

TEST_F(UITrixCardLayoutTest, SmoothingCoversItsShareEachFrameAndConvergesInOneLongFrame) {
    UITrixCardLayout& h = MakeHand();
    Deal(Hearts(2));
    UICardWidget& c = *h.uicards()[0];
    float a = 0;
    const Vector2 target = h.FanTarget(0, 2, a);
    // Sideways the share is 5 per second, so 0.04 s covers 0.2 of the way. Vertically it depends
    // on the direction: 15 per second towards larger y (0.6) and 10 towards smaller y (0.4).
    struct Case {
        Vector2 from;
        float fx, fy;  // share of the distance covered in a 0.04 s frame
    } cases[] = {{{target.x - 100, target.y - 100}, 0.2f, 0.6f},
                 {{target.x + 100, target.y + 100}, 0.2f, 0.4f}};
    for (const Case& k : cases) {
        c.Reposition(k.from, a, true);
        StepBy(0.04);
        const Vector2 p = c.Transform().LocalPosition();
        EXPECT_NEAR(p.x, k.from.x + k.fx * (target.x - k.from.x), 1e-2);
        EXPECT_NEAR(p.y, k.from.y + k.fy * (target.y - k.from.y), 1e-2);
    }
    // At 5 per second, 0.2 s gives a share of exactly 1 for x and the angle, while y would reach
    // 3. The share must stop at 1, or the card would fly past its target.
    c.Reposition({target.x + 300, target.y - 300}, a + 60, true);
    StepBy(0.2);
    // Exact up to the transform's own round trip of the local position.
    EXPECT_NEAR(c.Transform().LocalPosition().x, target.x, 1e-4);
    EXPECT_NEAR(c.Transform().LocalPosition().y, target.y, 1e-4);
    EXPECT_FLOAT_EQ(c.Transform().localRotationZ, a);
}

TEST_F(UITrixCardLayoutTest, RotationTurnsTheShortWayThroughTheHalfTurn) {
    UICardLayoutSettings s = Settings();
    s.cardSpacing = 340;  // two cards: 170 and -170
    UITrixCardLayout& h = MakeHand(s);
    Deal(Hearts(2));
    UICardWidget& c = *h.uicards()[1];
    // The card's target is -170, which is the same as 190. From 170 the short way is 20 degrees,
    // so half of it ends at 180; the long way would end at 0.
    c.SetLocalEuler({0, 0, 170});
    StepBy(0.1);  // half of the difference
    EXPECT_NEAR(c.Transform().localRotationZ, 180, 1e-3) << "20 degrees through 180, not 340 back";
}

TEST_F(UITrixCardLayoutTest, TheHandSortsSuitsAlternatingInColourAceFirst) {
    UITrixCardLayout& h = MakeHand();
    h.autoSortCards = true;
    // Two red and two black suits are dealt out of order, so an alternating arrangement exists for
    // the sort to find.
    Deal({C(CardRank::Num2, CardSuit::Hearts), C(CardRank::Ace, CardSuit::Diamonds),
          C(CardRank::Num5, CardSuit::Spades), C(CardRank::King, CardSuit::Hearts),
          C(CardRank::Num3, CardSuit::Clubs)});
    std::vector<CardSuit> suits;
    for (const UICardWidget* c : h.uicards()) suits.push_back(c->card->Suit);
    for (size_t i = 1; i < suits.size(); ++i) {
        const bool red0 = suits[i - 1] == CardSuit::Hearts || suits[i - 1] == CardSuit::Diamonds;
        const bool red1 = suits[i] == CardSuit::Hearts || suits[i] == CardSuit::Diamonds;
        if (suits[i] != suits[i - 1]) {
            EXPECT_NE(red0, red1) << i;
        }
    }
    for (size_t i = 1; i < h.uicards().size(); ++i) {
        const Card& p = *h.uicards()[i - 1]->card;
        const Card& q = *h.uicards()[i]->card;
        if (p.Suit == q.Suit) {
            EXPECT_GT(p.Rank, q.Rank);
        }
        // Sibling order must follow the sorted order, because it decides which card is drawn over
        // its neighbour.
        EXPECT_EQ(h.uicards()[i]->Object().GetSiblingIndex(), static_cast<int>(i));
    }
}

TEST_F(UITrixCardLayoutTest, ASinglePlayableCardIsSelectedAndAPileTapPlaysIt) {
    UITrixCardLayout& h = MakeHand();
    Deal(Hearts(3));
    int played = 0;
    h.OnCardPlayed = [&] { ++played; };
    Tap("Canvas/Pile");
    EXPECT_EQ(played, 0) << "playing is not enabled: the pile tap is not subscribed";
    h.SetPlayingEnabled(true);
    // With a single enabled card the hand selects it by itself, so one tap on the pile is enough
    // to play it. The play also switches playing off again.
    h.SetEnabledCards({Hearts(3)[1]});
    EXPECT_EQ(h.selectedCardIndex, 1);
    EXPECT_FALSE(h.uicards()[0]->isEnabledForPlaying());
    Tap("Canvas/Pile");
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(h.isPlayingEnabled());
    // Selection is locked for 0.35 s after a play.
    EXPECT_FALSE(h.OnWillSelectCard(*h.uicards()[0]));
    StepBy(0.36);
    EXPECT_TRUE(h.OnWillSelectCard(*h.uicards()[0]));
}

TEST_F(UITrixCardLayoutTest, AOneCardHandRefusesSelectionAndARemovalResortsLater) {
    UITrixCardLayout& h = MakeHand();
    Deal({Hearts(1)});
    EXPECT_FALSE(h.OnWillSelectCard(*h.uicards()[0]));
    h.PopAllCards();
    h.autoSortCards = true;
    Deal(Hearts(4));
    // Out of order by hand, then a removal: sorted again 0.8 s later.
    std::swap(const_cast<std::vector<UICardWidget*>&>(h.uicards())[0],
              const_cast<std::vector<UICardWidget*>&>(h.uicards())[2]);
    // After the swap the hand reads cards 2, 1, 0, 3, and the played card is the last, so the
    // front stays out of order. At 0.7 s card 2 still leads; at 0.9 s, past the delay, card 0
    // does. Playing a card the hand lacks answers null.
    EXPECT_NE(h.PlayCard(Hearts(4)[3]), nullptr);
    EXPECT_EQ(h.PlayCard(C(CardRank::Num2, CardSuit::Clubs)), nullptr);
    StepBy(0.1, 7);
    EXPECT_EQ(h.uicards()[0]->card, Hearts(4)[2]) << "not yet";
    StepBy(0.1, 2);
    EXPECT_EQ(h.uicards()[0]->card, Hearts(4)[0]);
}

TEST_F(UITrixCardLayoutTest, AnAnimatedDealAddsACardEveryStepAndResumesSortingAfterIt) {
    UITrixCardLayout& h = MakeHand();
    h.autoSortCards = true;
    std::vector<UICardWidget*> ui = deck->GetUICards({500, 900}, Hearts(13));
    // Frames of 0.025 s divide the 0.15 s between arrivals into six, so each check can fall
    // between two events. The last card arrives at 12 x 0.15 = 1.8 s and sorting resumes at 1.95
    // s, which the checks at 1.875 s and 2.0 s enclose.
    session.clock.SetDeltaTime(0.025);
    h.AddCards(ui, true, true);
    EXPECT_FALSE(h.autoSortCards);
    EXPECT_TRUE(h.isAddingCardsAnimated());
    // Checked half-way between the arrivals: card k arrives k x 0.15 s after the call.
    Step(3);  // 0.075 s
    EXPECT_EQ(h.uicards().size(), 1u);
    Step(6);  // 0.225 s
    EXPECT_EQ(h.uicards().size(), 2u);
    Step(66);  // 1.875 s
    EXPECT_EQ(h.uicards().size(), 13u);
    EXPECT_FALSE(h.autoSortCards);
    Step(4);  // 2.0 s
    EXPECT_TRUE(h.autoSortCards) << "sorting on add resumes 13 x 0.15 s after the call";
    EXPECT_FALSE(h.isAddingCardsAnimated());
    // A growing card ends at the layout's card size.
    Step(30);
    EXPECT_EQ(h.uicards()[12]->Transform().sizeDelta, Settings().cardSize());
}

TEST_F(UITrixCardLayoutTest, DeclareModeTogglesOnlyTheDeclarableCards) {
    UITrixCardLayout& h = MakeHand();
    Deal({C(CardRank::King, CardSuit::Hearts), C(CardRank::Queen, CardSuit::Spades),
          C(CardRank::King, CardSuit::Spades)});
    std::vector<std::pair<Card, bool>> changes;
    auto sub = h.OnCardDeclarationChanged.Add([&](const Card& c, bool on) { changes.push_back({c, on}); });
    // The king of hearts and the queen of spades count as declarable; the king of spades belongs
    // to neither domain and is disabled.
    EXPECT_EQ(h.EnableDeclareMode({Domains::King, Domains::Queens}), 2);
    UICardWidget& queen = *h.uicards()[1];
    EXPECT_FALSE(h.uicards()[2]->isEnabledForPlaying());
    // In declare mode the hook toggles the card's own flag and still answers false, so the hand's
    // selected index stays at -1. The first call declares the queen, the second takes it back, and
    // the call on the disabled king raises no event.
    EXPECT_FALSE(h.OnWillSelectCard(queen)) << "answers not selected";
    EXPECT_TRUE(queen.isSelected);
    EXPECT_FALSE(h.OnWillSelectCard(queen));
    EXPECT_FALSE(h.OnWillSelectCard(*h.uicards()[2]));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].second);
    EXPECT_FALSE(changes[1].second);
    EXPECT_EQ(h.selectedCardIndex, -1);
    h.DisableDeclareMode();
    EXPECT_FALSE(queen.alwaysFireWillSelectCard);
    EXPECT_FALSE(queen.isEnabledForPlaying());
}

TEST_F(UITrixCardLayoutTest, AfterDeclaringTheQueenIsPlayedByADoubleTap) {
    UITrixCardLayout& h = MakeHand();
    Deal({C(CardRank::King, CardSuit::Hearts), C(CardRank::Queen, CardSuit::Spades),
          C(CardRank::King, CardSuit::Spades)});
    session.clock.SetDeltaTime(0.02);
    // 0.6 s for the hand to settle, since the taps are aimed at the place where the queen is on
    // screen.
    Step(30);
    std::vector<bool> declared;
    auto sub = h.OnCardDeclarationChanged.Add([&](const Card&, bool on) { declared.push_back(on); });
    ASSERT_EQ(h.EnableDeclareMode({Domains::King, Domains::Queens}), 2);
    UICardWidget& queen = *h.uicards()[1];
    TapAt(ScreenOf(queen));
    Step(20);
    TapAt(ScreenOf(queen));
    EXPECT_EQ(declared, (std::vector<bool>{true, false})) << "toggled, never played";
    h.DisableDeclareMode();
    int played = 0;
    h.OnCardPlayed = [&] { ++played; };
    h.SetPlayingEnabled(true);
    // Two cards are enabled, so neither counts as the lone playable card that gets selected by
    // itself. The first tap therefore plays nothing, and the second tap plays the queen.
    h.SetEnabledCards({C(CardRank::Queen, CardSuit::Spades), C(CardRank::King, CardSuit::Spades)});
    Step(20);
    TapAt(ScreenOf(queen));
    EXPECT_EQ(played, 0);
    TapAt(ScreenOf(queen));
    EXPECT_EQ(played, 1);
}

TEST_F(UITrixCardLayoutTest, ARefusedDeclarationInATouchIsLoggedAndStaysInside) {
    UITrixCardLayout& h = MakeHand();
    Deal({C(CardRank::Queen, CardSuit::Hearts), C(CardRank::Num2, CardSuit::Spades)});
    FakeTrixGameHandler game;
    // The refusal is thrown inside the event handler, which runs inside the tap. The hand has to
    // catch it there and log it, so the frame goes on; the one recorded move proves that the
    // declaration did reach the game.
    game.onMove = [](const FakeTrixGameHandler::Move&) { throw std::logic_error("refused"); };
    auto sub = h.OnCardDeclarationChanged.Add([&](const Card&, bool) {
        DeclareParams dp(game.Seat(0), game.kingdom.currentDomains);
        game.Declare(dp, PlaySource::LocalPlayer);
    });
    h.EnableDeclareMode({Domains::Queens});
    LogRecorder log;
    UICardWidget& queen = *h.uicards()[0];
    Step();
    EXPECT_NO_THROW({
        TapAt(ScreenOf(queen));
        Step();
    });
    EXPECT_EQ(game.moves.size(), 1u);
    EXPECT_TRUE(log.HasPrefix("The declaration change of Q-Hearts was refused"));
}

}  // namespace
}  // namespace oudiro::testsupport
