/*
 * Builds a TrixCloudService with the Trix plug-in and checks what it is made of, then how it
 * fetches and logs out. The first test runs once per owner over a fake HTTP client and needs no
 * backend. The second sends requests to a LocalBackend and pumps the engine until the callbacks
 * have run, because answers arrive only while frames advance. In both, plug-ins are added before
 * OnEnableService, which makes the services, and OnDisableService ends the root's use. Preferences
 * is static state shared by the whole process, so each test resets it on entry and on exit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../cloud/EconomyTestAccount.h"
#include "../cloud/LogCapture.h"
#include "appservices/Preferences.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/progression/LevelService.h"
#include "cloud/progression/SeasonService.h"
#include "localbackend/LocalBackend.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "trixeconomy/TrixMissionConditions.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {
namespace {

using test::PumpUntil;

std::string FixturesDir() {
    return std::string(OUDIRO_TEST_DIR) + "/../../data/backend";
}

// Null means that the root has no venue service for TrixVenue: either none was made, or one for
// another venue type. The null check in the first test therefore also proves which venue type is
// in use.
VenueService<TrixVenue>* TrixVenues(TrixCloudService& root) {
    return dynamic_cast<VenueService<TrixVenue>*>(root.Venues());
}

// Which services a root makes and which of their objects keep versioned disk copies, by owner.
TEST(CloudServiceComposition, TheOwnerDecidesTheServicesAndTheVersionedObjects) {
    HeadlessSession session{0.1};
    Preferences::ResetStaticState("composition-test");
    for (APIOwner owner : {APIOwner::Client, APIOwner::Server}) {
        SCOPED_TRACE(static_cast<int>(owner));
        const bool client = owner != APIOwner::Server;
        TrixCloudService root(std::make_shared<FakeHttpClient>());
        // The owner has to be set before OnEnableService, since the set of services made there
        // depends on it.
        root.apiOwner = owner;
        root.AddPlugin(std::make_shared<TrixEconomyPlugin>());
        root.OnEnableService();
        ASSERT_TRUE(root.isServiceEnabled());
        // An ASSERT and not an EXPECT, because the caching checks below dereference this pointer.
        ASSERT_NE(TrixVenues(root), nullptr);
        EXPECT_NE(root.StoreService(), nullptr);
        EXPECT_NE(root.ExtrasService(), nullptr);
        EXPECT_NE(root.LegacyMissionService(), nullptr);
        // These services exist for a client and must be null for a server, so each flag is
        // compared with client and not simply with true. The three services checked above exist
        // for both owners.
        for (bool made : {root.Device() != nullptr, root.Friends() != nullptr, root.Leaderboards() != nullptr,
                          root.Announcements() != nullptr, root.Messages() != nullptr,
                          root.IAPService() != nullptr, root.InHouseAdService() != nullptr,
                          root.ReportService() != nullptr, root.MissionService() != nullptr,
                          root.SeasonService() != nullptr, root.LevelService() != nullptr,
                          root.MiniGameService() != nullptr, root.Challenges() != nullptr})
            EXPECT_EQ(made, client);

        EXPECT_TRUE(TrixVenues(root)->VenueCollectionObject().IsVersionCachingEnabled());
        EXPECT_TRUE(root.Store()->Items().IsVersionCachingEnabled());
        // The store exists for both owners, yet this one object keeps versioned copies only for a
        // client. Its items, one line up, keep them for both.
        EXPECT_EQ(root.Store()->GemToCoinConversionsObject().IsVersionCachingEnabled(), client);
        // The guard is needed: for a server the friends, season, level and purchase services are
        // null, and these lines would dereference them.
        if (client) {
            EXPECT_TRUE(root.Packages()->PackagesObject().IsVersionCachingEnabled());
            EXPECT_TRUE(root.Reports()->reportTypes().IsVersionCachingEnabled());
            EXPECT_TRUE(root.SeasonService()->AllSeasons().IsVersionCachingEnabled());
            EXPECT_TRUE(root.SeasonService()->Ranks().IsVersionCachingEnabled());
            EXPECT_TRUE(root.LevelService()->Levels().IsVersionCachingEnabled());
            auto* friends = root.Friends();
            EXPECT_TRUE(friends->useLegacyFriends());
            EXPECT_TRUE(root.IAPService()->useLegacyPackages());
        }
        // The important objects: constants, venues and store items, then the client's own.
        auto list = root.MakeCloudCachedObjectList(false);
        // The size is asserted first because entry 1 is read next. Passing false gives a client 7
        // entries and a server 3; passing true gives both owners 3.
        ASSERT_EQ(list.entries.size(), client ? 7u : 3u);
        // Compares addresses: the list must point at the venue service's own cached object, in
        // second place after the constants.
        EXPECT_EQ(list.entries[1].cco, &root.Venues()->VenueCollection());
        EXPECT_EQ(root.MakeCloudCachedObjectList(true).entries.size(), 3u);
        root.OnDisableService();
    }
    Preferences::ResetStaticState();
}

// Records what the other services hold when the root's log-out steps reach the plug-ins.
struct ResetProbe : ICloudServicePlugin {
    // Not owned, and null until InitializeServices runs. Both reset methods dereference it, so
    // they may only be called on an enabled root that is still alive.
    TrixCloudService* root = nullptr;
    // One entry for each reset call, in call order, so comparing the whole vector checks the
    // number of calls and their sequence as well as the contents.
    std::vector<std::string> trace;
    void InitializeServices(TrixCloudService& owner, CloudServiceSlots&) override { root = &owner; }
    // Reads the other services at the moment of the call. "dropped" means a service was reset
    // before this step, "kept" that its turn is still to come.
    void ResetServices() override {
        trace.push_back(
            std::string("reset: friends ") + (root->Friends()->AllFriends().hasValue() ? "kept" : "dropped") +
            ", inbox " + (root->Messages()->AllMessages().hasValue() ? "kept" : "dropped") +
            ", announcements " + (root->Announcements()->AllAnnouncements().hasValue() ? "kept" : "dropped") +
            ", missions " + (root->LegacyMissionService()->AllMissions.hasValue() ? "kept" : "dropped") +
            ", reward times " + (Preferences::Instance().nextVideoRewardAvailableAt ? "kept" : "cleared"));
    }
    // Names only the two things that were still held at the first step; the social lists were gone
    // by then.
    void ResetAfterPreferences() override {
        trace.push_back(std::string("after: missions ") +
                        (root->LegacyMissionService()->AllMissions.hasValue() ? "kept" : "dropped") +
                        ", reward times " +
                        (Preferences::Instance().nextVideoRewardAvailableAt ? "kept" : "cleared"));
    }
};

// The composed root against the stand-in: a player signs up, the venues arrive as Trix venues
// through both views, the store's catalogue with the free items, the live missions with their
// conditions; a log-out resets each service's account data in the root's order.
TEST(CloudServiceComposition, AComposedRootSignsInFetchesAndResetsOnLogOut) {
    HeadlessSession session{0.1};
    Preferences::ResetStaticState("composition-test");
    localbackend::LocalBackend backend{[] {
        localbackend::BackendOptions options;
        options.fixturesDir = FixturesDir();
        options.adminToken = "composition-test-admin";
        return options;
    }()};
    std::string error;
    ASSERT_TRUE(backend.Start(&error)) << error;
    // Created outside the block below, while the root lives inside it. The root and its HTTP
    // client are thus destroyed before the backend and the engine session they work with.
    auto probe = std::make_shared<ResetProbe>();
    {
        TrixCloudService root(std::make_shared<CurlHttpClient>());
        root.AddPlugin(std::make_shared<TrixEconomyPlugin>());
        root.AddPlugin(probe);
        root.OnEnableService();
        // The address is known only once the backend has started. It, the scheme flag and the app
        // are all set before Register sends the first request.
        root.CurrentAPIServerUrl = backend.BaseUrl();
        root.ForceHttps = false;
        root.CurrentApp = CloudUrls::App::Trix;

        auto signUp =
            root.AccountService()->Register("samira", "secret-pass", "samira@example.com", false, nullptr);
        ASSERT_TRUE(PumpUntil(session.engine, [&] { return signUp->isFinished; }));
        ASSERT_TRUE(signUp->isSuccessful);

        // Stays null until the callback delivers a collection, which makes it both the result and
        // the signal that PumpUntil waits for.
        std::shared_ptr<IVenueCollection<IVenue>> shown;
        ITypedCloudCachedObject<IVenueCollection<IVenue>>::Callback onVenues(
            [&](const auto& value) { shown = value; });
        root.Venues()->VenueCollection().Fetch(onVenues, FetchStyle::FetchNow);
        ASSERT_TRUE(PumpUntil(session.engine, [&] { return shown != nullptr; }));
        const auto venues = shown->GetAllVenues();
        ASSERT_FALSE(venues.empty());
        // Both views show the one collection of Trix venues.
        auto server = root.Venues()->ServerVenueCollection().value();
        ASSERT_NE(server, nullptr);
        // Raw pointers are compared: both views must hand out the same venue object, and an equal
        // copy would fail.
        EXPECT_EQ(server->GetAllVenues().front().get(), venues.front().get());
        EXPECT_EQ(dynamic_cast<VenueCollection<TrixVenue>*>(shown.get()),
                  TrixVenues(root)->VenueCollectionObject().value().get());
        EXPECT_NE(dynamic_cast<TrixVenue*>(root.Venues()->GetVenue(venues.front()->id())), nullptr);

        bool storeDone = false;
        root.Store()->Items().Fetch([&](const auto&) { storeDone = true; }, FetchStyle::FetchNow);
        bool missionsDone = false;
        // Opened before the mission fetch, so that a complaint about an unknown condition type,
        // logged while the answer is read, is caught for the check further down.
        test::LogCapture log;
        root.LegacyMissionService()->AllMissions.Fetch([&](const auto&) { missionsDone = true; },
                                                       FetchStyle::FetchNow);
        // Three fetches share one counter, so they may finish in any order; the wait ends when it
        // reaches 3.
        int socialDone = 0;
        root.Friends()->AllFriends().Fetch([&](const auto&) { ++socialDone; }, FetchStyle::FetchNow);
        root.Messages()->AllMessages().Fetch([&](const auto&) { ++socialDone; }, FetchStyle::FetchNow);
        root.Announcements()->AllAnnouncements().Fetch([&](const auto&) { ++socialDone; },
                                                       FetchStyle::FetchNow);
        ASSERT_TRUE(PumpUntil(session.engine, [&] { return storeDone && missionsDone && socialDone == 3; }));
        auto items = root.Store()->Items().value();
        ASSERT_NE(items, nullptr);
        const auto free = TrixCloudService::GetFreeItems();
        // Strictly greater: a list made of the free items alone would have the same size and fail,
        // so catalogue entries must have arrived too.
        ASSERT_GT(items->size(), free.size());
        auto missions = root.LegacyMissionService()->AllMissions.value();
        ASSERT_NE(missions, nullptr);
        ASSERT_EQ(missions->size(), 3u);
        // A mission without a condition fails here as well, since casting a null pointer gives
        // null.
        for (const auto& mission : *missions)
            EXPECT_NE(dynamic_cast<TrixMissionCondition*>(mission->condition.get()), nullptr);
        EXPECT_FALSE(log.Contains("Could not find Mission Condition type"));
        // These three must hold values before the log-out, or "dropped" in the trace would prove
        // nothing.
        EXPECT_TRUE(root.Friends()->AllFriends().hasValue());
        EXPECT_TRUE(root.Messages()->AllMessages().hasValue());
        EXPECT_TRUE(root.Announcements()->AllAnnouncements().hasValue());

        // Set for the same reason: without a value here, "cleared" would be true from the start.
        Preferences::Instance().nextVideoRewardAvailableAt = std::chrono::system_clock::now();
        auto out = root.AccountService()->LogOut(false);
        // Checked without pumping any frames, so LogOut(false) has to be finished when it returns.
        EXPECT_TRUE(out->isSuccessful);
        // At the first step the three social lists are gone while missions and reward times
        // remain; at the second, both of those are gone too. A service that is reset earlier or
        // later changes one of the strings.
        EXPECT_EQ(probe->trace,
                  (std::vector<std::string>{"reset: friends dropped, inbox dropped, announcements dropped, "
                                            "missions kept, reward times kept",
                                            "after: missions dropped, reward times cleared"}));
        root.OnDisableService();
    }
    Preferences::ResetStaticState();
}

}  // namespace
}  // namespace oudiro
