/*
 * Declares two interchangeable receivers for the game's analytics reports: one passes them to an
 * IAnalyticsClient, the other only logs their signatures. Both implement IAnalyticsAdapter, so
 * calling code can hold either through that interface. The platform one shares ownership of its
 * client and needs one from the start; the mock needs just a logging flag. Neither queues reports:
 * each goes to the client or the log before the call returns.
 */
#pragma once

#include <memory>

#include "clientplatform/IAnalyticsAdapter.h"
#include "clientplatform/IAnalyticsClient.h"

namespace oudiro {

// Turns each report into the events, parameters and user properties of the platform's analytics
// client. Once the platform application service is ready, collection is switched on and the
// session time-out set to 30 minutes; reports made before then go to the client as they come.
//
//   analytics.UseAdapter(std::make_shared<PlatformAnalyticsAdapter>(std::make_shared<JsonLinesAnalyticsClient>()));
class PlatformAnalyticsAdapter : public IAnalyticsAdapter {
public:
    // Comes to 1800, in seconds. Being static, it can be read in the constructor's callback
    // without capturing the adapter.
    static constexpr std::int64_t sessionTimeoutSeconds = 30 * 60;

    // The client must not be null: reports use it without a check. Constructing the adapter also
    // asks PlatformAppService for the application, which starts the dependency check if none has
    // begun.
    explicit PlatformAnalyticsAdapter(std::shared_ptr<IAnalyticsClient> client);

    void SetUserId(std::int32_t userId) override;
    void SetUserSelectedAvatar(const FeltboxCharacter& character) override;
    void SetUserSelectedCardBack(const CardBack& cardBack) override;
    void SetUserSelectedBackground(const UIGameBackground& background) override;
    void SetUserSelectedCardFront(const std::string& name) override;
    void SetUserInterfaceLanguage(const std::string& language) override;
    void AddFriend() override;
    void InviteFriend() override;
    void BlockPlayer() override;
    void ShowPlayerProfile() override;
    // Also sets the user id, so a separate SetUserId call is not needed at login.
    void SendLoggedIn(std::int32_t userId) override;
    void SetCurrentView(const std::string& screenName) override;
    void SendAppRating(std::int32_t rating) override;
    void SendVenueTime(const std::string& venueName, float timeInSeconds) override;
    void SendLevelUp(std::int32_t newLevel) override;
    void RequestVideoReward() override;
    void EarnCoinsFromMatch(std::int32_t numCoins, const IVenue& venue) override;
    void EarnCoinsFromMission(const UserMission& userMission) override;
    void EarnCoinsFromDailyReward(std::int32_t numCoins) override;
    void EarnCoinsFromVideoReward(std::int32_t numCoins) override;
    void SpendCoinsOnVenue(const IVenue& venue) override;
    void SpendCoinsOnProduct(const IProduct& product) override;
    void SendPlaySingle(const AnalyticsParameters& parameters) override;
    void SendPlayMultiplayer(const AnalyticsParameters& parameters) override;
    void SendAbandonMultiplayerMatch(const IVenue& venue, bool afterMatchStart) override;
    // Accepts an item without a product definition and then sends an empty name and type.
    void BuyVirtualItem(const IStoreItem& item) override;
    void BuyIAP(const IIAPProduct& iapProduct) override;
    void SendVideoRewardError(const std::string& reason) override;
    void ResetAnalyticsData() override;

    // The reference is valid only while something still owns the client; the adapter does so for
    // its own lifetime.
    IAnalyticsClient& Client() { return *client; }

private:
    // "earn_virtual_currency": "value", "Source", then the extras.
    void SendEarnEvent(std::int32_t coins, const std::string& source, AnalyticsParameters extras = {});
    double SessionSeconds() const;

    // Set in the constructor and not replaced afterwards. The start-up callback holds only a weak
    // pointer to it.
    std::shared_ptr<IAnalyticsClient> client;
};

// Writes one log line per report, prefixed "[MockAnalytics] ", while logging is on; for builds
// without an analytics service.
class MockAnalyticsAdapter : public IAnalyticsAdapter {
public:
    explicit MockAnalyticsAdapter(bool enableLogging);
    // Public and read at each report, so logging can be switched while running. The constructor's
    // value replaces the default given here.
    bool enableLogging = false;

    // Not marked override and without a counterpart in PlatformAnalyticsAdapter, unlike the
    // reports below.
    void ShowInbox();

    void SetUserId(std::int32_t userId) override;
    void SetUserSelectedAvatar(const FeltboxCharacter& character) override;
    void SetUserSelectedCardBack(const CardBack& cardBack) override;
    void SetUserSelectedBackground(const UIGameBackground& background) override;
    void SetUserSelectedCardFront(const std::string& name) override;
    void SetUserInterfaceLanguage(const std::string& language) override;
    void AddFriend() override;
    void InviteFriend() override;
    void BlockPlayer() override;
    void ShowPlayerProfile() override;
    void SendLoggedIn(std::int32_t userId) override;
    void SetCurrentView(const std::string& screenName) override;
    void SendAppRating(std::int32_t rating) override;
    void SendVenueTime(const std::string& venueName, float timeInSeconds) override;
    void SendLevelUp(std::int32_t newLevel) override;
    void RequestVideoReward() override;
    void EarnCoinsFromMatch(std::int32_t numCoins, const IVenue& venue) override;
    void EarnCoinsFromMission(const UserMission& userMission) override;
    void EarnCoinsFromDailyReward(std::int32_t numCoins) override;
    void EarnCoinsFromVideoReward(std::int32_t numCoins) override;
    void SpendCoinsOnVenue(const IVenue& venue) override;
    void SpendCoinsOnProduct(const IProduct& product) override;
    void SendPlaySingle(const AnalyticsParameters& parameters) override;
    void SendPlayMultiplayer(const AnalyticsParameters& parameters) override;
    void SendAbandonMultiplayerMatch(const IVenue& venue, bool afterMatchStart) override;
    void BuyVirtualItem(const IStoreItem& item) override;
    void BuyIAP(const IIAPProduct& iapProduct) override;
    void SendVideoRewardError(const std::string& reason) override;
    void ResetAnalyticsData() override;

private:
    // Takes the line without the prefix.
    void Write(const std::string& line) const;
};

}  // namespace oudiro
