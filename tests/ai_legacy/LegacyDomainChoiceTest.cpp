/*
 * Checks the two steps by which the legacy computer player picks contracts. First each contract
 * gets a whole number, from -1 to 3 in these tests, out of the hand, its average card value and
 * its void suits. Then setDomains turns those numbers and the game options into an ordered
 * selection. The steps are tested apart, with averages and values written by hand, and getAIDomain
 * is tested at the end as the path that joins them. Selections are compared as vectors, so their
 * order counts too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LegacyTestKit.h"
#include "trix/rules/DomainSelector.h"

namespace oudiro {
namespace {

using legacytest::Cards;
using legacytest::Table;
using Values = TrixAIController::DomainValues;

// Gives the next larger float, the smallest step past a band's edge. A pair such as 5.0923076f and
// Above(5.0923076f) shows that the edge itself belongs to the lower band.
float Above(float v) {
    return std::nextafter(v, std::numeric_limits<float>::infinity());
}

// As the average rises, Eats falls from 3 to -1 and Trix climbs from -1 to 3, but their edges
// differ slightly. Between 5.0923076 and 5.1, Eats has already dropped to 2 while Trix is still
// -1, so the two cannot share one set of limits. Computing the limits in double precision could
// move a result at these edges.
TEST(LegacyDomainValueTest, EatsAndTrixBandsAreSinglePrecisionBoundaries) {
    Table t;
    const TrixPlayer& p = t.Seat(0);
    struct Row {
        float cav;
        int eats;
        int trix;
    };
    const Row rows[] = {
        {0.0f, 3, -1},         {5.0923076f, 3, -1}, {Above(5.0923076f), 2, -1}, {5.1f, 2, -1},
        {Above(5.1f), 2, 0},   {7.0307693f, 2, 0},  {Above(7.0307693f), 1, 0},  {7.1f, 1, 0},
        {Above(7.1f), 1, 1},   {8.969231f, 1, 1},   {Above(8.969231f), 0, 1},   {9.0f, 0, 1},
        {Above(9.0f), 0, 2},   {10.907692f, 0, 2},  {Above(10.907692f), -1, 2}, {11.0f, -1, 2},
        {Above(11.0f), -1, 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TrixAIController::getEatsValue(p, r.cav), r.eats) << r.cav;
        EXPECT_EQ(TrixAIController::getTrixValue(p, r.cav), r.trix) << r.cav;
    }
}

// Number cards count their face value and the ace 14, so the first hand is (2 + 3 + 4 + 14) / 4 =
// 5.75. An empty suit or hand gives 0 and not a division by zero.
TEST(LegacyDomainValueTest, AverageCardValueIsAFloatQuotient) {
    Table t;
    t.Hands({"2H 3H 4S AC", "", "", ""});
    EXPECT_EQ(TrixAIController::calcCardsAverageValue(t.Seat(0)), 23.0f / 4.0f);
    EXPECT_EQ(TrixAIController::calcCardsAverageValue(t.Seat(0), CardSuit::Hearts), 2.5f);
    EXPECT_EQ(TrixAIController::calcCardsAverageValue(t.Seat(0), CardSuit::Diamonds), 0.0f);
    EXPECT_EQ(TrixAIController::calcCardsAverageValue(t.Seat(1)), 0.0f);
    // Played cards no longer count.
    t.Seat(0).PlayCard(legacytest::C("AC"));
    // Without the ace the rest is 9 / 3 = 3, and clubs join diamonds as a void, listed in suit
    // order.
    EXPECT_EQ(TrixAIController::calcCardsAverageValue(t.Seat(0)), 3.0f);
    EXPECT_EQ(TrixAIController::getCutSuits(t.Seat(0)),
              (std::vector<CardSuit>{CardSuit::Diamonds, CardSuit::Clubs}));
}

// One valuing question. The average is given separately and need not match the hand, so a row can
// change the average or the cards alone and show which of them moved the result.
struct HandCase {
    const char* hand;
    float cav;
    bool voidSuit;
    int expected;
};

// Clubs are reported void whatever the hand holds; the valuing functions work from the list they
// are given.
std::vector<CardSuit> Voids(bool voidSuit) {
    return voidSuit ? std::vector<CardSuit>{CardSuit::Clubs} : std::vector<CardSuit>{};
}

// The heart checks come before the average: a bare KH is refused at 3.0 even with a void. Without
// the king or ace of hearts only the bands decide, so 2H 3H goes from 3 at 5.0 down to -1 at 11.5,
// and a void turns that 11.5 into 10.5, worth 0.
TEST(LegacyDomainValueTest, King) {
    const HandCase cases[] = {
        // The ace (or king) of hearts with at most one small heart: always refused.
        {"AH 2H", 3.0f, false, -1},
        {"KH", 3.0f, true, -1},
        // The king of hearts in the middle band: three small hearts 1, two or four 2.
        {"KH 2H 3H 4H", 6.0f, false, 1},
        {"KH 2H 3H", 6.0f, false, 2},
        {"KH 2H 3H 4H 5H", 6.0f, false, 2},
        // Low band: with the king or ace, 3 only with more than three small hearts.
        {"AH 2H 3H 4H 5H", 5.0f, false, 3},
        {"AH 2H 3H 4H", 5.0f, false, 2},
        {"2H 3H", 5.0f, false, 3},
        // A void lowers the average by exactly one, however many suits are void.
        {"2H 3H", 6.0f, false, 2},
        {"2H 3H", 6.0f, true, 3},
        {"2H 3H", 8.5f, false, 1},
        {"2H 3H", 10.0f, false, 0},
        {"2H 3H", 11.5f, false, -1},
        {"2H 3H", 11.5f, true, 0},
    };
    for (const HandCase& c : cases) {
        Table t;
        t.Hands({c.hand, "", "", ""});
        EXPECT_EQ(TrixAIController::getKingValue(t.Seat(0), c.cav, Voids(c.voidSuit)), c.expected)
            << c.hand << " CAV " << c.cav << (c.voidSuit ? " with a void" : "");
    }
    Table t;
    t.Hands({"2H 3H", "", "", ""});
    const std::vector<CardSuit> threeVoids{CardSuit::Spades, CardSuit::Diamonds, CardSuit::Clubs};
    EXPECT_EQ(TrixAIController::getKingValue(t.Seat(0), 6.0f, threeVoids), 3);
}

// A suit holding its queen, king or ace needs enough small cards. With spades alone to guard,
// three small cards (KS 2S 3S) give 3, two (2S 3S) give 2 and one gives 0. Hands without such a
// suit fall back to the average, where a void again helps: 6.0 gives 2, but 3 with a void.
TEST(LegacyDomainValueTest, Queens) {
    const HandCase cases[] = {
        // Two guarded suits short of small cards: refused; one: 0.
        {"QS 2S KC 4D 5D 6D 7H", 4.0f, false, -1},
        {"QS 2S KC 3C 4C 5C", 4.0f, false, 0},
        {"QS 2S KC 3C 4C 5C", 10.5f, false, 0},
        // Above the top band the value is -1 before any suit counts.
        {"QS 2S 3S 4S", 11.0f, false, -1},
        // The king counts among the small cards, the ace does not.
        {"QS KS 2S 3S", 4.0f, false, 3},
        {"QS AS 2S 3S", 4.0f, false, 2},
        {"AS QS 2S", 4.0f, false, 0},
        // No guarded suit at all.
        {"2S 3S 4C", 4.0f, false, 3},
        {"2S 3S 4C", 6.0f, true, 3},
        {"2S 3S 4C", 6.0f, false, 2},
        {"2S 3S 4C", 8.0f, false, 1},
        {"2S 3S 4C", 9.5f, false, 0},
    };
    for (const HandCase& c : cases) {
        Table t;
        t.Hands({c.hand, "", "", ""});
        EXPECT_EQ(TrixAIController::getQueensValue(t.Seat(0), c.cav, Voids(c.voidSuit)), c.expected)
            << c.hand << " CAV " << c.cav;
    }
}

// The average of the diamonds sets the value and a whole-hand average above 8.969231 takes one
// off. 6D 7D averages 6.5 and gives 2 at 5.0 but 1 at 9.0.
TEST(LegacyDomainValueTest, DiamondsUseTheDiamondAverageAndTheWholeHand) {
    const HandCase cases[] = {
        {"2S", 5.0f, false, 3},         {"2S", 9.0f, false, 2},  // no diamonds: average 0
        {"2D 3D", 8.969231f, false, 3}, {"2D 3D", Above(8.969231f), false, 2},
        {"6D 7D", 5.0f, false, 2},      {"6D 7D", 9.0f, false, 1},
        {"7D 8D", 5.0f, false, 1},      {"9D TD", 5.0f, false, 0},
        {"KD AD", 5.0f, false, -1},     {"KD AD", 5.0f, true, -1},
    };
    for (const HandCase& c : cases) {
        Table t;
        t.Hands({c.hand, "", "", ""});
        EXPECT_EQ(TrixAIController::getDiamondsValue(t.Seat(0), c.cav), c.expected)
            << c.hand << " CAV " << c.cav;
    }
}

// A number that names no contract gets the lowest value instead of an error.
TEST(LegacyDomainValueTest, AnUnknownContractIsWorthMinusOne) {
    Table t;
    EXPECT_EQ(t.ai.getDomainValue(static_cast<Domains>(7), t.Seat(0), 5.0f, {}), -1);
}

// ---- Applying the values ----

TrixOptions Style(bool complex, bool force = false, bool fast = false) {
    TrixOptions o;
    o.isComplexEnabled = complex;
    o.isForceComplexEnabled = force;
    // Fast Trix restricts the choice to one contract even when complex is on.
    o.isFastTrixEnabled = fast;
    return o;
}

// The order here is not the order of preference: ties go King, Diamonds, Queens, Eats, Trix.
const std::vector<Domains> AllFive{Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats,
                                   Domains::Trix};

// Runs only the choosing step, on values written by hand, so no game or hand is needed. The result
// keeps the order in which the contracts were selected.
std::vector<Domains> Apply(const Values& values, const TrixOptions& options,
                           const std::vector<Domains>& selectable = AllFive) {
    DomainSelector selector(options, selectable);
    TrixAIController::setDomains(selector, values, options);
    return selector.selectedDomains;
}

using D = Domains;

TEST(LegacySetDomainsTest, ChoiceTable) {
    // Forced complex returns its four contracts in this fixed order, which is neither by value nor
    // by priority.
    const std::vector<D> nonTrix{D::Diamonds, D::Eats, D::King, D::Queens};
    struct Row {
        const char* name;
        Values values;
        TrixOptions options;
        std::vector<D> expected;
    };
    // In the first row King and Eats tie at 3 and King wins on priority. Eats 3, Queens 2 and
    // Diamonds 1 follow by value, while Trix is left out despite its 2, since it is never bundled
    // with the others in this table.
    const Row rows[] = {
        {"complex example",
         {{D::King, 3}, {D::Queens, 2}, {D::Diamonds, 1}, {D::Eats, 3}, {D::Trix, 2}},
         Style(true),
         {D::King, D::Eats, D::Queens, D::Diamonds}},
        {"complex tie goes by priority whatever the map order",
         {{D::Eats, 3}, {D::Trix, 0}, {D::Diamonds, 3}, {D::King, 1}},
         Style(true),
         {D::Diamonds, D::Eats, D::King}},
        {"complex with a 2 brings one",
         {{D::Queens, 2}, {D::Diamonds, 1}, {D::Eats, 0}},
         Style(true),
         {D::Queens, D::Diamonds}},
        {"complex drops Eats valued 1 when it is not the highest",
         {{D::King, 2}, {D::Eats, 1}, {D::Queens, 1}},
         Style(true),
         {D::King, D::Queens}},
        {"complex drops contracts below 1",
         {{D::King, 3}, {D::Queens, 0}, {D::Diamonds, -1}},
         Style(true),
         {D::King}},
        {"complex highest 1 is a single contract",
         {{D::Eats, 1}, {D::Queens, 1}, {D::King, 0}, {D::Trix, -1}},
         Style(true),
         {D::Queens}},
        {"complex off: the highest alone",
         {{D::King, 3}, {D::Eats, 3}, {D::Queens, 2}},
         Style(false),
         {D::King}},
        {"fast Trix: the highest alone", {{D::King, 3}, {D::Eats, 3}}, Style(true, false, true), {D::King}},
        {"Trix valued 3 wins outright", {{D::King, 3}, {D::Trix, 3}}, Style(true), {D::Trix}},
        {"highest Trix is played alone", {{D::King, 1}, {D::Trix, 2}}, Style(true), {D::Trix}},
        {"all 0: King first",
         {{D::Eats, 0}, {D::Trix, 0}, {D::King, 0}, {D::Queens, 0}},
         Style(true),
         {D::King}},
        {"all 0 without King: Diamonds",
         {{D::Eats, 0}, {D::Queens, 0}, {D::Diamonds, 0}},
         Style(true),
         {D::Diamonds}},
        {"all 0 without King, Diamonds: Queens",
         {{D::Eats, 0}, {D::Queens, 0}, {D::Trix, 0}},
         Style(true),
         {D::Queens}},
        {"all 0, only Eats and Trix: Eats", {{D::Trix, 0}, {D::Eats, 0}}, Style(true), {D::Eats}},
        {"all -1 with Trix: Trix", {{D::King, -1}, {D::Trix, -1}}, Style(true), {D::Trix}},
        {"all -1 without Trix: priority", {{D::Eats, -1}, {D::Queens, -1}}, Style(true), {D::Queens}},
        {"force complex, average below 1: Trix",
         {{D::King, 1}, {D::Queens, 0}, {D::Trix, -1}},
         Style(true, true),
         {D::Trix}},
        {"force complex, average below Trix: Trix",
         {{D::King, 2}, {D::Queens, 1}, {D::Trix, 2}},
         Style(true, true),
         {D::Trix}},
        {"force complex, average at least Trix: the four others",
         {{D::King, 2}, {D::Queens, 2}, {D::Trix, 2}},
         Style(true, true),
         nonTrix},
        {"force complex without Trix valued: the four others", {{D::King, -1}}, Style(true, true), nonTrix},
    };
    // In the forced rows the average of the other contracts is weighed against Trix: 2 and 1
    // average to 1 in whole numbers, below Trix at 2, so Trix is chosen. With 2 and 2 the average
    // equals Trix and the four others are taken.
    for (const Row& r : rows) EXPECT_EQ(Apply(r.values, r.options), r.expected) << r.name;
}

// The average leaves Trix out, because it is what Trix gets compared with. With nothing left to
// average it is 0.
TEST(LegacySetDomainsTest, HelpersOnTheirEdges) {
    EXPECT_EQ(TrixAIController::GetAverageForForceComplex({}), 0);
    EXPECT_EQ(TrixAIController::GetAverageForForceComplex({{D::Trix, 3}}), 0);
    EXPECT_EQ(TrixAIController::GetAverageForForceComplex({{D::King, 1}, {D::Queens, 2}, {D::Trix, 3}}), 1);
    EXPECT_EQ(TrixAIController::GetAverageForForceComplex({{D::King, -1}, {D::Queens, 0}}),
              0);  // toward zero
    // -5 / 2 gives -2; rounding down would give -3.
    EXPECT_EQ(TrixAIController::GetAverageForForceComplex({{D::King, -3}, {D::Queens, -2}}), -2);

    EXPECT_FALSE(TrixAIController::getHighestDomainValue({}).has_value());
    // Trix is last in priority and also the answer for an empty list, so callers get a contract
    // even then.
    EXPECT_EQ(TrixAIController::getPriority({}), D::Trix);
    EXPECT_EQ(TrixAIController::getPriority({D::Trix, D::Eats}), D::Eats);
    EXPECT_EQ(TrixAIController::getPriority({D::Queens, D::Diamonds}), D::Diamonds);
}

// Two cases are settled without regard to how poor the hand is: a single contract left is taken as
// it is, and forced complex with only the four others left takes them all. The hand is all high
// cards, so its values would argue against these contracts.
TEST(LegacyGetAIDomainTest, ShortcutsBeforeValuing) {
    Table t;
    t.Hands({"AH KH QH AS KS QS AD KD QD AC KC QC JC", "", "", ""});
    {
        const std::vector<D> one{D::Queens};
        DomainSelector selector(Style(true), one);
        t.ai.getAIDomain(selector, t.Seat(0), Style(true));
        EXPECT_EQ(selector.selectedDomains, one);
    }
    {
        const std::vector<D> four{D::King, D::Queens, D::Diamonds, D::Eats};
        DomainSelector selector(Style(true, true), four);
        t.ai.getAIDomain(selector, t.Seat(0), Style(true, true));
        EXPECT_EQ(selector.selectedDomains, (std::vector<D>{D::Diamonds, D::Eats, D::King, D::Queens}));
    }
}

TEST(LegacyGetAIDomainTest, ValuesTheKingsHand) {
    // Low cards everywhere: every trick contract wanted, Trix not.
    Table t;
    // The cards add up to 41 over 13, about 3.15, which is in the lowest band for Trix and the
    // best for Eats.
    t.Hands({"2H 3H 4H 5H 2S 3S 4S 2D 3D 4D 2C 3C 4C", "", "", ""});
    const Values values = t.ai.getDomainValues(DomainSelector(Style(true), AllFive), t.Seat(0));
    EXPECT_EQ(values, (Values{{D::King, 3}, {D::Queens, 3}, {D::Diamonds, 3}, {D::Eats, 3}, {D::Trix, -1}}));
    DomainSelector selector(Style(true), AllFive);
    t.ai.getAIDomain(selector, t.Seat(0), Style(true));
    // All four are worth 3, so the order comes from priority alone.
    EXPECT_EQ(selector.selectedDomains, (std::vector<D>{D::King, D::Diamonds, D::Queens, D::Eats}));

    // High cards: Trix valued 3.
    Table high;
    // This hand averages 167 / 13, about 12.8, above the 11.0 edge where Trix becomes 3 and wins
    // outright.
    high.Hands({"AH KH QH AS KS QS AD KD QD AC KC QC JC", "", "", ""});
    DomainSelector s2(Style(true), AllFive);
    high.ai.getAIDomain(s2, high.Seat(0), Style(true));
    EXPECT_EQ(s2.selectedDomains, (std::vector<D>{D::Trix}));
}

}  // namespace
}  // namespace oudiro
