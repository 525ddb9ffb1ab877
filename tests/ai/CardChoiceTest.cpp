/*
 * Checks how one controller picks cards and declarations, with no driver running the game. A test
 * usually fills Managers with rules, builds a Table on it, deals seat 0 a hand, reports the
 * contracts and then asks the controller. For a card, a filter first keeps what the contract and
 * the led suit allow; the contracts' objectives then adjust the candidates' chances, and the best
 * one is chosen. The controller reads Managers through plain pointers, so it must outlive the
 * Table, and a change made to it counts at the next choice.
 */
#include <gtest/gtest.h>

#include "AiTestKit.h"
#include "ai/CardConversion.h"

namespace oudiro {
namespace {

using Ai::CardValue;
using Ai::DomainType;
using Ai::Suit;
using testkit::Managers;
using testkit::Table;
using R = oudiro::CardRank;
using S = oudiro::CardSuit;

// Keeps the deck's order, so comparing the names also checks how the candidates are sorted.
std::vector<std::string> Names(const Ai::Deck& deck) {
    std::vector<std::string> names;
    for (const Ai::CardPtr& c : deck.cards) names.push_back(c->ToString());
    return names;
}

// Another seat leads the card, so the seat of the table follows.
void Lead(Table& table, const Card& card) {
    Eat eat;
    eat.AddCardToEat(card, table.Seat(1));
    // Table::Play tells only the round and the controller, so the game's own trick has to be set
    // by hand.
    table.game.SetCurrentEat(eat);
    table.Play(1, card);
}

TEST(CardChoice, EmptyRulesPlayTheHighestFilteredCard) {
    Managers managers;
    Table table(managers);
    // No rule touches a chance, so the candidates all tie at 0 and rank decides.
    table.Deal({{R::Num9, S::Hearts}, {R::Num9, S::Spades}, {R::Num3, S::Clubs}, {R::Num7, S::Hearts}});
    table.SelectDomains({Domains::Eats});
    // Leading: the highest card; of two nines the one dealt later.
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num9, S::Spades));
    EXPECT_FALSE(table.ai->SelectingObjective);
    // The controller remembers its choice as one of its own card objects, whose text is spelled
    // out in words.
    EXPECT_EQ(table.ai->lastPlayedCard->ToString(), "Nine of Spades");
    // Following: the highest card of the led suit.
    Lead(table, Card(R::Num4, S::Hearts));
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num9, S::Hearts));
    EXPECT_EQ(table.ai->CurrentPlayedSuit(), Suit::Hearts);
    EXPECT_EQ(Names(table.ai->filteredCards),
              (std::vector<std::string>{"Seven of Hearts", "Nine of Hearts"}));
    // Void in the led suit: the whole hand.
    table.round.OnGattaDidEnd(Eat());
    Lead(table, Card(R::Num4, S::Diamonds));
    // Still the two hearts of the last choice: the filter runs inside GetCard, not when a card is
    // reported.
    EXPECT_EQ(table.ai->filteredCards.Count(), 2);
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num9, S::Spades));
    EXPECT_EQ(table.ai->filteredCards.Count(), 4);
}

TEST(CardChoice, TheDiamondsFilterHoldsDiamondsBackUntilBroken) {
    Managers managers;
    Table table(managers);
    table.Deal({{R::Num4, S::Diamonds}, {R::Num9, S::Clubs}});
    table.SelectDomains({Domains::Diamonds});
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num9, S::Clubs));
    EXPECT_EQ(Names(table.ai->filteredCards), (std::vector<std::string>{"Nine of Clubs"}));
    // The controller takes this state from the game, so setting the flag is enough; no diamond has
    // to be played.
    table.game.areDiamondsBroken = true;
    table.ai->GetCard(nullptr);
    EXPECT_EQ(table.ai->filteredCards.Count(), 2);

    // A leader holding only diamonds before they are broken has no card: the driver plays for him.
    Table only(managers);
    only.Deal({{R::Num4, S::Diamonds}, {R::King, S::Diamonds}});
    only.SelectDomains({Domains::Diamonds, Domains::King});
    EXPECT_FALSE(only.ai->GetCard(nullptr).has_value());
    // Nothing was chosen, so no card is remembered either.
    EXPECT_EQ(only.ai->lastPlayedCard, nullptr);
}

