/*
 * Pins down the card order a deck produces when it is built, shuffled, dealt and rebuilt from
 * played tricks. Most random steps are checked with a second generator on the same seed, which
 * repeats the expected draws on a plain vector, after which both the cards and the generators'
 * next values are compared. That makes the number and order of draws part of the contract, not
 * just the resulting cards. The dealing tests treat the deck as a fixed array and check which
 * slice each position receives and which arguments are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "cards/LegacyPlayer.h"
#include "trix/rules/Deck.h"
#include "trix/rules/Eat.h"

namespace oudiro {
namespace {

Card C(CardRank r, CardSuit s) {
    return {r, s};
}
constexpr auto H = CardSuit::Hearts;
constexpr auto S = CardSuit::Spades;
constexpr auto D = CardSuit::Diamonds;
constexpr auto Cl = CardSuit::Clubs;

// Sorting both sides compares the cards as a multiset, so a lost or doubled card is caught while
// order is ignored.
std::vector<Card> Sorted(std::vector<Card> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(DeckTest, StandardDeckInBuiltOrder) {
    GameSeedGenerator g(0);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    ASSERT_EQ(deck.cards.size(), 52u);
    // Suits are laid out in blocks of 13: hearts 0 to 12, spades 13 to 25, diamonds 26 to 38,
    // clubs 39 to 51.
    EXPECT_EQ(deck.cards.front(), C(CardRank::Num2, H));
    EXPECT_EQ(deck.cards[13], C(CardRank::Num2, S));
    EXPECT_EQ(deck.cards[38], C(CardRank::Ace, D));
    EXPECT_EQ(deck.cards.back(), C(CardRank::Ace, Cl));

    Deck balot(g);
    balot.SetDeckType(Deck::Type::Balot, true);
    // Eight ranks from seven to ace in four suits make 32 cards, and the two jokers follow at 32
    // and 33.
    ASSERT_EQ(balot.cards.size(), 34u);
    EXPECT_EQ(balot.cards.front(), C(CardRank::Num7, H));
    EXPECT_EQ(balot.cards[32], C(CardRank::BlackJoker, CardSuit::Jokers));
    EXPECT_EQ(balot.cards[33], C(CardRank::RedJoker, CardSuit::Jokers));
}

// The seed-0 game: the first cut shuffle, the dealer draw and the first served seat's hand.
TEST(DeckTest, SeedZeroGameGolden) {
    GameSeedGenerator g(0);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    std::vector<Card> expected = deck.cards;

    // Runs on the same seed and must make the same calls in the same order as the deck, or every
    // later value differs.
    GameSeedGenerator mirror(0);
    int32_t cuts = mirror.Next(3, 6);
    ASSERT_EQ(cuts, 5);
    const std::pair<int32_t, int32_t> golden[] = {{13, 29}, {11, 9}, {11, 36}, {9, 41}, {8, 13}};
    for (auto [packet, position] : golden) {
        EXPECT_EQ(mirror.Next(5, 16), packet);
        // The position's range depends on the packet just drawn: for 13 cards it is Next(1, 38).
        // Drawing the two in the other order would give a different shuffle.
        EXPECT_EQ(mirror.Next(1, 52 - packet - 1), position);
        // The packet is copied before the erase, which would otherwise destroy it. In the first
        // cut the cards at 29 to 41 move to the end and the rest close up.
        std::vector<Card> moved(expected.begin() + position, expected.begin() + position + packet);
        expected.erase(expected.begin() + position, expected.begin() + position + packet);
        expected.insert(expected.end(), moved.begin(), moved.end());
    }

    deck.shuffle();
    EXPECT_EQ(deck.cards, expected);
    // The dealer draw comes straight from the generator the shuffle used, so it is right only if
    // the shuffle consumed exactly its own draws.
    EXPECT_EQ(g.Next(4), 1);  // the dealer is seat 1, so seat 2 is served first

    std::vector<Card> seat2;
    for (int round = 1; round <= 13; ++round) {
        // Arguments are position, players, round, cards per round and hand size. Position 1 gets
        // index 4 * (round - 1), so 0, 4, 8 and on to 48.
        auto got = deck.dealCards(1, 4, round, 1, 13);
        seat2.insert(seat2.end(), got.begin(), got.end());
    }
    using R = CardRank;
    EXPECT_EQ(seat2,
              (std::vector<Card>{C(R::Num2, H), C(R::Num6, H), C(R::Num10, H), C(R::Queen, S), C(R::Jack, Cl),
                                 C(R::Num5, D), C(R::Num9, D), C(R::Num4, S), C(R::Num8, S), C(R::Ace, D),
                                 C(R::Jack, H), C(R::King, S), C(R::Num4, D)}));
    std::vector<Card> seat3;
    for (int round = 1; round <= 13; ++round) seat3.push_back(deck.dealCards(2, 4, round, 1, 13).at(0));
    EXPECT_NE(std::find(seat3.begin(), seat3.end(), C(R::Num7, H)), seat3.end());
    EXPECT_EQ(deck.cards.size(), 52u);  // dealing copies, the deck keeps its cards
}

TEST(DeckTest, CutShuffleKeepsCardsAndDrawsOnePlusTwoK) {
    for (int32_t seed : {1, 2, 3, 99, -7}) {
        GameSeedGenerator g(seed);
        Deck deck(g);
        deck.SetDeckType(Deck::Type::Standard, false);
        std::vector<Card> before = deck.cards;
        deck.shuffle();
        EXPECT_EQ(Sorted(deck.cards), Sorted(before));
        EXPECT_NE(deck.cards, before);

        GameSeedGenerator mirror(seed);
        int32_t k = mirror.Next(3, 6);
        // Each of the k cuts costs two draws, packet and position, after the one for k itself.
        // Five cuts, for example, use 11 draws; one more or fewer makes the next values differ.
        for (int i = 0; i < 2 * k; ++i) mirror.Next();
        EXPECT_EQ(g.Next(), mirror.Next()) << seed;
    }
}

TEST(DeckTest, RandomizeDrawsFromFiftyTwoDown) {
    GameSeedGenerator g(5), mirror(5);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    std::vector<Card> expected = deck.cards;
    // Swaps from the top down: the first draw is below 52 and swaps with index 51, the last is
    // below 2 and swaps with index 1. That is 51 draws in all.
    for (int32_t n = 52; n > 1;) {
        int32_t j = mirror.Next(n);
        --n;
        std::swap(expected[static_cast<size_t>(n)], expected[static_cast<size_t>(j)]);
    }
    deck.Randomize();
    EXPECT_EQ(deck.cards, expected);
    EXPECT_EQ(g.Next(), mirror.Next());
}

TEST(DeckTest, DealingSlices) {
    GameSeedGenerator g(0);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    EXPECT_EQ(Deck::getMaxDealingRound(13, 1), 13);
    // An uneven last round counts as a full one: 13 cards by threes take four rounds and a fifth
    // for the single card left.
    EXPECT_EQ(Deck::getMaxDealingRound(13, 3), 5);

    for (int round = 1; round <= 13; ++round)
        EXPECT_EQ(deck.dealCards(1, 4, round, 1, 13),
                  std::vector<Card>{deck.cards[static_cast<size_t>(4 * (round - 1))]});

    // 13 cards three at a time: four rounds of three, then one card each from index 48 + (position - 1).
    EXPECT_EQ(deck.dealCards(2, 4, 1, 3, 13),
              std::vector<Card>(deck.cards.begin() + 3, deck.cards.begin() + 6));
    // Three earlier rounds used 3 * 12 = 36 cards and three seats come first with 3 each, so the
    // slice starts at 45.
    EXPECT_EQ(deck.dealCards(4, 4, 4, 3, 13),
              std::vector<Card>(deck.cards.begin() + 45, deck.cards.begin() + 48));
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(deck.dealCards(p, 4, 5, 3, 13), std::vector<Card>{deck.cards[static_cast<size_t>(47 + p)]});

    struct Bad {
        int pos, players, round, n, total;
    };
    // Zero is refused for position, round, packet size and hand size. Round 14 exceeds the 13
    // rounds of the deal, and position 5 in round 13 would need index 48 + 4 = 52, one past the
    // last card.
    for (Bad b : {Bad{0, 4, 1, 1, 13}, Bad{1, 4, 0, 1, 13}, Bad{1, 4, 1, 0, 13}, Bad{1, 4, 1, 1, 0},
                  Bad{1, 4, 14, 1, 13}, Bad{5, 4, 13, 1, 13} /* past the deck's end */}) {
        // A try block is used instead of EXPECT_THROW because the message text is checked too.
        try {
            deck.dealCards(b.pos, b.players, b.round, b.n, b.total);
            ADD_FAILURE() << "no exception for position " << b.pos << " round " << b.round;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Could not return cards Invalid values");
        }
    }
    // The two-argument form gives a whole hand as one block: position 2 gets 13 to 25, and
    // position 5 would start at 52.
    EXPECT_EQ(deck.dealCards(2, 13), std::vector<Card>(deck.cards.begin() + 13, deck.cards.begin() + 26));
    EXPECT_THROW(deck.dealCards(5, 13), std::invalid_argument);
    EXPECT_THROW(deck.dealCards(0, 13), std::invalid_argument);
}

