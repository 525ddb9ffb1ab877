#include <gtest/gtest.h>

#include "AiTestKit.h"
#include "ai/CardConversion.h"
#include "trix/rules/TrixTwoHolder.h"

namespace oudiro {
namespace {

using Ai::CardValue;
using Ai::Suit;
using testkit::Managers;
using testkit::Table;
using R = oudiro::CardRank;

const Card AS{R::Ace, CardSuit::Spades}, KS{R::King, CardSuit::Spades}, QS{R::Queen, CardSuit::Spades};

// The hearts of the given ranks.
std::vector<Card> Hearts(std::initializer_list<int> values) {
    std::vector<Card> cards;
    for (int v : values) cards.emplace_back(static_cast<R>(v - 2), CardSuit::Hearts);
    return cards;
}

struct MemoryTest : ::testing::Test {
    Managers managers;
    Table table{managers};
    Memory& memory() { return table.ai->memory; }
};

TEST_F(MemoryTest, RemainingCardsTopAndBottom) {
    table.Deal({AS, KS});
    table.SelectDomains({Domains::Eats});
    EXPECT_EQ(memory().NumberOfRemainingCards(Suit::Spades), 11);
    EXPECT_EQ(memory().NumberOfRemainingCards(Suit::Hearts), 13);
    table.Play(1, QS);
    EXPECT_EQ(memory().CurrentTopCard(Suit::Spades)->ToString(), "Jack of Spades");
    EXPECT_TRUE(memory().IsTopCard(Ai::Card(Suit::Spades, CardValue::Ace)));
    EXPECT_FALSE(memory().IsTopCard(Ai::Card(Suit::Spades, CardValue::Ten)));
    EXPECT_TRUE(memory().IsBottomCard(Ai::Card(Suit::Spades, CardValue::Two)));
    EXPECT_FALSE(memory().IsBottomCard(Ai::Card(Suit::Spades, CardValue::Three)));
    EXPECT_TRUE(memory().IsCardPlayed(Ai::Card(Suit::Spades, CardValue::Queen)));
    EXPECT_EQ(memory().TimesSuitPlayed(Suit::Spades), 1);
    EXPECT_TRUE(Ai::CardConversion::isEmptyCard(memory().CurrentBottomCard(Suit::Diamonds)) == false);
    EXPECT_THROW(memory().NumberOfRemainingCards(Suit::None), std::out_of_range);
}

TEST_F(MemoryTest, VoidsAndLedSuitsAreRecordedPerOccasion) {
    table.Deal({AS});
    table.SelectDomains({Domains::Eats});
    const Card twoHearts{R::Num2, CardSuit::Hearts}, threeHearts{R::Num3, CardSuit::Hearts};
    for (const auto& [lead, discard] : {std::pair{Card(R::Num5, CardSuit::Spades), twoHearts},
                                        std::pair{Card(R::Num6, CardSuit::Spades), threeHearts}}) {
        table.Play(2, lead);
        table.Play(1, discard);
        table.round.OnGattaDidEnd(Eat());
    }
    const TrixPlayerList& voids = memory().suitsPlayerEmptySuit.at(Suit::Spades);
    EXPECT_EQ(voids, (TrixPlayerList{table.Seat(1), table.Seat(1)}));
    EXPECT_EQ(memory().playerEmptySuits.at(table.Seat(1)), (ListSuit{Suit::Spades, Suit::Spades}));
    EXPECT_EQ(memory().playersStartingSuits.at(table.Seat(2)),
              (ListSuit{Suit::Spades}));  // led twice, kept once
    EXPECT_EQ(memory().GetEnemyStartingSuits(), (ListSuit{Suit::Spades}));
    EXPECT_EQ(memory().RiskOfTarneeb(Suit::Spades), 100);
    EXPECT_EQ(memory().NumberOfOpponentDoesntHaveSuit(Suit::Spades), 2);
    EXPECT_EQ(table.round.roundNumber, 3);
}

TEST_F(MemoryTest, RiskInSuitIsAllOrNothing) {
    table.Deal(Hearts({2, 4, 6, 7, 8, 10, 11, 12, 13, 14}));  // hearts 3, 5 and 9 remain
    EXPECT_EQ(memory().RiskInSuit(Suit::Hearts, Ai::Card(Suit::Hearts, CardValue::Ten)), 100);
    EXPECT_EQ(memory().RiskInSuit(Suit::Hearts, Ai::Card(Suit::Hearts, CardValue::Six)), 0);
    EXPECT_EQ(memory().RiskInSuit(Suit::Hearts, Ai::Card(Suit::Hearts, CardValue::Nine)),
              100);  // 3 and 5 lower
    table.Deal(Hearts({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(memory().RiskInSuit(Suit::Hearts, Ai::Card(Suit::Hearts, CardValue::Ace)),
              100);  // nothing else out
}

// The remaining deck and the queries tell the same, through forgotten cards and a card of no
// named value taken as still out, until the next deal.
TEST_F(MemoryTest, RemainingDeckAndQueriesAgree) {
    const auto remainingNames = [this] {
        std::vector<std::string> names;
        for (const Ai::CardPtr& c : memory().RemainingCards(Suit::Hearts).cards)
            names.push_back(c->ToString());
        return names;
    };
    table.Deal(Hearts({2, 4, 6, 7, 8, 10, 11, 12, 13, 14}));
    EXPECT_EQ(remainingNames(),
              (std::vector<std::string>{"Three of Hearts", "Five of Hearts", "Nine of Hearts"}));
    memory().OnForgetCard(Ai::Card::Make(Suit::Hearts, CardValue::Three));
    EXPECT_TRUE(memory().IsCardPlayed(Ai::Card(Suit::Hearts, CardValue::Three)));
    EXPECT_EQ(memory().CurrentBottomCard(Suit::Hearts)->ToString(), "Five of Hearts");
    const Ai::CardPtr odd = Ai::Card::Make(Suit::Hearts, static_cast<CardValue>(20));
    memory().OnForgetCard(odd);  // taken as played
    memory().OnForgetCard(odd);  // and as out again
    EXPECT_EQ(remainingNames(),
              (std::vector<std::string>{"Five of Hearts", "Nine of Hearts", "20 of Hearts"}));
    EXPECT_EQ(memory().NumberOfRemainingCards(Suit::Hearts), 3);
    EXPECT_TRUE(memory().CurrentTopCard(Suit::Hearts) == odd);
    EXPECT_FALSE(memory().IsTopCard(Ai::Card(Suit::Hearts, CardValue::Ace)));
    EXPECT_TRUE(memory().IsBottomCard(Ai::Card(Suit::Hearts, CardValue::Four)));
    EXPECT_EQ(memory().RiskInSuit(Suit::Hearts, Ai::Card(Suit::Hearts, CardValue::Ten)), 0);
    EXPECT_EQ(memory().RiskInSuit(Suit::Hearts, *odd), 100);
    table.Deal(Hearts({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(remainingNames(), (std::vector<std::string>{"Ace of Hearts"}));
    EXPECT_TRUE(memory().IsTopCard(Ai::Card(Suit::Hearts, CardValue::Ace)));
}

// The played deck as read follows plays, a forgotten card and a card of no named value, and a
// new deal empties it.
TEST_F(MemoryTest, PlayedDeckFollowsPlaysAndForgetting) {
    const auto playedNames = [this] {
        std::vector<std::string> names;
        for (const Ai::CardPtr& c : memory().playedCardDictionary.at(Suit::Hearts).cards)
            names.push_back(c->ToString());
        return names;
    };
    table.Deal({AS});
    table.SelectDomains({Domains::Eats});
    table.Play(1, Hearts({9})[0]);
    table.Play(2, Hearts({3})[0]);
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"Three of Hearts", "Nine of Hearts"}));
    memory().OnForgetCard(Ai::Card::Make(Suit::Hearts, CardValue::Nine));  // taken as still out
    const Ai::CardPtr odd = Ai::Card::Make(Suit::Hearts, static_cast<CardValue>(20));
    memory().OnForgetCard(odd);  // taken as played
    table.Play(3, Hearts({5})[0]);
    EXPECT_EQ(playedNames(), (std::vector<std::string>{"Three of Hearts", "Five of Hearts", "20 of Hearts"}));
    EXPECT_TRUE(memory().IsCardPlayed(*odd));
    EXPECT_FALSE(memory().IsCardPlayed(Ai::Card(Suit::Hearts, CardValue::Nine)));
    EXPECT_THROW(memory().playedCardDictionary.at(Suit::None), std::out_of_range);
    table.Deal({AS});
    EXPECT_TRUE(playedNames().empty());
    EXPECT_FALSE(memory().IsCardPlayed(*odd));
}

TEST_F(MemoryTest, RiskOfTarneebInSinglePrecision) {
    const std::pair<int, int> cases[] = {{0, 100}, {1, 100}, {2, 100}, {3, 77},
                                         {4, 62},  {6, 44},  {10, 27}, {13, 21}};
    for (auto [remaining, risk] : cases) {
        std::vector<Card> hand;
        for (int v = 2; v < 2 + 13 - remaining; ++v)
            hand.emplace_back(static_cast<R>(v - 2), CardSuit::Hearts);
        table.Deal(hand);
        EXPECT_EQ(memory().NumberOfRemainingCards(Suit::Hearts), remaining);
        EXPECT_EQ(memory().RiskOfTarneeb(Suit::Hearts), risk) << remaining;
    }
}

TEST_F(MemoryTest, PartnerRisks) {
    table.ai->teammateEnabled = true;
    table.ai->GetTeammate();
    ASSERT_EQ(table.ai->teammate, table.Seat(2));
    EXPECT_EQ(memory().oponents, (std::vector<TrixPlayer*>{table.Seat(1), table.Seat(3)}));
    table.Deal(Hearts({2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));  // queen, king and ace of hearts remain
    table.SelectDomains({Domains::Eats});
    const Ai::Card ten(Suit::Hearts, CardValue::Ten);
    // Two opponents can still follow, three cards above: 1 - (2/3)^3.
    EXPECT_NEAR(memory().WillHurtTeammate(ten), 70.37f, 0.01f);

    // Seat 3 shows a heart void: a = 1; the king and the ace remain above: 1 - (1/2)^2.
    table.Play(1, Card(R::Queen, CardSuit::Hearts));
    table.Play(3, Card(R::Num3, CardSuit::Clubs));
    table.round.OnGattaDidEnd(Eat());
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(ten), 75.0f);
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(Ai::Card(Suit::Hearts, CardValue::Ace)),
                    0.0f);  // nothing above

    // The partner leads and holds the trick: the risk in the suit, then certainty with three cards down.
    table.Play(2, Card(R::King, CardSuit::Hearts));
    EXPECT_TRUE(memory().TeammatePlayed());
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(ten), 0.0f);  // only the ace is out, and it is higher
    table.Play(3, Card(R::Num4, CardSuit::Clubs));
    table.Play(1, Card(R::Num5, CardSuit::Clubs));
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(ten), 100.0f);
    // Someone else holds the trick: no harm to the partner.
    table.round.OnGattaDidEnd(Eat());
    table.Play(2, Card(R::Num6, CardSuit::Clubs));
    table.Play(1, Card(R::Ace, CardSuit::Clubs));
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(ten), 0.0f);
    // A partner who showed a void, or played three cards of the suit.
    EXPECT_FALSE(memory().TeammateDoesNotHaveSuit(Suit::Diamonds));
    table.round.OnGattaDidEnd(Eat());
    table.Play(1, Card(R::Num2, CardSuit::Diamonds));
    table.Play(2, Card(R::Num7, CardSuit::Clubs));
    EXPECT_TRUE(memory().TeammateDoesNotHaveSuit(Suit::Diamonds));
    table.round.OnGattaDidEnd(Eat());
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(Ai::Card(Suit::Diamonds, CardValue::Three)), 0.0f);
    table.Play(1, Card(R::Num3, CardSuit::Diamonds));
    table.Play(2, Card(R::Num8, CardSuit::Clubs));
    table.round.OnGattaDidEnd(Eat());
    EXPECT_EQ(memory().teammatePlayedCards.SuitCardsCount(Suit::Clubs), 3);
    EXPECT_FLOAT_EQ(memory().WillHurtTeammate(Ai::Card(Suit::Clubs, CardValue::Two)), 20.0f);
}

