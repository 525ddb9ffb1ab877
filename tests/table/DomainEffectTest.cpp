/*
 * Checks that choosing a domain leaves just that domain's mini card active among five, and that
 * playing the effect leaves its object active.
 */
#include "table/DomainEffect.h"

#include <gtest/gtest.h>

#include "table/TableTestKit.h"

namespace oudiro::testsupport {
namespace {

using DomainEffectTest = TableTest;
constexpr const char* kNames[] = {"King", "Queens", "Diamonds", "Eats", "Trix"};

TEST_F(DomainEffectTest, ShowsOnlyItsOwnMiniCard) {
    EngineObject& o = Make("Effect", nullptr, {}, {10, 10}, false);
    auto& effect = o.AddComponent<DomainEffect>();
    EngineObject* cards[5];
    for (int i = 0; i < 5; ++i) cards[i] = &Make(kNames[i], &o);
    effect.kingMiniCard = MakeWeak(cards[0]);
    effect.queensMiniCard = MakeWeak(cards[1]);
    effect.diamondsMiniCard = MakeWeak(cards[2]);
    effect.eatsMiniCard = MakeWeak(cards[3]);
    effect.trixMiniCard = MakeWeak(cards[4]);
    effect.EnableMiniCard(Domains::Eats);
    // Eats was bound to cards[3], so index 3 alone may be active.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cards[i]->ActiveSelf(), i == 3);
    // 9 matches none of the domains bound above; the call must leave the earlier choice showing.
    effect.EnableMiniCard(static_cast<Domains>(9));
    EXPECT_TRUE(cards[3]->ActiveSelf());
    effect.Play();
    EXPECT_TRUE(o.ActiveSelf());
}

}  // namespace
}  // namespace oudiro::testsupport
