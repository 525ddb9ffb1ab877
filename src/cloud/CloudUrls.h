#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace oudiro {

// A path the table refuses to give (a leaderboard that does not exist).
class CloudUrlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The backend's paths, relative to the request provider's base URL. Per-game paths put the
// game's lower-case name in {0}; ids are decimal digits. The provider adds the base, ".json"
// and the query when it sends.
//
//   CloudUrls::ProfileByUserID(CloudUrls::App::Trix, 42)  // "api/v2/trix/trixprofile/42/"
class CloudUrls {
public:
    enum class App : std::int32_t {
        Undefined = -1,
        Zide = 0,
        Balot = 1,
        Hand = 2,
        Trix = 3,
        Sibeeta = 4,
        Tarneeb = 5
    };
    enum class LeaderboardScope : std::int32_t { Daily = 0, Weekly = 1, Friends = 2, Global = 3, Local = 4 };
    enum class LeaderboardType : std::int32_t { Season = 0, Venue = 1 };

    // "trix"; a number outside the table as its digits.
    static std::string AppName(App app);
    static const char* ScopeName(LeaderboardScope scope);
    static const char* TypeName(LeaderboardType type);

    static std::string GetAPI(App app, std::string_view format);
    static std::string GetAPI(App app, std::string_view format, std::int64_t p1);
    static std::string GetAPI(App app, std::string_view format, std::int64_t p1, std::int64_t p2);

    // Fixed paths.
    static constexpr const char* AccountAuthenticate = "api/account/api-token-auth/";
    static constexpr const char* AccountUser = "api/account/user/";
    static constexpr const char* AccountUserCurrent = "api/account/user/current/";
    static constexpr const char* AccountUserDevice = "api/account/user-device/";
    static constexpr const char* AccountUserCreateGuest = "api/account/user/create-guest/";
    static constexpr const char* AccountForgotPassword = "api/account/forgot-password/";
    static constexpr const char* AccountForgotPasswordV2 = "api/account/forgot-password-v2/";
    static constexpr const char* AccountChangeUsername = "api/account/change-username/";
    static constexpr const char* AccountLogOut = "account/logout/";
    static constexpr const char* AccountFriend = "api/account/friend/";
    static constexpr const char* AccountFriendV2 = "api/v2/account/friend/";
    static constexpr const char* AdCampaigns = "api/ad/campaign/";
    static constexpr const char* DiscussionAnnouncement = "api/discussion/announcement/";
    static constexpr const char* SNSEndpoint = "api/sns/endpoint/";
    static constexpr const char* SNSNotification = "api/sns/notification/";
    static constexpr const char* InboxMessage = "api/inbox/message/";
    static constexpr const char* InboxMessageType = "api/inbox/messagetype/";
    static constexpr const char* StoreProduct = "api/v2/store/product/";
    static constexpr const char* GameServers = "api/extras/game-server/";
    static constexpr const char* FriendSearch = "api/v2/account/user/search/";
    static constexpr const char* AccountBlockList = "api/account/blacklist/";
    static constexpr const char* ReportUser = "api/guard/user-report/";
    static constexpr const char* ReportTypes = "api/guard/report-type/";

    // Paths with an id and without the game's name.
    static std::string FriendByID(std::int64_t id);
    static std::string AcceptFriend(std::int64_t id);
    static std::string RejectFriend(std::int64_t id);
    static std::string AccountUserByID(std::int64_t userId);
    static std::string AccountUserConvertGuest(std::int64_t userId);
    static std::string AccountUserChangePassword(std::int64_t userId);
    static std::string MessageActionURLByID(std::int64_t messageId);