TEST(CardChoice, TheTrixFilterExtendsTheLayoutAndOffersJacks) {
    Managers managers;
    Table table(managers);
    table.Deal({{R::Num7, S::Spades},
                {R::King, S::Spades},
                {R::Jack, S::Hearts},
                {R::Num3, S::Diamonds},
                {R::Num9, S::Spades}});
    table.SelectDomains({Domains::Trix});
    // Lays out the eight, ten, jack and queen of spades and leaves a gap at the nine.
    for (R rank : {R::Jack, R::Num8, R::Queen, R::Num10, R::Num9})
        if (rank != R::Num9) table.Play(2, Card(rank, S::Spades));
    table.ai->GetCard(nullptr);
    // The ends of the layout decide: below the eight comes the seven, above the queen the king.
    // The nine in the gap is not offered, and the Three of Diamonds is not because no diamond lies
    // there. The Jack of Hearts can open its suit.
    EXPECT_EQ(Names(table.ai->filteredCards),
              (std::vector<std::string>{"Seven of Spades", "Jack of Hearts", "King of Spades"}));
    // The jack is the hand's own card; the neighbours are new cards equal to the hand's.
    EXPECT_TRUE(table.ai->filteredCards.cards[1] == table.ai->currentDeck.SuitCards(Suit::Hearts)[0]);
    EXPECT_FALSE(table.ai->filteredCards.cards[0] == table.ai->currentDeck.SuitCards(Suit::Spades)[0]);
}

// A suit laid out to the Ace offers nothing above it, and one laid down to the Three offers the Two.
TEST(CardChoice, TheTrixFilterStopsAtTheEndsOfASuit) {
    Managers managers;
    Table table(managers);
    table.Deal({{R::Num2, S::Clubs}, {R::Num5, S::Hearts}, {R::Num9, S::Diamonds}});
    table.SelectDomains({Domains::Trix});
    // Clubs run from the Three to the Ace, so the Two is the only club left to add.
    for (R rank : {R::Jack, R::Queen, R::King, R::Ace, R::Num10, R::Num9, R::Num8, R::Num7, R::Num6, R::Num5,
                   R::Num4, R::Num3})
        table.Play(2, Card(rank, S::Clubs));
    // Diamonds start at the jack, so only the ten would fit below, and the hand's nine does not.
    // The Five of Hearts has no layout to join.
    for (R rank : {R::Jack, R::Queen, R::King, R::Ace}) table.Play(3, Card(rank, S::Diamonds));
    table.ai->GetCard(nullptr);
    EXPECT_EQ(Names(table.ai->filteredCards), (std::vector<std::string>{"Two of Clubs"}));
}

// The driver's trick in a Trix deal is still the last trick of the deal before.
TEST(CardChoice, TheTrixLayoutHasNoLedSuit) {
    Managers managers;
    Table table(managers);
    // Comes before the deal so that the heart trick is left over in the game when the Trix
    // contract starts.
    Lead(table, Card(R::Num4, S::Hearts));
    table.Deal({{R::Jack, S::Clubs}, {R::Num10, S::Spades}});
    table.SelectDomains({Domains::Trix});
    for (R rank : {R::Jack, R::Queen, R::King}) table.Play(1, Card(rank, S::Spades));
    // Confirms the setup: the stale heart trick must still be there, or the checks below would
    // show nothing.
    ASSERT_EQ(table.game.currentEat().eatSuit, S::Hearts);
    // Both cards are allowed, the ten below the spade jack and the other as a jack, and the higher
    // one wins.
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Jack, S::Clubs));
    EXPECT_EQ(table.ai->CurrentPlayedSuit(), Suit::None);
    // Three cards lie on the table, yet they are a layout and not a trick, so the seat counts as a
    // starter.
    EXPECT_TRUE(table.ai->isStarter());
    EXPECT_FALSE(table.ai->isMid());
    EXPECT_FALSE(table.ai->isEnder());
}

