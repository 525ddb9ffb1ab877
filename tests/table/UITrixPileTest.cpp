/*
 * Plays cards onto the table's pile in its two forms: a trick with one slot per seat, and a layout
 * with one column per suit that grows at both ends. The fixture builds the pile, its slots and
 * columns and four seats, and the tests then add cards with or without animation. AddCard chooses
 * the form through its last argument, and the pop calls undo it, following the order of play.
 * Without animation a trick card is in place when the call returns; animated moves need the clock
 * to advance before positions are compared.
 */
#include "table/UITrixPile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "support/FakeTrixGameHandler.h"
#include "support/LogRecorder.h"
#include "table/CardTableFixture.h"
#include "table/UITrixPlayer.h"

namespace oudiro::testsupport {
namespace {

// A pile with four trick slots around its centre and four suit columns, and four seats whose
// card areas sit at the screen's edges.
class UITrixPileTest : public CardTableTest {
protected:
    FakeTrixGameHandler game;
    UITrixPile* trixPile = nullptr;
    // Slots and seats share one numbering: 0 below the centre, then right, above and left. The
    // scene owns the objects; these are plain pointers to them.
    EngineObject* slots[4] = {};
    EngineObject* columns[4] = {};
    UITrixPlayer* seats[4] = {};

    UITrixPileTest() {
        Scene& scene = engine.GetScene();
        // The root starts inactive and is switched on after the slots and columns have been
        // assigned, so the pile does not become active half wired. The seats below are built the
        // same way.
        EngineObject& root = scene.CreateObject("TrixPile", canvas, false);
        root.Transform().sizeDelta = {600, 600};
        root.AddComponent<Image>().color = Color{0, 0, 0, 0};
        trixPile = &root.AddComponent<UITrixPile>();
        const Vector2 slotAt[4] = {{0, -150}, {150, 0}, {0, 150}, {-150, 0}};
        EngineObject& trick = scene.CreateObject("Trick", &root);
        for (int i = 0; i < 4; ++i) {
            slots[i] = &scene.CreateObject("Slot" + std::to_string(i), &trick);
            slots[i]->Transform().anchoredPosition = slotAt[i];
            trixPile->standardPile.cardTransforms.push_back(MakeWeak(slots[i]));
        }
        EngineObject& layout = scene.CreateObject("Layout", &root);
        for (int i = 0; i < 4; ++i) {
            columns[i] = &scene.CreateObject("Column" + std::to_string(i), &layout);
            columns[i]->Transform().anchoredPosition = {-225.0f + 150.0f * static_cast<float>(i), 100};
            // Columns are indexed by the numeric value of the suit, which ColumnYs relies on as
            // well; in the scene they stand 150 apart, from -225 to 225.
            trixPile->trixPile.piles[static_cast<std::size_t>(i)].pileTransform = MakeWeak(columns[i]);
        }
        root.SetActive(true);
        const Vector2 seatAt[4] = {{0, -450}, {450, 0}, {0, 450}, {-450, 0}};
        for (int i = 0; i < 4; ++i) {
            EngineObject& s = scene.CreateObject("Seat" + std::to_string(i), canvas, false);
            s.Transform().anchoredPosition = seatAt[i];
            seats[i] = &s.AddComponent<UITrixPlayer>();
            EngineObject& cards = scene.CreateObject("Cards", &s);
            seats[i]->cardsRect = MakeWeak(&cards);
            seats[i]->player = game.Seat(i);
            s.SetActive(true);
        }
    }