TEST_F(MemoryTest, RevealedTwosAreCheckedAndFollowed) {
    table.ai->teammateEnabled = true;
    table.ai->GetTeammate();
    table.Deal({AS});
    table.SelectDomains({Domains::Trix});
    TrixTwoHolder partner, opponent, bogus, unknownSuit;
    partner.playerIndex = 2;
    partner.suits = {CardSuit::Clubs};
    opponent.playerIndex = 1;
    opponent.suits = {CardSuit::Hearts, CardSuit::Spades};
    bogus.playerIndex = 7;  // from the network: no such seat
    bogus.suits = {CardSuit::Diamonds};
    unknownSuit.playerIndex = 3;
    unknownSuit.suits = {CardSuit::Jokers};
    table.ai->OnRevealedTwos({partner, opponent, bogus, unknownSuit, opponent});
    EXPECT_TRUE(memory().DidTeammateDeclare());
    EXPECT_EQ(memory().GetTeammateDeclares().size(), 1u);
    ASSERT_EQ(memory().GetOpponentDeclares().size(), 2u);
    EXPECT_EQ(memory().GetOpponentDeclares()[1]->ToString(), "Two of Spades");
    EXPECT_EQ(memory().declaredCards.size(), 3u);
    EXPECT_THROW(memory().OnCardDeclared(table.Seat(1), Ai::Card::Make(Suit::Hearts, CardValue::Two)),
                 std::invalid_argument);

    EXPECT_TRUE(memory().IsSafeFromDeclares(Suit::Diamonds));
    EXPECT_FALSE(memory().IsSafeFromDeclares(Suit::Hearts));
    table.Play(1, Card(R::Jack, CardSuit::Clubs));
    EXPECT_TRUE(memory().IsSafeFromDeclares(Suit::Hearts));  // its holder has played to this trick
    table.Play(1, Card(R::Num2, CardSuit::Hearts));
    EXPECT_EQ(memory().GetOpponentDeclares().size(), 1u);  // a played two is no longer out
    EXPECT_TRUE(memory().IsSafeFromDeclares(Suit::Hearts));
}

