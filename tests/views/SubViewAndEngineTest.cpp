/*
 * Checks how a scene shows, hides, caches, animates and replaces sub-views, how tabs switch, and
 * how the engine object and its service registry start, pause and quit. The tests act through the
 * public calls and compare the order of the resulting steps with one shared trace, which views and
 * services append to. TakeTrace() returns the lines and empties the trace, so it also runs just
 * before an action whose lines are to be checked alone. Frames(n) advances the engine, and a
 * destruction or injected input shows its effect only after it.
 */
#include "ViewsTestSupport.h"

#include "engine/EngineLog.h"

namespace oudiro::Loomwork::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ViewsTest, OneSubViewAtATimeUnlessMultipleAreAllowed) {
    auto& scene = Views::ShowScene<SceneA>();
    auto& a = MakeView<TraceView>("a");
    auto& b = MakeView<OtherView>("b");
    scene.ShowSubView(a, true);
    // Drops the lines from showing a, so the next check holds only what the switch to b writes.
    TakeTrace();
    scene.ShowSubView(b, true);
    // With no transition, a hides completely before b starts to show, all inside the one
    // ShowSubView call.
    EXPECT_EQ(TakeTrace(), (Lines{"a.ViewWillHide", "a.ViewDidHide", "b.ViewWillShow", "b.ViewDidShow"}));
    EXPECT_EQ(scene.ActiveSubViews(), std::vector<View*>{&b});

    // The flag affects later shows only: b stays, and c and d join it, giving the list b, c, d.
    scene.allowMultipleSubviews = true;
    auto& c = MakeView<ThirdView>("c");
    auto& d = MakeView<TraceView>("d");
    scene.ShowSubView(c, false);
    scene.ShowSubView(d, false);
    TakeTrace();
    // Views are hidden from the newest to the oldest, and the result counts the views hidden.
    EXPECT_EQ(scene.HideAllSubViews(), 3);
    EXPECT_EQ(TakeTrace(), (Lines{"d.ViewWillHide", "d.ViewDidHide", "c.ViewWillHide", "c.ViewDidHide",
                                  "b.ViewWillHide", "b.ViewDidHide"}));
}

TEST_F(ViewsTest, HideAllSubViewsEndsWhenAViewIsListedTwice) {
    auto& scene = Views::ShowScene<SceneA>();
    scene.allowMultipleSubviews = true;
    auto& a = MakeView<TraceView>("a");
    // Keeps a alive after hiding, so that its destruction plays no part in emptying the list.
    a.destroyAfterHiding = false;
    scene.ShowSubView(a, false);
    scene.ShowSubView(a, false);  // visible already: listed twice
    EXPECT_EQ(scene.ActiveSubViews().size(), 2u);
    // Counts hidden views, not list entries: the first hide covers a, and its second entry must go
    // too or the loop would never end.
    EXPECT_EQ(scene.HideAllSubViews(), 1);
    EXPECT_TRUE(scene.ActiveSubViews().empty());
}

TEST_F(ViewsTest, CachedSubViewsAreReusedAndGoWithTheScenesHide) {
    auto& scene = Views::ShowScene<SceneA>();
    EngineObject& cacheObject = session.engine.GetScene().CreateObject("Assets", holder);
    auto& assets = cacheObject.AddComponent<AssetCache>();
    // The cache has to hold a template of the view type, because ShowCachedSubView is given only
    // the type.
    assets.AddAsset(MakeTemplate<TraceView>("Panel"));
    scene.assetCache = MakeWeak(&assets);
    auto& first = scene.ShowCachedSubView<TraceView>();
    // A cached view must outlive its hide, otherwise there would be no instance left to show
    // again.
    EXPECT_FALSE(first.destroyAfterHiding);
    scene.HideCachedSubView<TraceView>();
    // Gives a requested destruction the frame it would need, so the reuse check below means
    // something.
    Frames(1);
    auto& second = scene.ShowCachedSubView<TraceView>();
    EXPECT_EQ(&first, &second);
    // Toggling returns the new state. The view is visible here, so the calls give false and then
    // true, leaving it visible for the next part.
    EXPECT_FALSE(scene.ToggleCachedSubView<TraceView>().isVisible());
    EXPECT_TRUE(scene.ToggleCachedSubView<TraceView>().isVisible());

    // A plain sub-view stays inside the hidden scene; the cached one is destroyed at once.
    scene.allowMultipleSubviews = true;
    // Made from the same template but a separate instance from the cached view. Without the flag
    // above, showing it would hide the cached one.
    auto& plain = scene.ShowSubView<TraceView>(false);
    // Watches are taken while both views live; first must not be touched once the scene has
    // hidden.
    LivenessWatch cached = first.Watch(), kept = plain.Watch();
    // The scene has to survive its own hide, since plain is its child and is examined afterwards.
    scene.destroyAfterHiding = false;
    scene.Hide();
    Frames(1);
    EXPECT_FALSE(cached.IsAlive());
    EXPECT_TRUE(kept.IsAlive());
    // The scene's hide is not passed on to plain, which still reports itself visible under a
    // hidden parent.
    EXPECT_TRUE(plain.isVisible());
    EXPECT_EQ(plain.Object().Parent(), &scene.Object());
}

