/*
 * Checks how an AI king picks contracts from rule scores. Raw scores are mapped onto a common
 * scale, sorted with the best first, and then added to a DomainSelector according to the game's
 * options. A plain game takes the best contract, a complex one also takes those from 30 upwards,
 * and a forced one follows the best contract to either Trix alone or the others together. Most
 * tests go through Choose, which builds a table, runs the choice and returns what the selector
 * accepted.
 */
#include <gtest/gtest.h>

#include "AiTestKit.h"
#include "runtime/FloatExtensions.h"
#include "trix/rules/DomainSelector.h"

namespace oudiro {
namespace {

using Ai::DomainType;
using testkit::Managers;
using testkit::Table;

TEST(ContractChoice, RawScoresMapOntoMinus100To100InSinglePrecision) {
    // The results fit a range of -400 to 400, so a raw score is divided by 4. 119 gives 29.75,
    // which is cut to 29 and not rounded to 30. Scores outside the range are not clamped: 1000
    // gives 250.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},     {100, 25},   {119, 29},    {120, 30},
                                                 {400, 100}, {1000, 250}, {-500, -125}, {-400, -100}};
    for (auto [raw, mapped] : cases) {
        // New managers for each case, so that a rule from the case before cannot add to the score.
        Managers managers;
        managers.AddChanceRule(DomainType::King, raw);
        Table table(managers);
        DomainChance chance(DomainType::King);
        managers.selectors[DomainType::King]->GetDomainChance(*table.ai, chance);
        EXPECT_EQ(chance.Chance, mapped) << raw;
    }
    // Another authored range.
    Managers managers;
    managers.AddChanceRule(DomainType::Trix, 50);
    // With a range of 0 to 100 the raw 50 lies in the middle and maps to 0, where the default
    // range would give 12.
    managers.selectors[DomainType::Trix]->MinValue = 0;
    managers.selectors[DomainType::Trix]->MaxValue = 100;
    Table table(managers);
    DomainChance chance(DomainType::Trix);
    EXPECT_EQ(managers.selectors[DomainType::Trix]->GetDomainChance(*table.ai, chance).Chance, 0);
}

// The contracts a king with these rules adds to a selector offering `available`.
std::vector<Domains> Choose(Managers& managers, const std::vector<Domains>& available, bool complex,
                            bool force) {
    Table table(managers);
    TrixOptions options;
    options.isComplexEnabled = complex;
    options.isForceComplexEnabled = force;
    DomainSelector selector(options, available);
    table.ai->GetDomain(selector, options);
    // The flag must be down again once the choice returns.
    EXPECT_FALSE(table.ai->SelectingDomain);
    return selector.selectedDomains;
}

// The order matters: with equal scores, the contract that comes first here wins.
const std::vector<Domains> All{Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats,
                               Domains::Trix};

TEST(ContractChoice, EmptyRulesChooseTheFirstSelectableContract) {
    Managers managers;
    // Without rules the contracts tie, so King wins by its place. Complex play alone adds nothing,
    // as no score reaches 30. Forced play adds King, Diamonds, Eats and Queens, in an order of its
    // own, and leaves Trix out.
    EXPECT_EQ(Choose(managers, All, false, false), (std::vector<Domains>{Domains::King}));
    EXPECT_EQ(Choose(managers, All, true, false), (std::vector<Domains>{Domains::King}));
    EXPECT_EQ(Choose(managers, All, true, true),
              (std::vector<Domains>{Domains::King, Domains::Diamonds, Domains::Eats, Domains::Queens}));
    const std::vector<Domains> trixFirst{Domains::Trix, Domains::Queens};
    // Trix leads the tie here, so forced play takes it alone even though Queens is on offer.
    EXPECT_EQ(Choose(managers, trixFirst, false, true), (std::vector<Domains>{Domains::Trix}));
    const std::vector<Domains> queensOnly{Domains::Queens};
    EXPECT_EQ(Choose(managers, queensOnly, false, false), (std::vector<Domains>{Domains::Queens}));
}

TEST(ContractChoice, EqualChancesKeepTheSelectableOrder) {
    Managers managers;
    managers.AddChanceRule(DomainType::Queens, 180);  // 45
    managers.AddChanceRule(DomainType::Trix, 180);    // 45
    managers.AddChanceRule(DomainType::King, 40);     // 10
    Table table(managers);
    // The sort has to be stable: Queens and Trix both score 45 and stay in the order they were
    // passed.
    const std::vector<DomainChance> chances = managers.domainManager.SelectDomains(
        *table.ai, {DomainType::King, DomainType::Queens, DomainType::Trix});
    ASSERT_EQ(chances.size(), 3u);
    EXPECT_EQ(chances[0].domain, DomainType::Queens);
    EXPECT_EQ(chances[1].domain, DomainType::Trix);
    EXPECT_EQ(chances[2].domain, DomainType::King);
    EXPECT_EQ(chances[0].Chance, 45);
    EXPECT_EQ(table.ai->domainChances.size(), 3u);  // kept by the controller
}

TEST(ContractChoice, ComplexStyleTakesEveryContractFrom30) {
    struct Case {
        int32_t king, queens, diamonds;
        std::vector<Domains> chosen;
    };
    // The limit of 30 is inclusive and works on the mapped score: 120 gives 30 and is taken, 116
    // gives 29 and is not. When nothing reaches it, the best contract is still taken.
    const Case cases[] = {
        {180, 120, 116, {Domains::King, Domains::Queens}},      // 45, 30, 29
        {116, 80, 40, {Domains::King}},                         // 29, 20, 10: only the best
        {40, 1000, 120, {Domains::Queens, Domains::Diamonds}},  // 250 sorts first
    };
    for (const Case& c : cases) {
        Managers managers;
        managers.AddChanceRule(DomainType::King, c.king);
        managers.AddChanceRule(DomainType::Queens, c.queens);
        managers.AddChanceRule(DomainType::Diamonds, c.diamonds);
        const std::vector<Domains> available{Domains::King, Domains::Queens, Domains::Diamonds};
        EXPECT_EQ(Choose(managers, available, true, false), c.chosen) << c.king;
    }
}

TEST(ContractChoice, ForcedComplexFollowsTheBestContract) {
    Managers managers;
    managers.AddChanceRule(DomainType::Trix, 300);
    EXPECT_EQ(Choose(managers, All, false, true), (std::vector<Domains>{Domains::Trix}));
    Managers other;
    other.AddChanceRule(DomainType::Ltosh, 300);
    // Unselectable contracts are offered too; the selector refuses them.
    const std::vector<Domains> some{Domains::Eats, Domains::King, Domains::Trix};
    // Eats scores 75 and rules out Trix, but King is still added first, because forced play uses
    // its fixed order and not the scores.
    EXPECT_EQ(Choose(other, some, true, true), (std::vector<Domains>{Domains::King, Domains::Eats}));
}

TEST(ContractChoice, AContractWithoutSelectorFailsBeforeAnythingIsAdded) {
    Managers managers;
    // Diamonds is third in the list, so two contracts can be scored before the lookup fails.
    managers.domainManager.dictionary.erase(DomainType::Diamonds);
    Table table(managers);
    TrixOptions options;
    DomainSelector selector(options, All);
    EXPECT_THROW(table.ai->GetDomain(selector, options), std::out_of_range);
    // All scores are worked out before the first contract is added, so the exception leaves the
    // selector empty. The flag below must be cleared on this path too.
    EXPECT_TRUE(selector.selectedDomains.empty());
    EXPECT_FALSE(table.ai->SelectingDomain);
}

}  // namespace
}  // namespace oudiro