    // Takes a card from the deck and puts it where the seat is, so an animated play starts from
    // there. The card is not turned: a test that needs it face up has to flip it first.
    UICardWidget& CardAt(int seat, Card c) {
        UICardWidget& w = deck->GetUICard(c);
        w.Transform().SetWorldPosition(seats[seat]->Transform().WorldPosition());
        return w;
    }
    // Advances 2.5 s, longer than the moves in these tests take. The frame length stays at 0.1 s
    // afterwards, so a test that needs finer steps sets it again.
    void Settle() {
        session.clock.SetDeltaTime(0.1);
        Step(25);
    }
    // Lists the heights in the column's own order, highest rank first, not in the order of play.
    std::vector<float> ColumnYs(CardSuit suit) const {
        std::vector<float> ys;
        for (UICardWidget* c : trixPile->trixPile.piles[static_cast<std::size_t>(suit)].cardPlays.cards)
            ys.push_back(c->Transform().anchoredPosition.y);
        return ys;
    }
};

TEST_F(UITrixPileTest, TrickCardsGoToTheSlotOfTheirSeatSeenFromTheLocalSeat) {
    struct Case {
        int seat, slot;
    };
    // The local seat is 2 and takes slot 0, the others follow round the table: slot = (seat - 2 +
    // 4) % 4, so seat 1 gets slot 3.
    for (Case c : {Case{0, 2}, Case{3, 1}, Case{2, 0}, Case{1, 3}}) {
        UICardWidget& card = CardAt(c.seat, C(CardRank::Num5, CardSuit::Clubs));
        // The three flags are animated, special and layout. With all of them off this is a plain
        // trick card, and its slot, size and face are checked without a single frame in between.
        trixPile->AddCard(card, seats[c.seat], 2, false, false, false);
        EXPECT_EQ(card.Object().Parent(), slots[c.slot]) << "seat " << c.seat;
        EXPECT_EQ(card.Transform().anchoredPosition, (Vector2{0, 0}));
        EXPECT_EQ(card.Transform().sizeDelta, (Vector2{186, 221}));
        EXPECT_TRUE(card.isFacingUp);
        EXPECT_TRUE(card.isVisible());
    }
    EXPECT_FALSE(trixPile->isCurrentlyTrix);
    EXPECT_EQ(trixPile->LastUIPlayer(), seats[1]);
}

TEST_F(UITrixPileTest, AnimatedTrickCardsLandInTheirSlot) {
    UICardWidget& mine = deck->GetUICard(C(CardRank::Ace, CardSuit::Spades));
    // The local player's card is already face up, whereas the other seat's card is left unturned
    // and has to show its face by the time it lands.
    mine.FlipImmediately(true);
    game.Seat(0)->type = PlayerType::Local;
    trixPile->AddCard(mine, seats[0], 0, true, false, false);
    UICardWidget& theirs = CardAt(1, C(CardRank::King, CardSuit::Spades));
    trixPile->AddCard(theirs, seats[1], 0, true, false, false);
    Settle();
    EXPECT_EQ(mine.Object().Parent(), slots[0]);
    EXPECT_EQ(theirs.Object().Parent(), slots[1]);
    EXPECT_TRUE(theirs.isFacingUp);
    EXPECT_NEAR(theirs.Transform().WorldPosition().x, slots[1]->Transform().WorldPosition().x, 0.5f);
    EXPECT_NEAR(theirs.Transform().sizeDelta.x, 186, 0.5f);
}

TEST_F(UITrixPileTest, SpecialCardFliesToTheCentreLargerThenToItsSlot) {
    UICardWidget& queen = CardAt(3, C(CardRank::Queen, CardSuit::Spades));
    trixPile->AddCard(queen, seats[3], 0, true, true, false);
    session.clock.SetDeltaTime(0.05);
    Step(16);  // 0.8 s: the first flight (0.7 s) is over, the second waits 0.3 s
    EXPECT_EQ(queen.Object().Parent(), slots[0]->Parent()) << "under the pile's centre";
    // The special card grows to 1.4 times the normal width of 186, about 260, while it rests at
    // the centre, and must be back at 186 once it reaches its slot.
    EXPECT_NEAR(queen.Transform().sizeDelta.x, 186 * 1.4f, 0.5f);
    Settle();
    EXPECT_EQ(queen.Object().Parent(), slots[3]);
    EXPECT_NEAR(queen.Transform().sizeDelta.x, 186, 0.5f);
}

TEST_F(UITrixPileTest, TrixColumnsStackFromTheJackAndCloseUpAtFourCards) {
    // Jack, queen, ten: the column takes cards at the top and at the bottom, so the order of play
    // differs from the order of the stack.
    for (CardRank r : {CardRank::Jack, CardRank::Queen, CardRank::Num10})
        trixPile->AddCard(CardAt(1, C(r, CardSuit::Hearts)), seats[1], 0, false, false, true);
    Settle();
    EXPECT_TRUE(trixPile->isCurrentlyTrix);
    // Highest first: queen, jack, ten.
    EXPECT_EQ(ColumnYs(CardSuit::Hearts), (std::vector<float>{0, -56, -112}));
    trixPile->AddCard(CardAt(2, C(CardRank::King, CardSuit::Hearts)), seats[2], 0, false, false, true);
    Settle();
    // Three cards stood 56 apart. With the fourth the top gap becomes 62 and the lower ones shrink
    // to 6, so the cards laid earlier must move as well.
    EXPECT_EQ(ColumnYs(CardSuit::Hearts), (std::vector<float>{0, -62, -68, -74}));
    // Drawing order follows the column; the column played on is drawn above the others.
    const auto& hearts = trixPile->trixPile.piles[0].cardPlays.cards;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(hearts[static_cast<std::size_t>(k)]->Object().GetSiblingIndex(), k);
    EXPECT_EQ(columns[0]->GetSiblingIndex(), 3);
    // A play on clubs brings that column to the last sibling place, and hearts slips from 3 to 2.
    trixPile->AddCard(CardAt(2, C(CardRank::Jack, CardSuit::Clubs)), seats[2], 0, false, false, true);
    EXPECT_EQ(columns[3]->GetSiblingIndex(), 3);
    EXPECT_EQ(columns[0]->GetSiblingIndex(), 2);
}

TEST_F(UITrixPileTest, AColumnBuiltInOneSecondFramesLandsExactlyWithoutAnError) {
    // A stalled machine or a coarse test clock: every card's growth, turn and slide ends inside
    // one frame, and the next card comes on the next frame.
    LogRecorder log;
    game.Seat(0)->type = PlayerType::Local;
    session.clock.SetDeltaTime(1.0);
    struct Play {
        int seat;
        CardRank rank;
    } plays[] = {{1, CardRank::Jack},
                 {0, CardRank::Queen},
                 {2, CardRank::Num10},
                 {3, CardRank::King},
                 {0, CardRank::Num9}};
    // The ranks alternate between the upper and the lower end, so cards already in place are
    // shifted again while new ones arrive. Seat 0 is local, so its cards start face up.
    for (const Play& p : plays) {
        UICardWidget& card = CardAt(p.seat, C(p.rank, CardSuit::Hearts));
        if (p.seat == 0) card.FlipImmediately(true);
        trixPile->AddCard(card, seats[p.seat], 0, true, false, true);
        Step(1);
    }
    Step(2);
    EXPECT_EQ(ColumnYs(CardSuit::Hearts), (std::vector<float>{0, -62, -68, -74, -80}));
    for (UICardWidget* c : trixPile->trixPile.piles[0].cardPlays.cards) {
        EXPECT_EQ(c->Transform().sizeDelta, (Vector2{186, 221})) << c->card->ToString();
        EXPECT_FLOAT_EQ(c->Transform().localRotationZ, 0) << c->card->ToString();
        EXPECT_TRUE(c->isFacingUp) << c->card->ToString();
    }
    // Any line logged during the run counts as a failure, and its text is shown.
    for (const auto& line : log.lines) ADD_FAILURE() << line.text;
}

TEST_F(UITrixPileTest, ACardThatFitsNeitherEndIsRefusedWithTheColumnUnchanged) {
    trixPile->AddCard(CardAt(1, C(CardRank::Jack, CardSuit::Hearts)), seats[1], 0, false, false, true);
    // The king is accepted directly above the jack although the queen is missing. That leaves the
    // queen between the two ends, where it is neither higher than the top card nor lower than the
    // bottom one.
    trixPile->AddCard(CardAt(1, C(CardRank::King, CardSuit::Hearts)), seats[1], 0, false, false, true);
    UICardWidget& queen = CardAt(1, C(CardRank::Queen, CardSuit::Hearts));
    try {
        trixPile->AddCard(queen, seats[1], 0, false, false, true);
        FAIL() << "the queen fits neither end";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Could not add Q-Hearts before K-Hearts or after J-Hearts");
    }
    // The refusal has to come before any change: the column keeps its two cards, and the king is
    // still the last card played.
    EXPECT_EQ(trixPile->trixPile.piles[0].cardPlays.cards.size(), 2u);
    EXPECT_EQ(trixPile->LastUICard()->card, C(CardRank::King, CardSuit::Hearts));
}

TEST_F(UITrixPileTest, TakingBackTheLastLayoutCardFollowsTheOrderOfAddingAndRelaysItsColumn) {
    UICardWidget& jh = CardAt(0, C(CardRank::Jack, CardSuit::Hearts));
    UICardWidget& qh = CardAt(1, C(CardRank::Queen, CardSuit::Hearts));
    UICardWidget& js = CardAt(2, C(CardRank::Jack, CardSuit::Spades));
    UICardWidget& th = CardAt(3, C(CardRank::Num10, CardSuit::Hearts));
    trixPile->AddCard(jh, seats[0], 0, false, false, true);
    trixPile->AddCard(qh, seats[1], 0, false, false, true);
    trixPile->AddCard(js, seats[2], 0, false, false, true);
    trixPile->AddCard(th, seats[3], 0, false, false, true);
    Settle();

    UICardWidget* card = nullptr;
    UITrixPlayer* seat = nullptr;
    // The ten was played last and also lies at the bottom, so this step alone cannot tell the two
    // orders apart; the next one can. The rest of the column is relaid at once, with no frame
    // stepped before the heights are read.
    trixPile->PopLastCard(true, card, seat);
    EXPECT_EQ(card, &th);
    EXPECT_EQ(seat, seats[3]);
    EXPECT_EQ(ColumnYs(CardSuit::Hearts), (std::vector<float>{0, -56}));
    trixPile->PopLastCard(true, card, seat);
    EXPECT_EQ(card, &js) << "the order of adding, not the column's rank order";
    EXPECT_TRUE(trixPile->trixPile.piles[1].cardPlays.Empty());
    trixPile->PopLastCard(true, card, seat);
    EXPECT_EQ(card, &qh);
    EXPECT_EQ(ColumnYs(CardSuit::Hearts), (std::vector<float>{0}));
}

TEST_F(UITrixPileTest, PoppingAllCardsEmptiesTheTrickOrTheWholeLayoutInSuitOrder) {
    UICardWidget& kc = CardAt(0, C(CardRank::Jack, CardSuit::Clubs));
    UICardWidget& jh = CardAt(1, C(CardRank::Jack, CardSuit::Hearts));
    UICardWidget& qh = CardAt(2, C(CardRank::Queen, CardSuit::Hearts));
    trixPile->AddCard(kc, seats[0], 0, false, false, true);
    trixPile->AddCard(jh, seats[1], 0, false, false, true);
    trixPile->AddCard(qh, seats[2], 0, false, false, true);
    // The result goes by suit column and, within a column, from the highest rank down. The clubs
    // card was played first and still comes last.
    EXPECT_EQ(trixPile->PopAllCards(), (std::vector<UICardWidget*>{&qh, &jh, &kc}));
    EXPECT_EQ(trixPile->LastUICard(), nullptr);

    UICardWidget* card = nullptr;
    UITrixPlayer* seat = nullptr;
    // The layout's cards were just removed and no trick was played, so taking a card back from the
    // empty trick throws.
    EXPECT_THROW(trixPile->PopLastCard(false, card, seat), std::out_of_range);
    UICardWidget& a = CardAt(0, C(CardRank::Num2, CardSuit::Spades));
    UICardWidget& b = CardAt(1, C(CardRank::Num3, CardSuit::Spades));
    trixPile->AddCard(a, seats[0], 0, false, false, false);
    trixPile->AddCard(b, seats[1], 0, false, false, false);
    trixPile->PopLastCard(false, card, seat);
    EXPECT_EQ(card, &b);
    EXPECT_EQ(trixPile->PopAllCards(), (std::vector<UICardWidget*>{&a}));
}

TEST_F(UITrixPileTest, TakenCardsLeaveOneAfterTheOtherAndEndHiddenAndWhite) {
    std::vector<UICardWidget*> trick;
    for (int s = 0; s < 4; ++s) {
        trick.push_back(&CardAt(s, C(static_cast<CardRank>(s + 2), CardSuit::Diamonds)));
        trixPile->AddCard(*trick.back(), seats[s], 0, false, false, false);
    }
    const std::vector<UICardWidget*> taken = trixPile->PopAllCards();
    trixPile->AnimateCardsOut(taken, seats[1], true);
    session.clock.SetDeltaTime(0.01);
    Step(45);  // 0.44 s: the last flight has not begun
    // Size tells whether a flight has begun, since a card shrinks as it leaves. At this point the
    // third card is already smaller and the fourth still has its full 186 x 221; three frames
    // later the fourth has started too.
    EXPECT_EQ(taken[3]->Transform().sizeDelta, (Vector2{186, 221}));
    EXPECT_LT(taken[2]->Transform().sizeDelta.x, 186);
    Step(3);
    EXPECT_LT(taken[3]->Transform().sizeDelta.x, 186);
    Settle();
    for (UICardWidget* c : taken) {
        EXPECT_FALSE(c->isVisible());
        // The colour must be back at opaque white, because the widget can be used again and would
        // otherwise keep whatever tint the flight left on it.
        EXPECT_EQ(c->cardImage().color, (Color{1, 1, 1, 1}));
    }
    // Without animation the card is hidden by the time the call returns; no frame is stepped.
    trixPile->AnimateCardsOut({trick[0]}, seats[0], false);
    EXPECT_FALSE(trick[0]->isVisible());
}

TEST_F(UITrixPileTest, ATapOnThePileRaisesItsEventEvenWithoutSubscribers) {
    // The offset of 250 lies within the pile's half size of 300, so the tap hits it. This first
    // tap has no listener and must pass quietly; the count of 1 below comes from the second tap
    // alone.
    TapAt(CentreOf(trixPile->Object()) + Vector2{250, 250});
    int touches = 0;
    trixPile->onPileTouched().Add([&] { ++touches; });
    TapAt(CentreOf(trixPile->Object()) + Vector2{250, 250});
    EXPECT_EQ(touches, 1);
    // With no drop area assigned, the pile offers its own transform in its place.
    EXPECT_EQ(&trixPile->pileAreaTransform(), &trixPile->Transform()) << "no drop area authored";
}

}  // namespace
}  // namespace oudiro::testsupport
