/*
 * Passes analytics reports on to a single attached adapter, and builds the parameter lists of the
 * two play events from game options and venues. UseAdapter has to come first, because a report
 * made earlier is neither queued nor repeated. The play helpers go through the service as well, so
 * their events are dropped under the same condition. The service is an IAnalyticsAdapter itself
 * and must not be attached to itself, or a report would call itself without end.
 */
#include "clientplatform/AnalyticsService.h"

#include <stdexcept>

#include "trix/rules/TrixOptions.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {

void AnalyticsService::UseAdapter(std::shared_ptr<IAnalyticsAdapter> adapter) {
    // Only a non-null adapter blocks a second call: after UseAdapter(nullptr) the service is still
    // unattached and another adapter can be set.
    if (attached) throw std::logic_error("Already initialized.");
    attached = std::move(adapter);
}

// The argument is a whole call, such as EarnCoinsFromMatch(numCoins, venue); the commas sit inside
// its parentheses, so the macro still sees one argument. It expands to a bare if, so use it as a
// statement of its own: an else after it would bind to that if. With no adapter the arguments are
// not evaluated.
#define OUDIRO_FORWARD(call) \
    if (attached) attached->call

void AnalyticsService::SetUserId(std::int32_t userId) {
    OUDIRO_FORWARD(SetUserId(userId));
}
void AnalyticsService::SetUserSelectedAvatar(const FeltboxCharacter& character) {
    OUDIRO_FORWARD(SetUserSelectedAvatar(character));
}
void AnalyticsService::SetUserSelectedCardBack(const CardBack& cardBack) {
    OUDIRO_FORWARD(SetUserSelectedCardBack(cardBack));
}
void AnalyticsService::SetUserSelectedBackground(const UIGameBackground& background) {
    OUDIRO_FORWARD(SetUserSelectedBackground(background));
}
void AnalyticsService::SetUserSelectedCardFront(const std::string& name) {
    OUDIRO_FORWARD(SetUserSelectedCardFront(name));
}
void AnalyticsService::SetUserInterfaceLanguage(const std::string& language) {
    OUDIRO_FORWARD(SetUserInterfaceLanguage(language));
}
void AnalyticsService::AddFriend() {
    OUDIRO_FORWARD(AddFriend());
}
void AnalyticsService::InviteFriend() {
    OUDIRO_FORWARD(InviteFriend());
}
void AnalyticsService::BlockPlayer() {
    OUDIRO_FORWARD(BlockPlayer());
}
void AnalyticsService::ShowPlayerProfile() {
    OUDIRO_FORWARD(ShowPlayerProfile());
}
void AnalyticsService::SendLoggedIn(std::int32_t userId) {
    OUDIRO_FORWARD(SendLoggedIn(userId));
}
void AnalyticsService::SetCurrentView(const std::string& screenName) {
    OUDIRO_FORWARD(SetCurrentView(screenName));
}
void AnalyticsService::SendAppRating(std::int32_t rating) {
    OUDIRO_FORWARD(SendAppRating(rating));
}
void AnalyticsService::SendVenueTime(const std::string& venueName, float timeInSeconds) {
    OUDIRO_FORWARD(SendVenueTime(venueName, timeInSeconds));
}
void AnalyticsService::SendLevelUp(std::int32_t newLevel) {
    OUDIRO_FORWARD(SendLevelUp(newLevel));
}
void AnalyticsService::RequestVideoReward() {
    OUDIRO_FORWARD(RequestVideoReward());
}
// The venue is passed on by reference and the service keeps nothing of it, so it only has to live
// until the call returns, unless the adapter holds on to it.
void AnalyticsService::EarnCoinsFromMatch(std::int32_t numCoins, const IVenue& venue) {
    OUDIRO_FORWARD(EarnCoinsFromMatch(numCoins, venue));
}
void AnalyticsService::EarnCoinsFromMission(const UserMission& userMission) {
    OUDIRO_FORWARD(EarnCoinsFromMission(userMission));
}
void AnalyticsService::EarnCoinsFromDailyReward(std::int32_t numCoins) {
    OUDIRO_FORWARD(EarnCoinsFromDailyReward(numCoins));
}
void AnalyticsService::EarnCoinsFromVideoReward(std::int32_t numCoins) {
    OUDIRO_FORWARD(EarnCoinsFromVideoReward(numCoins));
}
void AnalyticsService::SpendCoinsOnVenue(const IVenue& venue) {
    OUDIRO_FORWARD(SpendCoinsOnVenue(venue));
}
void AnalyticsService::SpendCoinsOnProduct(const IProduct& product) {
    OUDIRO_FORWARD(SpendCoinsOnProduct(product));
}
// Takes a finished parameter list; ZideAnalyticsExtensions::SendPlaySingle builds one from the
// game options.
void AnalyticsService::SendPlaySingle(const AnalyticsParameters& parameters) {
    OUDIRO_FORWARD(SendPlaySingle(parameters));
}
void AnalyticsService::SendPlayMultiplayer(const AnalyticsParameters& parameters) {
    OUDIRO_FORWARD(SendPlayMultiplayer(parameters));
}
void AnalyticsService::SendAbandonMultiplayerMatch(const IVenue& venue, bool afterMatchStart) {
    OUDIRO_FORWARD(SendAbandonMultiplayerMatch(venue, afterMatchStart));
}
void AnalyticsService::BuyVirtualItem(const IStoreItem& item) {
    OUDIRO_FORWARD(BuyVirtualItem(item));
}
void AnalyticsService::BuyIAP(const IIAPProduct& iapProduct) {
    OUDIRO_FORWARD(BuyIAP(iapProduct));
}
void AnalyticsService::SendVideoRewardError(const std::string& reason) {
    OUDIRO_FORWARD(SendVideoRewardError(reason));
}
// The adapter stays attached, so reports made after the reset still reach it.
void AnalyticsService::ResetAnalyticsData() {
    OUDIRO_FORWARD(ResetAnalyticsData());
}

