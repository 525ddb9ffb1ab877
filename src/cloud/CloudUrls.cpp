#include "cloud/CloudUrls.h"

#include "runtime/StringFormattingExtensions.h"

namespace oudiro {

std::string CloudUrls::AppName(App app) {
    switch (app) {
        case App::Undefined:
            return "undefined";
        case App::Zide:
            return "zide";
        case App::Balot:
            return "balot";
        case App::Hand:
            return "hand";
        case App::Trix:
            return "trix";
        case App::Sibeeta:
            return "sibeeta";
        case App::Tarneeb:
            return "tarneeb";
    }
    return std::to_string(static_cast<std::int32_t>(app));
}

const char* CloudUrls::ScopeName(LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Daily:
            return "Daily";
        case LeaderboardScope::Weekly:
            return "Weekly";
        case LeaderboardScope::Friends:
            return "Friends";
        case LeaderboardScope::Global:
            return "Global";
        case LeaderboardScope::Local:
            return "Local";
    }
    return "";
}

const char* CloudUrls::TypeName(LeaderboardType type) {
    return type == LeaderboardType::Season ? "Season" : "Venue";
}

std::string CloudUrls::GetAPI(App app, std::string_view format) {
    return StringFormattingExtensions::Format(format, AppName(app));
}
std::string CloudUrls::GetAPI(App app, std::string_view format, std::int64_t p1) {
    return StringFormattingExtensions::Format(format, AppName(app), p1);
}
std::string CloudUrls::GetAPI(App app, std::string_view format, std::int64_t p1, std::int64_t p2) {
    return StringFormattingExtensions::Format(format, AppName(app), p1, p2);
}

std::string CloudUrls::FriendByID(std::int64_t id) {
    return StringFormattingExtensions::Format("api/v2/account/friend/{0}/", id);
}

std::string CloudUrls::AcceptFriend(std::int64_t id) {
    return StringFormattingExtensions::Format("api/v2/account/friend/{0}/accept/", id);
}

std::string CloudUrls::RejectFriend(std::int64_t id) {
    return StringFormattingExtensions::Format("api/v2/account/friend/{0}/reject/", id);
}

std::string CloudUrls::AccountUserByID(std::int64_t id) {
    return StringFormattingExtensions::Format("api/account/user/{0}/", id);
}

std::string CloudUrls::AccountUserConvertGuest(std::int64_t id) {
    return StringFormattingExtensions::Format("api/account/user/{0}/convert/", id);
}

std::string CloudUrls::AccountUserChangePassword(std::int64_t id) {
    return StringFormattingExtensions::Format("api/account/user/{0}/set-password/", id);
}

std::string CloudUrls::MessageActionURLByID(std::int64_t id) {
    return StringFormattingExtensions::Format("api/inbox/message/{0}/process_action/", id);
}

std::string CloudUrls::Constants(App app) {
    return GetAPI(app, "api/{0}/constants/");
}

std::string CloudUrls::ServerConstants(App app) {
    return GetAPI(app, "api/{0}/server-constants/");
}

std::string CloudUrls::StoreGemToCoin(App app) {
    return GetAPI(app, "api/{0}/gemtocoin/");
}

std::string CloudUrls::StoreConvertGemsToCoins(App app) {
    return GetAPI(app, "api/{0}/convert-gem-to-coin/");
}

std::string CloudUrls::StoreRefund(App app) {
    return GetAPI(app, "api/{0}/refund-backgrounds/");
}

std::string CloudUrls::LegacyProfileByUserID(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/{0}profile/{1}/", p1);
}

std::string CloudUrls::Profile(App app) {
    return GetAPI(app, "api/v2/{0}/{0}profile/");
}

std::string CloudUrls::ProfileByUserID(App app, std::int64_t p1) {
    return GetAPI(app, "api/v2/{0}/{0}profile/{1}/", p1);
}

std::string CloudUrls::Challenge(App app) {
    return GetAPI(app, "api/{0}/challenge/");
}

std::string CloudUrls::UserChallenge(App app) {
    return GetAPI(app, "api/{0}/{0}challenge/");
}

std::string CloudUrls::UserChallenge(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/{0}challenge/{1}/", p1);
}

std::string CloudUrls::Missions(App app) {
    return GetAPI(app, "api/{0}/mission/");
}

std::string CloudUrls::AvailableMissionSets(App app) {
    return GetAPI(app, "api/{0}/userset/available/");
}

std::string CloudUrls::SelectMissionSet(App app) {
    return GetAPI(app, "api/{0}/userset/select/");
}

