/*
 * Translates game reports into calls on the analytics client: choices such as the avatar become
 * user properties, and actions become named events with parameters. Coin gains pass through
 * SendEarnEvent, which puts the amount and source ahead of any details. Apart from the client
 * pointer the adapter holds no state, so reports are forwarded at once and in call order, whether
 * or not the platform application is ready.
 */
#include "clientplatform/PlatformAnalyticsAdapter.h"

#include "appservices/IVenue.h"
#include "clientplatform/PlatformAppService.h"
#include "cloud/economy/BillingAdapter.h"
#include "cloud/records/IProduct.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/StoreRecords.h"
#include "engine/Engine.h"
#include "trix/catalogue/FeltboxCharacter.h"
#include "visuals/CardBackConfig.h"
#include "visuals/UIGameBackground.h"

namespace oudiro {

namespace {

using P = AnalyticsParameter;

// Shared by the store and item reports, so both name a product type alike.
std::string ProductTypeName(const IProduct& product) {
    return ItemTypeName(product.type());
}

}  // namespace

PlatformAnalyticsAdapter::PlatformAnalyticsAdapter(std::shared_ptr<IAnalyticsClient> analyticsClient)
    : client(std::move(analyticsClient)) {
    // The callback may wait in PlatformAppService after this adapter is gone; a weak pointer keeps
    // it from holding the client alive. If the application is already ready, the callback runs
    // inside this constructor.
    std::weak_ptr<IAnalyticsClient> weak = client;
    PlatformAppService::GetService([weak](const PlatformApplication&) {
        // Empty when the client was destroyed first; the settings are then skipped.
        if (auto c = weak.lock()) {
            c->SetAnalyticsCollectionEnabled(true);
            c->SetSessionTimeoutDuration(sessionTimeoutSeconds);
        }
    });
}

double PlatformAnalyticsAdapter::SessionSeconds() const {
    // Engine run time stands in for session length; without an engine the value is 0.
    if (Engine* engine = Engine::TryCurrent()) return engine->RealTimeSinceStartup();
    return 0;
}

// Extras are taken by value so their entries can be moved in behind the two fixed parameters. A
// daily reward of 50 coins at 12.5 s gives value 50, Source "Daily Reward", Session Time 12.5.
void PlatformAnalyticsAdapter::SendEarnEvent(std::int32_t coins, const std::string& source,
                                             AnalyticsParameters extras) {
    AnalyticsParameters parameters{P::Integer("value", coins), P::Text("Source", source)};
    for (auto& extra : extras) parameters.push_back(std::move(extra));
    client->LogEvent("earn_virtual_currency", parameters);
}

void PlatformAnalyticsAdapter::SetUserId(std::int32_t userId) {
    client->SetUserId(std::to_string(userId));
}

void PlatformAnalyticsAdapter::SetUserSelectedAvatar(const FeltboxCharacter& character) {
    client->SetUserProperty("Avatar", character.name);
}

void PlatformAnalyticsAdapter::SetUserSelectedCardBack(const CardBack& cardBack) {
    client->SetUserProperty("CardBack", cardBack.name);
}

void PlatformAnalyticsAdapter::SetUserSelectedBackground(const UIGameBackground& background) {
    // The name comes from the engine object behind the background, so renaming that object changes
    // the reported value.
    client->SetUserProperty("Background", background.Object().Name());
}

void PlatformAnalyticsAdapter::SetUserSelectedCardFront(const std::string& name) {
    client->SetUserProperty("CardFront", name);
}

void PlatformAnalyticsAdapter::SetUserInterfaceLanguage(const std::string& language) {
    client->SetUserProperty("InterfaceLanguage", language);
}

// This and the next three reports share one event name and differ only in their parameter.
void PlatformAnalyticsAdapter::AddFriend() {
    client->LogEvent("User Actions", {P::Text("Friends", "Add")});
}
void PlatformAnalyticsAdapter::InviteFriend() {
    client->LogEvent("User Actions", {P::Text("Friend", "Invite")});
}
void PlatformAnalyticsAdapter::BlockPlayer() {
    client->LogEvent("User Actions", {P::Text("Player", "Block")});
}
void PlatformAnalyticsAdapter::ShowPlayerProfile() {
    client->LogEvent("User Actions", {P::Text("Player", "Profile")});
}

void PlatformAnalyticsAdapter::SendLoggedIn(std::int32_t userId) {
    // The id is set first, so that the client has it when the login event is logged.
    SetUserId(userId);
    client->LogEvent("login", {});
}

void PlatformAnalyticsAdapter::SetCurrentView(const std::string& screenName) {
    client->LogEvent("screen_view", {P::Text("screen_name", screenName)});
}

void PlatformAnalyticsAdapter::SendAppRating(std::int32_t rating) {
    client->LogEvent("Rate App", {P::Integer("Rating", rating)});
}

void PlatformAnalyticsAdapter::SendVenueTime(const std::string& venueName, float timeInSeconds) {
    client->LogEvent("Play Venue",
                     {P::Text("Venue Name", venueName), P::Floating("Duration", timeInSeconds)});
}

void PlatformAnalyticsAdapter::SendLevelUp(std::int32_t newLevel) {
    client->LogEvent("level_up", {P::Integer("level", newLevel)});
}

void PlatformAnalyticsAdapter::RequestVideoReward() {}

void PlatformAnalyticsAdapter::EarnCoinsFromMatch(std::int32_t numCoins, const IVenue& venue) {
    SendEarnEvent(numCoins, "Venue", {P::Text("Venue Name", venue.name())});
}

void PlatformAnalyticsAdapter::EarnCoinsFromMission(const UserMission& userMission) {
    // The amount is read from the mission record, so the caller passes none.
    SendEarnEvent(userMission.coinReward, "Mission", {P::Text("Mission Name", userMission.descriptionEN)});
}

void PlatformAnalyticsAdapter::EarnCoinsFromDailyReward(std::int32_t numCoins) {
    SendEarnEvent(numCoins, "Daily Reward", {P::Floating("Session Time", SessionSeconds())});
}

void PlatformAnalyticsAdapter::EarnCoinsFromVideoReward(std::int32_t numCoins) {
    SendEarnEvent(numCoins, "Video Reward", {P::Floating("Session Time", SessionSeconds())});
}

void PlatformAnalyticsAdapter::SpendCoinsOnVenue(const IVenue& venue) {
    SendEarnEvent(venue.costInCoins(), "Venue");
}

void PlatformAnalyticsAdapter::SpendCoinsOnProduct(const IProduct& product) {
    SendEarnEvent(
        product.priceInCoins(), "Store",
        {P::Text("Product Type", ProductTypeName(product)), P::Text("Product Name", product.name())});
}

// Parameters go through unchanged; their names and values are the caller's choice.
void PlatformAnalyticsAdapter::SendPlaySingle(const AnalyticsParameters& parameters) {
    client->LogEvent("Play Single Player", parameters);
}

void PlatformAnalyticsAdapter::SendPlayMultiplayer(const AnalyticsParameters& parameters) {
    client->LogEvent("Play Multiplayer", parameters);
}

void PlatformAnalyticsAdapter::SendAbandonMultiplayerMatch(const IVenue& venue, bool afterMatchStart) {
    client->LogEvent("Abandon Match", {P::Text("Venue", venue.name()),
                                       P::Text("Match Started", afterMatchStart ? "Yes" : "No")});
}

void PlatformAnalyticsAdapter::BuyVirtualItem(const IStoreItem& item) {
    // An item may have no product definition. The event is still sent, with both texts empty, and
    // the null check must stay ahead of the dereference.
    auto product = item.productDefinition();
    client->LogEvent("Buy Virtual Product",
                     {P::Text("Product Name", product ? product->name() : std::string()),
                      P::Text("Product Type", product ? ProductTypeName(*product) : std::string())});
}

void PlatformAnalyticsAdapter::BuyIAP(const IIAPProduct& iapProduct) {
    // The price is sent as a bare number, so Currency is needed to read it.
    client->LogEvent("Buy IAP",
                     {P::Text("IAP Name", iapProduct.Name()), P::Text("Currency", iapProduct.Currency()),
                      P::Floating("Price", iapProduct.Price())});
}

void PlatformAnalyticsAdapter::SendVideoRewardError(const std::string& reason) {
    client->LogEvent("Video Reward", {P::Text("Error", reason)});
}

// Passes the call on and no more: collection and the session time-out are set in the constructor's
// callback and not again here.
void PlatformAnalyticsAdapter::ResetAnalyticsData() {
    client->ResetAnalyticsData();
}

}  // namespace oudiro
