/*
 * Lets a test set the world up, act on a screen, and then read plain counters and lists to see
 * what the screen asked for. One profile object is shared by the account, the store service and
 * the environment, so a balance or avatar changed in one place is seen in the others. Requests
 * leave through the provider and wait in the scripted client until the test answers them. The
 * environment is installed globally, so a fixture must install it before a screen is used and
 * remove it before its parts are destroyed.
 */
#pragma once

// The store screens' test fixture: a headless engine on a virtual clock, the real store service
// over a scripted HTTP client, and an environment that records what the screens ask of the shell.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appservices/TextUtility.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/CloudUrls.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/economy/StoreService.h"
#include "engine/HeadlessSession.h"
#include "store/StoreEnvironment.h"

namespace oudiro::test {

// Stands for a user who is logged in throughout. The same profile object is handed out on each
// call, so tests change it in place. A refresh is merely counted and leaves the profile as it was,
// and a search answers at once, within the call, with an empty list.
class FakeEconomyAccount : public IEconomyAccount {
public:
    std::shared_ptr<Profile> profile = std::make_shared<Profile>();
    int refreshes = 0;
    Event<> logIn;

    FakeEconomyAccount() {
        // The balance is created here because SetBalance and the tests write through it without a
        // null check.
        profile->balance = std::make_shared<Balance>();
        profile->avatarID(0);
    }
    bool isLoggedIn() const override { return true; }
    std::string AuthToken() const override { return "token-1"; }
    std::shared_ptr<Profile> CurrentProfile() override { return profile; }
    void RefreshProfile(std::int32_t) override { ++refreshes; }
    void SearchProfile(const std::vector<std::int32_t>&, ProfilesDelegate onFinish) override { onFinish({}); }
    Event<>& OnLogInSuccess() override { return logIn; }
};

class FakeIAPProduct : public IIAPProduct {
public:
    // Inside the parentheses the name means the parameter, which hides the member. This text is
    // what a screen can show as the price; the numeric price stays 0.
    explicit FakeIAPProduct(std::string price) : price(std::move(price)) {}
    std::string Name() const override { return "gems"; }
    std::string ProductID() const override { return "id"; }
    double Price() const override { return 0; }
    std::string LocalizedPriceString() const override { return price; }
    std::string Currency() const override { return "EUR"; }
    std::string price;
};

// Calls from the screens end up in the public fields: questions are answered from flags and sets
// that a test may change beforehand, and actions are counted or appended in call order. It holds
// references only, so the provider, store and account must outlive it.
class FakeStoreEnvironment : public IStoreEnvironment {
public:
    FakeStoreEnvironment(APIRequestProvider& provider, StoreService& store, IEconomyAccount& account)
        : provider(provider), store(store), account(account) {}

    APIRequestProvider& provider;
    StoreService& store;
    IEconomyAccount& account;

    bool offline = false, hasAccount = true, matchmakerActive = false, clubhallChatActive = false;
    bool storeInitialized = true;
    int32_t cardBack = 0, background = 0, cardFront = 0;
    int saves = 0, coinSounds = 0, loadingShown = 0, loadingHidden = 0, avatarNotices = 0;
    int clubhallNotices = 0, authScenes = 0, menuIAPViews = 0;
    std::vector<int32_t> giftNotices, avatarPatches, manualAvatars;
    std::vector<StorePopup> popups;
    std::vector<std::string> errors, views;
    std::vector<std::pair<std::string, int32_t>> reports;
    std::vector<std::pair<ShopType, ItemType>> shopsShown, tabShops;
    // These sets stand for the assets at hand. A catalogue item whose identifier is not in the set
    // for its type, such as card back 9, counts as having no asset.
    std::set<int32_t> cardBacks{0, 1, 2, 3, 4}, backgrounds{0, 1, 2, 19, 20}, characters{0, 1, 2, 3};
    std::map<std::string, std::shared_ptr<IIAPProduct>> products;
    // Grows in step with purchasedItems, so the same index gives the delegate and its package.
    std::vector<PurchaseDelegate> purchases;
    std::vector<PackageItem> purchasedItems;
    // Empty until a test fills it, and PackageCatalogue then returns null.
    std::unique_ptr<CloudCachedObject<Packages>> packages;
    Event<> profileUpdated;

