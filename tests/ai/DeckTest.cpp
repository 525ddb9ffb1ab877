/*
 * Checks Deck, the AI's sorted hand with its counts by suit and rank and a chance for each card.
 * Cards are shared with the list they came from, so a chance changed through the deck shows in
 * that list. Chances go through a separate store that only building or rebuilding fills, which is
 * why added cards behave differently from those the deck was built with. Suit lists and the sorted
 * order may be read at any point between changes and must match the cards held. Several tests
 * therefore compare the deck with a simple model or with a deck built anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ai/Deck.h"

namespace oudiro::Ai {
namespace {

// Takes a plain number, so tests can also make values without a name, such as 20.
CardPtr C(Suit s, int v) {
    return Card::Make(s, static_cast<CardValue>(v));
}

std::vector<std::string> Names(const CardList& cards) {
    std::vector<std::string> names;
    for (const CardPtr& c : cards) names.push_back(c->ToString());
    return names;
}

// K is the suit of clubs here, not the King; C is taken by the helper above.
constexpr Suit S = Suit::Spades, D = Suit::Diamonds, K = Suit::Clubs, H = Suit::Hearts;

TEST(AiDeck, SortsStablyAndTiesTheHighestChanceToTheLaterCard) {
    // Sorted by value alone. The two Nines keep the order they were given in, spades before
    // hearts.
    Deck deck({C(S, 9), C(H, 2), C(H, 9), C(K, 5)});
    EXPECT_EQ(Names(deck.cards), (std::vector<std::string>{"Two of Hearts", "Five of Clubs", "Nine of Spades",
                                                           "Nine of Hearts"}));
    // With all chances at 0 the last card wins the tie. Raising the Nine of Spades to 5 then beats
    // it outright.
    EXPECT_EQ(deck.GetHighestChance()->ToString(), "Nine of Hearts");
    deck.ModifyCardChance(S, CardValue::Nine, 5);
    EXPECT_EQ(deck.GetHighestChance()->ToString(), "Nine of Spades");
    EXPECT_THROW(Deck().GetHighestChance(), std::out_of_range);
}

TEST(AiDeck, ChancesAreSharedWithTheListTheDeckWasBuiltFrom) {
    CardList hand{C(S, 2), C(S, 7), C(S, 12)};
    Deck deck(hand);
    // A card gets the first number plus the second for each step above Two: the Seven gets 10 + 5
    // * 5 = 35. The Queen lies above the limit of Ten and stays at 0.
    deck.ChangeChances(10, 5, CardValue::Ten, nullptr);
    EXPECT_EQ(hand[0]->chance, 10);
    EXPECT_EQ(hand[1]->chance, 35);
    EXPECT_EQ(hand[2]->chance, 0);
    // Exceptions, a negative modifier and a limit.
    deck.SetUpCardChances();
    const CardList except{C(S, 7)};
    // The limit is inclusive: the Queen itself gets 10 - 2 * 10 = -10. The excepted Seven keeps
    // the 0 that the reset gave it.
    deck.ChangeSuitChances(S, 10, -2, CardValue::Queen, &except);
    EXPECT_EQ(hand[0]->chance, 10);
    EXPECT_EQ(hand[1]->chance, 0);
    EXPECT_EQ(hand[2]->chance, -10);
    deck.IncreaseChancesOfSuit(S, 3, except);
    EXPECT_EQ(hand[1]->chance, 0);
    EXPECT_EQ(hand[2]->chance, -7);
    // A card the deck does not hold is not touched.
    deck.ModifyCardChance(H, CardValue::Two, 99);
    // The Two of Spades leads with 10 + 3 = 13; the 99 for a card not held went nowhere.
    EXPECT_EQ(deck.GetHighestChance()->ToString(), "Two of Spades");
}

TEST(AiDeck, OnlyReconstructionFillsTheChanceStore) {
    Deck deck({C(S, 2), C(H, 9)});
    deck.RemoveCard(Card(H, CardValue::Nine));
    EXPECT_NO_THROW(deck.ModifyCardChance(H, CardValue::Nine, 10));  // removed: nothing
    EXPECT_EQ(deck.Count(), 1);
    deck.AddCard(C(D, 4));
    EXPECT_TRUE(deck.ContainsCard(Card(D, CardValue::Four)));
    // The Four is in the deck but not in the chance store, so changing its chance throws. Code
    // that adds cards has to rebuild the deck before scoring them.
    EXPECT_THROW(deck.ModifyCardChance(D, CardValue::Four, 10), std::out_of_range);
    // The deck's own list is passed back in, so a rebuild must cope with a source that belongs to
    // itself.
    deck.ReconstructDeck(deck.cards);
    EXPECT_NO_THROW(deck.ModifyCardChance(D, CardValue::Four, 10));
    EXPECT_EQ(deck.GetHighestChance()->ToString(), "Four of Diamonds");

    // Two different errors: a card without a suit is out of range, while the same card twice is an
    // invalid argument. AddCard is milder and ignores an equal card.
    EXPECT_THROW(Deck({C(Suit::None, 3)}), std::out_of_range);
    EXPECT_THROW(Deck({C(S, 3), C(S, 3)}), std::invalid_argument);
    // Adding an equal card changes nothing; removing null is a no-op.
    deck.AddCard(C(D, 4));
    deck.RemoveCard(CardPtr());
    EXPECT_EQ(deck.Count(), 2);
}

TEST(AiDeck, ARefusedRebuildKeepsTheDeckAndTheStoreKeepsItsObjects) {
    CardList hand{C(S, 5), C(H, 20)};  // a value outside the named ones is held like any other
    Deck deck(hand);
    // The duplicate comes last, after valid cards, so a rebuild that wrote as it went would
    // already have changed the deck when it threw.
    EXPECT_THROW(deck.ReconstructDeck({C(S, 3), C(D, 4), C(S, 3)}), std::invalid_argument);
    EXPECT_THROW(deck.ReconstructDeck({C(S, 3), C(Suit::None, 4)}), std::out_of_range);
    EXPECT_THROW(deck.ReconstructDeck({C(H, 20), C(H, 20)}), std::invalid_argument);
    EXPECT_EQ(Names(deck.cards), (std::vector<std::string>{"Five of Spades", "20 of Hearts"}));
    EXPECT_TRUE(deck.ContainsCard(Card(H, static_cast<CardValue>(20))));
    // A card removed and an equal one added back: the chance still goes to the stored object.
    deck.RemoveCard(Card(S, CardValue::Five));
    const CardPtr again = C(S, 5);
    deck.AddCard(again);
    // The store still points at the first Five, so hand[0] gets the 7 while the Five now in the
    // deck stays at 0. Only a rebuild would make the store follow the new object.
    deck.ModifyCardChance(S, CardValue::Five, 7);
    deck.ModifyCardChance(H, static_cast<CardValue>(20), 3);
    EXPECT_EQ(hand[0]->chance, 7);
    EXPECT_EQ(again->chance, 0);
    EXPECT_EQ(hand[1]->chance, 3);
    EXPECT_EQ(deck.SuitCardsCount(S), 1);
    EXPECT_EQ(deck.GetSuitRankCardsCount(S, CardRank::LowCard), 1);
}

TEST(AiDeck, AddAndRemoveKeepEveryIndex) {
    Deck deck({C(S, 14), C(S, 3)});
    deck.AddCards({C(S, 8), C(H, 13)});
    EXPECT_EQ(Names(deck.SuitCards(S)),
              (std::vector<std::string>{"Three of Spades", "Eight of Spades", "Ace of Spades"}));
    // Winning cards are King and Ace, one in each suit here. Taking out the Ace has to lower this
    // count as well as the suit's.
    EXPECT_EQ(deck.WinningCardCount(), 2);
    EXPECT_EQ(deck.SuitWinningCards(H).size(), 1u);
    deck.RemoveCard(Card(S, CardValue::Ace));
    EXPECT_EQ(deck.WinningCardCount(), 1);
    EXPECT_EQ(deck.SuitCardsCount(S), 2);
    EXPECT_EQ(deck.GetHighestSuitCard(S)->value, CardValue::Eight);
    // Asking for the list of Suit::None gives an empty one, but asking for its count throws.
    EXPECT_TRUE(deck.SuitCards(Suit::None).empty());
    EXPECT_THROW(deck.SuitCardsCount(Suit::None), std::out_of_range);
}

// Suit lists read between changes, and a deck of one suit turning into one of several and back.
TEST(AiDeck, SuitListsFollowEveryChangeWhenRead) {
    Deck deck({C(S, 9), C(S, 4)});
    // Works out each suit's list from the whole deck and compares card pointers, so an equal card
    // that is another object would fail. Calling it after each change also means a list read
    // earlier has to be brought up to date.
    const auto expectSuits = [&deck](const char* step) {
        for (Suit suit : RealSuits) {
            CardList expected;
            for (const CardPtr& card : deck.cards)
                if (card->suit == suit) expected.push_back(card);
            EXPECT_EQ(deck.SuitCards(suit), expected) << step << " " << ToString(suit);
            EXPECT_EQ(deck.SuitCardsCount(suit), static_cast<int32_t>(expected.size())) << step;
        }
    };
    expectSuits("built");
    deck.AddCard(C(H, 7));
    expectSuits("second suit");
    deck.AddCard(C(S, 2));
    deck.AddCard(C(H, 13));
    expectSuits("both grown");
    deck.RemoveCard(Card(S, CardValue::Nine));
    expectSuits("spade out");
    deck.RemoveCard(Card(H, CardValue::Seven));
    deck.RemoveCard(Card(H, CardValue::King));
    expectSuits("one suit again");
    // The list passed in belongs to the deck being overwritten, so the assignment must not clear
    // it before it has been read.
    deck.AssignListOf(deck, deck.SuitCards(S));
    expectSuits("rebuilt from its own suit");
    deck.ReconstructDeck({C(D, 3), C(K, 3), C(D, 12)});
    expectSuits("rebuilt");
}

// Cards added wait unsorted until the list is read; the order read is the one inserting each
// card after those of its value gives, over adds, removals and reads mixed.
TEST(AiDeck, AddedCardsReadInTheOrderOfInsertionAfterEqualValues) {
    Deck deck({C(H, 9), C(S, 4)});
    // A plain list that follows the same steps by the simplest means and serves as the expected
    // result.
    CardList model = deck.cards;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        // A fixed seed gives the same 400 steps on each run, so a failing step can be repeated.
        // The upper bits are used because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // Only 20 different cards, values 2 to 6 in four suits, so equal cards are often added
        // again and removals often hit.
        const CardPtr card = C(RealSuits[next(4)], 2 + static_cast<int>(next(5)));
        const uint32_t what = next(8);
        // Of eight outcomes five add, two remove and one reads. Reads are rare so that several
        // added cards can wait together before the order is needed.
        if (what < 5) {
            deck.AddCard(card);
            if (!Contains(model, *card)) {
                // upper_bound finds the place after cards of equal value: a Four of Hearts put
                // into Four of Spades, Nine of Hearts goes between them.
                const auto at = std::upper_bound(model.begin(), model.end(), card->value,
                                                 [](CardValue v, const CardPtr& c) { return v < c->value; });
                model.insert(at, card);
            }
        } else if (what < 7) {
            deck.RemoveCard(card);
            Remove(model, *card);
        } else {
            ASSERT_EQ(Names(deck.cards), Names(model)) << step;
        }
        // The count must be right at once, even while added cards are still waiting to be sorted
        // in.
        ASSERT_EQ(deck.Count(), static_cast<int32_t>(model.size())) << step;
    }
    EXPECT_EQ(Names(deck.cards), Names(model));
    // No chance was ever changed, so the tie goes to the last card. Pointers are compared, so it
    // must be the very object the model kept.
    EXPECT_EQ(deck.GetHighestChance(), model.back());
}

// A deck assigned another's list takes that deck's counts: it must answer as one built from the list.
TEST(AiDeck, AListOfAnotherDeckAnswersAsADeckBuiltFromIt) {
    Deck source({C(S, 14), C(S, 3), C(H, 9), C(H, 10), C(K, 5), C(H, 2), C(K, 13)});
    CardList equal;
    // Equal cards but other objects in a list that is not the source's own, so both kinds of list
    // are tried.
    for (const CardPtr& card : source.cards) equal.push_back(C(card->suit, static_cast<int>(card->value)));
    std::vector<const CardList*> lists{&source.cards.List(), &equal};
    // Keeps pointers to the source's own lists. That holds because the source is not changed for
    // the rest of the test.
    for (Suit suit : RealSuits) lists.push_back(&source.SuitCards(suit));  // Diamonds: empty
    Deck assigned({C(D, 4)});
    for (const CardList* list : lists) {
        assigned.AssignListOf(source, *list);
        // The reference result, which counts its cards from the list instead of taking anything
        // over from the source.
        const Deck built(*list);
        EXPECT_EQ(Names(assigned.cards), Names(built.cards));
        for (Suit suit : RealSuits) {
            EXPECT_EQ(assigned.SuitCardsCount(suit), built.SuitCardsCount(suit));
            EXPECT_EQ(Names(assigned.SuitCards(suit)), Names(built.SuitCards(suit)));
            for (int r = 1; r <= 5; ++r) {
                const auto rank = static_cast<CardRank>(r);
                EXPECT_EQ(assigned.GetSuitRankCardsCount(suit, rank),
                          built.GetSuitRankCardsCount(suit, rank));
            }
            for (int v = 2; v <= 14; ++v)
                EXPECT_EQ(assigned.ContainsCard(Card(suit, static_cast<CardValue>(v))),
                          built.ContainsCard(Card(suit, static_cast<CardValue>(v))));
        }
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(assigned.RankCount(static_cast<CardRank>(r)),
                      built.RankCount(static_cast<CardRank>(r)));
    }
    // One suit picked from the source's whole list, written over a list of another length each time.
    for (Suit suit : {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Hearts, Suit::Clubs}) {
        // The lists written have 3, 2, 0, 3 and 2 cards, so both shrinking and growing are
        // covered, and leftovers from a longer list would show.
        assigned.AssignSuitOf(source, suit);
        EXPECT_EQ(Names(assigned.cards), Names(Deck(source.SuitCards(suit)).cards)) << ToString(suit);
        EXPECT_EQ(assigned.SuitCardsCount(suit), source.SuitCardsCount(suit)) << ToString(suit);
    }
}

TEST(AiDeck, SuitSearchesRememberTheFirstSuitFound) {
    Deck deck({C(S, 2), C(S, 3), C(S, 4), C(D, 5), C(D, 6), C(D, 7), C(K, 11), C(H, 5)});
    EXPECT_TRUE(deck.HasDirtySuit());
    // A search that succeeds stores its suit here, and queries given Suit::None use it. A call to
    // one of them therefore depends on the last successful search.
    EXPECT_EQ(deck.currentTestingSuit, K);
    EXPECT_TRUE(deck.ContainsHighCard(Suit::None));  // tests clubs
    EXPECT_FALSE(deck.ContainsLowCard(Suit::None));
    EXPECT_FALSE(deck.HasLowSuit());
    EXPECT_EQ(deck.currentTestingSuit, K);  // a failed search leaves it
    EXPECT_FALSE(deck.HasEmptySuit());
    deck.ReconstructDeck({C(H, 9)});
    EXPECT_EQ(deck.currentTestingSuit, K);  // reconstruction keeps it
    EXPECT_TRUE(deck.HasEmptySuit());
    // Spades, diamonds and clubs are all empty now; spades are found first and replace the clubs
    // kept from before.
    EXPECT_EQ(deck.currentTestingSuit, S);
    // With no search done yet there is no stored suit, and the answer is false instead of an
    // error.
    EXPECT_FALSE(Deck().ContainsHighCard(Suit::None));

    Deck low({C(S, 2), C(S, 3), C(H, 5), C(H, 6), C(H, 7)});
    EXPECT_TRUE(low.HasLowOrDirty());
    EXPECT_EQ(low.currentTestingSuit, S);
    EXPECT_EQ(low.GetEmptySuits(), (std::vector<Suit>{D, K}));
    EXPECT_EQ(low.GetLowSuits(), (std::vector<Suit>{S}));
}

TEST(AiDeck, SuitOrderings) {
    Deck deck({C(S, 2), C(S, 3), C(S, 4), C(D, 5), C(H, 5), C(H, 6)});
    // Diamonds hold 1 card, hearts 2 and spades 3. Clubs hold none and are left out instead of
    // coming first.
    EXPECT_EQ(deck.GetSuitsByMinimumCount({}), (std::vector<Suit>{D, H, S}));
    EXPECT_EQ(deck.GetSuitsByMinimumCount({H}), (std::vector<Suit>{D, S}));
    EXPECT_EQ(deck.GetLowestSuitOtherThan(D), H);
    EXPECT_EQ(deck.GetLowestSuitOtherThan(Suit::None), D);
    // An empty deck has no suit to offer, so the result is Suit::None, which callers have to
    // expect.
    EXPECT_EQ(Deck().GetLowestSuitOtherThan(S), Suit::None);
    EXPECT_EQ(deck.SuitDifferenceSupported(S), 0);
    EXPECT_EQ(Names(deck.GetCardsOfSuitOtherThan(S)),
              (std::vector<std::string>{"Five of Diamonds", "Five of Hearts", "Six of Hearts"}));
}

TEST(AiDeck, QueriesAboutOneCard) {
    Deck deck({C(H, 7), C(H, 9), C(H, 12), C(S, 6)});
    // Nothing in hearts is below Five, so the lowest heart comes back although it is higher. Only
    // a suit without cards gives the empty card.
    EXPECT_EQ(deck.GetHighestCardLowerThan(Card(H, CardValue::Five))->value, CardValue::Seven);
    EXPECT_EQ(deck.GetHighestCardLowerThan(Card(H, CardValue::Ten))->value, CardValue::Nine);
    EXPECT_TRUE(deck.GetHighestCardLowerThan(Card(K, CardValue::Ten)) == Card::EmptyCard());
    EXPECT_EQ(Names(deck.GetCardsLowerThan(Card(H, CardValue::Ten))),
              (std::vector<std::string>{"Seven of Hearts", "Nine of Hearts"}));
    // Higher cards come highest first, while the lower ones above come lowest first.
    EXPECT_EQ(Names(deck.GetCardsHigherThan(Card(H, CardValue::Two))),
              (std::vector<std::string>{"Queen of Hearts", "Nine of Hearts", "Seven of Hearts"}));
    EXPECT_TRUE(deck.ContainsLessThan(Card(H, CardValue::Eight)));
    // Strictly less: the Seven does not count as below itself.
    EXPECT_FALSE(deck.ContainsLessThan(Card(H, CardValue::Seven)));
    EXPECT_TRUE(deck.ContainsLessThan(Card(K, CardValue::Two)));  // an empty suit answers true
    // One card held out of those asked for is enough.
    EXPECT_TRUE(deck.ContainsCards({C(D, 2), C(S, 6), C(K, 3)}));
    EXPECT_FALSE(deck.ContainsCards({C(D, 2)}));
    // (6 + 7 + 9 + 12) / 4 = 8.5. An empty deck has no average and gives NaN, which compares false
    // with everything.
    EXPECT_FLOAT_EQ(deck.GetAverage(), 8.5f);
    EXPECT_TRUE(std::isnan(Deck().GetAverage()));
}

TEST(AiDeck, ConsecutiveRuns) {
    struct Case {
        std::vector<int> values;
        int min, max;
        std::vector<int> expected;
    };
    // The limits apply to the lower card of a neighbouring pair. With 5..6 the Six is inside and
    // brings in the Seven. With 4..9 the Three is outside and the Four has no Five, so only 9 and
    // 10 remain. Separate runs are joined in one result, and single cards are dropped.
    const Case cases[] = {
        {{5, 6, 7, 9}, 5, 6, {5, 6, 7}}, {{3, 4, 9, 10}, 4, 9, {9, 10}}, {{2, 3, 5, 6}, 2, 14, {2, 3, 5, 6}},
        {{2, 4, 6}, 2, 14, {}},          {{12, 13, 14}, 2, 11, {}},
    };
    for (const Case& c : cases) {
        CardList cards;
        for (int v : c.values) cards.push_back(C(K, v));
        Deck deck(cards);
        std::vector<int> got;
        for (const CardPtr& card :
             deck.GetConsecutiveCards(static_cast<CardValue>(c.min), static_cast<CardValue>(c.max), K))
            got.push_back(static_cast<int>(card->value));
        EXPECT_EQ(got, c.expected) << c.min << ".." << c.max;
    }
}

TEST(AiDeck, DangerousSuits) {
    struct Case {
        std::vector<int> values;
        bool dangerous;
    };
    // High cards weigh against low ones: a King with a single Two is dangerous, an Ace with 2, 3
    // and 4 is not. An empty suit is never dangerous.
    const Case cases[] = {
        {{13, 2}, true}, {{14, 2, 3, 4}, false}, {{12, 13, 14, 9, 10}, true}, {{}, false}, {{2, 3}, false},
    };
    for (const Case& c : cases) {
        CardList cards;
        for (int v : c.values) cards.push_back(C(D, v));
        EXPECT_EQ(Deck(cards).IsDangerous(D), c.dangerous) << c.values.size();
    }
}

TEST(AiDeck, ChanceSumsWrapInsteadOfOverflowing) {
    Deck deck({C(S, 2)});
    deck.ModifyCardChance(S, CardValue::Two, 2147483647);
    // 2147483647 + 1 wraps to -2147483648. Signed overflow is undefined in C++, so the sum must
    // not be done as a plain int addition.
    deck.ModifyCardChance(S, CardValue::Two, 1);
    // Written as a subtraction because 2147483648 does not fit in an int, and the minus sign would
    // only be applied after the literal.
    EXPECT_EQ(deck.cards[0]->chance, -2147483647 - 1);
}

}  // namespace
}  // namespace oudiro::Ai
