/*
 * Tests how a preload reports to its preloader and how a service root is enabled, updated and
 * disabled. Fetches are answered by hand: a test starts the work, completes a ManualRoutine, steps
 * frames where needed and compares the recorded trace or call counts. The root tests use a
 * subclass whose overridden hooks count resets, can fail on demand and choose the objects to
 * update.
 */
#include <gtest/gtest.h>

#include "CachedObjectFixture.h"
#include "LogCapture.h"
#include "cloud/CloudPreload.h"
#include "cloud/CloudServiceRoot.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/account/AccountService.h"

namespace oudiro {
namespace {

using test::LogCapture;
using test::ManualRoutine;
using test::Venue;
using Obj = CloudCachedObject<Venue>;

// Turns both callbacks into strings in one list, so a single comparison checks their order as
// well: 0.5 gives "progress 50", or "progress 50 still" when not animated.
struct RecordingPreloader : ICloudPreloader {
    std::vector<std::string> trace;
    void OnCloudDataProgressChanged(float progress, bool animate) override {
        trace.push_back("progress " + std::to_string(static_cast<int>(progress * 100)) +
                        (animate ? "" : " still"));
    }
    void OnCloudDataPreloadFinished(bool success) override {
        trace.push_back(success ? "success" : "failure");
    }
};

class PreloadTest : public test::CachedObjectFixture {
protected:
    std::shared_ptr<RecordingPreloader> preloader = std::make_shared<RecordingPreloader>();
    // Declared before the objects, whose initialisers take their delegates from these routines.
    ManualRoutine<Venue> r1, r2, r3;
    Obj a{false, r1.Delegate()}, b{false, r2.Delegate()}, c{false, r3.Delegate()};