// A seat's whole hand is its rounds one after the other, and a deal fits exactly when no round of
// any seat is refused (the uneven last round and a single round of more than the hand included).
TEST(DeckTest, WholeHandIsItsRoundsInOrder) {
    GameSeedGenerator g(3);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    deck.shuffle();
    struct Deal {
        int players, n, total;
        bool fits;
    };
    // Fitting is about the span of the packets as well as the hand: four packets of 13 cover 52
    // cards and fit, while four of 14 would cover 56 and are refused though the hand is only 5.
    // The row of 3 players with 17 cards uses 51 and leaves one over.
    for (Deal d : {Deal{4, 1, 13, true}, Deal{4, 3, 13, true}, Deal{4, 5, 13, true}, Deal{3, 4, 17, true},
                   Deal{4, 13, 5, true}, Deal{4, 1, 14, false}, Deal{4, 14, 5, false}, Deal{4, 0, 13, false},
                   Deal{4, 3, 0, false}, Deal{0, 1, 13, false}}) {
        // Without players or rounds the loops below never run, so the flag must start false or an
        // impossible deal would look accepted.
        bool everyRound = d.players > 0 && Deck::getMaxDealingRound(d.total, d.n) > 0;
        for (int p = 1; p <= d.players; ++p) {
            std::vector<Card> rounds;
            for (int r = 1; r <= Deck::getMaxDealingRound(d.total, d.n); ++r) {
                try {
                    auto got = deck.dealCards(p, d.players, r, d.n, d.total);
                    rounds.insert(rounds.end(), got.begin(), got.end());
                } catch (const std::invalid_argument&) {
                    everyRound = false;
                }
            }
            // The hand starts with a card in it to show that DealHand replaces the contents
            // instead of appending.
            std::vector<Card> hand{C(CardRank::Ace, S)};
            if (d.fits) {
                deck.DealHand(p, d.players, d.n, d.total, hand);
                // For 4 players, packets of 3 and 13 cards, seat 2 collects 3 to 5, 15 to 17, 27
                // to 29, 39 to 41 and finally 49.
                EXPECT_EQ(hand, rounds) << d.players << " " << d.n << " " << d.total << " seat " << p;
            }
        }
        EXPECT_EQ(deck.Fits(d.players, d.n, d.total), d.fits) << d.players << " " << d.n << " " << d.total;
        EXPECT_EQ(everyRound, d.fits) << d.players << " " << d.n << " " << d.total;
        if (!d.fits && d.players > 0 && d.n > 0 && d.total > 0) {
            std::vector<Card> hand;
            // The last seat is asked because its slice lies furthest into the deck; earlier seats
            // may still fit. Rows with a zero argument are left out by the condition above.
            EXPECT_THROW(deck.DealHand(d.players, d.players, d.n, d.total, hand), std::invalid_argument);
        }
    }
}