std::string CloudUrls::CurrentMissionSet(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/userset/current/{1}/", p1);
}

std::string CloudUrls::SkipMission(App app) {
    return GetAPI(app, "api/{0}/skip-mission/");
}

std::string CloudUrls::IncrementMissionProgress(App app) {
    return GetAPI(app, "api/{0}/mission-progress/");
}

std::string CloudUrls::CollectMissionReward(App app) {
    return GetAPI(app, "api/{0}/collect-mission-rewards/");
}

std::string CloudUrls::CollectMissionSetReward(App app) {
    return GetAPI(app, "api/{0}/collect-set-rewards/");
}

std::string CloudUrls::RegenerateMissions(App app) {
    return GetAPI(app, "api/{0}/userset/regenerate/");
}

std::string CloudUrls::Venue(App app) {
    return GetAPI(app, "api/{0}/venue/");
}

std::string CloudUrls::VenueByID(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/venue/{1}/", p1);
}

std::string CloudUrls::ValidateVenueStart(App app) {
    return GetAPI(app, "api/{0}/validate-coins/");
}

std::string CloudUrls::VenueStart(App app) {
    return GetAPI(app, "api/{0}/start-game/");
}

std::string CloudUrls::VenueEnd(App app) {
    return GetAPI(app, "api/{0}/end-game/");
}

std::string CloudUrls::VenueStartMulti(App app) {
    return GetAPI(app, "api/{0}/start-game/multi-venue/");
}

std::string CloudUrls::VenueEndMulti(App app) {
    return GetAPI(app, "api/{0}/end-game/multi-venue/");
}

std::string CloudUrls::MiniGameStart(App app) {
    return GetAPI(app, "api/{0}/start-mini-game/");
}

std::string CloudUrls::MiniGameEnd(App app) {
    return GetAPI(app, "api/{0}/end-mini-game/");
}

std::string CloudUrls::MiniGameByID(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/minigame/{1}/", p1);
}

std::string CloudUrls::MiniGame_MiniZide(App app) {
    return GetAPI(app, "api/{0}/minigame/1/");
}

std::string CloudUrls::Product(App app) {
    return GetAPI(app, "api/{0}/{0}-product/");
}

std::string CloudUrls::IncrementStatistics(App app) {
    return GetAPI(app, "api/{0}/increment-statistics/");
}

std::string CloudUrls::Leaderboard(App app) {
    return GetAPI(app, "api/{0}/{0}leaderboard/");
}

std::string CloudUrls::LeaderboardFriends(App app) {
    return GetAPI(app, "api/{0}/{0}leaderboard/friends/");
}

std::string CloudUrls::LeaderboardTopScore(App app) {
    return GetAPI(app, "api/{0}/{0}leaderboard/top-score/");
}

std::string CloudUrls::LeaderboardClubhallTopScore(App app) {
    return GetAPI(app, "api/{0}/{0}seasonleaderboard/top-score/clubhalls/");
}

std::string CloudUrls::LeaderboardLastScore(App app) {
    return GetAPI(app, "api/{0}/{0}leaderboard/last-score/");
}

std::string CloudUrls::LeaderboardGlobalScore(App app) {
    return GetAPI(app, "api/{0}/global-score/");
}

std::string CloudUrls::ClaimDailyReward(App app) {
    return GetAPI(app, "api/{0}/claim-daily-reward/");
}

std::string CloudUrls::CheckVideoReward(App app) {
    return GetAPI(app, "api/{0}/check-video-reward/");
}

std::string CloudUrls::ClaimVideoReward(App app) {
    return GetAPI(app, "api/{0}/claim-video-reward/");
}

std::string CloudUrls::Packages(App app) {
    return GetAPI(app, "api/v2/{0}/package/");
}

std::string CloudUrls::PackageByID(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/package/{1}/", p1);
}

std::string CloudUrls::Purchase(App app) {
    return GetAPI(app, "api/{0}/{0}-purchase/");
}

std::string CloudUrls::Levels(App app) {
    return GetAPI(app, "api/{0}/level/");
}

std::string CloudUrls::Clubhalls(App app) {
    return GetAPI(app, "api/{0}/clubhall/");
}

std::string CloudUrls::ClubhallsDiscover(App app) {
    return GetAPI(app, "api/{0}/clubhall/discover/");
}

std::string CloudUrls::ClubhallByID(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/clubhall/{1}/", p1);
}

std::string CloudUrls::ClubhallMembers(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/clubhall/{1}/members/", p1);
}

std::string CloudUrls::ClubhallPendingMemberships(App app) {
    return GetAPI(app, "api/{0}/clubhall/pending-memberships/");
}

