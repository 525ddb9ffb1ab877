/*
 * Pins down which cards a TrixPlayer may play, in trick contracts and in the layout contract, and
 * how a played card is recorded, using single seats without a running game. A seat gets its hand
 * first and its plays second; a played card keeps its place in the hand and only its flag in
 * areCardsPlayed changes, and the tests of lists and indexes lean on that. Tables of hand-written
 * cases fix the rules themselves. Two seeded random tests then hold the list-building and
 * fast-play methods to slower one-card versions of the same answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "TrixRulesTestKit.h"
#include "trix/driver/ISeatEventSource.h"
#include "trix/rules/TrixPile.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {
namespace {

using testkit::C;
using testkit::Cards;
using D = Domains;

// A seat holding `hand` with `played` already played.
std::unique_ptr<TrixPlayer> Holding(const std::vector<Card>& hand,
                                    const std::vector<Card>& played = std::vector<Card>()) {
    auto p = TrixPlayer::CreatePlayer("", PlayerType::Computer);
    p->SetCardsInHand(hand);
    // Every card in `played` must also be in `hand`, since PlayCard throws for a card the seat
    // does not hold. SetCardsInHand has to come first for the same reason.
    for (const Card& c : played) p->PlayCard(c);
    return p;
}

TEST(TrixPlayerTest, FactoriesIgnoreNameAndType) {
    auto plain = TrixPlayer::CreatePlayer("Sami", PlayerType::Local);
    EXPECT_EQ(plain->type, PlayerType::Computer);
    EXPECT_EQ(plain->name, "");
    EXPECT_FALSE(plain->HasController());
    EXPECT_EQ(plain->core, nullptr);
    EXPECT_EQ(plain->roundScore(), 0);
    EXPECT_FALSE(plain->declares.has_value());
    plain->name = "Sami";
    plain->seatingIndex = 2;
    EXPECT_EQ(plain->ToString(), "Sami (2)");

    // Without a controller the computer-player questions are refused.
    TrixOptions options;
    std::vector<Domains> remaining = {D::King};
    DomainSelector selector(options, remaining);
    EXPECT_THROW(plain->GetDomain(selector, options), std::logic_error);
}

TEST(TrixPlayerTest, RoundScoreIsTheLastEntrysRoundScore) {
    TrixPlayer p;
    // The 40 is filed under Eats, so a result of 0 shows that roundScore() reads the RoundScore
    // detail of the last entry and not the amount just added.
    p.scores.AddProcessedScore(40, ScoreDetails::Eats);  // an entry without RoundScore
    EXPECT_EQ(p.roundScore(), 0);
    p.scores.AppendToLastScore(ScoreDetails::RoundScore, 25);
    EXPECT_EQ(p.roundScore(), 25);
    // NewPlay drops the entries, which leaves no last entry to read; roundScore() must then give
    // 0.
    p.NewPlay();
    EXPECT_EQ(p.scores.GetNumScores(), 0);
    EXPECT_EQ(p.roundScore(), 0);
}

TEST(TrixPlayerTest, HaveFlagsAreSetFromTheDealtHandAndClearedPerDeal) {
    auto p = Holding(Cards({"QH", "QD", "KH", "KS", "2C"}), Cards({"QH"}));
    p->checkForQsAndK();
    EXPECT_TRUE(p->haveHQ);  // the whole dealt hand counts, played cards included
    EXPECT_TRUE(p->haveDQ);
    EXPECT_TRUE(p->haveK);
    EXPECT_FALSE(p->haveSQ);
    EXPECT_FALSE(p->haveCQ);
    // The new hand holds no queen or king, yet haveHQ stays true because checkForQsAndK never
    // clears a flag. ResetVars therefore has to run before the check of the next deal, or a seat
    // would seem to hold cards of the previous one.
    p->SetCardsInHand(Cards({"2C"}));
    p->checkForQsAndK();  // only sets
    EXPECT_TRUE(p->haveHQ);
    p->superDeclaresToMe.push_back(Declares::SuperK);
    p->ResetVars();
    EXPECT_FALSE(p->haveHQ || p->haveDQ || p->haveK);
    EXPECT_TRUE(p->superDeclaresToMe.empty());
}

TEST(TrixPlayerTest, PlayableCardsInTrickContracts) {
    struct Case {
        const char* what;
        std::vector<Card> hand;
        std::vector<Card> played;
        // NotSet means the seat leads the trick and no suit has to be followed.
        CardSuit led;
        // The opening restriction on action cards is in force when this is true and
        // hittingOnFirstPlay is false; with hitting allowed, KH may be led at once.
        bool firstRound;
        // Matters for a lead in a Diamonds contract with breakingDiamonds on: until diamonds are
        // broken they may be led only by a seat that has nothing else left.
        bool broken;
        bool hittingOnFirstPlay;
        bool breakingDiamonds;
        std::vector<Domains> domains;
        // In hand order, and never empty, because the loop below takes its first card as the
        // forced play.
        std::vector<Card> expected;
    };
    const auto H = CardSuit::Hearts, S = CardSuit::Spades, N = CardSuit::NotSet;
    // Both restrictions give way when they would leave no card: a seat with only 2D and KD may
    // lead them unbroken, and one with only QS and KH may open with either. With QS, KH and 2D
    // under three contracts the unbroken-diamonds rule decides, so 2D is barred while the other
    // two stay playable. Following suit outranks the opening restriction: QS is held back while 4S
    // can follow, but a bare QS must be played on spades, even with 2H in hand.
    const Case cases[] = {
        {"lead, Diamonds unbroken: no diamond",
         Cards({"2D", "5S", "KD", "3H"}),
         {},
         N,
         false,
         false,
         true,
         true,
         {D::Diamonds},
         Cards({"5S", "3H"})},
        {"lead, Diamonds unbroken, only diamonds",
         Cards({"2D", "5S", "KD"}),
         Cards({"5S"}),
         N,
         false,
         false,
         true,
         true,
         {D::Diamonds},
         Cards({"2D", "KD"})},
        {"lead, Diamonds broken",
         Cards({"2D", "5S", "KD"}),
         {},
         N,
         false,
         true,
         true,
         true,
         {D::Diamonds},
         Cards({"2D", "5S", "KD"})},
        {"lead, breaking off",
         Cards({"2D", "5S"}),
         {},
         N,
         false,
         false,
         true,
         false,
         {D::Diamonds},
         Cards({"2D", "5S"})},
        {"lead, diamonds unbroken outside Diamonds",
         Cards({"2D", "5S"}),
         {},
         N,
         false,
         false,
         true,
         true,
         {D::King},
         Cards({"2D", "5S"})},
        {"opening King restricted: no king of hearts",
         Cards({"KH", "5S", "3H"}),
         {},
         N,
         true,
         false,
         false,
         true,
         {D::King},
         Cards({"5S", "3H"})},
        {"opening King restricted, only the king left",
         Cards({"KH", "5S"}),
         Cards({"5S"}),
         N,
         true,
         false,
         false,
         true,
         {D::King},
         Cards({"KH"})},
        {"opening King, hitting allowed",
         Cards({"KH", "5S"}),
         {},
         N,
         true,
         false,
         true,
         true,
         {D::King},
         Cards({"KH", "5S"})},
        {"restricted, only action cards",
         Cards({"QS", "KH"}),
         {},
         N,
         true,
         false,
         false,
         true,
         {D::Queens, D::King},
         Cards({"QS", "KH"})},
        {"restricted Diamonds lead: rule 2.1 first",
         Cards({"QS", "KH", "2D"}),
         {},
         N,
         true,
         false,
         false,
         true,
         {D::Queens, D::King, D::Diamonds},
         Cards({"QS", "KH"})},
        {"follow suit is compulsory",
         Cards({"2S", "AS", "KH", "3D"}),
         {},
         S,
         false,
         false,
         true,
         true,
         {D::Eats},
         Cards({"2S", "AS"})},
        {"void: any card",
         Cards({"KH", "3D"}),
         {},
         S,
         false,
         false,
         true,
         true,
         {D::King},
         Cards({"KH", "3D"})},
        {"restricted follow: queen only as the last of its suit",
         Cards({"QS", "4S", "2H"}),
         {},
         S,
         true,
         false,
         false,
         true,
         {D::Queens},
         Cards({"4S"})},
        {"restricted follow, bare queen",
         Cards({"QS", "2H"}),
         {},
         S,
         true,
         false,
         false,
         true,
         {D::Queens},
         Cards({"QS"})},
        {"restricted discard: no action card",
         Cards({"KH", "2C"}),
         {},
         S,
         true,
         false,
         false,
         true,
         {D::King},
         Cards({"2C"})},
        {"played cards never",
         Cards({"2H", "4H"}),
         Cards({"2H"}),
         H,
         false,
         false,
         true,
         true,
         {D::Eats},
         Cards({"4H"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = Holding(c.hand, c.played);
        TrixOptions o;
        o.isHittingOnFirstPlayEnabled = c.hittingOnFirstPlay;
        o.isBreakingDiamondsEnabled = c.breakingDiamonds;
        CardBundle playable = p->GetPlayableCards(c.led, c.firstRound, c.broken, o, c.domains);
        EXPECT_EQ(std::vector<Card>(playable.begin(), playable.end()), c.expected);
        EXPECT_EQ(p->ForcePlayCard(c.led, c.firstRound, c.broken, o, c.domains), c.expected.front());
    }
}

// Random hands (jokers and repeated cards among them), flags and tricks: the lists hold exactly
// the unplayed cards that the one-card rule accepts, in hand order, also after the same seat's
// hand is changed in place between two questions.
TEST(TrixPlayerTest, PlayableListsAgreeWithTheOneCardRule) {
    std::mt19937 rng(7);
    auto chance = [&](int n) { return rng() % static_cast<unsigned>(n) == 0; };
    std::vector<Card> deck;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r) deck.emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(s));
    deck.emplace_back(CardRank::BlackJoker, CardSuit::Jokers);
    deck.emplace_back(CardRank::RedJoker, CardSuit::Jokers);
    const std::vector<std::vector<Domains>> contracts = {{D::King},
                                                         {D::Queens},
                                                         {D::Diamonds},
                                                         {D::Eats},
                                                         {D::Queens, D::Diamonds},
                                                         {D::King, D::Queens, D::Diamonds, D::Eats}};
    const CardSuit suits[] = {CardSuit::NotSet, CardSuit::Hearts, CardSuit::Spades, CardSuit::Diamonds,
                              CardSuit::Clubs};
    // One seat serves all the rounds, so anything it still held from an earlier hand would show up
    // as a wrong list.
    auto p = Holding({});

    auto check = [&] {
        TrixOptions o;
        o.isHittingOnFirstPlayEnabled = chance(2);
        o.isBreakingDiamondsEnabled = chance(2);
        const CardSuit led = suits[rng() % 5];
        const bool firstRound = chance(2);
        const bool broken = chance(2);
        const std::vector<Domains>& domains = contracts[rng() % contracts.size()];
        const std::vector<Card>& hand = p->cards;
        CardBundle expected;
        // Each position is judged by its own flag, so of a card held twice one copy can be out
        // while the other is still listed.
        for (size_t i = 0; i < hand.size(); ++i)
            if (!p->areCardsPlayed[i] && p->IsCardPlayble(hand[i], led, firstRound, broken, o, domains))
                expected.push_back(hand[i]);
        EXPECT_EQ(p->GetPlayableCards(led, firstRound, broken, o, domains), expected);
        // With nothing playable this gives nullopt, where the trick form of ForcePlayCard throws.
        EXPECT_EQ(p->FirstPlayableCard(led, firstRound, broken, o, domains),
                  expected.empty() ? std::nullopt : std::optional<Card>(expected.front()));

        // A layout of runs around the starter, some columns empty.
        const auto starter = static_cast<CardRank>(rng() % 13);
        TrixPile pile(4, true);
        for (int s = 0; s < 4; ++s) {
            if (chance(4)) continue;
            // Both ends are drawn away from the starter by 0 to 4 ranks, so a non-empty column
            // contains the starter, and the loop clamps them to 0 and 12. With starter 1 and draws
            // of 4 and 3 the run is -3 to 4, laid as 0 to 4.
            const int low = static_cast<int>(starter) - static_cast<int>(rng() % 5);
            const int high = static_cast<int>(starter) + static_cast<int>(rng() % 5);
            for (int r = std::max(low, 0); r <= std::min(high, 12); ++r)
                pile.addCard(nullptr, Card(static_cast<CardRank>(r), static_cast<CardSuit>(s)), false);
        }
        CardBundle layable;
        for (size_t i = 0; i < hand.size(); ++i)
            if (!p->areCardsPlayed[i] && p->IsCardPlayble(hand[i], pile, starter)) layable.push_back(hand[i]);
        EXPECT_EQ(p->GetPlayableCards(pile, starter), layable);
        EXPECT_EQ(p->ForcePlayCard(pile, starter),
                  layable.empty() ? std::nullopt : std::optional<Card>(layable.front()));
    };

    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        std::shuffle(deck.begin(), deck.end(), rng);
        // Takes 1 to 13 cards; the hand must not be empty because its size is used as a divisor
        // below.
        std::vector<Card> hand(deck.begin(), deck.begin() + 1 + rng() % 13);
        if (chance(8)) hand.push_back(hand[rng() % hand.size()]);
        p->SetCardsInHand(hand);
        for (size_t i = 0; i < hand.size(); ++i) p->areCardsPlayed[i] = chance(3);
        check();
        // The same seat asked again after a flag, and sometimes a card, changed in place.
        const size_t at = rng() % hand.size();
        p->areCardsPlayed[at] = !p->areCardsPlayed[at];
        if (chance(2)) p->cards[rng() % hand.size()] = deck[rng() % deck.size()];
        check();
    }
}

// A card played through the seat's hand bits marks the same flag as the plain search, and throws
// the same for a card not held, a hand with a repeated card or a card without a flag.
TEST(TrixPlayerTest, PlayingAHeldCardMatchesThePlainSearch) {
    std::mt19937 rng(11);
    std::vector<Card> deck;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r) deck.emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(s));
    deck.emplace_back(CardRank::BlackJoker, CardSuit::Jokers);
    deck.emplace_back(CardRank::RedJoker, CardSuit::Jokers);
    // Both seats get the same hands and the same plays; `plain` uses PlayCard as the reference and
    // `fast` uses PlayHeldCard.
    auto fast = Holding({});
    auto plain = Holding({});
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        std::shuffle(deck.begin(), deck.end(), rng);
        std::vector<Card> hand(deck.begin(), deck.begin() + 1 + rng() % 13);
        if (rng() % 8 == 0) hand.push_back(hand[rng() % hand.size()]);
        fast->SetCardsInHand(hand);
        plain->SetCardsInHand(hand);
        if (rng() % 8 == 0) {  // the last card dealt without a flag
            fast->areCardsPlayed.assign(hand.size() - 1, false);
            plain->areCardsPlayed.assign(hand.size() - 1, false);
        }
        // The hand is not dealt again between these plays, so flags build up and a card can come
        // up a second time after it was played.
        for (int play = 0; play < 6; ++play) {
            const Card card = rng() % 4 == 0 ? deck[rng() % deck.size()] : hand[rng() % hand.size()];
            std::string plainError;
            try {
                plain->PlayCard(card);
            } catch (const std::exception& e) {
                // The dynamic type goes into the text with the message, so the same words thrown
                // as another exception class still count as a difference; an empty string means no
                // throw.
                plainError = typeid(e).name() + std::string(": ") + e.what();
            }
            std::string fastError;
            try {
                fast->PlayHeldCard(card);
            } catch (const std::exception& e) {
                fastError = typeid(e).name() + std::string(": ") + e.what();
            }
            EXPECT_EQ(fastError, plainError);
            EXPECT_EQ(static_cast<const std::vector<bool>&>(fast->areCardsPlayed),
                      static_cast<const std::vector<bool>&>(plain->areCardsPlayed));
            EXPECT_EQ(fast->areCardsPlayed.FirstWord(), plain->areCardsPlayed.FirstWord());
        }
    }
}

TEST(TrixPlayerTest, IndexesArePositionsInTheDealtHand) {
    // Positions 0 and 1 are played, yet the rest keep theirs: 4S is 2, 5H is 3 and 6S is 4. Spades
    // led therefore gives 2 and 4; counting only unplayed cards would give 0 and 2.
    auto p = Holding(Cards({"2S", "3H", "4S", "5H", "6S"}), Cards({"2S", "3H"}));
    TrixOptions o;
    const std::vector<Domains> eats = {D::Eats};
    EXPECT_EQ(p->GetPlayableCardIndexes(CardSuit::Spades, false, false, o, eats),
              (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(p->ForcePlayCardIndex(CardSuit::Spades, false, false, o, eats), 2);
    EXPECT_EQ(p->GetPlayableCardIndexes(CardSuit::NotSet, false, false, o, eats),
              (std::vector<int32_t>{2, 3, 4}));
    EXPECT_FALSE(p->IsCardPlayble(C("7S"), CardSuit::NotSet, false, false, o, eats));  // not held

    auto empty = Holding(Cards({"2S"}), Cards({"2S"}));
    // In a trick contract a seat with no unplayed card has no answer to give, so this is a logic
    // error and not a pass.
    EXPECT_THROW(empty->ForcePlayCard(CardSuit::NotSet, false, false, o, eats), std::logic_error);
}

TEST(TrixPlayerTest, ActionCardHelpers) {
    // 3C is the one card outside the three action groups, so it must already be played for the
    // all-true question below to hold.
    auto p = Holding(Cards({"2D", "QS", "KH", "QD", "3C"}), Cards({"3C"}));
    EXPECT_TRUE(p->DoIOnlyHaveActionCardsToPlay(true, true, true));
    EXPECT_FALSE(
        p->DoIOnlyHaveActionCardsToPlay(false, true, true));  // the queen of diamonds counts as a diamond
    EXPECT_FALSE(p->DoIOnlyHaveDiamondsToPlay());
    EXPECT_TRUE(p->IsCardTheOnlyPlayableCardOfSuit(C("QS"), CardSuit::Spades));
    EXPECT_FALSE(p->IsCardTheOnlyPlayableCardOfSuit(C("QS"), CardSuit::Hearts));
    EXPECT_FALSE(p->IsCardTheOnlyPlayableCardOfSuit(C("2D"), CardSuit::Diamonds));  // two diamonds
    EXPECT_FALSE(p->IsCardTheOnlyPlayableCardOfSuit(C("3C"), CardSuit::Clubs));     // already played
}

TEST(TrixPlayerTest, LayoutRule) {
    struct Case {
        const char* what;
        std::vector<Card> column;
        Card card;
        CardRank starter;
        bool expected;
    };
    // An empty column takes the starter only, a started one takes the neighbour of either end.
    // Counting ranks from two as 0, JH and QH are 9 and 10, so 8 (TH) and 11 (KH) fit while 7 (9H)
    // and 12 (AH) do not.
    const Case cases[] = {
        {"empty column takes the jack", {}, C("JH"), CardRank::Jack, true},
        {"empty column refuses the ten", {}, C("TH"), CardRank::Jack, false},
        {"another starter", {}, C("9H"), CardRank::Num9, true},
        {"just below", Cards({"JH", "QH"}), C("TH"), CardRank::Jack, true},
        {"just above", Cards({"JH", "QH"}), C("KH"), CardRank::Jack, true},
        {"two below", Cards({"JH", "QH"}), C("9H"), CardRank::Jack, false},
        {"two above", Cards({"JH", "QH"}), C("AH"), CardRank::Jack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrixPlayer::IsCardPlayble(c.card, c.column, c.starter), c.expected);
    }

    TrixPile pile(4, true);
    // Laid upward from the jack and then downward from the ten, so each card touches the run
    // already there and hearts end up complete.
    for (const char* n : {"JH", "QH", "KH", "AH", "TH", "9H", "8H", "7H", "6H", "5H", "4H", "3H", "2H"})
        pile.addCard(nullptr, C(n), false);
    auto p = Holding(Cards({"2S", "5S", "JS", "JC"}));
    p->cards.push_back(Card(CardRank::BlackJoker, CardSuit::Jokers));
    p->areCardsPlayed.push_back(false);
    EXPECT_FALSE(p->IsCardPlayble(Card(CardRank::BlackJoker, CardSuit::Jokers), pile, CardRank::Jack));
    // Spades and clubs are still empty, so just their jacks fit, and they sit at hand positions 2
    // and 3.
    CardBundle playable = p->GetPlayableCards(pile, CardRank::Jack);
    EXPECT_EQ(std::vector<Card>(playable.begin(), playable.end()), Cards({"JS", "JC"}));
    EXPECT_EQ(p->GetPlayableCardIndexes(pile, CardRank::Jack), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(p->ForcePlayCard(pile, CardRank::Jack), C("JS"));

    auto stuck = Holding(Cards({"2S", "5C"}));
    // Neither card can open its empty column. The layout contract allows a pass, so nullopt and -1
    // report it without throwing.
    EXPECT_EQ(stuck->ForcePlayCard(pile, CardRank::Jack), std::nullopt);
    EXPECT_EQ(stuck->ForcePlayCardIndex(pile, CardRank::Jack), -1);
    // A full column takes nothing more.
    EXPECT_FALSE(Holding(Cards({"2H"}))->IsCardPlayble(C("2H"), pile, CardRank::Jack));
}

}  // namespace
}  // namespace oudiro