TEST_F(MemoryTest, ForgettingNeverFiresAtFullSmartness) {
    table.Deal({AS, KS});
    table.SelectDomains({Domains::King});
    std::vector<int32_t> draws;
    table.ai->randomRange = [&draws](int32_t, int32_t) {
        draws.push_back(99);
        return 99;
    };
    table.Play(1, QS);
    EXPECT_EQ(draws.size(), 1u);  // the draw happens, nothing follows
    EXPECT_EQ(memory().NumberOfRemainingCards(Suit::Spades), 10);

    // A less reliable memory forgets: the first drawn card that is neither held nor dangerous.
    table.ai->SmartLevel = 50;
    std::vector<int32_t> script{60, 1, 14, /* Ace of Spades: held */ 4, 13, /* King of Hearts: danger */ 1,
                                12};
    size_t next = 0;
    table.ai->randomRange = [&](int32_t, int32_t) { return script.at(next++); };
    table.Play(2, Card(R::Num7, CardSuit::Spades));
    EXPECT_EQ(next, script.size());
    // The queen of spades, seen played, is taken as still out.
    EXPECT_FALSE(memory().IsCardPlayed(Ai::Card(Suit::Spades, CardValue::Queen)));
    EXPECT_EQ(memory().CurrentTopCard(Suit::Spades)->ToString(), "Queen of Spades");
}