TEST_F(ViewsTest, SubViewAnimationsPlayForwardOnShowAndBackOnHide) {
    auto& scene = Views::ShowScene<SceneA>();
    auto& image = session.engine.GetScene().CreateObject("dim", canvas).AddComponent<Image>();
    image.color.a = 0;
    auto fade = std::make_shared<FadeAnimation>();
    fade->image = MakeWeak(&image);
    fade->duration = 0.2f;
    auto group = std::make_shared<ViewAnimationGroup>();
    group->animations = {fade};
    // The group is registered for the view type, not for an instance, so it applies to a because a
    // is a TraceView.
    scene.SetSubviewAnimation<TraceView>(group);
    auto& a = MakeView<TraceView>("a");
    scene.ShowSubView(a, false);
    Frames(3);
    EXPECT_FLOAT_EQ(image.color.a, 0);  // not asked to play
    a.destroyAfterHiding = false;
    a.Hide();
    scene.ShowSubView(a, true);
    // Three frames of 0.1 s cover the 0.2 s fade and leave one frame to spare.
    Frames(3);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    // Hiding the view directly, without going through the scene, is enough to play the group
    // backwards.
    a.Hide();
    Frames(3);
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(ViewsTest, ReplaceSubViewShowsTheNewOneOnceTheOldHasHidden) {
    auto& scene = Views::ShowScene<SceneA>();
    EngineObject& cacheObject = session.engine.GetScene().CreateObject("Assets", holder);
    auto& assets = cacheObject.AddComponent<AssetCache>();
    assets.AddAsset(MakeTemplate<OtherView>("Other"));
    scene.assetCache = MakeWeak(&assets);
    auto& a = MakeView<TraceView>("a", std::make_shared<TraceTransition>());
    scene.ShowSubView(a, false);
    // Lets the 0.5 s transition in finish, so the replacement starts from a settled view.
    Frames(7);
    OtherView* shown = nullptr;
    scene.ReplaceSubView<OtherView>(a, [&](OtherView& v) { shown = &v; });
    // The old view is still in its transition out, so the new one is not yet handed to the
    // callback.
    EXPECT_EQ(shown, nullptr);
    Frames(7);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(scene.ActiveSubViews(), std::vector<View*>{shown});
}

TEST_F(ViewsTest, TabsShowOneAtATimeAndPaintTheirButtons) {
    // Created inactive so that the tab list, label and content can be filled in before TabView
    // starts up at SetActive(true).
    EngineObject& root = session.engine.GetScene().CreateObject("Tabs", canvas, false);
    root.AddComponent<CanvasGroup>();
    auto& tv = root.AddComponent<TabView>();
    EngineObject& content = session.engine.GetScene().CreateObject("Content", &root);
    tv.tabContent = WeakRef<EngineObject>(&content, content.Watch());
    auto& label = session.engine.GetScene().CreateObject("Label", &root).AddComponent<Text>();
    tv.TabLabel = MakeWeak(&label);
    auto& first = MakeTemplate<TraceView>("First");
    auto& second = MakeTemplate<OtherView>("Second");
    std::vector<Image*> buttonImages;
    // Tab 0 is the TraceView template and tab 1 the OtherView template; the index checks below
    // rely on this order.
    for (auto* t : std::vector<View*>{&first, &second}) {
        EngineObject& b = session.engine.GetScene().CreateObject("Button", &root);
        buttonImages.push_back(&b.AddComponent<Image>());
        TabView::Tab tab;
        tab.tabButton = MakeWeak(&b.AddComponent<Button>());
        tab.tabViewTemplate = MakeWeak(t);
        tab.tabLabelValue = t->Object().Name();
        tv.tabs.push_back(tab);
    }
    root.SetActive(true);  // defaultTabIndex -1: no tab, every button deselected
    EXPECT_EQ(tv.CurrentTab(), nullptr);
    EXPECT_EQ(buttonImages[0]->color, tv.deselectedTabColor);
    EXPECT_EQ(buttonImages[1]->color, tv.deselectedTabColor);

    // Goes through the button's event, which proves that activating the TabView connected the
    // buttons. The view is created from its template and kept in loadedTabView.
    tv.tabs[0].tabButton->onClick.Invoke();
    View* shownFirst = tv.tabs[0].loadedTabView.Get();
    ASSERT_NE(shownFirst, nullptr);
    EXPECT_TRUE(shownFirst->isVisible());
    EXPECT_EQ(shownFirst->Object().Parent(), &content);
    EXPECT_EQ(buttonImages[0]->color, tv.selectedTabColor);
    EXPECT_EQ(label.GetText(), "First");
    TakeTrace();
    tv.tabs[0].tabButton->onClick.Invoke();  // the current tab: nothing
    EXPECT_EQ(TakeTrace(), Lines{});

    // Finds the tab by its view type, here index 1. The old tab hides before the new one shows,
    // and the trace uses type names for these views.
    OtherView* other = tv.ShowTab<OtherView>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TakeTrace(), (Lines{"TraceView.ViewWillHide", "TraceView.ViewDidHide", "OtherView.ViewWillShow",
                                  "OtherView.ViewDidShow"}));
    EXPECT_EQ(buttonImages[0]->color, tv.deselectedTabColor);
    EXPECT_EQ(tv.CurrentTabIndex(), 1);

    // Declared before the subscription, so it is destroyed after it and the callback never writes
    // to a dead vector.
    std::vector<std::string> warnings;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings.push_back(m);
        });
    // A type without a tab gives null and a warning, and the current tab stays as it was.
    EXPECT_EQ(tv.ShowTab<ThirdView>(), nullptr);
    EXPECT_EQ(warnings, Lines{"Could not load tab of type ThirdView"});
    EXPECT_EQ(tv.CurrentTabIndex(), 1);
}