TEST(CardChoice, ObjectivesOfAComplexDealRunInTheReportedOrder) {
    Managers managers;
    // The card made here only names its target by suit and value; the rule raises the chance of
    // the matching card in the deck it is given.
    auto boost = [](Suit suit, CardValue value, int32_t amount) {
        auto rule = std::make_shared<testkit::BoostCard>();
        rule->card = Ai::Card::Make(suit, value);
        rule->amount = amount;
        return rule;
    };
    managers.objectives[DomainType::King]->miniObjectives.push_back(boost(Suit::Clubs, CardValue::Three, 10));
    managers.objectives[DomainType::Queens]->miniObjectives.push_back(
        boost(Suit::Clubs, CardValue::Three, -4));
    managers.objectives[DomainType::Queens]->miniObjectives.push_back(boost(Suit::Hearts, CardValue::Two, 6));
    Table table(managers);
    table.Deal({{R::Num3, S::Clubs}, {R::Num2, S::Hearts}, {R::Ace, S::Spades}});
    // Queens is reported first, so the Three of Clubs goes 0 - 4 + 10 = 6. The Two of Hearts gets
    // 6 and the Ace of Spades stays at 0, so the ace loses despite its rank.
    table.SelectDomains({Domains::Queens, Domains::King});
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num3, S::Clubs));  // 6 against 6: the later, higher card
    EXPECT_EQ(table.ai->currentDeck.SuitCards(Suit::Clubs)[0]->chance, 6);  // seen through the hand
    // Chances start again from 0 at every choice.
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num3, S::Clubs));
    // If chances were carried over from the first choice, this would read 12.
    EXPECT_EQ(table.ai->filteredCards.cards[0]->chance, 6);

    // The deal still includes King, so its missing objective makes the next choice throw.
    managers.objectiveManager.objectives.erase(DomainType::King);
    EXPECT_THROW(table.ai->GetCard(nullptr), std::out_of_range);
    // The flag must be cleared even when the choice ends in an exception.
    EXPECT_FALSE(table.ai->SelectingObjective);
}

TEST(CardChoice, AFinishedObjectiveStopsUntilTheNextDeal) {
    Managers managers;
    auto counter = std::make_shared<testkit::CountCalls>();
    // A reference into the managers, so clearing the card list at the end reaches the objective
    // the controller uses.
    Objective& objective = *managers.objectives[DomainType::Queens];
    objective.TestObjectiveFinished = true;
    objective.ObjectiveCards = {Ai::Card::Make(Suit::Spades, CardValue::Queen)};
    objective.miniObjectives.push_back(counter);
    Table table(managers);
    // Two spades, so that the led suit leaves more than one candidate to weigh.
    const std::vector<Card> hand{{R::Num2, S::Spades}, {R::Num5, S::Spades}, {R::Num3, S::Hearts}};
    table.Deal(hand);
    table.SelectDomains({Domains::Queens});
    table.ai->GetCard(nullptr);
    // The queen has not been played, so the objective is still open and its rule runs.
    EXPECT_EQ(*counter->calls, 1);
    Lead(table, Card(R::Queen, S::Spades));  // played, but in the current trick
    table.ai->GetCard(nullptr);
    EXPECT_EQ(*counter->calls, 2);
    // The round and the game each keep the current trick, so both are told that it is over. Only
    // now does the queen count as gone.
    table.round.OnGattaDidEnd(Eat());
    table.game.SetCurrentEat(Eat());
    table.ai->GetCard(nullptr);
    EXPECT_EQ(*counter->calls, 2);  // finished
    // A new deal forgets the cards played, so the same objective is open again.
    table.Deal(hand);
    table.SelectDomains({Domains::Queens});
    table.ai->GetCard(nullptr);
    EXPECT_EQ(*counter->calls, 3);

    // An empty card list counts as finished from the start.
    objective.ObjectiveCards.clear();
    table.ai->GetCard(nullptr);
    // The count stays at 3 although this deal's queen has not been played: with no cards to wait
    // for, nothing is left open.
    EXPECT_EQ(*counter->calls, 3);
}

