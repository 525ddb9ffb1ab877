/*
 * Checks how server time is derived from a device clock plus a stored offset, and how relative
 * date texts are measured from that server time. The fixture replaces the static device clock with
 * its own `now`, so a test moves time by assigning to that field. Host addresses are covered as
 * plain values, through text, copy and JSON.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appservices/DateTimeUtility.h"
#include "appservices/HostAddress.h"
#include "appservices/NetworkTime.h"

namespace oudiro {
namespace {

using namespace std::chrono_literals;

// 14 May 2024 18:03:09 on the device's clock.
constexpr DateTime FixedLocal{638513065890000000, DateTimeKind::Local};

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock must be replaced first: the server time set next is compared with it, which
        // makes the starting offset zero.
        NetworkTime::SetDeviceClock([this] { return now; });
        NetworkTime::SetServerTime(now);
    }
    void TearDown() override {
        // The offset is cleared while the fixture's clock still answers. The clock must then go,
        // because its lambda holds a pointer to this fixture.
        NetworkTime::SetServerTime(now);
        NetworkTime::SetDeviceClock({});
    }
    DateTime now = FixedLocal;
};

TEST_F(NetworkTimeTest, ServerTimeFollowsTheOffset) {
    EXPECT_EQ(NetworkTime::ServerOffset(), TimeSpan{0});
    EXPECT_EQ(NetworkTime::ServerTime(), now);

    NetworkTime::SetServerTime(AddTime(now, 5min));
    EXPECT_EQ(NetworkTime::ServerOffset(), TimeSpan(5min));
    // Only the device clock moves here. The stored offset stays at five minutes, so server time
    // advances by the same ten seconds.
    now = AddTime(now, 10s);
    EXPECT_EQ(NetworkTime::ServerTime(), AddTime(now, 5min));
    EXPECT_EQ(NetworkTime::ServerToLocalTime(AddTime(now, 5min)), now);
    // The same instant read on the universal clock gives the same offset.
    NetworkTime::SetServerTime(AddTime(now, 5min).ToUniversalTime());
    EXPECT_EQ(NetworkTime::ServerOffset(), TimeSpan(5min));
    EXPECT_EQ(NetworkTime::ServerToLocalTime(AddTime(now, 5min).ToUniversalTime()), now);
}

TEST_F(NetworkTimeTest, RelativeDates) {
    NetworkTime::SetServerTime(AddTime(now, 1h));  // an offset the texts must measure against
    DateTime server = NetworkTime::ServerTime();
    struct Case {
        TimeSpan ago;
        const char* text;
    };
    // The rows sit on both sides of each change of wording: exactly 60 minutes is still counted in
    // minutes, while 30 seconds more gives "an hour and 0 minutes". Sixty days is the first value
    // told in months, 60 / 30 = 2. Future times read as "moments ago".
    const Case cases[] = {
        {TimeSpan(24h * 61), "2 months ago"},
        {TimeSpan(24h * 60), "2 months ago"},
        {TimeSpan(24h * 59), "59 days ago"},
        {TimeSpan(48h), "2 days ago"},
        {TimeSpan(47h + 59min), "47 hours ago"},
        {TimeSpan(2h), "2 hours ago"},
        {TimeSpan(90min), "an hour and 30 minutes ago"},
        {TimeSpan(60min + 30s), "an hour and 0 minutes ago"},
        {TimeSpan(60min), "60 minutes ago"},
        {TimeSpan(2min), "2 minutes ago"},
        {TimeSpan(119s), "moments ago"},
        {TimeSpan(-30s), "moments ago"},
        {TimeSpan(-24h * 90), "moments ago"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeUtility::ToRelativeStringDate(AddTime(server, -c.ago)), c.text) << c.text;
    }
    EXPECT_EQ(DateTimeUtility::ToRelativeStringDate(AddTime(server, -90min).ToUniversalTime()),
              "an hour and 30 minutes ago");
}

TEST(HostAddressTest, TextCloneAndJson) {
    HostAddress address("play.example.org", 7777);
    EXPECT_EQ(address.ToString(), "play.example.org:7777");
    HostAddress copy = address.Clone();
    EXPECT_EQ(copy, address);
    EXPECT_EQ(nlohmann::json(address), nlohmann::json::parse(R"({"ip": "play.example.org", "port": 7777})"));
    EXPECT_EQ(nlohmann::json::parse(R"({"ip": "10.0.0.2", "port": 9000})").get<HostAddress>(),
              HostAddress("10.0.0.2", 9000));
    // A missing "ip" key reads as an empty host instead of failing.
    EXPECT_EQ(nlohmann::json::parse(R"({"port": 1})").get<HostAddress>(), HostAddress("", 1));
}

}  // namespace
}  // namespace oudiro