// ---- the engine object and the service registry

class Service : public ILoomworkService {
public:
    explicit Service(std::string n = "s") : name(std::move(n)) {}
    std::string name;
    bool throwOnEnable = false, throwOnPause = false;
    void OnEnableService() override {
        Trace().push_back(name + ".enable");
        // Thrown after the trace line is written, so a failing call still shows that it was
        // reached.
        if (throwOnEnable) throw std::runtime_error("enable failed");
    }
    void OnDisableService() override { Trace().push_back(name + ".disable"); }
    void OnPauseService(bool paused) override {
        Trace().push_back(name + ".pause " + (paused ? "true" : "false"));
        if (throwOnPause) throw std::runtime_error("pause failed");
    }
};
// Behaves like Service but is a type of its own, which gives it a separate registry key.
class OtherService : public Service {
public:
    using Service::Service;
};
class ThirdService : public Service {
public:
    using Service::Service;
};

TEST_F(ViewsTest, RegistryKeepsPlacesAndLooksUpByExactKey) {
    auto a = std::make_shared<Service>("a");
    auto b = std::make_shared<Service>("b");
    auto c = std::make_shared<OtherService>("c");
    LoomworkEngine::RegisterServiceAs<Service>(a);
    LoomworkEngine::RegisterService(c);
    // Replacing keeps the slot: the list becomes b, c rather than c, b. The trace shows that a
    // gets no disable call.
    LoomworkEngine::RegisterServiceAs<Service>(b);  // takes a's place
    EXPECT_EQ(TakeTrace(), (Lines{"a.enable", "c.enable", "b.enable"}));
    EXPECT_EQ(LoomworkEngine::GetServices(), (std::vector<LoomworkEngine::ServicePtr>{b, c}));
    EXPECT_EQ(LoomworkEngine::GetService<Service>(false), b);
    EXPECT_EQ(LoomworkEngine::GetService<ThirdService>(false), nullptr);
    try {
        // The argument chooses what a missing service does: false returns null, true throws with
        // the type's name in the message.
        LoomworkEngine::GetService<ThirdService>(true);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Could not get Service of type ThirdService because it was not registered.");
    }
    // Registered under its own type only: not found by its base's key.
    LoomworkEngine::ResetRegistry();
    LoomworkEngine::RegisterService(c);
    EXPECT_EQ(LoomworkEngine::GetService<Service>(false), nullptr);
    // Clears what the reset and the new registration wrote, leaving only the unregister calls to
    // check.
    TakeTrace();
    EXPECT_TRUE(LoomworkEngine::UnregisterService<OtherService>());
    // The second call finds nothing and returns false, so c is disabled just once.
    EXPECT_FALSE(LoomworkEngine::UnregisterService<OtherService>());
    EXPECT_EQ(TakeTrace(), Lines{"c.disable"});
}