    CloudCachedObjectImportanceList List(bool cOptional = false) {
        CloudCachedObjectImportanceList list;
        list.Add(a, true);
        list.Add(b, true);
        // The second argument means required, so cOptional is passed inverted.
        list.Add(c, !cOptional);
        return list;
    }
    void Frames(int n) { session.engine.StepFrames(n); }
};

TEST_F(PreloadTest, EverythingHeldSucceedsAtOnce) {
    a.SetCachedObject(std::make_shared<Venue>(), false);
    b.SetCachedObject(std::make_shared<Venue>(), false);
    c.SetCachedObject(std::make_shared<Venue>(), false);
    CloudPreload::Start(List(), 30, preloader);
    // No frame is stepped before this check, so the whole report must be made within Start.
    EXPECT_EQ(preloader->trace, (std::vector<std::string>{"progress 0", "progress 100", "success"}));
}

TEST_F(PreloadTest, ProgressAsValuesArrive) {
    a.SetCachedObject(std::make_shared<Venue>(), false);
    CloudPreload::Start(List(), 30, preloader);
    // One object already holds a value, so only the other two are fetched.
    EXPECT_EQ(r2.calls + r3.calls, 2);
    Frames(3);
    r2.Complete(true, std::make_shared<Venue>());
    Frames(1);
    // One of the two fetched values has arrived. The object held from the start is not counted;
    // with it, two of three would give 66.
    EXPECT_EQ(preloader->trace.back(), "progress 50");
    r3.Complete(true, std::make_shared<Venue>());
    Frames(1);
    // The full mark appears twice when values had to be fetched, but once when everything was held
    // at the start.
    EXPECT_EQ(preloader->trace, (std::vector<std::string>{"progress 0", "progress 50", "progress 100",
                                                          "progress 100", "success"}));
}

TEST_F(PreloadTest, RequiredFailureStopsOptionalFailureIsDropped) {
    {
        LogCapture log;
        CloudPreload::Start(List(), 30, preloader);
        r1.Complete(false, nullptr);
        Frames(1);
        // Two other required fetches are still open at this point; one required failure ends the
        // preload without waiting for them.
        EXPECT_EQ(preloader->trace.back(), "failure");
        EXPECT_TRUE(log.Contains("Could not load CloudCachedObject "));
        EXPECT_TRUE(log.Contains("Venue."));
    }
    // The preloader is shared with the first half, so its trace must be emptied before the second
    // preload.
    preloader->trace.clear();
    ManualRoutine<Venue> rd, re;
    Obj d{false, rd.Delegate()}, e{false, re.Delegate()};
    CloudCachedObjectImportanceList list;
    list.Add(d, true);
    list.Add(e, false);
    CloudPreload::Start(list, 30, preloader);
    re.Complete(false, nullptr);  // the optional one
    Frames(1);
    rd.Complete(true, std::make_shared<Venue>());
    Frames(1);
    // The dropped optional entry reports nothing; the required one completes the total.
    EXPECT_EQ(preloader->trace,
              (std::vector<std::string>{"progress 0", "progress 100", "progress 100", "success"}));
}

TEST_F(PreloadTest, NothingCompletesFailsAtTheDeadlineSilently) {
    LogCapture log;
    CloudPreload::Start(List(), 30, preloader);  // 0.1 s frames: the deadline is 300 frames away
    // 30 s at 0.1 s a frame is 300 frames. Stopping at 298 and going on to 301 leaves room for
    // rounding on either side of the deadline.
    Frames(298);
    EXPECT_EQ(preloader->trace, (std::vector<std::string>{"progress 0"}));
    Frames(3);
    EXPECT_EQ(preloader->trace.back(), "failure");
    // Running out of time logs no load error, unlike the failed required fetch in the test above.
    EXPECT_FALSE(log.Contains("Could not load"));
    Frames(10);
    // The two entries are "progress 0" and "failure"; further frames must not report the end
    // again.
    EXPECT_EQ(preloader->trace.size(), 2u);
}

// ---- the service root's life ----

class TestAccount : public AccountService {
public:
    using AccountService::AccountService;
};

class TestRoot : public CloudServiceRoot {
public:
    using CloudServiceRoot::CloudServiceRoot;
    bool failInit = false;
    int resets = 0;
    // Created with the root and held apart from the root's own account pointer, so a test can
    // raise log-in changes even when enabling has failed.
    std::shared_ptr<TestAccount> testAccount = std::make_shared<TestAccount>(*this);
    ManualRoutine<Venue> constantsRoutine;
    Obj constants{false, constantsRoutine.Delegate()};
    std::vector<ICloudCachedObject*> important;

protected:
    void InitializeServices() override {
        // Assigned before the throw, so the failing case also checks that Account() is null
        // afterwards.
        account = testAccount;
        if (failInit) throw std::runtime_error("store service broke");
    }
    void SetServiceVersioning() override {}
    void ResetServices() override { ++resets; }
    void FetchConstantsNow(std::function<void()> afterFetch) override {
        // FetchNow goes to constantsRoutine, which leaves it to the test when afterFetch runs. The
        // result is ignored, so a failed fetch continues too.
        constants.Fetch([afterFetch](const auto&) { afterFetch(); }, FetchStyle::FetchNow);
    }
    ICloudCachedObject* ModelVersionsObject() override { return nullptr; }
    CloudCachedObjectImportanceList MakeCloudCachedObjectList(bool) override {
        CloudCachedObjectImportanceList list;
        // The list is built from plain pointers, so the objects must outlive the update pass.
        for (auto* o : important) list.Add(*o, true);
        return list;
    }
};

TEST_F(PreloadTest, RootEnablesFollowsLogOutsAndRunsTheUpdatePass) {
    auto http = std::make_shared<FakeHttpClient>();
    TestRoot root(http);
    EXPECT_FALSE(root.isServiceEnabled());
    root.DefaultEndpoint(APIEndpoint::Production);
    root.OnEnableService();
    EXPECT_TRUE(root.isServiceEnabled());
    EXPECT_EQ(root.CurrentEndpoint(), APIEndpoint::Production);
    EXPECT_EQ(&root.requestProvider(), static_cast<APIRequestProvider*>(&root));
    EXPECT_EQ(root.Venues(), nullptr);
    // A log-in must not reset the services; only the log-out that follows raises the count to 1.
    root.testAccount->OnPlayerlogInChange().Invoke(true);
    EXPECT_EQ(root.resets, 0);
    root.testAccount->OnPlayerlogInChange().Invoke(false);
    EXPECT_EQ(root.resets, 1);

    LogCapture log;
    ManualRoutine<Venue> held, empty;
    Obj heldObject{false, held.Delegate()}, emptyObject{false, empty.Delegate()};
    // With a value in one object and none in the other, the update pass should fetch only the
    // empty one.
    heldObject.SetCachedObject(std::make_shared<Venue>(), false);
    root.important = {&heldObject, &emptyObject};
    root.FetchConstantsThenCheckForUpdates(false);
    // Nothing may be fetched until the constants request has ended.
    EXPECT_EQ(empty.calls, 0);
    root.constantsRoutine.Complete(false, nullptr);  // whatever the outcome
    EXPECT_EQ(held.calls, 0);
    EXPECT_EQ(empty.calls, 1);
    EXPECT_TRUE(log.Contains("Updating Cloud Cached Object Venue"));

    root.OnDisableService();
    // After disabling, a log-out no longer reaches the root, so the count stays at 1.
    root.testAccount->OnPlayerlogInChange().Invoke(false);
    EXPECT_EQ(root.resets, 1);
}

TEST_F(PreloadTest, ARootWhoseServicesFailStaysDisabled) {
    LogCapture log;
    TestRoot root(std::make_shared<FakeHttpClient>());
    // Must be set before OnEnableService, which runs InitializeServices, where the flag is read.
    root.failInit = true;
    root.OnEnableService();
    EXPECT_FALSE(root.isServiceEnabled());
    EXPECT_EQ(root.Account(), nullptr);
    EXPECT_TRUE(log.Contains("store service broke"));
    // A root that failed to enable must not react to log-outs either.
    root.testAccount->OnPlayerlogInChange().Invoke(false);
    EXPECT_EQ(root.resets, 0);
}

}  // namespace
}  // namespace oudiro
