// A threaded action's routine resumes once the work is done, an exception from the work is logged
// on the main thread, and the start-up shares the level table and the widgets' sources.

#include <atomic>
#include <stdexcept>

#include "ClientTestSupport.h"
#include "ai/assets/TrixSharedConfig.h"
#include "client/GameDefines.h"
#include "client/StartupHelpers.h"
#include "cloud/records/RecordSupport.h"
#include "engine/EngineRoutine.h"
#include "runtime/Log.h"
#include "runtime/Routine.h"
#include "widgets/PlayerPanel.h"
#include "widgets/ProfilePanel.h"
#include "widgets/RawImageExtensions.h"

namespace oudiro::clienttest {
namespace {

// The routine holds both arguments by reference across its suspension, so the action and the flag
// must outlive it. The flag changes only after the await returns, which makes it a marker for the
// moment of resumption.
EngineRoutine ResumeAfter(ThreadedAction& work, bool& resumed) {
    co_await work.WaitForComplete();
    resumed = true;
}

class StartupHelpersTest : public ClientFixture {
protected:
    // The level table pointer is static and would otherwise carry over into the next test of the
    // process.
    ~StartupHelpersTest() override { RecordConfigs::LevelConfig = nullptr; }
};

TEST_F(StartupHelpersTest, ARoutineWaitsForTheThreadedActionAndItsFailureIsLoggedOnce) {
    std::atomic<bool> release{false};
    // The work spins until the test releases it, so the waiting state is certain and does not
    // depend on thread timing.
    ThreadedAction work([&] {
        while (!release.load()) std::this_thread::yield();
        throw std::runtime_error("disk full");
    });
    bool resumed = false;
    Routine::GlobalStartRoutine(ResumeAfter(work, resumed));
    Step(3);
    EXPECT_FALSE(resumed);
    std::vector<std::string> warnings;
    // Subscribing before the release means the warning cannot slip past. Comparing the whole
    // vector below then proves both its text and that it came once.
    ScopedSubscription log =
        Log::AddOnLogCallback([&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
    release = true;
    while (!work.isDone()) std::this_thread::yield();
    // The frames run after the work is done, because the resumption and the log entry come with
    // the main thread's steps.
    Step(2);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(warnings, std::vector<std::string>{"A threaded action failed: disk full"});
}

TEST_F(StartupHelpersTest, StartUpSharesTheLevelTableAndGivesTheWidgetsTheirSources) {
    // Cleared first, so a table found after the start shows that the start-up set it.
    RecordConfigs::LevelConfig = nullptr;
    StartRoot();
    ASSERT_NE(RecordConfigs::LevelConfig, nullptr);
    // Comparing raw pointers proves one shared object, where a copy with equal levels would fail.
    EXPECT_EQ(RecordConfigs::LevelConfig.get(), GameDefines::SharedConfig().levelStructure.get());
    EXPECT_EQ(RecordConfigs::LevelConfig->GetLevel(0), 1);
    EXPECT_EQ(PlayerPanelSources::Characters(), GameDefines::SharedConfig().characterCatalog);
    ASSERT_NE(RawImageExtensions::HttpClient(), nullptr);
    EXPECT_EQ(RawImageExtensions::HttpClient().get(), &cloud->requestProvider().HttpClient());
    ASSERT_TRUE(ProfilePanel::AccountService());
    EXPECT_EQ(ProfilePanel::AccountService()(), cloud->Account());
    // The root gone, the hooks no longer hold the cloud service.
    root->Object().Destroy();
    Step();
    EXPECT_EQ(RawImageExtensions::HttpClient(), nullptr);
    EXPECT_FALSE(ProfilePanel::AccountService());
}

}  // namespace
}  // namespace oudiro::clienttest
