/*
 * Builds the client shell the social tests run in and gives them handles on its fakes. The fixture
 * puts its own cloud in place of the base one before the client starts, so code that asks that
 * cloud for the friend service gets a fake whose lists and searches the test controls. Analytics
 * calls for adding and blocking are kept as names in a list. Tests log a player in themselves,
 * then step the client and count the requests that reached the scripted backend.
 */
#pragma once

// The client shell of the client tests with the friend service replaced by the kit's fake, a
// logged-in player, the matchmaker scope entered and analytics noted.

#include <memory>
#include <string>
#include <vector>

#include "../client/ClientTestSupport.h"
#include "client/MainMenuScene.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/PlatformAnalyticsAdapter.h"
#include "cloud/ServiceRegistry.h"
#include "social/SocialTypes.h"
#include "support/FakeFriendService.h"

namespace oudiro::socialtest {

using namespace clienttest;

// The kit's fake friend service, with a search that answers from its own list of players (the
// fake's own search only looks among the friends) and notes each text searched.
class SearchableFriends final : public IFriendService {
public:
    FakeFriendService fake;
    // The answer to each search, whatever the text; a test fills it first.
    FriendList found;
    std::vector<std::string> searches;

    std::int32_t friendsPerPage() const override { return fake.friendsPerPage(); }
    void friendsPerPage(std::int32_t value) override { fake.friendsPerPage(value); }
    bool useLegacyFriends() const override { return fake.useLegacyFriends(); }
    void useLegacyFriends(bool value) override { fake.useLegacyFriends(value); }
    std::shared_ptr<Task<std::shared_ptr<Friend>>> Add(std::int32_t userID) override {
        return fake.Add(userID);
    }
    std::shared_ptr<Task<bool>> Remove(const std::shared_ptr<Friend>& f) override { return fake.Remove(f); }
    CloudCachedObject<FriendList>& AllFriends() override { return fake.AllFriends(); }
    void HandleFriendRequest(const std::shared_ptr<Friend>& f, bool isAccepted,
                             std::function<void(bool)> onFinish) override {
        fake.HandleFriendRequest(f, isAccepted, std::move(onFinish));
    }
    std::shared_ptr<Task<FriendList>> FindFriends(
        const std::string& userName, std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>>& req) override {
        // No web request stands behind the search, so the caller gets none to cancel.
        req = nullptr;
        searches.push_back(userName);
        return fake.answers.MakeTask("FindFriends", found);
    }
    void ResetAccountSpecificData() override { fake.ResetAccountSpecificData(); }
    std::vector<std::int32_t> GetFriendUserIDs() override { return fake.GetFriendUserIDs(); }
};

class SocialCloud : public ScriptedCloud {
public:
    using ScriptedCloud::ScriptedCloud;
    SearchableFriends searchable;
    // The service is a member of the cloud, so the pointer lives as long as the cloud and the
    // caller must not delete it.
    IFriendService* Friends() override { return &searchable; }
};

class NotingAnalytics : public MockAnalyticsAdapter {
public:
    NotingAnalytics() : MockAnalyticsAdapter(false) {}
    std::vector<std::string> events;
    void AddFriend() override { events.push_back("AddFriend"); }
    void BlockPlayer() override { events.push_back("BlockPlayer"); }
};

class SocialFixture : public ClientFixture {
protected:
    // The same object as the base's cloud, kept under its own type to reach the friend service.
    std::shared_ptr<SocialCloud> social;
    std::shared_ptr<NotingAnalytics> analytics = std::make_shared<NotingAnalytics>();

    SocialFixture() {
        social = std::make_shared<SocialCloud>(backend);
        social->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        social->CurrentAPIServerUrl = "http://backend.test/";
        social->ForceHttps = false;
        // Has to happen before Start, together with the analytics and type registration, so that
        // the client comes up on these and the main menu's templates find their types.
        cloud = social;
        auto service = std::make_shared<AnalyticsService>();
        service->UseAdapter(analytics);
        ServiceRegistry::RegisterService(service);
        RegisterSocialTypes();
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }

    FakeFriendService& friends() { return social->searchable.fake; }
    SearchableFriends& search() { return social->searchable; }
    FakeMatchmakerScope& matchmaker() { return network->Matchmaker(); }

    // The guest flag is set before the account is made. Calling it again makes a new account,
    // which is how a test changes the viewer midway.
    void LogIn(bool guest = false) {
        account().isGuest = guest;
        account().MakeAccount();
    }
    void EnterMatchmaker() { matchmaker().Enter(); }

    std::size_t CountSent(HttpMethod method, const std::string& part) const {
        std::size_t n = 0;
        // A plain substring match over the requests sent so far: profile/9 would also count
        // profile/90.
        for (const auto& s : backend->SentRequests())
            if (s.method == method && s.url.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace oudiro::socialtest
