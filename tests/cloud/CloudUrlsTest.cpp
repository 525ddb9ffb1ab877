/*
 * Compares the request paths built for the cloud services with literal text, and checks which
 * leaderboard combinations are refused and with what message. Both tests are tables walked by one
 * loop, so a new path or refusal is one more row. The exact text matters, slashes included: the
 * season path ends without one while its neighbours end with one.
 */
#include "cloud/CloudUrls.h"

#include <gtest/gtest.h>

namespace oudiro {
namespace {

using App = CloudUrls::App;
using Scope = CloudUrls::LeaderboardScope;
using Type = CloudUrls::LeaderboardType;

TEST(CloudUrlsTest, Paths) {
    const App t = App::Trix;
    // The LeaveClubhall row compares two builders, so it proves that they agree and not what they
    // return. An app value outside the enum is written as its number, 9 giving api/9/constants/.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CloudUrls::ProfileByUserID(t, 42), "api/v2/trix/trixprofile/42/"},
        {CloudUrls::LegacyProfileByUserID(t, 42), "api/trix/trixprofile/42/"},
        {CloudUrls::Season(t, 7), "api/trix/season/7"},
        {CloudUrls::LeaveClubhall(t), CloudUrls::LeaveCurrentClubhall(t)},
        {CloudUrls::AccountLogOut, "account/logout/"},
        {CloudUrls::Packages(t), "api/v2/trix/package/"},
        {CloudUrls::Product(t), "api/trix/trix-product/"},
        {CloudUrls::AcceptClubhallMember(t, 3, 99), "api/trix/clubhall/3/members/99/accept/"},
        {CloudUrls::MiniGame_MiniZide(t), "api/trix/minigame/1/"},
        {CloudUrls::AccountUserChangePassword(8), "api/account/user/8/set-password/"},
        {CloudUrls::FriendByID(12), "api/v2/account/friend/12/"},
        {CloudUrls::Constants(App::Undefined), "api/undefined/constants/"},
        {CloudUrls::Constants(static_cast<App>(9)), "api/9/constants/"},
        {CloudUrls::LeaderboardVenue(t, Scope::Daily), "api/trix/trixleaderboard/top-score/"},
        {CloudUrls::LeaderboardVenue(t, Scope::Weekly), "api/trix/trixleaderboard/top-score/"},
        {CloudUrls::LeaderboardVenue(t, Scope::Friends), "api/trix/trixleaderboard/friends/"},
        {CloudUrls::LeaderboardSeason(t, Scope::Friends),
         "api/trix/trixseasonleaderboard/top-score/friends/"},
        {CloudUrls::LeaderboardSeason(t, Scope::Local), "api/trix/trixseasonleaderboard/top-score/"},
        {CloudUrls::Leaderboard(t, Type::Season, Scope::Daily), "api/trix/trixseasonleaderboard/top-score/"},
        {CloudUrls::Leaderboard(t, Type::Venue, Scope::Daily), "api/trix/trixleaderboard/top-score/"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(CloudUrlsTest, Refusals) {
    struct Case {
        // Held as a function so that the path is built inside the try block below and not while
        // the table is being filled.
        std::function<std::string()> call;
        std::string text;
    };
    const App t = App::Trix;
    // The general Leaderboard call refuses in its own words. Global venue says "are" where the
    // direct call says "is", and friends of a venue are refused here although LeaderboardVenue has
    // a path for them.
    const std::vector<Case> cases = {
        {[t] { return CloudUrls::LeaderboardVenue(t, Scope::Global); },
         "Global Venue Leaderboard is not defined"},
        {[t] { return CloudUrls::LeaderboardVenue(t, Scope::Local); },
         "Local Venue Leaderboard is not defined"},
        {[t] { return CloudUrls::LeaderboardSeason(t, Scope::Weekly); },
         "Weekly Season Leaderboard is not defined"},
        {[t] { return CloudUrls::LeaderboardSeason(t, Scope::Daily); },
         "Daily Season Leaderboard is not defined"},
        {[t] { return CloudUrls::Leaderboard(t, Type::Venue, Scope::Global); },
         "Global Venue Leaderboard are not defined"},
        {[t] { return CloudUrls::Leaderboard(t, Type::Season, Scope::Weekly); },
         "The method or operation is not implemented."},
        {[t] { return CloudUrls::Leaderboard(t, Type::Venue, Scope::Friends); },
         "The method or operation is not implemented."},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached when nothing was thrown. ADD_FAILURE records the miss and lets the remaining
            // rows run.
            ADD_FAILURE() << "not refused: " << c.text;
        } catch (const CloudUrlError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

}  // namespace
}  // namespace oudiro
