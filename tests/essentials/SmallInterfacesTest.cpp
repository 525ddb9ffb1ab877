/*
 * Checks two small interfaces: a translation that hands the term back unchanged, and a matchmaker
 * group whose peer count and team preferences are both read from one vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "essentials/MatchmakerGroup.h"
#include "essentials/TranslateUtility.h"

namespace oudiro {
namespace {

struct Group : MatchmakerGroup {
    std::vector<TeamPreference> preferences;
    std::int32_t PeerCount() const override { return static_cast<std::int32_t>(preferences.size()); }
    // Indexes from 0; at() throws std::out_of_range for an index outside the group, a negative one
    // included.
    TeamPreference GetTeamPreference(std::int32_t i) const override {
        return preferences.at(static_cast<std::size_t>(i));
    }
};

TEST(SmallInterfacesTest, TranslateGivesTheTermAndGroupsReadPreferences) {
    EXPECT_EQ(TranslateUtility::Translate("Kingdom"), "Kingdom");
    EXPECT_EQ(TranslateUtility::Translate("", false), "");
    Group g;
    g.preferences = {TeamPreference::None, TeamPreference::Team2};
    EXPECT_EQ(g.PeerCount(), 2);
    EXPECT_EQ(static_cast<int>(g.GetTeamPreference(1)), 2);
}

}  // namespace
}  // namespace oudiro
