/*
 * Tests the time window, prizes and winner expiry of a special venue against a server clock that
 * differs from the device clock. The fake venue supplies only data, so the waiting, running and
 * ended answers come from the code of IVenue itself. The fixture freezes the device clock and puts
 * the server two hours ahead, and the cases place the window relative to that server time. Both
 * clocks are static state, which the fixture restores after a test.
 */
#include <gtest/gtest.h>

#include "appservices/IVenue.h"
#include "appservices/NetworkTime.h"

namespace oudiro {
namespace {

using namespace std::chrono_literals;

constexpr DateTime Noon{638513065890000000, DateTimeKind::Local};

// The special-window fields of a venue; everything else is a fixed stand-in.
class FakeVenue : public IVenue {
public:
    // Written directly by the test between checks; specialFrom() and specialTo() hand them to the
    // window logic.
    DateTime from, to;
    std::vector<VenueWinner> winners;

    std::string text_en() const override { return "Gold"; }
    void text_en(std::string) override {}
    std::string text_ar() const override { return ""; }
    void text_ar(std::string) override {}
    std::string name() const override { return "gold"; }
    std::string nameLocalized() const override { return "Gold"; }
    std::string url() const override { return ""; }
    int32_t id() const override { return 1; }
    int32_t levelRequired() const override { return 0; }
    int32_t costInCoins() const override { return 100; }
    int32_t costInGems() const override { return 0; }
    int32_t rewardInCoins() const override { return 300; }
    int32_t rewardInGems() const override { return 0; }
    int32_t rewardInXP() const override { return 10; }
    bool teamSelectionEnabled() const override { return true; }
    bool isSpecialVenue() const override { return true; }
    bool isRanked() const override { return false; }
    DateTime specialFrom() const override { return from; }
    DateTime specialTo() const override { return to; }
    // The three prizes differ from each other, so a mixed-up place shows in the GetSpecialPrize
    // checks.
    int32_t specialPrizeFirst() const override { return 500; }
    int32_t specialPrizeSecond() const override { return 200; }
    int32_t specialPrizeThird() const override { return 50; }
    std::string _specialWinnerFirst() const override { return ""; }
    std::string _specialWinnerSecond() const override { return ""; }
    std::string _specialWinnerThird() const override { return ""; }
    std::vector<VenueWinner> specialWinners() const override { return winners; }
    void specialWinners(std::vector<VenueWinner> w) override { winners = std::move(w); }
    bool inviteEnabled() const override { return true; }
    int32_t MaxPlayers() const override { return 4; }
    int32_t ScoreLimit() const override { return 0; }
    int32_t UniqueMatchmakingID() const override { return 1; }
    int32_t version() const override { return 1; }
};

class VenueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A frozen clock lets the test compare time spans for exact equality; with a running one
        // they would drift by the time the test takes.
        NetworkTime::SetDeviceClock([] { return Noon; });
        NetworkTime::SetServerTime(AddTime(Noon, 2h));  // the server is two hours ahead of the device
    }
    void TearDown() override {
        // The server time returns to Noon while the device clock still reads Noon, so the two
        // agree again before the frozen clock is taken out.
        NetworkTime::SetServerTime(Noon);
        NetworkTime::SetDeviceClock({});
    }
};

TEST_F(VenueTest, SpecialWindowAgainstTheServerClock) {
    DateTime server = AddTime(Noon, 2h);
    struct Case {
        TimeSpan fromOffset, toOffset;
        bool waiting, running, ended;
    };
    // Both ends of the window belong to it: a start offset of 0 is already running, and so is an
    // end offset of 0. One second past the end counts as ended. Exactly one of the three flags is
    // true in each row.
    const Case cases[] = {
        {TimeSpan(1h), TimeSpan(3h), true, false, false},   {TimeSpan(0), TimeSpan(3h), false, true, false},
        {TimeSpan(-1h), TimeSpan(1h), false, true, false},  {TimeSpan(-1h), TimeSpan(0), false, true, false},
        {TimeSpan(-3h), TimeSpan(-1s), false, false, true},
    };
    FakeVenue venue;
    for (const auto& c : cases) {
        venue.from = AddTime(server, c.fromOffset);
        venue.to = AddTime(server, c.toOffset);
        // The spans are signed and not clamped at zero: a window that opened an hour ago starts in
        // -1h. Had the device clock been used, the results would be two hours off.
        EXPECT_EQ(venue.SpecialVenueStartsIn(), c.fromOffset);
        EXPECT_EQ(venue.SpecialVenueEndsIn(), c.toOffset);
        EXPECT_EQ(venue.IsSpecialVenueWaiting(), c.waiting);
        EXPECT_EQ(venue.IsSpecialVenueRunning(), c.running);
        EXPECT_EQ(venue.IsSpecialVenueEnded(), c.ended);
    }
    // Places count from zero, and an index outside 0 to 2 gives a prize of 0 instead of failing.
    EXPECT_EQ(venue.GetSpecialPrize(0), 500);
    EXPECT_EQ(venue.GetSpecialPrize(1), 200);
    EXPECT_EQ(venue.GetSpecialPrize(2), 50);
    EXPECT_EQ(venue.GetSpecialPrize(3), 0);
    EXPECT_EQ(venue.GetSpecialPrize(-1), 0);
}

// The expiry counts from the server clock: 2 hours of lead plus 24 hours gives Noon plus 26 hours.
// From the device clock it would be 24.
TEST_F(VenueTest, WinnerExpiresADayAfterTheServerTime) {
    VenueWinner winner("Sami", 4);
    EXPECT_EQ(winner.name, "Sami");
    EXPECT_EQ(winner.avatarID, 4);
    EXPECT_EQ(winner.expiresIn, AddTime(Noon, 26h));
}

}  // namespace
}  // namespace oudiro
