/*
 * Checks the conversion of records to and from JSON, the diff a record reports against the form it
 * was read from, and the reading and writing of ISO dates. VenueRecord stands in for a real
 * record: its free functions do the conversion, and ToJsonForm gives the base class the current
 * state to compare. Malformed input is expected to throw and not to yield a default.
 */
#include "runtime/JsonHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/DiffSaveable.h"
#include "runtime/IsoDate.h"

namespace oudiro {
namespace {

struct VenueRecord : DiffSaveable {
    int cost = 0;
    std::string name;
    std::vector<int> prizes;
    nlohmann::json ToJsonForm() const override;
};

void to_json(nlohmann::json& j, const VenueRecord& v) {
    j = {{"cost", v.cost}, {"name", v.name}, {"prizes", v.prizes}};
}
void from_json(const nlohmann::json& j, VenueRecord& v) {
    // cost and name are required, since at() throws when a key is absent; prizes may be left out
    // and is then empty.
    v.cost = j.at("cost").get<int>();
    v.name = j.at("name").get<std::string>();
    v.prizes = j.value("prizes", std::vector<int>{});
}
nlohmann::json VenueRecord::ToJsonForm() const {
    // The conversion goes through the to_json overload above, so this body has to come after its
    // declaration.
    return *this;
}

TEST(JsonTest, DiffOfARecordReadFromJson) {
    auto venue = JsonHelper::ToJsonObject<VenueRecord>(R"({"cost":100,"name":"Cairo","prizes":[1,2]})");
    // Reading stores the form to compare with, so a record that has not been touched since has an
    // empty diff.
    EXPECT_EQ(venue.GetDiff(), "{}");
    venue.cost = 250;
    EXPECT_EQ(venue.GetDiff(), R"({"cost":250})");
    venue.prizes.push_back(3);  // deep comparison of nested values
    EXPECT_EQ(venue.GetDiff(), R"({"cost":250,"prizes":[1,2,3]})");

    VenueRecord fresh;  // never read: the whole record
    fresh.name = "x";
    EXPECT_EQ(fresh.GetDiff(), R"({"cost":0,"name":"x","prizes":[]})");
}

TEST(JsonTest, RawJsonAndCopies) {
    // A null literal, a null raw pointer and an empty shared pointer give the same text and are
    // not dereferenced.
    EXPECT_EQ(JsonHelper::ToRawJson(nullptr), "(Null)");
    EXPECT_EQ(JsonHelper::ToRawJson(static_cast<const VenueRecord*>(nullptr)), "(Null)");
    EXPECT_EQ(JsonHelper::ToRawJson(std::shared_ptr<VenueRecord>()), "(Null)");
    VenueRecord v;
    v.cost = 5;
    v.name = "a";
    EXPECT_EQ(JsonHelper::ToRawJson(v), "{\n  \"cost\": 5,\n  \"name\": \"a\",\n  \"prizes\": []\n}");
    VenueRecord copy = JsonHelper::JsonCopy(v);
    EXPECT_EQ(copy.cost, 5);
    EXPECT_EQ(copy.GetDiff(), "{}");  // a copy is read from JSON, so it remembers its form
    EXPECT_THROW(JsonHelper::ToJsonObject<VenueRecord>("{not json"), nlohmann::json::exception);
    // This is valid JSON of the wrong type: reading cost as an int throws before the missing name
    // is looked up.
    EXPECT_THROW(JsonHelper::ToJsonObject<VenueRecord>(R"({"cost":"many"})"), nlohmann::json::exception);
}

TEST(JsonTest, IsoDates) {
    using namespace std::chrono;
    const auto t = sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
    EXPECT_EQ(IsoDate::Format(t), "2024-03-05T14:07:09Z");
    // Trailing zeros of the fraction are dropped, so 250 milliseconds are written as .25, and a
    // whole second has no fraction.
    EXPECT_EQ(IsoDate::Format(t + milliseconds{250}), "2024-03-05T14:07:09.25Z");
    EXPECT_EQ(nlohmann::json(t).get<std::string>(), "2024-03-05T14:07:09Z");
    struct Case {
        const char* text;
        system_clock::time_point expected;
    };
    // An offset is subtracted to reach UTC: 17:07:09+03:00 and 12:37:09-0130 are both 14:07:09.
    // Text without an offset is taken as UTC, and a date alone as midnight.
    for (const Case& c : {Case{"2024-03-05T14:07:09Z", t}, Case{"2024-03-05T14:07:09", t},
                          Case{"2024-03-05T17:07:09+03:00", t}, Case{"2024-03-05T12:37:09-0130", t},
                          Case{"2024-03-05T14:07:09.25Z", t + milliseconds{250}},
                          Case{"2024-03-05", sys_days{year{2024} / 3 / 5}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nlohmann::json(c.text).get<system_clock::time_point>(), c.expected);
    }
    // The last two are well formed but far away: a 64-bit clock counting nanoseconds from 1970
    // covers roughly the years 1677 to 2262.
    for (const char* bad : {"", "2024-3-5", "2024-02-30", "2024-03-05T25:00:00Z", "2024-03-05T14:07:09Zjunk",
                            "tomorrow", "4022-01-02T03:04:05Z", "1500-01-01T00:00:00Z"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(IsoDate::Parse(bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace oudiro
