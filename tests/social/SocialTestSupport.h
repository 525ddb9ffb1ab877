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
#include "support/FakeFriendService.h"

namespace oudiro::socialtest {

using namespace clienttest;

class SocialCloud : public ScriptedCloud {
public:
    using ScriptedCloud::ScriptedCloud;
    FakeFriendService fakeFriends;
    IFriendService* Friends() override { return &fakeFriends; }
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
    std::shared_ptr<SocialCloud> social;
    std::shared_ptr<NotingAnalytics> analytics = std::make_shared<NotingAnalytics>();

    SocialFixture() {
        social = std::make_shared<SocialCloud>(backend);
        social->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        social->CurrentAPIServerUrl = "http://backend.test/";
        social->ForceHttps = false;
        cloud = social;
        auto service = std::make_shared<AnalyticsService>();
        service->UseAdapter(analytics);
        ServiceRegistry::RegisterService(service);
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }

    FakeFriendService& friends() { return social->fakeFriends; }
    FakeMatchmakerScope& matchmaker() { return network->Matchmaker(); }

    void LogIn(bool guest = false) {
        account().isGuest = guest;
        account().MakeAccount();
    }
    void EnterMatchmaker() { matchmaker().Enter(); }

    std::size_t CountSent(HttpMethod method, const std::string& part) const {
        std::size_t n = 0;
        for (const auto& s : backend->SentRequests())
            if (s.method == method && s.url.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace oudiro::socialtest
