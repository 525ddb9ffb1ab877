/*
 * Logs the signature of each analytics report instead of passing it to an analytics client. Each
 * report method gives one fixed text to Write, which adds the prefix and checks enableLogging, so
 * that flag is the single switch for the output. The arguments are ignored, which is why the
 * parameters have no names: a log shows which reports came and in what order, but not their
 * values. No method depends on another having been called first.
 */
#include "clientplatform/PlatformAnalyticsAdapter.h"
#include "engine/EngineLog.h"

namespace oudiro {

// The flag is set in the initializer list, before Write reads it, so the first line appears only
// when logging was asked for.
MockAnalyticsAdapter::MockAnalyticsAdapter(bool logging) : enableLogging(logging) {
    Write("Initialize Analytics");
}

void MockAnalyticsAdapter::Write(const std::string& line) const {
    // The flag is read on every call, so a change takes effect from the next report. SetUserId(7)
    // gives "[MockAnalytics] SetUserId(int userId)", without the 7.
    if (enableLogging) EngineLog::Log("[MockAnalytics] " + line);
}

void MockAnalyticsAdapter::ShowInbox() {
    Write("ShowInbox()");
}
void MockAnalyticsAdapter::SetUserId(std::int32_t) {
    Write("SetUserId(int userId)");
}
void MockAnalyticsAdapter::SetUserSelectedAvatar(const FeltboxCharacter&) {
    Write("SetUserSelectedAvatar(FeltboxCharacter character)");
}
void MockAnalyticsAdapter::SetUserSelectedCardBack(const CardBack&) {
    Write("SetUserSelectedCardBack(CardBack cardBack)");
}
void MockAnalyticsAdapter::SetUserSelectedBackground(const UIGameBackground&) {
    Write("SetUserSelectedBackground(UIGameBackground background)");
}
void MockAnalyticsAdapter::SetUserSelectedCardFront(const std::string&) {
    Write("SetUserSelectedCardFront(string name)");
}
void MockAnalyticsAdapter::SetUserInterfaceLanguage(const std::string&) {
    Write("SetUserInterfaceLanguage(string language)");
}
void MockAnalyticsAdapter::AddFriend() {
    Write("AddFriend()");
}
void MockAnalyticsAdapter::InviteFriend() {
    Write("InviteFriend()");
}
void MockAnalyticsAdapter::BlockPlayer() {
    Write("BlockPlayer()");
}
void MockAnalyticsAdapter::ShowPlayerProfile() {
    Write("ShowPlayerProfile()");
}
// Writes one line only; PlatformAnalyticsAdapter also sets the user id for this report, but no
// SetUserId line appears here.
void MockAnalyticsAdapter::SendLoggedIn(std::int32_t) {
    Write("SendLoggedIn(int userId)");
}
void MockAnalyticsAdapter::SetCurrentView(const std::string&) {
    Write("SetCurrentView(string screenName)");
}
void MockAnalyticsAdapter::SendAppRating(std::int32_t) {
    Write("SendAppRating(int rating)");
}
void MockAnalyticsAdapter::SendVenueTime(const std::string&, float) {
    Write("SendVenueTime(string venueName, float timeInSeconds)");
}
void MockAnalyticsAdapter::SendLevelUp(std::int32_t) {
    Write("SendLevelUp(int newLevel)");
}
// Leaves a line here, while the platform adapter sends no event for the same report.
void MockAnalyticsAdapter::RequestVideoReward() {
    Write("RequestVideoReward()");
}
void MockAnalyticsAdapter::EarnCoinsFromMatch(std::int32_t, const IVenue&) {
    Write("EarnCoinsFromMatch(int numCoins, IVenue venue)");
}
void MockAnalyticsAdapter::EarnCoinsFromMission(const UserMission&) {
    Write("EarnCoinsFromMission(UserMission userMission)");
}
void MockAnalyticsAdapter::EarnCoinsFromDailyReward(std::int32_t) {
    Write("EarnCoinsFromDailyReward(int numCoins)");
}
void MockAnalyticsAdapter::EarnCoinsFromVideoReward(std::int32_t) {
    Write("EarnCoinsFromVideoReward(int numCoins)");
}
void MockAnalyticsAdapter::SpendCoinsOnVenue(const IVenue&) {
    Write("SpendCoinsOnVenue(IVenue venue)");
}
void MockAnalyticsAdapter::SpendCoinsOnProduct(const IProduct&) {
    Write("SpendCoinsOnProduct(Product product)");
}
void MockAnalyticsAdapter::SendPlaySingle(const AnalyticsParameters&) {
    Write("SendPlaySingle(Parameter[] parameters)");
}
void MockAnalyticsAdapter::SendPlayMultiplayer(const AnalyticsParameters&) {
    Write("SendPlayMultiplayer(Parameter[] parameters)");
}
void MockAnalyticsAdapter::SendAbandonMultiplayerMatch(const IVenue&, bool) {
    Write("SendAbandonMultiplayerMatch(IVenue venue, bool afterMatchStart)");
}
// The item is not looked into, so one without a product definition logs the same line.
void MockAnalyticsAdapter::BuyVirtualItem(const IStoreItem&) {
    Write("BuyVirtualItem(IStoreItem item)");
}
void MockAnalyticsAdapter::BuyIAP(const IIAPProduct&) {
    Write("BuyIAP(IIAPProduct iapProduct)");
}
void MockAnalyticsAdapter::SendVideoRewardError(const std::string&) {
    Write("SendVideoRewardError(string reason)");
}
void MockAnalyticsAdapter::ResetAnalyticsData() {
    Write("ResetAnalyticsData()");
}

}  // namespace oudiro
