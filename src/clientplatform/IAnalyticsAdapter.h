/*
 * Defines the contract through which the game reports user properties, screens, matches and coin
 * movements to analytics, along with the parameter type and the screen names those reports use. A
 * caller builds parameters with the typed makers and passes them as an ordered list to the two
 * play events; the other reports take plain values or references to game objects. Screen names are
 * plain text handed to SetCurrentView, and the prefix and format entries have to be completed
 * first.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace oudiro {

// Forward declarations suffice because the interface takes these types by reference only; an
// adapter that reads their members needs the full definitions.
class FeltboxCharacter;
struct CardBack;
class UIGameBackground;
class IVenue;
class UserMission;
class IProduct;
class IStoreItem;
class IIAPProduct;

// One parameter of an analytics event: a key and an integer, floating or text value.
struct AnalyticsParameter {
    using Value = std::variant<std::int64_t, double, std::string>;
    // The makers below initialise the struct by position, so the key must stay declared before the
    // value.
    std::string key;
    Value value;

    // The parameter type of each maker decides which alternative the variant holds: Floating("x",
    // 3) stores the double 3.0, whereas Integer("x", 3) stores the integer 3.
    static AnalyticsParameter Integer(std::string key, std::int64_t value) { return {std::move(key), value}; }
    static AnalyticsParameter Floating(std::string key, double value) { return {std::move(key), value}; }
    static AnalyticsParameter Text(std::string key, std::string value) {
        return {std::move(key), std::move(value)};
    }
    // Equality covers the key and the kind of value as well as the value itself, so Integer("n",
    // 1) and Floating("n", 1.0) differ.
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// What screens and services report; the facade forwards each call unchanged to one adapter.
class IAnalyticsAdapter {
public:
    // Lets an adapter be destroyed through a pointer to this interface. Apart from this destructor
    // the methods are pure virtual, so a new one must be implemented in every concrete adapter
    // before it can be created.
    virtual ~IAnalyticsAdapter() = default;
    virtual void SetUserId(std::int32_t userId) = 0;
    virtual void SetUserSelectedAvatar(const FeltboxCharacter& character) = 0;
    virtual void SetUserSelectedCardBack(const CardBack& cardBack) = 0;
    virtual void SetUserSelectedBackground(const UIGameBackground& background) = 0;
    virtual void SetUserSelectedCardFront(const std::string& name) = 0;
    virtual void SetUserInterfaceLanguage(const std::string& language) = 0;
    virtual void AddFriend() = 0;
    virtual void InviteFriend() = 0;
    virtual void BlockPlayer() = 0;
    virtual void ShowPlayerProfile() = 0;
    virtual void SendLoggedIn(std::int32_t userId) = 0;
    virtual void SetCurrentView(const std::string& screenName) = 0;
    virtual void SendAppRating(std::int32_t rating) = 0;
    virtual void SendVenueTime(const std::string& venueName, float timeInSeconds) = 0;
    virtual void SendLevelUp(std::int32_t newLevel) = 0;
    virtual void RequestVideoReward() = 0;
    virtual void EarnCoinsFromMatch(std::int32_t numCoins, const IVenue& venue) = 0;
    // No amount is passed here, unlike the other earning reports; an adapter has only the mission
    // object to take it from.
    virtual void EarnCoinsFromMission(const UserMission& userMission) = 0;
    virtual void EarnCoinsFromDailyReward(std::int32_t numCoins) = 0;
    virtual void EarnCoinsFromVideoReward(std::int32_t numCoins) = 0;
    // The two spending reports carry no coin count either, just the object the coins went to.
    virtual void SpendCoinsOnVenue(const IVenue& venue) = 0;
    virtual void SpendCoinsOnProduct(const IProduct& product) = 0;
    virtual void SendPlaySingle(const AnalyticsParameters& parameters) = 0;
    virtual void SendPlayMultiplayer(const AnalyticsParameters& parameters) = 0;
    // The flag separates leaving after the match has started (true) from leaving before it
    // (false).
    virtual void SendAbandonMultiplayerMatch(const IVenue& venue, bool afterMatchStart) = 0;
    virtual void BuyVirtualItem(const IStoreItem& item) = 0;
    virtual void BuyIAP(const IIAPProduct& iapProduct) = 0;
    virtual void SendVideoRewardError(const std::string& reason) = 0;
    virtual void ResetAnalyticsData() = 0;
};

// The screen names sent with SetCurrentView; analytics data, so fixed.
namespace AnalyticsScreens {
inline constexpr const char* LoginMenu = "Login Menu";
inline constexpr const char* GameSingle = "Game-Single";
inline constexpr const char* GameSingleOffline = "Game-Single - Offline";
// Ends with a separator because the caller appends the rest of the name; the same holds for
// ShopPrefix.
inline constexpr const char* GameMultiPrefix = "Game-Multi - ";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* PlayFriendly = "Play - Friendly";
inline constexpr const char* PlayMultiplayer = "Play - Multiplayer";
inline constexpr const char* Inbox = "Play";
inline constexpr const char* Friends = "Friends";
// The placeholders {0} and {1} must be replaced before the name is sent, since SetCurrentView
// takes finished text and no arguments.
inline constexpr const char* LeaderboardsFormat = "Leaderboards - {0} - {1}";
inline constexpr const char* ShopPrefix = "Shop - ";
inline constexpr const char* Season = "Season";
inline constexpr const char* MissionSetSelector = "Mission Set Selector";
inline constexpr const char* Settings = "Settings";
inline constexpr const char* CustomerSupport = "Customer Support";
inline constexpr const char* MoreGames = "More Games";
inline constexpr const char* ClubhallChat = "Clubhall - Chat";
inline constexpr const char* ClubhallCreate = "Clubhall - Create";
inline constexpr const char* ClubhallDetails = "Clubhall - Details";
inline constexpr const char* ClubhallNone = "Clubhall - None";
inline constexpr const char* DiscoverClubhalls = "Discover Clubhalls";
inline constexpr const char* EditClubhallPopup = "Edit Clubhall Popup";
inline constexpr const char* EditClubhallBadge = "Edit Clubhall Badge";
inline constexpr const char* ClubhallLeaderboard = "Clubhall Leaderborad";
}  // namespace AnalyticsScreens

}  // namespace oudiro