TEST(DeckTest, RemoveCards) {
    GameSeedGenerator g(0);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    // Listing the ace of clubs twice removes one card, as the deck holds only one: 52 - 2 = 50.
    deck.removeCards({C(CardRank::Num2, H), C(CardRank::Ace, Cl), C(CardRank::Ace, Cl)});
    EXPECT_EQ(deck.cards.size(), 50u);
    EXPECT_EQ(deck.cards.front(), C(CardRank::Num3, H));
}

// A King contract that ended when the king of hearts fell in the first trick: the rebuilt deck starts
// with that trick and each seat's twelve unplayed cards go in as one block, seat 0 first.
TEST(DeckTest, RebuildAfterKingFellInFirstTrick) {
    GameSeedGenerator g(42), mirror(42);
    Deck deck(g);
    deck.SetDeckType(Deck::Type::Standard, false);
    std::vector<LegacyPlayer> seats(4);
    std::vector<CardBundle> unplayed(4);
    Eat trick;
    for (size_t s = 0; s < 4; ++s) {
        seats[s].seatingIndex = static_cast<int>(s);
        // Of each seat's block of 13 the first card goes to the trick and the other twelve stay in
        // hand. Seat 1 plays index 13 and keeps 14 to 25.
        unplayed[s] =
            CardBundle(std::vector<Card>(deck.cards.begin() + 13 * s + 1, deck.cards.begin() + 13 * (s + 1)));
        trick.AddCardToEat(deck.cards[13 * s], &seats[s]);
    }
    std::vector<std::vector<Eat>> eats(4);
    eats[0].push_back(trick);  // the two of hearts led; the other suits are discards

    std::vector<Card> expected(trick.cards);
    // One owner with one trick leaves nothing to choose, yet both draws are repeated here, since
    // skipping them would shift the insert positions that follow.
    EXPECT_EQ(mirror.Next(1), 0);  // which owner
    EXPECT_EQ(mirror.Next(1), 0);  // which of its tricks
    for (size_t s = 0; s < 4; ++s) {
        int32_t size = static_cast<int32_t>(expected.size());
        // The pile grows from 4 to 16, 28 and 40 cards before each insert, so the bounds are 3,
        // 15, 27 and 39.
        EXPECT_EQ(size - 1, 3 + 12 * static_cast<int32_t>(s));
        auto at = static_cast<size_t>(mirror.Next(size - 1));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), unplayed[s].begin(),
                        unplayed[s].end());
    }
    deck.RebuildFromEats(eats, unplayed);
    EXPECT_EQ(deck.cards, expected);
    EXPECT_EQ(deck.cards.size(), 52u);
    // Rebuilding empties the trick lists it is given, so a caller that still needs them must copy
    // first.
    EXPECT_TRUE(eats[0].empty());
    EXPECT_EQ(g.Next(), mirror.Next());
}

