/*
 * Drives the engine through a headless session with a virtual clock and checks time, object
 * lifetime, update order, failure logging, quitting, saved settings and random ranges. Counter is
 * the probe component: tests hang a callback on it to act in the middle of a frame. Log
 * subscriptions go through the static EngineLog and not through the session, so scoped handles
 * hold them and end them with the test.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/EngineRandom.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

struct Counter : Component {
    explicit Counter(std::vector<std::string>* log = nullptr, std::string tag = {})
        : log(log), tag(std::move(tag)) {}
    // Counts before it calls back, so a callback sees the running update included: in its first
    // frame updates is already 1.
    void Update() override {
        ++updates;
        if (log) log->push_back(tag);
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override {
        destroyed = true;
        // The component's own flag goes away with it, so a test that looks after the destruction
        // has to read this outside one.
        if (destroyedOut) *destroyedOut = true;
    }
    int updates = 0;
    bool destroyed = false;
    bool* destroyedOut = nullptr;  // outlives the component
    std::function<void()> onUpdate;
    std::vector<std::string>* log;
    std::string tag;
};

TEST(EngineTest, VirtualClockStepsFrames) {
    HeadlessSession session(0.25);
    Engine& engine = session.engine;
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_EQ(engine.FrameCount(), 0u);
    engine.StepFrames(3);
    EXPECT_EQ(engine.FrameCount(), 3u);
    EXPECT_DOUBLE_EQ(engine.GameTime(), 0.75);
    EXPECT_DOUBLE_EQ(engine.DeltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(engine.RealTimeSinceStartup(), 0.75);
    // Five more steps of 0.25 take the time from 0.75 to 2.0, which makes frame 8. Quarters are
    // exact in binary, so no rounding error can add a ninth frame.
    engine.RunUntil(2.0);
    EXPECT_EQ(engine.FrameCount(), 8u);
    session.clock.SetDeltaTime(0.5);
    engine.SetTargetFrameRate(60);  // a virtual clock keeps its own step
    engine.Tick();
    EXPECT_DOUBLE_EQ(engine.GameTime(), 2.5);
    EXPECT_EQ(engine.TargetFrameRate(), 60);
}

TEST(EngineTest, OnlyOneEngineAtATime) {
    HeadlessSession session;
    // The session already holds a live engine, so constructing another has to throw.
    EXPECT_THROW(Engine(EngineOptions{}), std::logic_error);
}

TEST(EngineTest, ObjectsFindCreateDestroy) {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& a = scene.FindOrCreate("GlobalRoutine");
    EXPECT_EQ(&scene.FindOrCreate("GlobalRoutine"), &a);
    EXPECT_EQ(scene.Find("Other"), nullptr);
    auto& counter = a.AddComponent<Counter>();
    EXPECT_EQ(scene.FindFirstComponent<Counter>(), &counter);
    EXPECT_EQ(a.GetComponent<Counter>(), &counter);

    LivenessWatch objectWatch = a.Watch();
    // Pairs the raw pointer with the component's watch, so that Get() turns to null once the
    // component is destroyed instead of giving out a stale pointer.
    WeakRef<Counter> weak(&counter, counter.Watch());
    session.engine.Tick();
    EXPECT_EQ(counter.updates, 1);

    // Asked for between two frames, the destruction is carried out by the next Tick. Until then a
    // and counter may still be used, as the lines below do; after it only the watches, the weak
    // reference and the local flag may be read.
    a.Destroy();
    // Gone at once for finds; destroyed, and gone for watches, at the end of the frame.
    EXPECT_EQ(scene.Find("GlobalRoutine"), nullptr);
    EXPECT_EQ(scene.FindFirstComponent<Counter>(), nullptr);
    EXPECT_TRUE(objectWatch.IsAlive());
    EXPECT_FALSE(counter.destroyed);
    bool destroyed = false;
    counter.destroyedOut = &destroyed;
    counter.onUpdate = [] { ADD_FAILURE() << "updated after its destruction was asked for"; };
    session.engine.Tick();
    EXPECT_FALSE(objectWatch.IsAlive());
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_NE(&scene.FindOrCreate("GlobalRoutine"), nullptr);
}

TEST(EngineTest, UpdateOrderAndChangesDuringAFrame) {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    std::vector<std::string> log;
    auto& first = scene.CreateObject("first").AddComponent<Counter>(&log, "first");
    auto& second = scene.CreateObject("second").AddComponent<Counter>(&log, "second");
    first.onUpdate = [&] {
        // The count is already 1 while the first frame updates. The check also keeps the callback
        // from touching second in frame 2, when it is gone, and from creating another late object.
        if (session.engine.FrameCount() == 1) {
            second.Object().Destroy();  // not updated in this frame any more
            scene.CreateObject("late").AddComponent<Counter>(&log, "late");  // first updated next frame
        }
    };
    session.engine.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(EngineTest, ThrowingComponentIsLoggedAndOthersGoOn) {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    auto& bad = scene.CreateObject("bad").AddComponent<Counter>();
    bad.onUpdate = [] { throw std::runtime_error("broken update"); };
    // Created after bad and so updated after it: its count reaches 1 only if the loop goes on past
    // the exception.
    auto& good = scene.CreateObject("good").AddComponent<Counter>();
    std::vector<std::string> messages;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Exception) messages.push_back(m);
        });
    session.engine.Tick();
    sub.Remove();
    EXPECT_EQ(good.updates, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"broken update"});
}

TEST(EngineTest, ThrowingLogSubscriberDoesNotFailTheCaller) {
    int later = 0;
    ScopedSubscription bad = EngineLog::OnMessage().Add(
        [](const std::string&, const std::string&, LogType) { throw std::runtime_error("writer broken"); });
    // Subscribed second, so it would be called only after the failing handler.
    ScopedSubscription good =
        EngineLog::OnMessage().Add([&](const std::string&, const std::string&, LogType) { ++later; });
    EXPECT_NO_THROW(EngineLog::Error("x"));
    EXPECT_EQ(later, 0);  // the dispatch stopped at the failing writer
}

TEST(EngineTest, PauseAndQuitNotifications) {
    HeadlessSession session;
    std::vector<bool> pauses;
    int quits = 0;
    ScopedSubscription p = session.engine.OnPause.Add([&](bool v) { pauses.push_back(v); });
    ScopedSubscription q = session.engine.OnQuit.Add([&] { ++quits; });
    session.engine.SetPaused(true);
    // The state does not change here, so no notification follows and the list ends up as true,
    // false.
    session.engine.SetPaused(true);
    session.engine.SetPaused(false);
    auto& c = session.engine.GetScene().CreateObject("quitter").AddComponent<Counter>();
    c.onUpdate = [&] {
        // Counter has run once per frame, so this happens in frame 3, which is then the last one
        // Run makes.
        if (c.updates == 3) session.engine.Quit();
    };
    EXPECT_EQ(session.engine.Run(), 0);
    // Asking again after the run has ended must not raise OnQuit a second time.
    session.engine.Quit();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(session.engine.FrameCount(), 3u);
}

TEST(EngineTest, DataFolderSettingsAndDeviceId) {
    HeadlessSession session;
    Engine& engine = session.engine;
    EXPECT_EQ(engine.PersistentDataPath(), session.dataFolder.string());
    const std::string id = engine.DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(engine.DeviceUniqueIdentifier(), id);

    engine.Settings().SetInt("coins", 12);
    engine.Settings().SetFloat("volume", 0.1f);
    engine.Settings().SetString("name", "Layla");
    engine.Settings().SetString("retyped", "x");
    // A value of another type replaces the old one under the same key: after the reload the
    // integer is there and the string read falls back to its default.
    engine.Settings().SetInt("retyped", 3);
    ASSERT_TRUE(engine.Settings().Save());

    // Reopen the same folder: a new settings object and id read from disk.
    engine.SetPersistentDataPath(session.dataFolder);
    // Fetched after the folder change, because that call replaces the settings object.
    PlayerSettings& s = engine.Settings();
    EXPECT_EQ(s.GetInt("coins"), 12);
    // Compared exactly, with no tolerance: 0.1f must come back from the disk as the same float.
    EXPECT_EQ(s.GetFloat("volume"), 0.1f);
    EXPECT_EQ(s.GetString("name"), "Layla");
    EXPECT_EQ(s.GetInt("retyped"), 3);
    EXPECT_EQ(s.GetString("retyped", "none"), "none");
    EXPECT_EQ(s.GetInt("missing", -4), -4);
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(engine.DeviceUniqueIdentifier(), id);

    // Another folder is another device identity.
    auto other = session.dataFolder / "other";
    engine.SetPersistentDataPath(other);
    EXPECT_NE(engine.DeviceUniqueIdentifier(), id);
    EXPECT_FALSE(engine.Settings().HasKey("coins"));
}

TEST(EngineTest, CorruptSettingsFileStartsEmpty) {
    HeadlessSession session;
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before Settings() is called below.
    std::ofstream(session.dataFolder / PlayerSettings::FileName) << "{not json";
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    EXPECT_FALSE(session.engine.Settings().HasKey("x"));
}

TEST(EngineTest, RandomRangeStaysInBounds) {
    for (int i = 0; i < 1000; ++i) {
        // The integer upper bound is excluded, so the possible values are -2 to 2; the float upper
        // bound may be reached.
        const int v = EngineRandom::Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        const float f = EngineRandom::Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    // With equal bounds no value lies in the half-open range, and the bound itself is returned.
    EXPECT_EQ(EngineRandom::Range(4, 4), 4);
}

TEST(EngineTest, RandomRangeReachesEveryValueAndTheWidestRange) {
    // A generator stuck on part of its range, or a range mapped with an overflow, shows here.
    bool seen[5] = {};
    // Adding 2 maps the values -2 to 2 to the indexes 0 to 4. The chance that 2000 even draws miss
    // a given value is 0.8 to the power of 2000, so a failure here is not bad luck.
    for (int i = 0; i < 2000; ++i) seen[EngineRandom::Range(-2, 3) + 2] = true;
    for (const bool s : seen) EXPECT_TRUE(s);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so subtracting the bounds as
        // ints would overflow. 200 even draws that all have one sign are practically impossible.
        const int v = EngineRandom::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

}  // namespace
}  // namespace oudiro