TEST_F(ViewsTest, AFailingEnableIsLoggedAndTheServiceStaysRegistered) {
    std::vector<std::string> log;
    ScopedSubscription sub = EngineLog::OnMessage().Add(
        [&](const std::string& m, const std::string&, LogType) { log.push_back(m); });
    auto a = std::make_shared<Service>("a");
    a->throwOnEnable = true;
    // The exception is caught inside registration and becomes two log messages, the first with its
    // text and the second naming the service type.
    EXPECT_NO_THROW(LoomworkEngine::RegisterService(a));
    EXPECT_EQ(LoomworkEngine::GetService<Service>(false), a);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("enable failed"), std::string::npos);
    EXPECT_NE(log[1].find("Service"), std::string::npos);
}

TEST_F(ViewsTest, EngineObjectStartsTheSceneAndForwardsPauseAndQuitInRegistryOrder) {
    // Starts from an empty Views, so the scene found below can only come from the engine object.
    Views::Reset();
    // Inactive until its fields are set, because activation runs the start-up that reads them.
    EngineObject& root = session.engine.GetScene().CreateObject("Loomwork", nullptr, false);
    auto& engineObject = root.AddComponent<LoomworkEngine>();
    engineObject.viewCache = cache;
    engineObject.startingViewType = TypeReference(&ClassTypeOf<SceneB>());
    int initialized = 0, backs = 0;
    ScopedSubscription s1 = LoomworkEngine::OnInitialize().Add([&] { ++initialized; });
    ScopedSubscription s2 = LoomworkEngine::OnBackButton().Add([&] { ++backs; });
    ScopedSubscription s3 = LoomworkEngine::OnPause().Add(
        [](bool p) { Trace().push_back(std::string("OnPause ") + (p ? "true" : "false")); });
    ScopedSubscription s4 = LoomworkEngine::OnQuit().Add([] { Trace().push_back("OnQuit"); });
    root.SetActive(true);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(session.engine.TargetFrameRate(), 60);
    // Initialization happens inside SetActive, but the starting scene appears only during the next
    // frame.
    EXPECT_EQ(Views::currentScene(), nullptr);
    Frames(1);
    ASSERT_NE(Views::CurrentSceneAs<SceneB>(), nullptr);
    EXPECT_EQ(Views::currentScene()->Object().Parent(), &root);

    LoomworkEngine::RegisterService(std::make_shared<Service>("1"));
    LoomworkEngine::RegisterService(std::make_shared<OtherService>("2"));
    LoomworkEngine::RegisterService(std::make_shared<ThirdService>("3"));
    TakeTrace();
    // An injected pause is delivered while a frame runs. Services hear it in registration order,
    // and the event follows last.
    session.Platform().InjectPause(true);
    Frames(1);
    EXPECT_EQ(TakeTrace(), (Lines{"1.pause true", "2.pause true", "3.pause true", "OnPause true"}));

    // A failing service stops the walk: later ones and the event are not reached.
    LoomworkEngine::GetService<OtherService>(true)->throwOnPause = true;
    // Called directly so the exception reaches the test. Unlike a failing enable, a failing pause
    // is not caught.
    EXPECT_THROW(engineObject.Pause(false), std::runtime_error);
    EXPECT_EQ(TakeTrace(), (Lines{"1.pause false", "2.pause false"}));

    // No key-up follows, so the key counts as held over the three frames.
    session.Platform().Inject({InputEventType::KeyDown, {}, 0, KeyCode::Escape});
    Frames(3);
    EXPECT_EQ(backs, 1);  // held down: once

    // Quitting works within the call, with no frame needed: services are disabled in registration
    // order before OnQuit is raised.
    session.engine.Quit();
    EXPECT_EQ(TakeTrace(), (Lines{"1.disable", "2.disable", "3.disable", "OnQuit"}));
}

TEST_F(ViewsTest, SkippingTheStartingSceneLeavesNoneCurrent) {
    Views::Reset();
    EngineObject& root = session.engine.GetScene().CreateObject("Loomwork", nullptr, false);
    auto& engineObject = root.AddComponent<LoomworkEngine>();
    engineObject.viewCache = cache;
    engineObject.skipStartingScene = true;
    root.SetActive(true);
    // The starting scene in the test above is there after one frame, so two are enough to show
    // that none comes.
    Frames(2);
    EXPECT_EQ(Views::currentScene(), nullptr);
}

}  // namespace
}  // namespace oudiro::Loomwork::testing