TEST(RoundTest, TricksResetButTheTrixLayoutGathers) {
    Round round;
    TrixPlayer a, b;
    EXPECT_THROW(round.EatingPlayer(), std::out_of_range);
    round.OnPlayerDidSelectDomains(&a, {Domains::Trix}, PlaySource::AIPlayer);
    round.OnPlayerDidPlay(&a, Card(R::Jack, CardSuit::Hearts), PlaySource::AIPlayer);
    round.OnGattaDidEnd(Eat());
    round.OnPlayerDidPlay(&b, Card(R::Jack, CardSuit::Clubs), PlaySource::AIPlayer);
    EXPECT_EQ(round.PlayedCardsCount(), 2);
    EXPECT_EQ(round.currentSuit, Suit::Hearts);
    EXPECT_EQ(round.roundNumber, 1);

    // The next contract starts clean: whoever leads takes the first card as the eating card.
    round.OnPlayerDidSelectDomains(&a, {Domains::Queens}, PlaySource::AIPlayer);
    EXPECT_EQ(round.currentSuit, Suit::None);
    EXPECT_TRUE(Ai::CardConversion::isEmptyCard(round.CurrentlyEatingCard));
    round.OnPlayerDidPlay(&b, Card(R::Num3, CardSuit::Diamonds), PlaySource::AIPlayer);
    round.OnPlayerDidPlay(&a, Card(R::Ace, CardSuit::Clubs), PlaySource::AIPlayer);  // off suit never takes
    EXPECT_EQ(round.EatingPlayer(), &b);
    round.OnPlayerDidPlay(&a, Card(R::Num9, CardSuit::Diamonds), PlaySource::AIPlayer);
    EXPECT_EQ(round.EatingPlayer(), &a);
    EXPECT_TRUE(round.DidPlayerPlay(&b));
    round.OnGattaDidEnd(Eat());
    EXPECT_EQ(round.roundNumber, 2);
    EXPECT_EQ(round.PlayedCardsCount(), 0);
    EXPECT_FALSE(round.DidPlayerPlay(&b));
    EXPECT_EQ(round.EatingPlayer(), &a);  // the last taker until the next trick's first card
}

}  // namespace
}  // namespace oudiro
