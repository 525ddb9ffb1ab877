/*
 * Drives remote settings against services that read a local file, with the end of the start-up
 * task held in the test's hands. Values pass from the file through a fetch into static getters,
 * which give defaults until a fetch delivers something. Services have to be installed and started
 * before a fetch can succeed, and a fetch made during the start waits for it. The services, the
 * forced maintenance state and the fetched values are static, so the fixture installs its own
 * services and clears the forced state around each test.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/FileRemoteConfigService.h"
#include "appservices/PlatformServicesInitializer.h"
#include "engine/EngineLog.h"

namespace oudiro {
namespace {

// File-backed services whose start the test finishes, or fails, when it likes.
class ControlledServices : public FileRemoteConfigService {
public:
    using FileRemoteConfigService::FileRemoteConfigService;

    std::shared_ptr<Task<bool>> InitializeAsync(const std::string& name) override {
        // The base call still runs so that the environment name is recorded; its own task is
        // dropped in favour of one that the test finishes itself.
        FileRemoteConfigService::InitializeAsync(name);
        if (throwOnStart) throw std::runtime_error("no network");
        start = Task<bool>::Create();
        return start;
    }

    bool throwOnStart = false;
    std::shared_ptr<Task<bool>> start;
};

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests do not read each other's config
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("oudiro-remote-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        services = std::make_shared<ControlledServices>(folder / FileRemoteConfigService::DefaultFileName);
        PlatformServicesInitializer::SetServices(services);
        FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
        logSubscription =
            EngineLog::OnMessage().Add([this](const std::string& message, const std::string&, LogType type) {
                logs.push_back({type, message});
            });
        updatedSubscription = FeltboxRemoteSettings::Updated().Add([this] { ++updates; });
    }
    void TearDown() override {
        // The forced state is static and would otherwise carry over into the next test. The
        // services are released before their folder is deleted.
        FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
        PlatformServicesInitializer::SetServices(nullptr);
        std::filesystem::remove_all(folder);
    }

    void Start() {
        // This has to come first, because the call creates the `start` task that the next line
        // finishes.
        PlatformServicesInitializer::Initialize();
        services->start->FinishWithSuccess(true);
    }

    int CountLogs(LogType type, const std::string& text) const {
        int n = 0;
        for (const auto& [t, m] : logs) n += t == type && m.find(text) != std::string::npos;
        return n;
    }

    std::filesystem::path folder;
    std::shared_ptr<ControlledServices> services;
    // Declared before the subscription whose callback writes to it, so the subscription is
    // destroyed first.
    std::vector<std::pair<LogType, std::string>> logs;
    ScopedSubscription logSubscription;
    ScopedSubscription updatedSubscription;
    int updates = 0;
};

TEST_F(RemoteSettingsTest, DefaultsUntilAFetchDeliversValues) {
    // Each value differs from its default, so a getter that ignored the fetch would be noticed.
    services->WriteValues({{"useTcpStack", false},
                           {"reloadTimeoutInMinutes", 45},
                           {"autoShowAnnouncements", true},
                           {"cardShineWidth", 3.5},
                           {"cardShineSpeed", 7},
                           {"enableMaintenanceMode", true}});
    auto expectDefaults = [] {
        EXPECT_TRUE(FeltboxRemoteSettings::useTcpNetworkStack());
        EXPECT_EQ(FeltboxRemoteSettings::reloadTimeoutInMinutes(), 20);
        EXPECT_FALSE(FeltboxRemoteSettings::AutoShowAnnouncements());
        EXPECT_EQ(FeltboxRemoteSettings::CardShineWidth(), 20.0f);
        EXPECT_EQ(FeltboxRemoteSettings::CardShineSpeed(), 20.0f);
        EXPECT_FALSE(FeltboxRemoteSettings::enableMaintenanceMode());
    };
    // Writing the file changes nothing by itself; the getters follow it only after a fetch.
    expectDefaults();

    Start();
    auto fetch = FeltboxRemoteSettings::FetchBareConfigsAsync();
    // The start is already over, so the fetch completes within the call and needs no waiting.
    ASSERT_TRUE(fetch->isFinished);
    EXPECT_TRUE(fetch->isSuccessful);
    EXPECT_EQ(services->LastUserAttributes(), UserAttributes{});
    EXPECT_EQ(services->EnvironmentName(), "production");
    EXPECT_FALSE(FeltboxRemoteSettings::useTcpNetworkStack());
    EXPECT_EQ(FeltboxRemoteSettings::reloadTimeoutInMinutes(), 45);
    EXPECT_TRUE(FeltboxRemoteSettings::AutoShowAnnouncements());
    EXPECT_EQ(FeltboxRemoteSettings::CardShineWidth(), 3.5f);
    EXPECT_EQ(FeltboxRemoteSettings::CardShineSpeed(), 7.0f);
    EXPECT_TRUE(FeltboxRemoteSettings::enableMaintenanceMode());

    // Values of the wrong kind fall back to the defaults.
    services->WriteValues(
        {{"useTcpStack", "false"}, {"reloadTimeoutInMinutes", 4.5}, {"cardShineWidth", "wide"}});
    // WriteValues replaces the whole file, so the keys left out here return to their defaults too.
    // 4.5 is not rounded, as the setting takes whole numbers only.
    FeltboxRemoteSettings::FetchBareConfigsAsync();
    expectDefaults();

    // A damaged file fails the fetch and keeps what the last good fetch gave.
    services->WriteValues({{"cardShineSpeed", 9}});
    FeltboxRemoteSettings::FetchBareConfigsAsync();
    std::ofstream(services->FilePath(), std::ios::trunc) << "{ not json";
    // The task still reports success although the file is damaged. The failure shows in the
    // warning and in the 9 that stays in place.
    EXPECT_TRUE(FeltboxRemoteSettings::FetchBareConfigsAsync()->isSuccessful);
    EXPECT_EQ(FeltboxRemoteSettings::CardShineSpeed(), 9.0f);
    EXPECT_EQ(CountLogs(LogType::Warning, "is not a JSON object"), 1);

    // The built-in services never deliver a value.
    PlatformServicesInitializer::SetServices(nullptr);
    PlatformServicesInitializer::Initialize();
    EXPECT_TRUE(FeltboxRemoteSettings::FetchBareConfigsAsync()->isSuccessful);
    // Changing services does not keep the earlier values: the 9 fetched from the file is gone.
    expectDefaults();
}

TEST_F(RemoteSettingsTest, ForcedMaintenanceWinsUntilUnset) {
    Start();
    struct Case {
        bool remote;
        std::optional<bool> forced;
        bool expected;
    };
    // A forced value wins in both directions, so forcing false hides a remote true; unset means
    // that the remote value shows.
    const Case cases[] = {
        {false, std::nullopt, false}, {false, true, true},  {false, false, false},
        {true, std::nullopt, true},   {true, false, false}, {true, true, true},
    };
    for (const auto& c : cases) {
        services->WriteValues({{"enableMaintenanceMode", c.remote}});
        FeltboxRemoteSettings::FetchBareConfigsAsync();
        FeltboxRemoteSettings::ForceMaintenanceModeState(c.forced);
        EXPECT_EQ(FeltboxRemoteSettings::enableMaintenanceMode(), c.expected)
            << "remote " << c.remote << " forced " << (c.forced ? (*c.forced ? "true" : "false") : "unset");
    }
    // Once unset it follows the remote value again.
    FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
    // The last row left the remote value at true, so this differs from the default false.
    EXPECT_TRUE(FeltboxRemoteSettings::enableMaintenanceMode());
    services->WriteValues({{"enableMaintenanceMode", false}});
    FeltboxRemoteSettings::FetchBareConfigsAsync();
    EXPECT_FALSE(FeltboxRemoteSettings::enableMaintenanceMode());
}

TEST_F(RemoteSettingsTest, InitializeSignsInSendsTheUserAndRaisesUpdatedOncePerFetch) {
    Start();
    // Before any log-in a bare fetch raises nothing.
    FeltboxRemoteSettings::FetchBareConfigsAsync();
    // The event starts only with the first Initialize, although this fetch itself ran.
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(services->IsSignedIn());

    FeltboxRemoteSettings::Initialize(1234, UserType::Guest, 7, 12, 0);
    EXPECT_TRUE(services->IsSignedIn());
    EXPECT_EQ(services->CustomUserId(), "1234");
    // The user id goes into the sign-in and not into the attributes. The first attribute is the
    // user type, 0 for a guest and 1 for a standard user in the second call.
    EXPECT_EQ(services->LastUserAttributes(), (UserAttributes{0, 7, 12, 0}));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(CountLogs(LogType::Log, "Config updated. status: Success"), 1);

    FeltboxRemoteSettings::Initialize(99, UserType::Standard, 3, 40, 5);
    EXPECT_EQ(services->CustomUserId(), "99");
    EXPECT_EQ(services->LastUserAttributes(), (UserAttributes{1, 3, 40, 5}));
    EXPECT_EQ(updates, 2);

    FeltboxRemoteSettings::FetchBareConfigsAsync();
    // Once a user has been initialized, a bare fetch raises the event as well.
    EXPECT_EQ(updates, 3);

    std::ofstream(services->FilePath(), std::ios::trunc) << "[1, 2]";
    FeltboxRemoteSettings::FetchBareConfigsAsync();
    // A failed fetch raises the event too, so a listener cannot take it as proof of new values.
    // The array is valid JSON but not the object required.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(CountLogs(LogType::Log, "Config updated. status: Failed"), 1);
}

TEST_F(RemoteSettingsTest, EveryWaiterGoesOnWhenTheStartFinishes) {
    PlatformServicesInitializer::Initialize();
    auto bare = FeltboxRemoteSettings::FetchBareConfigsAsync();
    FeltboxRemoteSettings::Initialize(5, UserType::Standard, 1, 2, 3);
    EXPECT_FALSE(bare->isFinished);
    // Both calls are held back while the start is pending; neither reaches the services yet.
    EXPECT_EQ(services->FetchCount(), 0);

    services->start->FinishWithSuccess(true);
    EXPECT_TRUE(bare->isSuccessful);
    EXPECT_EQ(services->FetchCount(), 2);
    // The attributes of the Initialize call are the last ones seen, so the waiters went on in the
    // order they were made.
    EXPECT_EQ(services->LastUserAttributes(), (UserAttributes{1, 1, 2, 3}));
}

TEST_F(RemoteSettingsTest, AFailedStartFailsTheFetchAndIsLogged) {
    // Never started.
    auto fetch = FeltboxRemoteSettings::FetchBareConfigsAsync();
    // With no start under way the fetch fails at once; waiting would leave the task unfinished for
    // good.
    EXPECT_TRUE(fetch->isFinished);
    EXPECT_FALSE(fetch->isSuccessful);

    // Starting throws: logged as an exception, nothing kept.
    services->throwOnStart = true;
    // The exception is logged inside the initializer and does not reach the caller. Since nothing
    // is kept from the attempt, the same call can start again further down.
    PlatformServicesInitializer::Initialize();
    EXPECT_EQ(CountLogs(LogType::Exception, "no network"), 1);
    EXPECT_FALSE(FeltboxRemoteSettings::FetchBareConfigsAsync()->isSuccessful);

    // The start fails later.
    services->throwOnStart = false;
    PlatformServicesInitializer::Initialize();
    fetch = FeltboxRemoteSettings::FetchBareConfigsAsync();
    FeltboxRemoteSettings::Initialize(1, UserType::Guest, 0, 0, 0);
    services->start->FinishWithFail("unavailable");
    EXPECT_TRUE(fetch->isFinished);
    EXPECT_FALSE(fetch->isSuccessful);
    EXPECT_EQ(fetch->error, "unavailable");
    // Two callers were waiting, yet the failure is logged once. Neither goes on to fetch, so the
    // defaults stay and no update is raised.
    EXPECT_EQ(CountLogs(LogType::Exception, "unavailable"), 1);
    EXPECT_EQ(services->FetchCount(), 0);
    EXPECT_TRUE(FeltboxRemoteSettings::useTcpNetworkStack());
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace oudiro