    IStoreService& Store() override { return store; }
    std::shared_ptr<Profile> CurrentProfile() override { return account.CurrentProfile(); }
    bool HasCurrentAccount() override { return hasAccount; }
    Event<>* AccountEvents() override { return &profileUpdated; }
    bool IsOfflineMode() override { return offline; }
    // The profile takes the new avatar at once, before any answer, so a later refusal does not
    // undo it here. The request is built and handed back; sending it is not done in this method.
    std::shared_ptr<APIRequest> PatchAvatar(int32_t avatarIndex) override {
        avatarPatches.push_back(avatarIndex);
        account.CurrentProfile()->avatarID(avatarIndex);
        auto request = provider.Patch(CloudUrls::ProfileByUserID(provider.CurrentApp, 1), "token-1");
        request->AddPayloadParameter("avatar", avatarIndex);
        return request;
    }
    void UpdateAvatarManually(int32_t avatarIndex) override {
        manualAvatars.push_back(avatarIndex);
        account.CurrentProfile()->avatarID(avatarIndex);
    }
    bool IsMatchmakerActive() override { return matchmakerActive; }
    void NotifyAvatarChanged() override { ++avatarNotices; }
    void NotifyFriendSentGift(int32_t friendUserID) override { giftNotices.push_back(friendUserID); }
    // Without an active chat it returns false and counts nothing, so the counter shows delivered
    // notices, not attempts.
    bool NotifyClubhallMembersChanged() override {
        if (!clubhallChatActive) return false;
        ++clubhallNotices;
        return true;
    }
    // Returns a reference into the field, so a screen changes the choice by assignment. Writing
    // and saving are thus seen apart: the field shows the choice, and saves shows how often it was
    // stored.
    int32_t& CardBack() override { return cardBack; }
    int32_t& Background() override { return background; }
    int32_t& CardFront() override { return cardFront; }
    void SavePreferences() override { ++saves; }
    bool CardBackExists(int32_t id) override { return cardBacks.count(id) > 0; }
    bool BackgroundExists(int32_t id) override { return backgrounds.count(id) > 0; }
    bool CharacterExists(int32_t id) override { return characters.count(id) > 0; }
    int32_t CardFaceDeckCount() override { return 2; }
    // The popup is kept with its button actions, and a test presses a button by calling the
    // action.
    void ShowPopup(StorePopup popup) override { popups.push_back(std::move(popup)); }
    void ShowLoading(bool) override { ++loadingShown; }
    void HideLoading() override { ++loadingHidden; }
    void PlayCoinSound() override { ++coinSounds; }
    void LogError(const std::string& line) override { errors.push_back(line); }
    void SetCurrentView(const std::string& screenName) override { views.push_back(screenName); }
    void ReportSelectedAvatar(int32_t id) override { reports.emplace_back("avatar", id); }
    void ReportSelectedCardBack(int32_t id) override { reports.emplace_back("cardBack", id); }
    void ReportSelectedBackground(int32_t id) override { reports.emplace_back("background", id); }
    void ShowShop(ShopType shopType, ItemType itemType) override {
        shopsShown.emplace_back(shopType, itemType);
    }
    void ShowAuthenticationScene() override { ++authScenes; }
    void ShowMenuIAPView() override { ++menuIAPViews; }
    void ShowTabShop(ShopType shopType, ItemType itemType) override {
        tabShops.emplace_back(shopType, itemType);
    }
    bool IsStoreInitialized() override { return storeInitialized; }
    std::shared_ptr<IIAPProduct> GetProduct(const std::string& itemID) override {
        auto it = products.find(itemID);
        return it == products.end() ? nullptr : it->second;
    }
    // The purchase stays pending: the delegate is stored and runs only when a test calls it, which
    // lets a test look at the state in between. The user profile passed in is ignored.
    void PurchasePackage(PackageItem item, std::shared_ptr<IUserProfile>,
                         PurchaseDelegate onFinish) override {
        purchasedItems.push_back(item);
        purchases.push_back(std::move(onFinish));
    }
    ITypedCloudCachedObject<Packages>* PackageCatalogue() override { return packages.get(); }
};

// A popup argument as text ("" for other kinds).
inline std::string Arg(const TranslateArgument& a) {
    // get_if gives null when the value holds another type, so each kind is tried in turn.
    if (auto* text = std::get_if<std::string>(&a.Value())) return *text;
    if (auto* number = std::get_if<int64_t>(&a.Value())) return std::to_string(*number);
    return {};
}

// A product of the catalogue.
inline std::shared_ptr<StoreItem> MakeItem(ItemType type, int32_t identifier, int32_t coins, int32_t gems,
                                           bool purchased, int32_t productID = 0,
                                           std::optional<DateTime> availableFrom = std::nullopt) {
    auto p = std::make_shared<Product>();
    p->type(type);
    p->Identifier = identifier;
    p->name = "P" + std::to_string(identifier);
    p->priceInCoins = coins;
    p->priceInGems = gems;
    p->availableFrom = availableFrom;
    // The product ID travels in the last part of the URL, as with a real record. Without a given
    // ID one is made from type and identifier: identifier 3 gives 1003 plus 100 times the type's
    // number. These stay distinct across types while identifiers are below 100.
    p->url = "https://backend.test/products/" +
             std::to_string(productID ? productID : 1000 + 100 * static_cast<int32_t>(type) + identifier) +
             "/";
    return std::make_shared<StoreItem>(p, purchased);
}

// Members are declared in the order they depend on each other: provider on client, store on
// provider and account, environment on all of these. Destruction runs the other way.
class StoreFixture : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};
    FakeEconomyAccount account;
    StoreService store{provider, account, APIOwner::Client};
    std::shared_ptr<FakeStoreEnvironment> env;

    StoreFixture() {
        // Set before any request is made, because the provider's address and app go into the
        // request URLs.
        provider.CurrentAPIServerUrl = "https://backend.test/";
        provider.CurrentApp = CloudUrls::App::Trix;
        env = std::make_shared<FakeStoreEnvironment>(provider, store, account);
        IStoreEnvironment::Install(env);
    }
    // The installed environment is shared, so without this it could outlive the store, provider
    // and account it refers to.
    ~StoreFixture() override { IStoreEnvironment::Install(nullptr); }

    // Each frame moves the clock 0.1 s, so Frames(2) is 0.2 s.
    void Frames(int n) { session.engine.StepFrames(n); }
    // The catalogue as fetched: its owned flags follow the profile's products, as the service sets them.
    void SetCatalogue(StoreItems items) {
        // Cleared first, so that nothing owned under an earlier catalogue carries over. The loop
        // has to come before the move below, which empties the list. Free items set on the store
        // are not touched.
        account.CurrentProfile()->products.clear();
        for (const auto& item : items)
            if (item->isPurchased)
                account.CurrentProfile()->products.push_back(item->productRecord()->productID());
        store.Items().SetCachedObject(std::make_shared<StoreItems>(std::move(items)), false);
    }
    void SetBalance(int32_t coins, int32_t gems) {
        account.CurrentProfile()->balance->coins = coins;
        account.CurrentProfile()->balance->gems = gems;
    }
    // Answers the last exchange sent.
    void AnswerLast(int status, std::string body = "{}") {
        // The request must have left already, so tests run a frame before answering. If several
        // were sent, the newest gets the answer.
        ASSERT_FALSE(http->sent.empty());
        http->Answer(http->sent.back().id, FakeHttpClient::Reply(status, std::move(body)));
    }
};

}  // namespace oudiro::test