    // Per-game paths.
    static std::string Constants(App app);
    static std::string ServerConstants(App app);
    static std::string StoreGemToCoin(App app);
    static std::string StoreConvertGemsToCoins(App app);
    static std::string StoreRefund(App app);
    static std::string LegacyProfileByUserID(App app, std::int64_t userId);
    static std::string Profile(App app);
    static std::string ProfileByUserID(App app, std::int64_t userId);
    static std::string Challenge(App app);
    static std::string UserChallenge(App app);
    static std::string UserChallenge(App app, std::int64_t challengeId);
    static std::string Missions(App app);
    static std::string AvailableMissionSets(App app);
    static std::string SelectMissionSet(App app);
    static std::string CurrentMissionSet(App app, std::int64_t userId);
    static std::string SkipMission(App app);
    static std::string IncrementMissionProgress(App app);
    static std::string CollectMissionReward(App app);
    static std::string CollectMissionSetReward(App app);
    static std::string RegenerateMissions(App app);
    static std::string Venue(App app);
    static std::string VenueByID(App app, std::int64_t venueId);
    static std::string ValidateVenueStart(App app);
    static std::string VenueStart(App app);
    static std::string VenueEnd(App app);
    static std::string VenueStartMulti(App app);
    static std::string VenueEndMulti(App app);
    static std::string MiniGameStart(App app);
    static std::string MiniGameEnd(App app);
    static std::string MiniGameByID(App app, std::int64_t miniGameId);
    static std::string MiniGame_MiniZide(App app);
    static std::string Product(App app);
    static std::string IncrementStatistics(App app);
    static std::string Leaderboard(App app);
    static std::string LeaderboardFriends(App app);
    static std::string LeaderboardTopScore(App app);
    static std::string LeaderboardClubhallTopScore(App app);
    static std::string LeaderboardLastScore(App app);
    static std::string LeaderboardGlobalScore(App app);
    static std::string ClaimDailyReward(App app);
    static std::string CheckVideoReward(App app);
    static std::string ClaimVideoReward(App app);
    static std::string Packages(App app);
    static std::string PackageByID(App app, std::int64_t packageId);
    static std::string Purchase(App app);
    static std::string Levels(App app);
    static std::string Clubhalls(App app);
    static std::string ClubhallsDiscover(App app);
    static std::string ClubhallByID(App app, std::int64_t clubhallId);
    static std::string ClubhallMembers(App app, std::int64_t clubhallId);
    static std::string ClubhallPendingMemberships(App app);
    static std::string ClubhallRoles(App app);
    static std::string ClubhallMessages(App app);
    static std::string ClubhallMessageTypes(App app);
    static std::string ClubhallMessageTypeByID(App app, std::int64_t typeId);
    static std::string ClubhallProcessMessageAction(App app, std::int64_t messageId);
    static std::string LeaveClubhall(App app);
    static std::string LeaveCurrentClubhall(App app);
    static std::string KickClubhallMember(App app);
    static std::string InviteClubhallUser(App app);
    static std::string RequestJoinClubhall(App app);
    static std::string AcceptClubhallMember(App app, std::int64_t clubhallId, std::int64_t userId);
    static std::string RejectClubhallMember(App app, std::int64_t clubhallId, std::int64_t userId);
    static std::string CancelClubhallMemberInvite(App app, std::int64_t clubhallId, std::int64_t userId);
    static std::string SetClubhallMemberRole(App app, std::int64_t clubhallId, std::int64_t userId);
    static std::string Seasons(App app);
    // No closing "/": the provider's suffix makes it end in {1}.json.
    static std::string Season(App app, std::int64_t seasonId);
    static std::string SeasonTopScores(App app);
    static std::string ResolveSeasonRewards(App app);
    static std::string ActivateRank(App app);
    static std::string Ranks(App app);

    // Leaderboard selectors; a combination without a board throws CloudUrlError.
    static std::string LeaderboardVenue(App app, LeaderboardScope scope);
    static std::string LeaderboardSeason(App app, LeaderboardScope scope);
    static std::string Leaderboard(App app, LeaderboardType type, LeaderboardScope scope);
};

}  // namespace oudiro
