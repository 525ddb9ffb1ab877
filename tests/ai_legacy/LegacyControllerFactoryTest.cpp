/*
 * Checks that the factory creates the legacy player for legacy games while ordinary seat
 * controllers still come from the factory it was given.
 */
#include <gtest/gtest.h>

#include "LegacyTestKit.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "trix/rules/StubController.h"

namespace oudiro {
namespace {

TEST(LegacyControllerFactoryTest, LegacyGamesGetTheLegacyPlayerSeatsKeepTheirOwnFactory) {
    StubControllerFactory seats;
    LegacyControllerFactory factory(seats);
    legacytest::Table t;
    std::unique_ptr<ILegacyAIController> legacy = factory.CreateLegacyController(t.game.players());
    auto* controller = dynamic_cast<TrixAIController*>(legacy.get());
    ASSERT_NE(controller, nullptr);
    // Addresses are compared: the controller must refer to the game's own players, since the hands
    // are dealt only afterwards.
    EXPECT_EQ(&controller->players, &t.game.players());

    // Asked through the driver's interface, it reads the seat's own game.
    t.Hands({"2H 9S", "", "", ""});
    t.Contracts({Domains::Eats});
    t.Trick(3, "5H");
    // Hearts were led and 2H is the seat's only heart, so the answer is forced.
    EXPECT_EQ(legacy->getAICard(t.Seat(0), nullptr), legacytest::C("2H"));

    std::unique_ptr<Controller> seat = factory.CreateController(t.Seat(1), nullptr, 100, nullptr);
    EXPECT_NE(dynamic_cast<StubController*>(seat.get()), nullptr);
    EXPECT_EQ(seat->player, &t.Seat(1));
}

}  // namespace
}  // namespace oudiro
