#include <gtest/gtest.h>

#include "../LogCapture.h"
#include "cloud/APIResponse.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/DeviceRecords.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/RecordLayer.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {
namespace {

TEST(RecordLayer, KeysMatchExactlyElseIgnoringCaseAndUnknownKeysAreSkipped) {
    // "clubhallPlayerLimit" in any case fills the unkeyed member; the upper-case key alone does not.
    auto c = RecordJson::Parse<Constants>(
        R"({"CLUBHALLPLAYERLIMIT": 30, "user_max_xp": 9, "VERSION_VENUES": 4, "somethingElse": {"x": 1}})");
    EXPECT_EQ(c.clubhallPlayerLimit, 30);
    EXPECT_EQ(c.maxXP, 9);
    EXPECT_EQ(c.version_Venues, 4);
    EXPECT_EQ(c.videoRewardWaitingMinutes, 0);
    EXPECT_EQ(c.clubhallCostInGems, 0);
}

TEST(RecordLayer, NullAndMissingKeepTheConstructorDefault) {
    auto a = RecordJson::Parse<Account>(R"({"id": 5, "is_guest": null, "username": null})");
    EXPECT_EQ(a.userID, 5);
    EXPECT_TRUE(a.isGuest);
    EXPECT_EQ(a.userName, "");
    auto b = RecordJson::Parse<Account>(R"({"id": 5, "is_guest": false})");
    EXPECT_FALSE(b.isGuest);
}

TEST(RecordLayer, WrongTypesAndMissingRequiredKeysAreTheLayersReadError) {
    const char* bad[] = {
        R"({"id": "five"})",          // text where an int32 goes
        R"({"id": 4294967296})",      // beyond int32
        R"({"id": 1.5})",             // not an integer
        R"({"is_guest": 1})",         // a number where a bool goes
        R"({"username": {"a": 1}})",  // an object where a text goes
        R"([1, 2])",                  // not an object at all
    };
    for (const char* text : bad) EXPECT_THROW(RecordJson::Parse<Account>(text), RecordReadError) << text;
    EXPECT_THROW(RecordJson::Parse<Account>("not json"), RecordReadError);

    EXPECT_THROW(RecordJson::Parse<LoginResponse>(R"({"token": "t"})"), RecordReadError);
    auto login = RecordJson::Parse<LoginResponse>(R"({"token": "t", "last_used": null, "id": 17})");
    EXPECT_EQ(login.token, "t");
    EXPECT_EQ(login.userID, "17");  // a number where the record keeps text
    EXPECT_FALSE(login.lastUsed.has_value());
    EXPECT_FALSE(RecordJson::Write(login).contains("last_used"));  // null left out
}

TEST(RecordLayer, KeysApplyInTheObjectsOrder) {
    auto later = RecordJson::Parse<Challenge>(R"({"name_en": "First", "name": "Second"})");
    EXPECT_EQ(later.nameEN, "Second");
    auto earlier = RecordJson::Parse<Challenge>(R"({"name": "Second", "name_en": "First"})");
    EXPECT_EQ(earlier.nameEN, "First");
    CloudJson written = RecordJson::Write(later);
    EXPECT_EQ(written["name_en"], "Second");
    EXPECT_EQ(written["name"], "Second");
}

TEST(RecordLayer, OpenRecordsWriteDerivedMembersAndReadThemNever) {
    Product p;
    p.url = "https://api/products/12/";
    p.name = "Desert";
    CloudJson j = RecordJson::Write(p);
    EXPECT_EQ(j["productID"], 12);
    EXPECT_EQ(j["Name"], "Desert");
    EXPECT_FALSE(j.contains("available_from"));  // null left out
    // Read back, a written-only key changes nothing, though it differs from "name" only in case.
    j["Name"] = "Other";
    auto back = RecordJson::Read<Product>(j);
    EXPECT_EQ(back.name, "Desert");
    EXPECT_EQ(back.productID(), 12);
}

TEST(RecordLayer, EnumsAreIntegersAndAnUnsetDateIsTheMinimumDate) {
    BlockedUser user;
    CloudJson j = RecordJson::Write(user);
    EXPECT_EQ(j["blocked_at"], "0001-01-01T00:00:00");
    EXPECT_TRUE(j["url"].is_string());
}

struct DateCase {
    const char* text;
    int64_t unixSeconds;
    int64_t extraTicks;
    DateTimeKind kind;
    const char* written;
};

TEST(RecordDate, ParsesIsoTextsWithAndWithoutOffsetAndFraction) {
    const DateCase cases[] = {
        {"2026-05-31T10:00:00", 1'780'221'600, 0, DateTimeKind::Unspecified, "2026-05-31T10:00:00"},
        {"2026-05-31T10:00:00Z", 1'780'221'600, 0, DateTimeKind::Utc, "2026-05-31T10:00:00Z"},
        {"2026-05-31T10:00:00.25Z", 1'780'221'600, 2'500'000, DateTimeKind::Utc, "2026-05-31T10:00:00.25Z"},
        {"2026-05-31T10:00:00.123456789Z", 1'780'221'600, 1'234'567, DateTimeKind::Utc,
         "2026-05-31T10:00:00.1234567Z"},
        {"2026-05-31", 1'780'185'600, 0, DateTimeKind::Unspecified, "2026-05-31T00:00:00"},
        {"0001-01-01T00:00:00", -62'135'596'800, 0, DateTimeKind::Unspecified, "0001-01-01T00:00:00"},
    };
    for (const auto& c : cases) {
        DateTime d = RecordDate::Parse(c.text);
        EXPECT_EQ(d.ticks, DateTime::FromUnixSeconds(c.unixSeconds).ticks + c.extraTicks) << c.text;
        EXPECT_EQ(d.kind, c.kind) << c.text;
        EXPECT_EQ(RecordDate::Format(d), c.written) << c.text;
    }
    // An offset names an instant: read as the device's local time of it.
    DateTime offset = RecordDate::Parse("2026-05-31T13:00:00+03:00");
    EXPECT_EQ(offset.kind, DateTimeKind::Local);
    EXPECT_EQ(offset.ToUniversalTime().ticks, DateTime::FromUnixSeconds(1'780'221'600).ticks);
    EXPECT_EQ(RecordDate::Parse("2026-05-31T08:30:00-0130").ToUniversalTime().ticks,
              DateTime::FromUnixSeconds(1'780'221'600).ticks);
}

TEST(RecordDate, RefusesTextsThatAreNoDate) {
    const char* bad[] = {"",
                         "2026",
                         "2026-13-01",
                         "2026-02-30",
                         "2026-05-31T24:00:00",
                         "2026-05-31T10:00:00Q",
                         "0000-01-01",
                         "9999-12-31T23:00:00-05:00",
                         "2026-05-31T10:00:00.",
                         "yesterday"};
    for (const char* text : bad) EXPECT_THROW(RecordDate::Parse(text), RecordReadError) << text;
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

// The cloud core reads answers and disk copies through nlohmann's conversions, which reach the
// record tables: a record, a list of records, and a failed read that yields no record.
TEST(RecordLayer, TheCloudCoreReadsAndStoresRecordsThroughTheTables) {
    TypedAPIResponse<LoginResponse> good(HttpMethod::Post,
                                         HttpResponse{200, {}, R"({"token": "abc", "last_used": null})"});
    ASSERT_TRUE(good.Read());
    EXPECT_EQ(good.Read()->token, "abc");

    test::LogCapture log;
    TypedAPIResponse<LoginResponse> missing(HttpMethod::Post, HttpResponse{200, {}, R"({"token": "abc"})"});
    EXPECT_EQ(missing.Read(), nullptr);
    EXPECT_TRUE(log.Contains("last_used"));
    EXPECT_FALSE(log.Contains("abc"));  // the token is masked in the failure's log line

    TypedAPIResponse<std::vector<Product>> list(
        HttpMethod::Get, HttpResponse{200, {}, R"([{"name": "a"}, {"name": "b", "discount": 10}])"});
    ASSERT_TRUE(list.Read());
    ASSERT_EQ(list.Read()->size(), 2u);
    EXPECT_EQ((*list.Read())[1].discount, 10);

    static_assert(CloudJsonStorable<std::vector<Product>>);
    static_assert(CloudJsonStorable<Constants>);
    CloudJson stored = *list.Read();
    EXPECT_EQ(stored[0]["name"], "a");
    EXPECT_EQ(stored.get<std::vector<Product>>()[1].discount, 10);
}

}  // namespace
}  // namespace oudiro