std::string CloudUrls::ClubhallRoles(App app) {
    return GetAPI(app, "api/{0}/clubhallrole/");
}

std::string CloudUrls::ClubhallMessages(App app) {
    return GetAPI(app, "api/{0}/clubhall-messages/");
}

std::string CloudUrls::ClubhallMessageTypes(App app) {
    return GetAPI(app, "api/{0}/clubhall-message-type/");
}

std::string CloudUrls::ClubhallMessageTypeByID(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/clubhall-message-type/{1}/", p1);
}

std::string CloudUrls::ClubhallProcessMessageAction(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/clubhall-messages/{1}/process_action/", p1);
}

std::string CloudUrls::LeaveClubhall(App app) {
    return GetAPI(app, "api/{0}/clubhall/leave/");
}

std::string CloudUrls::LeaveCurrentClubhall(App app) {
    return GetAPI(app, "api/{0}/clubhall/leave/");
}

std::string CloudUrls::KickClubhallMember(App app) {
    return GetAPI(app, "api/{0}/clubhall/kick/");
}

std::string CloudUrls::InviteClubhallUser(App app) {
    return GetAPI(app, "api/{0}/clubhall/invite/");
}

std::string CloudUrls::RequestJoinClubhall(App app) {
    return GetAPI(app, "api/{0}/clubhall/request/");
}

std::string CloudUrls::AcceptClubhallMember(App app, std::int64_t p1, std::int64_t p2) {
    return GetAPI(app, "api/{0}/clubhall/{1}/members/{2}/accept/", p1, p2);
}

std::string CloudUrls::RejectClubhallMember(App app, std::int64_t p1, std::int64_t p2) {
    return GetAPI(app, "api/{0}/clubhall/{1}/members/{2}/reject/", p1, p2);
}

std::string CloudUrls::CancelClubhallMemberInvite(App app, std::int64_t p1, std::int64_t p2) {
    return GetAPI(app, "api/{0}/clubhall/{1}/members/{2}/cancel/", p1, p2);
}

std::string CloudUrls::SetClubhallMemberRole(App app, std::int64_t p1, std::int64_t p2) {
    return GetAPI(app, "api/{0}/clubhall/{1}/members/{2}/set_role/", p1, p2);
}

std::string CloudUrls::Seasons(App app) {
    return GetAPI(app, "api/{0}/season/");
}

std::string CloudUrls::Season(App app, std::int64_t p1) {
    return GetAPI(app, "api/{0}/season/{1}", p1);
}

std::string CloudUrls::SeasonTopScores(App app) {
    return GetAPI(app, "api/{0}/{0}seasonleaderboard/top-score/");
}

std::string CloudUrls::ResolveSeasonRewards(App app) {
    return GetAPI(app, "api/{0}/seasons/resolve-rewards/");
}

std::string CloudUrls::ActivateRank(App app) {
    return GetAPI(app, "api/{0}/seasons/activate-rank/");
}

std::string CloudUrls::Ranks(App app) {
    return GetAPI(app, "api/{0}/rank/");
}

std::string CloudUrls::LeaderboardVenue(App app, LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Daily:
        case LeaderboardScope::Weekly:
            return LeaderboardTopScore(app);
        case LeaderboardScope::Friends:
            return LeaderboardFriends(app);
        default:
            break;
    }
    throw CloudUrlError(
        StringFormattingExtensions::Format("{0} Venue Leaderboard is not defined", ScopeName(scope)));
}

std::string CloudUrls::LeaderboardSeason(App app, LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Friends:
            return GetAPI(app, "api/{0}/{0}seasonleaderboard/top-score/friends/");
        case LeaderboardScope::Global:
        case LeaderboardScope::Local:
            return SeasonTopScores(app);
        default:
            break;
    }
    throw CloudUrlError(
        StringFormattingExtensions::Format("{0} Season Leaderboard is not defined", ScopeName(scope)));
}

std::string CloudUrls::Leaderboard(App app, LeaderboardType type, LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Daily:
            return type == LeaderboardType::Season ? SeasonTopScores(app) : LeaderboardTopScore(app);
        case LeaderboardScope::Friends:
            if (type == LeaderboardType::Season) return LeaderboardSeason(app, scope);
            break;
        case LeaderboardScope::Global:
        case LeaderboardScope::Local:
            throw CloudUrlError(StringFormattingExtensions::Format("{0} {1} Leaderboard are not defined",
                                                                   ScopeName(scope), TypeName(type)));
        default:
            break;
    }
    throw CloudUrlError("The method or operation is not implemented.");
}

}  // namespace oudiro