TEST(CardChoice, ALoneCandidateIsPlayedUnweighedOutsideATeamGame) {
    Managers managers;
    auto counter = std::make_shared<testkit::CountCalls>();
    managers.objectives[DomainType::Queens]->miniObjectives.push_back(counter);
    Table table(managers);
    // One spade only, so that a spade lead leaves a single candidate.
    table.Deal({{R::Num2, S::Spades}, {R::Num3, S::Hearts}});
    table.SelectDomains({Domains::Queens});
    Lead(table, Card(R::Queen, S::Spades));
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num2, S::Spades));
    // The card is right without the rule having run; the counter is what tells the two cases
    // apart.
    EXPECT_EQ(*counter->calls, 0);
    // In a team game the rules run: one of them keeps the memory's record of voids.
    table.ai->teammateEnabled = true;
    EXPECT_EQ(table.ai->GetCard(nullptr), Card(R::Num2, S::Spades));
    EXPECT_EQ(*counter->calls, 1);
}

TEST(DeclarationChoice, SelectorsOfTheDealsContractsInOrder) {
    // The queens and king lists are what the selectors of those two contracts propose. Declaring
    // nothing is expected as one explicit Nothing entry, not as an empty list.
    struct Case {
        std::vector<Domains> domains;
        std::vector<Ai::DeclareOption> queens, king;
        std::vector<Declares> declared;
    };
    using O = Ai::DeclareOption;
    // Row two proposes the same option twice and gets one declaration. Rows five and six swap the
    // contracts, and the declarations swap with them. In the last row both proposals fit the hand,
    // but neither contract is in the deal, so their selectors have no say.
    const Case cases[] = {
        {{Domains::Queens}, {}, {}, {Declares::Nothing}},
        {{Domains::Queens}, {O::QueenSpades, O::QueenSpades}, {}, {Declares::NormalSQ}},
        {{Domains::Queens}, {O::SQueenHearts}, {}, {Declares::Nothing}},  // a super option needs a target
        {{Domains::Queens}, {O::QueenHearts}, {}, {Declares::Nothing}},   // not held
        {{Domains::King, Domains::Queens},
         {O::QueenSpades},
         {O::KingHearts},
         {Declares::NormalK, Declares::NormalSQ}},
        {{Domains::Queens, Domains::King},
         {O::QueenSpades},
         {O::KingHearts},
         {Declares::NormalSQ, Declares::NormalK}},
        {{Domains::Eats}, {O::QueenSpades}, {O::KingHearts}, {Declares::Nothing}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no option is carried into the next one.
        Managers managers;
        managers.declares[DomainType::Queens]->options = c.queens;
        managers.declares[DomainType::King]->options = c.king;
        Table table(managers);
        table.Deal({{R::Queen, S::Spades}, {R::King, S::Hearts}, {R::Num2, S::Clubs}});
        table.Seat(0)->checkForQsAndK();
        // SelectDomains informs only the round and the controller, so the game's own record of the
        // contracts is set separately.
        table.game.kingdom.currentDomains = c.domains;
        table.SelectDomains(c.domains);
        DeclareParams params = table.ai->GetDeclare(table.game.options, nullptr);
        // Reduced to the kind of declaration, in the order returned, because that order is part of
        // the expectation.
        std::vector<Declares> declared;
        for (const DeclarePair& pair : params.declares) declared.push_back(pair.declare);
        EXPECT_EQ(declared, c.declared) << c.queens.size() << " " << c.domains.size();
        EXPECT_EQ(params.declarer, table.Seat(0));
    }
}

TEST(DeclarationChoice, AContractWithoutSelectorFails) {
    Managers managers;
    // Differs from a selector without options, which gives Nothing: here the entry itself is
    // missing, and that is an error.
    managers.declareManager.dictionary.Remove(DomainType::Trix);
    Table table(managers);
    table.SelectDomains({Domains::Trix});
    EXPECT_THROW(table.ai->GetDeclare(table.game.options, nullptr), std::out_of_range);
}

}  // namespace
}  // namespace oudiro
