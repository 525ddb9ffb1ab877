/*
 * Reads the backend's JSON fixture files into the client records and fails if a file gives an
 * unusable record or causes a log line. LoadFixture parses one file and ReadList turns it into a
 * list of records through the same field tables the client uses, so a field that changes on one
 * side shows up here. Challenges and seasons are also written and read back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../LogCapture.h"
#include "RecordTestSupport.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/DeviceRecords.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/SeasonRecords.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/records/StoreRecords.h"
#include "cloud/records/VenueRecords.h"

namespace oudiro {
namespace {

// Gives fixed answers for the three overridden members, so that a venue can be created from JSON.
// Its field table is just the inherited one; as a function-local static it is built on first use
// and the returned reference stays valid.
class FixtureVenue : public Venue {
public:
    int32_t MaxPlayers() const override { return 4; }
    int32_t ScoreLimit() const override { return 0; }
    int32_t UniqueMatchmakingID() const override { return id(); }
    static const RecordTable<FixtureVenue>& Fields() {
        static const auto table = RecordTable<FixtureVenue>().Inherit(Venue::Fields());
        return table;
    }
};

// The path starts from the test directory macro, not the working directory. EXPECT_TRUE does not
// stop the function, so with a missing file the name is reported and parsing goes on with empty
// text.
CloudJson LoadFixture(const std::string& name) {
    std::ifstream in(std::string(OUDIRO_TEST_DIR) + "/../../data/backend/" + name);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    return CloudJson::parse(text.str());
}

template <class T>
std::vector<T> ReadList(const std::string& name) {
    std::vector<T> out;
    RecordValue<std::vector<T>>::Read(LoadFixture(name), out);
    return out;
}

// The stand-in backend's fixture files are read into these records without a read error or a
// log line, and each record writes and reads back to the same form.
TEST(BackendFixtureRecords, EveryFixtureOfTheseRecordsParsesWithoutAWarning) {
    test::RecordEnvironment env;
    // Must exist before the first read, since its lines are checked at the very end, after the
    // round trips.
    test::LogCapture log;

    auto announcements = ReadList<Announcement>("announcements.json");
    EXPECT_FALSE(announcements.empty());
    ReadList<InHouseAdCampaign>("campaigns.json");
    auto challenges = ReadList<Challenge>("challenges.json");
    ASSERT_FALSE(challenges.empty());
    EXPECT_TRUE(challenges[0].condition);
    auto roles = ReadList<ClubhallRole>("clubhall_roles.json");
    EXPECT_FALSE(roles.empty());
    auto constants = RecordJson::Read<Constants>(LoadFixture("constants.json"));
    EXPECT_GT(constants.clubhallPlayerLimit, 0);
    EXPECT_GT(constants.missionRegenCostInGems, 0);
    EXPECT_FALSE(ReadList<GemToCoinConversion>("gemtocoin.json").empty());
    auto games = ReadList<MiniGame>("minigames.json");
    ASSERT_FALSE(games.empty());
    EXPECT_TRUE(games[0].rewards);
    auto products = ReadList<Product>("products.json");
    ASSERT_FALSE(products.empty());
    EXPECT_EQ(products[0].type(), ItemType::CardBack);
    auto versions = ReadList<RankStructureVersion>("ranks.json");
    ASSERT_FALSE(versions.empty());
    EXPECT_NE(versions[0].GetSeasonRank(1), nullptr);
    auto seasons = ReadList<Season>("seasons.json");
    EXPECT_FALSE(seasons.empty());
    auto server = RecordJson::Read<ServerConstants>(LoadFixture("server_constants.json"));
    EXPECT_TRUE(server.matchmakerSettings);
    auto venues = ReadList<FixtureVenue>("venues.json");
    EXPECT_FALSE(venues.empty());

    for (const auto& c : challenges)
        EXPECT_EQ(RecordJson::Read<Challenge>(RecordJson::Write(c)).Serialize(), c.Serialize());
    // The first write is the reference, not the fixture text, which may hold fields or spellings
    // that the record does not write.
    for (const auto& s : seasons) {
        CloudJson once = RecordJson::Write(s);
        EXPECT_EQ(RecordJson::Write(RecordJson::Read<Season>(once)), once);
    }
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

}  // namespace
}  // namespace oudiro
