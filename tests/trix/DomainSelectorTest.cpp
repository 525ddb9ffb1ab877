/*
 * Checks which contracts a DomainSelector accepts, refuses and gives back. A table drives
 * AddDomain to one expected result per row, and the other two tests cover bulk adding, removal and
 * the selector's link to the caller's list. The selector reads that list while domains are being
 * added, so the vector passed in has to outlive it.
 */
#include <gtest/gtest.h>

#include "trix/rules/DomainSelector.h"

namespace oudiro {
namespace {

const std::vector<Domains> AllFive = {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats,
                                      Domains::Trix};

TEST(DomainSelectorTest, AddDomainErrorTable) {
    // Each row gets its own options and selector, so no selection carries over between rows. The
    // row named "even Trix" shows an order of checks: with complex contracts off, a second pick is
    // refused for that reason before the Trix mixing rule is looked at.
    struct Case {
        const char* what;
        bool complex;
        std::vector<Domains> selectable;
        std::vector<Domains> first;  // added beforehand, must succeed
        Domains domain;
        Errors expected;
    };
    const Case cases[] = {
        {"single pick", false, AllFive, {}, Domains::Queens, Errors::NoErrors},
        {"duplicate wins over not selectable",
         true,
         {Domains::King},
         {Domains::King},
         Domains::King,
         Errors::DuplicateDomain},
        {"not selectable",
         true,
         {Domains::King, Domains::Trix},
         {},
         Domains::Queens,
         Errors::DomainNotSelectable},
        {"second without complex",
         false,
         AllFive,
         {Domains::Queens},
         Domains::King,
         Errors::ComplexKingdomsNotAllowed},
        {"second without complex, even Trix",
         false,
         AllFive,
         {Domains::Queens},
         Domains::Trix,
         Errors::ComplexKingdomsNotAllowed},
        {"Trix after another",
         true,
         AllFive,
         {Domains::Queens},
         Domains::Trix,
         Errors::CannotMixTrixDomainWithOthers},
        {"another after Trix",
         true,
         AllFive,
         {Domains::Trix},
         Domains::Eats,
         Errors::CannotMixTrixDomainWithOthers},
        {"complex second", true, AllFive, {Domains::Queens}, Domains::King, Errors::NoErrors},
    };
    for (const Case& c : cases) {
        TrixOptions o;
        o.isComplexEnabled = c.complex;
        DomainSelector s(o, c.selectable);
        // An empty list must also succeed here, since rows without earlier picks pass one.
        ASSERT_EQ(s.AddDomains(c.first), Errors::NoErrors) << c.what;
        EXPECT_EQ(s.AddDomain(c.domain), c.expected) << c.what;
        // A refused add leaves the selection as it was. With Queens picked first, a refused King
        // keeps the size at 1, and an accepted one makes it 2.
        size_t expectedSize = c.first.size() + (c.expected == Errors::NoErrors ? 1 : 0);
        EXPECT_EQ(s.selectedDomains.size(), expectedSize) << c.what;
    }
}

TEST(DomainSelectorTest, AddAllNonTrixAndRemove) {
    // The default options must allow complex contracts, or the second domain added below would
    // already be refused.
    TrixOptions o;
    std::vector<Domains> remaining = AllFive;
    DomainSelector s(o, remaining);
    EXPECT_EQ(s.AddAllNonTrixDomains(), Errors::NoErrors);
    // The comparison depends on order: the domains arrive as Diamonds, Eats, King, Queens, not in
    // the order of AllFive.
    EXPECT_EQ(s.selectedDomains,
              (std::vector<Domains>{Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens}));
    EXPECT_EQ(s.RemoveDomain(Domains::Trix), Errors::DomainNotFound);
    EXPECT_EQ(s.RemoveDomain(Domains::Eats), Errors::NoErrors);
    EXPECT_EQ(s.selectedDomains, (std::vector<Domains>{Domains::Diamonds, Domains::King, Domains::Queens}));
    s.ClearSelectedDomains();
    EXPECT_TRUE(s.selectedDomains.empty());

    // Stops at the first error: Eats is no longer remaining, so only Diamonds is added.
    std::vector<Domains> fewer = {Domains::Diamonds, Domains::King, Domains::Queens};
    DomainSelector t(o, fewer);
    EXPECT_EQ(t.AddAllNonTrixDomains(), Errors::DomainNotSelectable);
    // Diamonds stays selected after the failure, so a failed bulk add is not rolled back.
    EXPECT_EQ(t.selectedDomains, (std::vector<Domains>{Domains::Diamonds}));
}

TEST(DomainSelectorTest, KeepsTheCallersListNotACopy) {
    TrixOptions o;
    std::vector<Domains> remaining = {Domains::King};
    DomainSelector s(o, remaining);
    // Trix becomes selectable only after construction. A selector holding its own copy would still
    // know King alone and answer DomainNotSelectable.
    remaining.push_back(Domains::Trix);
    EXPECT_EQ(s.AddDomain(Domains::Trix), Errors::NoErrors);
}

}  // namespace
}  // namespace oudiro
