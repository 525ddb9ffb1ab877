#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clientplatform/IAnalyticsAdapter.h"
#include "cloud/ILoomworkService.h"

namespace oudiro {

class TrixOptions;
class TrixVenue;

// The analytics facade screens and services report to; every operation goes unchanged to the one
// adapter attached at start-up. Before an adapter is attached the reports are dropped.
//
//   analytics.UseAdapter(std::make_shared<PlatformAnalyticsAdapter>(client));
//   analytics.SetCurrentView(AnalyticsScreens::Friends);
class AnalyticsService : public ILoomworkService, public IAnalyticsAdapter {
public:
    // Throws std::logic_error "Already initialized." when an adapter is attached already; the first
    // one stays.
    void UseAdapter(std::shared_ptr<IAnalyticsAdapter> adapter);
    IAnalyticsAdapter* adapter() const { return attached.get(); }

    // "Yes" or "No": the text of every yes-or-no parameter.
    static std::string BoolToYesNo(bool b) { return b ? "Yes" : "No"; }

    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool) override {}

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
    std::shared_ptr<IAnalyticsAdapter> attached;
};

// Builds the parameters of the two play events from the game's own types.
class ZideAnalyticsExtensions {
public:
    // "Players", "Mode", "Declaring", "Continue".
    static void SendPlaySingle(AnalyticsService& analytics, const TrixOptions& options, bool continueGame);
    // "Venue", "Mode", "Rejoin".
    static void SendPlayMultiplayer(AnalyticsService& analytics, const TrixVenue& venue, bool isRejoining);
    // "Classic", "Mixed", "Complex" or "Super".
    static std::string GameStyleName(std::int32_t style);
};

}  // namespace oudiro