#undef OUDIRO_FORWARD

// A style outside 0 to 3 is reported as its number, so 7 gives "7" and stays distinguishable in
// the reports without stopping the event.
std::string ZideAnalyticsExtensions::GameStyleName(std::int32_t style) {
    switch (style) {
        case 0:
            return "Classic";
        case 1:
            return "Mixed";
        case 2:
            return "Complex";
        case 3:
            return "Super";
        default:
            return std::to_string(style);
    }
}

void ZideAnalyticsExtensions::SendPlaySingle(AnalyticsService& analytics, const TrixOptions& options,
                                             bool continueGame) {
    // Four players, style 1, declaring on and a new game give Players 4, Mode "Mixed", Declaring
    // "Yes", Continue "No". The list is a temporary that ends with this statement, so an adapter
    // that needs it later must copy it. It is built even when no adapter is attached.
    analytics.SendPlaySingle({
        AnalyticsParameter::Integer("Players", options.numPlayers),
        AnalyticsParameter::Text("Mode", GameStyleName(static_cast<std::int32_t>(options.GetGameStyle()))),
        AnalyticsParameter::Text("Declaring", AnalyticsService::BoolToYesNo(options.isDeclaringEnabled)),
        AnalyticsParameter::Text("Continue", AnalyticsService::BoolToYesNo(continueGame)),
    });
}

// The mode comes from the settings of the venue, because a multiplayer match has no TrixOptions
// here. It goes through the same GameStyleName as the single game, so both events use the same
// words for a style.
void ZideAnalyticsExtensions::SendPlayMultiplayer(AnalyticsService& analytics, const TrixVenue& venue,
                                                  bool isRejoining) {
    analytics.SendPlayMultiplayer({
        AnalyticsParameter::Text("Venue", venue.name()),
        AnalyticsParameter::Text("Mode",
                                 GameStyleName(static_cast<std::int32_t>(venue.settings().gameStyle()))),
        AnalyticsParameter::Text("Rejoin", AnalyticsService::BoolToYesNo(isRejoining)),
    });
}

}  // namespace oudiro
