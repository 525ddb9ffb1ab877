/*
 * Deals one seat a hand, sets the deal's contracts, asks the legacy computer player for its
 * declaration and compares the declared kinds in order. The contracts must be set before the
 * question, because the same hand answers differently under King and under Queens. A seat with
 * nothing to declare still returns one Nothing entry, so an empty list would fail here.
 */
#include <gtest/gtest.h>

#include "LegacyTestKit.h"

namespace oudiro {
namespace {

using legacytest::Table;
using D = Domains;
using X = Declares;

// Reduces an answer to its kinds, in order, and checks on the way that no pair names a target
// player.
std::vector<X> Kinds(const DeclareParams& params) {
    std::vector<X> out;
    for (const DeclarePair& p : params.declares) {
        EXPECT_EQ(p.targetPlayer, nullptr);
        out.push_back(p.declare);
    }
    return out;
}

TEST(LegacyDeclareTest, DoublesOnlyWithSixLowCardsOfTheSuit) {
    struct Row {
        const char* name;
        const char* hand;
        std::vector<D> contracts;
        bool declaring;
        std::vector<X> expected;
    };
    // The king or queen needs six lower cards of its own suit, and the ace is not one of them: KH
    // AH with 2H to 6H has five and gives Nothing, while KH QH with 2H to 6H has six.
    const Row rows[] = {
        {"five hearts below the king", "KH AH 2H 3H 4H 5H 6H", {D::King}, true, {X::Nothing}},
        {"six hearts below the king", "KH 2H 3H 4H 5H 6H QH", {D::King}, true, {X::NormalK}},
        {"declaring off", "KH 2H 3H 4H 5H 6H 7H", {D::King}, false, {X::Nothing}},
        {"queen of clubs with six low clubs", "QC 2C 3C 4C 5C 6C JC", {D::Queens}, true, {X::NormalCQ}},
        {"king and ace of clubs do not count", "QC KC AC 2C 3C 4C 5C 6C", {D::Queens}, true, {X::Nothing}},
        {"Queens alone never doubles the king", "KH QH 2H 3H 4H 5H 6H 7H", {D::Queens}, true, {X::NormalHQ}},
        {"King alone never doubles a queen", "QS 2S 3S 4S 5S 6S 7S", {D::King}, true, {X::Nothing}},
        {"king then the queen of hearts",
         "KH QH 2H 3H 4H 5H 6H 7H",
         {D::King, D::Queens},
         true,
         {X::NormalK, X::NormalHQ}},
        {"low spades but no queen", "2S 3S 4S 5S 6S 7S 8S", {D::Queens}, true, {X::Nothing}},
        {"queen of diamonds", "QD 2D 3D 4D 5D 6D 7D", {D::Diamonds, D::Queens}, true, {X::NormalDQ}},
        {"queen of spades", "QS 2S 3S 4S 5S 6S 8S", {D::Queens}, true, {X::NormalSQ}},
        {"a contract without penalty cards", "KH 2H 3H 4H 5H 6H 7H", {D::Eats}, true, {X::Nothing}},
    };
    for (const Row& r : rows) {
        TrixOptions options;
        options.isDeclaringEnabled = r.declaring;
        Table t(options);
        t.Hands({r.hand, "", "", ""});
        t.Contracts(r.contracts);
        const DeclareParams params = t.ai.getAIDeclare(t.Seat(0), options, t.game);
        EXPECT_EQ(Kinds(params), r.expected) << r.name;
        EXPECT_EQ(params.declarer, &t.Seat(0));
        // Comparing addresses shows that the answer refers to the kingdom's own contract list, not
        // to a copy.
        EXPECT_EQ(&params.currentDomains(), &t.game.kingdom.currentDomains);
    }
}

TEST(LegacyDeclareTest, PlayedCardsDoNotCount) {
    Table t;
    t.Hands({"KH 2H 3H 4H 5H 6H 7H", "", "", ""});
    t.Contracts({D::King});
    // Six low hearts would be enough; playing the seven leaves five beside the king.
    t.Seat(0).PlayCard(legacytest::C("7H"));
    EXPECT_EQ(Kinds(t.ai.getAIDeclare(t.Seat(0), t.game.options, t.game)), std::vector<X>{X::Nothing});
}

}  // namespace
}  // namespace oudiro
