/*
 * Checks the start-up decisions of PlayTabRules with plain data, without a screen or an engine.
 * The season check has two stages: StartSeasonCheck decides from the profile alone whether a
 * season must be fetched, and AfterSeasonFetched then turns the fetched season, or null, into the
 * next action. The other tests cover who counts as a fresh user, how many missions the badge
 * counts and which announcements are due. The two helpers build the profiles and seasons that the
 * season and fresh-user tests feed in.
 */
#include <gtest/gtest.h>

#include "tabmenu/PlayView.h"

namespace oudiro {
namespace {

using Start = PlayTabRules::SeasonStart;
using After = PlayTabRules::SeasonAfterFetch;

// The current rank level is fixed at 7, so a case that passes oldLevel 5 can show which of the two
// ranks was judged. Without oldLevel no old rank is set, and the current 7 is what remains.
std::shared_ptr<Profile> Player(int level, int maxLevel, bool mustResolve, bool active,
                                std::optional<int> oldLevel = std::nullopt) {
    auto p = std::make_shared<Profile>();
    p->storedLevel(level);
    p->maxLevel = maxLevel;
    p->timings = std::make_shared<Timings>();
    p->mustResolveSeasonReward = mustResolve;
    p->rankInfo().rankLevel = 7;
    p->rankInfo().isActive = active;
    if (oldLevel) {
        p->oldRankInfo = std::make_shared<RankInfo>();
        p->oldRankInfo->rankLevel = *oldLevel;
        p->oldRankInfo->seasonID = 3;
    }
    return p;
}

// Each pair becomes one reward band. The lower bound is included and the upper one is not: level 5
// misses {0, 5} but falls into {5, 10}.
Season Bands(std::vector<std::pair<int, int>> bands) {
    std::vector<SeasonReward> rewards;
    for (auto [from, to] : bands) {
        SeasonReward r;
        r.rankLevelFrom = from;
        r.rankLevelTo = to;
        rewards.push_back(r);
    }
    Season s;
    s.rewards(std::move(rewards));
    return s;
}

TEST(PlayTabRulesTest, TheSeasonCheckDecisionTable) {
    struct Case {
        const char* name;
        std::shared_ptr<Profile> profile;
        bool offline;
        Start start;
        std::optional<Season> season;  // when fetched
        After after;
    };
    const std::vector<Case> cases = {
        {"band from <= level < to", Player(4, 4, true, true, 5), false, Start::FetchSeason,
         Bands({{0, 5}, {5, 10}}), After::SeasonEndedPopup},
        {"upper bound excluded, active", Player(4, 4, true, true, 5), false, Start::FetchSeason,
         Bands({{0, 5}}), After::Resolve},
        {"upper bound excluded, inactive", Player(4, 4, true, false, 5), false, Start::FetchSeason,
         Bands({{0, 5}}), After::ResolveThenNewSeasonPopup},
        {"no old rank: the current one", Player(4, 4, true, true), false, Start::FetchSeason, Bands({{7, 8}}),
         After::SeasonEndedPopup},
        {"failed season fetch", Player(4, 4, true, true, 5), false, Start::FetchSeason, std::nullopt,
         After::Nothing},
        {"nothing to resolve, inactive", Player(4, 4, false, false), false, Start::NewSeasonPopup,
         std::nullopt, After::Nothing},
        {"nothing to resolve, active", Player(4, 4, false, true), false, Start::Nothing, std::nullopt,
         After::Nothing},
        {"fresh level-1 player", Player(1, 1, true, false, 5), false, Start::Nothing, std::nullopt,
         After::Nothing},
        {"offline", Player(4, 4, true, false, 5), true, Start::Nothing, std::nullopt, After::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayTabRules::StartSeasonCheck(*c.profile, c.offline), c.start);
        // Only rows that begin with a fetch reach the second stage; in the others the After value
        // is a filler that is not checked. A null season stands for a failed fetch.
        if (c.start == Start::FetchSeason) {
            EXPECT_EQ(PlayTabRules::AfterSeasonFetched(*c.profile, c.season ? &*c.season : nullptr), c.after);
        }
    }
}

// Each condition is broken alone: a timing is reset before the next one is set, so a false result
// can only come from the field just changed. The last step leaves both timings empty and raises
// maxLevel to 2.
TEST(PlayTabRulesTest, ALevelOnePlayerWhoWatchedAnAdvertOrClaimedADailyRewardIsNotFresh) {
    auto p = Player(1, 1, false, false);
    EXPECT_TRUE(PlayTabRules::IsFreshNewUser(*p));
    p->timings->lastWatchedAd = DateTime::FromUnixSeconds(100);
    EXPECT_FALSE(PlayTabRules::IsFreshNewUser(*p));
    EXPECT_EQ(PlayTabRules::StartSeasonCheck(*p, false), Start::NewSeasonPopup);
    p->timings->lastWatchedAd.reset();
    p->timings->claimedDailyRewardOn = DateTime::FromUnixSeconds(100);
    EXPECT_FALSE(PlayTabRules::IsFreshNewUser(*p));
    p->timings->claimedDailyRewardOn.reset();
    p->maxLevel = 2;
    EXPECT_FALSE(PlayTabRules::IsFreshNewUser(*p));
}

TEST(PlayTabRulesTest, TheBadgeCountsCompletedUncollectedMissions) {
    UserMissionSet set;
    for (auto [done, collected] :
         std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {true, true}, {false, false}}) {
        SelectedUserMission m;
        m.maxProgress = 3;
        // Progress 3 of 3 completes a mission and 1 of 3 does not. Of the four missions two are
        // completed and still uncollected, hence the 2.
        m.OverrideProgress(done ? 3 : 1);
        m.isCollected = collected;
        set.missions.push_back(m);
    }
    EXPECT_EQ(PlayTabRules::UncollectedCompleted(set), 2);
    // Dropping the fourth, unfinished mission leaves three completed ones. Once the first two are
    // collected as well, nothing is left to count.
    set.missions.resize(3);
    set.missions[0].isCollected = set.missions[1].isCollected = true;
    EXPECT_EQ(PlayTabRules::UncollectedCompleted(set), 0);
}

TEST(PlayTabRulesTest, OnlyUnreadAnnouncementsInsideTheirWindowAreDue) {
    const DateTime now = DateTime::FromUnixSeconds(1'000'000);
    const DateTime tomorrow = DateTime::FromUnixSeconds(1'000'000 + 86400);
    const DateTime yesterday = DateTime::FromUnixSeconds(1'000'000 - 86400);
    struct Case {
        bool read;
        std::optional<DateTime> from, to;
        bool due;
    };
    // A bound without a value leaves that side open. Both ends belong to the window, as the last
    // row shows with from, to and now all equal.
    const std::vector<Case> cases = {
        {false, std::nullopt, std::nullopt, true}, {true, std::nullopt, std::nullopt, false},
        {false, tomorrow, std::nullopt, false},    {false, yesterday, tomorrow, true},
        {false, std::nullopt, yesterday, false},   {false, now, now, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Announcement a;
        a.isRead = cases[i].read;
        a.announceFrom = cases[i].from;
        a.announceTo = cases[i].to;
        EXPECT_EQ(PlayTabRules::IsDue(a, now), cases[i].due);
    }
}

}  // namespace
}  // namespace oudiro