TEST(DeckTest, RebuildPicksTricksFromOwnersInDrawOrder) {
    GameSeedGenerator g(7), mirror(7);
    Deck deck(g);
    std::vector<LegacyPlayer> seats(4);
    std::vector<std::vector<Eat>> eats(4);
    // Seat 1 took two tricks, seat 3 one; seats 0 and 2 none.
    auto trick = [&](int base) {
        Eat e;
        // Makes a trick of four consecutive ranks in hearts, one card per seat; bases 0, 4 and 8
        // keep the three tricks free of shared cards.
        for (int i = 0; i < 4; ++i)
            e.AddCardToEat(C(static_cast<CardRank>(base + i), H), &seats[static_cast<size_t>(i)]);
        return e;
    };
    eats[1] = {trick(0), trick(4)};
    eats[3] = {trick(8)};
    // One copy is consumed by the simulation below and the other by the second deck, because the
    // rebuild empties its input.
    std::vector<std::vector<Eat>> copy = eats;
    std::vector<std::vector<Eat>> kept = eats;

    std::vector<Card> expected;
    // Draws index this list of owners that still have tricks, not the seats: a draw of 1 means
    // seat 3 at first. Once its only trick is taken, the list is {1} and the bound drops to 1.
    std::vector<size_t> owners = {1, 3};
    while (!owners.empty()) {
        auto i = static_cast<size_t>(mirror.Next(static_cast<int32_t>(owners.size())));
        auto& pile = copy[owners[i]];
        auto t = static_cast<size_t>(mirror.Next(static_cast<int32_t>(pile.size())));
        expected.insert(expected.end(), pile[t].cards.begin(), pile[t].cards.end());
        pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(t));
        if (pile.empty()) owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(i));
    }
    deck.RebuildFromEats(eats, std::vector<CardBundle>(4));  // no unplayed cards: no further draws
    EXPECT_EQ(deck.cards, expected);
    EXPECT_EQ(g.Next(), mirror.Next());

    // Handing the tricks out changes nothing of the deck; they come out in the order picked.
    GameSeedGenerator again(7);
    // The same seed and the same tricks must give the same picks, so the result can be compared
    // with the list already computed.
    Deck other(again);
    std::vector<Eat> spent;
    other.RebuildFromEats(kept, std::vector<CardBundle>(4), &spent);
    EXPECT_EQ(other.cards, expected);
    std::vector<Card> spentCards;
    for (const Eat& e : spent) spentCards.insert(spentCards.end(), e.cards.begin(), e.cards.end());
    EXPECT_EQ(spentCards, expected);
    EXPECT_TRUE(kept[1].empty() && kept[3].empty());

    // With no tricks there is no pile to insert the hand into, and the rebuild refuses.
    std::vector<std::vector<Eat>> none(4);
    std::vector<CardBundle> hands(4);
    hands[2] = CardBundle{C(CardRank::Ace, S)};
    EXPECT_THROW(deck.RebuildFromEats(none, hands), std::invalid_argument);
}

}  // namespace
}  // namespace oudiro
