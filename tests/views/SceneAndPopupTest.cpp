/*
 * Drives the static Views and View managers with small test scenes and popups, and checks which
 * view is current, visible, listed or able to take input after each step. Scene tests follow one
 * change from the old scene to the new, with and without a fade; popup tests cover background
 * styles, queueing, tags and replacement; the last test covers the back-key stack that popups
 * share with other actions. Checks made straight after a call show what the call itself did, while
 * Frames(n) lets fades and destruction proceed. New views are copied from templates in the cache,
 * so a style set on a template affects popups shown afterwards.
 */
#include "ViewsTestSupport.h"

namespace oudiro::Loomwork::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ViewsTest, FirstSceneIsCurrentBeforeItShowsAndNothingStaysTransitioning) {
    Scene* seen = nullptr;
    ScopedSubscription sub = Views::OnSceneWillShow().Add([&](Scene& s) { seen = &s; });
    auto& a = Views::ShowScene<SceneA>();
    sub.Remove();
    EXPECT_EQ(seen, &a);
    EXPECT_EQ(Views::currentScene(), &a);
    // With no earlier scene to hide, the whole change is finished when ShowScene returns.
    EXPECT_FALSE(Views::isSceneTransitioning());
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(a.Object().Name(), "SceneA");  // no "(Clone)"
    EXPECT_EQ(a.Object().Parent(), canvas);
}

TEST_F(ViewsTest, ChangeWithoutATransitionShowsTheNewSceneWhileTheOldIsStillCurrent) {
    auto& a = Views::ShowScene<SceneA>();
    // The listener is attached before the change, so its place in the trace shows that it runs
    // after the view's own ViewDidHide and before the manager's OnSceneDidHide.
    a.OnViewDidHide.Add([](View&) { Trace().push_back("early OnViewDidHide"); });
    ScopedSubscription did = Views::OnSceneDidHide().Add(
        [](Scene& s) { Trace().push_back("OnSceneDidHide " + s.Object().Name()); });
    ScopedSubscription probe =
        Views::OnSceneWillShow().Add([](Scene&) { Trace().push_back("OnSceneWillShow"); });
    // Discards what showing the first scene recorded, so the comparison below covers the change
    // alone.
    TakeTrace();
    auto& b = Views::ShowScene<SceneB>();
    // Without a transition, the old scene finishes hiding before the new one gets ViewWillShow;
    // OnSceneWillShow comes ahead of both.
    EXPECT_EQ(TakeTrace(),
              (Lines{"OnSceneWillShow", "SceneA.ViewWillHide", "SceneA.ViewDidHide", "early OnViewDidHide",
                     "OnSceneDidHide SceneA", "SceneB.ViewWillShow", "SceneB.ViewDidShow"}));
    EXPECT_EQ(Views::currentScene(), &b);
    EXPECT_FALSE(Views::isSceneTransitioning());
    did.Remove();
    probe.Remove();
}

// Notes the current scene from inside ViewWillShow. A check after ShowScene would come too late,
// since the new scene is current by then.
class WatchingScene : public SceneA {
public:
    Scene* currentAtWillShow = nullptr;

protected:
    void ViewWillShow() override {
        currentAtWillShow = Views::currentScene();
        SceneA::ViewWillShow();
    }
};

TEST_F(ViewsTest, InsideTheNewScenesWillShowTheOldSceneIsStillCurrent) {
    // Registration outlasts the test, so a repeated run in the same process must find the type and
    // skip this.
    if (!TypeRegistry::Instance().Of<WatchingScene>())
        TypeRegistry::Instance().Register<WatchingScene, SceneA>("Tests.WatchingScene", "Tests");
    // ShowScene creates scenes from the cache, so a type without a template there cannot be shown.
    cache.AddScene(MakeTemplate<WatchingScene>("Watching"));
    auto& b = Views::ShowScene<SceneB>();
    auto& w = Views::ShowScene<WatchingScene>();
    EXPECT_EQ(w.currentAtWillShow, &b);
    EXPECT_EQ(Views::currentScene(), &w);
}

TEST_F(ViewsTest, ASecondChangeDuringASceneFadeThrowsAndItsSceneIsDestroyed) {
    auto& a = Views::ShowScene<SceneA>();
    // Set on the scene that is about to leave, this spreads the change over several frames. When
    // ShowScene returns, B is already current but not yet visible, unlike in a change without a
    // transition.
    a.transition = std::make_shared<SceneFadeTransition>();
    auto& b = Views::ShowScene<SceneB>();
    b.transition = std::make_shared<SceneFadeTransition>();
    EXPECT_TRUE(Views::isSceneTransitioning());
    EXPECT_EQ(Views::currentScene(), &b);
    EXPECT_FALSE(b.isVisible());
    // Other SceneA objects may exist already, so the count is compared with itself after the
    // failed call and not with a fixed number.
    auto count = session.engine.GetScene().FindObjectsOfType<SceneA>(true).size();
    try {
        Views::ShowScene<SceneA>();
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "trying to show a scene while it's already transitioning");
    }
    EXPECT_EQ(session.engine.GetScene().FindObjectsOfType<SceneA>(true).size(),
              count);  // the new one is gone
    // The pointer is taken while the fade runs and is still read after it ends: this fade view is
    // switched off when done, not destroyed.
    FadeView* fade = FadeView::instance();
    Frames(2);
    EXPECT_TRUE(fade->Object().ActiveSelf());
    Frames(3);  // 0.35 s of fading to opaque
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(Views::isSceneTransitioning());
    Frames(5);
    EXPECT_FLOAT_EQ(fade->FadeImage()->color.a, 0);
    EXPECT_FALSE(fade->Object().ActiveSelf());
}

TEST_F(ViewsTest, AHiddenCurrentSceneDoesNotLockTheManager) {
    auto& a = Views::ShowScene<SceneA>();
    // The scene hides outside a scene change and is kept alive. The next ShowScene must not wait
    // for it to hide again, or the manager would stay in transition and refuse later changes.
    a.destroyAfterHiding = false;
    a.Hide();
    auto& b = Views::ShowScene<SceneB>();
    EXPECT_FALSE(Views::isSceneTransitioning());
    EXPECT_TRUE(b.isVisible());
    EXPECT_NO_THROW(Views::ShowScene<SceneA>());
}

TEST_F(ViewsTest, SetSceneAndTypeQueries) {
    cache.AddScene(MakeTemplate<SceneBChild>("SceneBChild"));
    auto& b = Views::ShowScene<SceneB>();
    // SetScene returns the current scene when its type is exactly the one asked for.
    // IsCurrentSceneOfType is wider and accepts base classes, as the next line shows with Scene.
    EXPECT_EQ(&Views::SetScene<SceneB>(), &b);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<Scene>());
    EXPECT_EQ(Views::CurrentSceneAs<SceneA>(), nullptr);
    auto& child = Views::ShowScene<SceneBChild>();
    EXPECT_TRUE(Views::IsCurrentSceneOfType<SceneB>());
    // The current scene is a subclass of SceneB, not exactly it: a new SceneB is shown.
    auto& again = Views::SetScene<SceneB>();
    EXPECT_NE(static_cast<Scene*>(&again), static_cast<Scene*>(&child));
    try {
        // The overload taking a run-time type accepts any class, so asking for one that has no
        // scene in the cache is found out only by this exception.
        Views::ShowScene(ClassTypeOf<TraceView>());
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(
            e.what(),
            "Could not instantiate Scene of type Tests.TraceView because it is not registered in the "
            "Loomwork's View Cache.");
    }
}

// ---- popups

struct StyleCase {
    // What one style must produce: whether a background exists, its opacity once faded in, whether
    // a tap or the back key hides the popup, and whether the back key is enabled while the popup
    // is open.
    PopupFadeStyle style;
    bool background;
    float alpha;
    bool tapHides;
    bool backHides;
    bool backEnabled;
};

TEST_F(ViewsTest, PopupFadeStyleTable) {
    const StyleCase cases[] = {
        {PopupFadeStyle::None, false, 0, false, false, false},
        {PopupFadeStyle::FadeBackground, true, 0.5f, false, false, false},
        {PopupFadeStyle::FadeBackgroundAndHideOnInteract, true, 0.5f, true, true, true},
        {PopupFadeStyle::HideOnInteract, true, 0, true, true, true},
    };
    Views::ShowScene<SceneA>();
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // Either input may close the popup, so each gets a popup of its own.
        for (bool viaTap : {true, false}) {
            auto* tmpl = dynamic_cast<PopupA*>(
                cache.popupAssets.FindAssetOfType(&ClassTypeOf<PopupA>(), false)->Template());
            // The style goes on the template because the popup shown next is copied from it; it is
            // set back to None at the end of the pass.
            tmpl->fadeStyle = c.style;
            auto& popup = View::ShowPopup<PopupA>();
            // The popup may be destroyed as frames run. The watch is asked first below, and the
            // popup is read only if it still lives.
            LivenessWatch alive = popup.Watch();
            Frames(4);
            FadeView* fade = popup.fadeView();
            // HideOnInteract has a background too, with opacity 0: it cannot be seen but still
            // receives raycasts.
            EXPECT_EQ(fade != nullptr, c.background);
            if (fade) {
                EXPECT_FLOAT_EQ(fade->FadeImage()->color.a, c.alpha);
                EXPECT_TRUE(fade->raycastEnabled());
                EXPECT_EQ(fade->Object().Parent(), popup.Object().Parent());
                // The background is the sibling directly before its popup, which keeps it behind
                // that popup and in front of whatever was there earlier.
                EXPECT_EQ(fade->Object().GetSiblingIndex() + 1, popup.Object().GetSiblingIndex());
            }
            EXPECT_EQ(MobileDeviceShortcuts::BackButtonEnabled(), c.backEnabled);
            if (viaTap) {
                session.Platform().Tap({540, 960});
                Frames(1);
                EXPECT_EQ(!alive.IsAlive() || !popup.isVisible(), c.tapHides);
            } else {
                PressBack();
                EXPECT_EQ(!alive.IsAlive() || !popup.isVisible(), c.backHides);
            }
            // Popups that ignored the input are hidden by hand, so each pass ends with an empty
            // list and the back key enabled again.
            if (alive.IsAlive()) popup.Hide();
            Frames(5);
            EXPECT_TRUE(View::popups().empty());
            EXPECT_TRUE(MobileDeviceShortcuts::BackButtonEnabled());
            tmpl->fadeStyle = PopupFadeStyle::None;
        }
    }
    // Every background faded out and went.
    EXPECT_EQ(session.engine.GetScene().FindObjectsOfType<FadeView>(true).size(), 1u);
}

TEST_F(ViewsTest, SceneTakesNoInputUntilTheLastPopupStartsHiding) {
    auto& scene = Views::ShowScene<SceneA>();
    auto& a = View::ShowPopup<PopupA>();
    auto& b = View::ShowPopup<PopupB>();
    EXPECT_FALSE(scene.isInteractable());
    // The list runs from oldest to newest, so back() is the popup on top.
    EXPECT_EQ(View::popups(), (std::vector<Popup*>{&a, &b}));
    EXPECT_TRUE(Popup::isPopupShown());
    b.Hide();
    EXPECT_FALSE(Popup::isPopupShown());  // cleared by the newest's hide though A is open
    EXPECT_FALSE(scene.isInteractable());
    a.Hide();
    EXPECT_TRUE(scene.isInteractable());

    // This flag overrides the block that an open popup puts on the scene.
    scene.isAlwaysInteractable = true;
    View::ShowPopup<PopupA>();
    EXPECT_TRUE(scene.isInteractable());
}

TEST_F(ViewsTest, ShowPopupHidesOpenOnesOfItsTypeOrEnqueuesThem) {
    Views::ShowScene<SceneA>();
    // One popup of a derived type and one of an unrelated type are open, so the next request for
    // PopupA must hide the first and leave the second.
    auto& child = View::ShowPopup<PopupAChild>();
    auto& b = View::ShowPopup<PopupB>();
    // By type: derived types count.
    auto& a = View::ShowPopup<PopupA>();
    EXPECT_FALSE(child.isVisible());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(View::popups(), (std::vector<Popup*>{&b, &a}));
    // By run-time type: only the exact type.
    auto& child2 = View::ShowPopup(ClassTypeOf<PopupAChild>());
    EXPECT_TRUE(a.isVisible());
    View::ShowPopup(ClassTypeOf<PopupA>());
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(child2.isVisible());
    // Enqueued: deactivated, still open and listed.
    auto& top = View::ShowPopup<PopupB>(true);
    EXPECT_FALSE(b.Object().ActiveSelf());
    EXPECT_TRUE(b.isVisible());
    // A popup set aside still counts as shown, although its object is inactive.
    EXPECT_TRUE(View::IsPopupShown<PopupAChild>());
    EXPECT_EQ(View::popups().back(), &top);
}

TEST_F(ViewsTest, AQueuedPopupBringsTheSetAsideOnesBackInOrderWhenItHides) {
    auto& scene = Views::ShowScene<SceneA>();
    auto* tmplA =
        dynamic_cast<PopupA*>(cache.popupAssets.FindAssetOfType(&ClassTypeOf<PopupA>(), false)->Template());
    // Only the first popup gets a background: the template is reset right after it is created,
    // before any other copy is made.
    tmplA->fadeStyle = PopupFadeStyle::FadeBackground;
    auto& a = View::ShowPopup<PopupA>();
    tmplA->fadeStyle = PopupFadeStyle::None;
    auto& b = View::ShowPopup<PopupB>();
    Frames(4);
    FadeView* fade = a.fadeView();
    ASSERT_NE(fade, nullptr);
    auto& queued = View::ShowPopup<PopupAChild>(true);
    EXPECT_FALSE(a.Object().ActiveSelf());
    EXPECT_FALSE(b.Object().ActiveSelf());
    // The background is set aside together with its popup; left active, it would still cover the
    // scene.
    EXPECT_FALSE(fade->Object().ActiveSelf());

    queued.Hide();
    // The waiting popups are checked after one frame; they return in their old order, and the
    // scene stays blocked because they are open again.
    Frames(1);
    EXPECT_TRUE(a.Object().ActiveSelf());
    EXPECT_TRUE(b.Object().ActiveSelf());
    EXPECT_TRUE(fade->Object().ActiveSelf());
    EXPECT_EQ(View::popups(), (std::vector<Popup*>{&a, &b}));
    EXPECT_FALSE(scene.isInteractable());
    b.Hide();
    a.Hide();
    EXPECT_TRUE(scene.isInteractable());

    // One hidden while set aside stays gone when the queued popup hides.
    auto& c = View::ShowPopup<PopupA>();
    auto& d = View::ShowPopup<PopupB>();
    auto& second = View::ShowPopup<PopupAChild>(true);
    // This popup is hidden while inactive, so it must leave the list at once or the next hide
    // would bring it back.
    d.Hide();
    Frames(1);
    second.Hide();
    Frames(1);
    EXPECT_TRUE(c.Object().ActiveSelf());
    EXPECT_EQ(View::popups(), std::vector<Popup*>{&c});
}

TEST_F(ViewsTest, HideByTagTogglingAndHidePopups) {
    Views::ShowScene<SceneA>();
    auto& tagged = View::ShowPopup<PopupA>();
    tagged.SetIdentifierTag("shop");
    auto& untagged = View::ShowPopup<PopupB>();
    // No open popup carries this tag, so nothing is hidden.
    View::HidePopupsByTag(std::string("other"));
    EXPECT_TRUE(tagged.isVisible());
    // Passing no tag selects the popups that have none; it does not mean every popup.
    View::HidePopupsByTag(std::nullopt);
    EXPECT_FALSE(untagged.isVisible());
    EXPECT_TRUE(tagged.isVisible());
    View::HidePopupsByTag(std::string("shop"));
    EXPECT_FALSE(tagged.isVisible());

    PopupB* shown = nullptr;
    // The argument works both ways: when null, a popup is shown and stored in it and the result is
    // true; when set, something is hidden, it becomes null and the result is false.
    EXPECT_TRUE(View::TogglePopup<PopupB>(shown));
    ASSERT_NE(shown, nullptr);
    auto& other = View::ShowPopup<PopupA>();
    EXPECT_FALSE(View::TogglePopup<PopupB>(shown));  // hides the newest, whatever its type
    EXPECT_EQ(shown, nullptr);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(View::HidePopups({&ClassTypeOf<PopupB>()}));
    EXPECT_TRUE(View::popups().empty());
    // With nothing open, this reports false instead of failing.
    EXPECT_FALSE(View::HideLastPopup());
}

TEST_F(ViewsTest, CloseRunsOnCloseButTheBackKeyDoesNot) {
    Views::ShowScene<SceneA>();
    auto* tmpl =
        dynamic_cast<PopupA*>(cache.popupAssets.FindAssetOfType(&ClassTypeOf<PopupA>(), false)->Template());
    tmpl->fadeStyle = PopupFadeStyle::FadeBackgroundAndHideOnInteract;
    int closed = 0;
    View::ShowPopup<PopupA>().SetOnCloseAction([&] { ++closed; });
    // The back key hides the popup without going through Close, so the action set above does not
    // run; calling Close directly runs it once.
    PressBack();
    EXPECT_TRUE(View::popups().empty());
    EXPECT_EQ(closed, 0);
    View::ShowPopup<PopupA>().SetOnCloseAction([&] { ++closed; });
    View::popups().back()->Close();
    EXPECT_EQ(closed, 1);
}

TEST_F(ViewsTest, ReplacePopupReopensTheOriginalOnlyWhenAsked) {
    Views::ShowScene<SceneA>();
    auto& first = View::ShowPopup<PopupA>();
    LivenessWatch firstAlive = first.Watch();
    // Passing true keeps the original hidden but alive, so that hiding the replacement can show it
    // again. Passing false, as further down, lets it be destroyed.
    auto& replacement = first.ReplacePopup<PopupB>(true);
    EXPECT_FALSE(first.isVisible());
    // A frame is run so that a pending destruction would have happened before the watch is asked.
    Frames(1);
    EXPECT_TRUE(firstAlive.IsAlive());
    replacement.Hide();
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(View::popups(), std::vector<Popup*>{});  // the reopened one is not listed again

    auto& second = View::ShowPopup<PopupA>();
    LivenessWatch secondAlive = second.Watch();
    second.ReplacePopup<PopupB>(false);
    Frames(1);
    EXPECT_FALSE(secondAlive.IsAlive());
}

// ---- the back key

TEST_F(ViewsTest, BackKeyCases) {
    auto& scene = Views::ShowScene<SceneA>();
    // A running total for the whole test: 2 after the first block, then 3, 4 and 5. An extra press
    // added early shifts the later numbers.
    int tableBack = 0;
    // An action is identified by its owner and name. The removals below pass an empty callback and
    // still find their entry.
    BackAction table{&scene, "OnBack", [&] { ++tableBack; }};
    PressBack();  // empty stack: nothing
    MobileDeviceShortcuts::AddActionToStack(table);

    auto* tmpl =
        dynamic_cast<PopupA*>(cache.popupAssets.FindAssetOfType(&ClassTypeOf<PopupA>(), false)->Template());
    tmpl->fadeStyle = PopupFadeStyle::FadeBackgroundAndHideOnInteract;
    // The popup's own hide action lands above the table's, so the first press closes the popup and
    // only the second reaches the table.
    View::ShowPopup<PopupA>();
    PressBack();
    EXPECT_TRUE(View::popups().empty());
    EXPECT_EQ(tableBack, 0);
    PressBack();
    EXPECT_EQ(tableBack, 1);
    PressBack();  // the action stays: it runs again
    EXPECT_EQ(tableBack, 2);

    // A FadeBackground popup switches the key off until it starts hiding.
    tmpl->fadeStyle = PopupFadeStyle::FadeBackground;
    auto& blocking = View::ShowPopup<PopupA>();
    PressBack();
    PressBack();
    EXPECT_EQ(tableBack, 2);
    EXPECT_TRUE(blocking.isVisible());
    // A hide-on-interact popup above it switches the key on again.
    cache.popupAssets.FindAssetOfType(&ClassTypeOf<PopupB>(), false);
    auto* tmplB =
        dynamic_cast<PopupB*>(cache.popupAssets.FindAssetOfType(&ClassTypeOf<PopupB>(), false)->Template());
    tmplB->fadeStyle = PopupFadeStyle::HideOnInteract;
    View::ShowPopup<PopupB>();
    EXPECT_TRUE(MobileDeviceShortcuts::BackButtonEnabled());
    PressBack();  // hides B
    EXPECT_EQ(View::popups(), std::vector<Popup*>{&blocking});
    // Once the blocking popup starts hiding, the key works again and the table action is on top:
    // the total goes from 2 to 3.
    blocking.Hide();
    PressBack();
    EXPECT_EQ(tableBack, 3);

    // A must-answer popup under a dismissable one: the first press closes the dismissable one,
    // later presses reach nothing beneath the must-answer popup.
    tmpl->fadeStyle = PopupFadeStyle::FadeBackground;
    auto& mustAnswer = View::ShowPopup<PopupA>();
    View::ShowPopup<PopupB>();
    PressBack();
    EXPECT_EQ(View::popups(), std::vector<Popup*>{&mustAnswer});
    PressBack();
    PressBack();
    EXPECT_EQ(tableBack, 3);
    EXPECT_TRUE(mustAnswer.isVisible());
    mustAnswer.Hide();
    PressBack();
    EXPECT_EQ(tableBack, 4);

    // Pushed twice, removed once: one entry stays. A push while off switches the key on.
    MobileDeviceShortcuts::AddActionToStack(table);
    // Only one of the two equal entries is removed, so pushes and removals must be paired.
    MobileDeviceShortcuts::RemoveActionFromStack(BackAction{&scene, "OnBack", {}});
    EXPECT_EQ(MobileDeviceShortcuts::onBackStack().size(), 1u);
    // Switched off directly here, without a popup; the press is ignored until the push below turns
    // the key on again.
    MobileDeviceShortcuts::EnableBackButton(false);
    PressBack();
    EXPECT_EQ(tableBack, 4);
    MobileDeviceShortcuts::AddActionToStack(BackAction{&scene, "Other", [] {}});
    EXPECT_TRUE(MobileDeviceShortcuts::BackButtonEnabled());
    // Taking this entry off puts the table action back on top for the held-key check.
    MobileDeviceShortcuts::RemoveActionFromStack(BackAction{&scene, "Other", {}});

    // Held down: runs once.
    session.Platform().Inject({InputEventType::KeyDown, {}, 0, KeyCode::Escape});
    Frames(3);
    session.Platform().Inject({InputEventType::KeyUp, {}, 0, KeyCode::Escape});
    Frames(1);
    EXPECT_EQ(tableBack, 5);
    EXPECT_EQ(session.engine.SleepTimeout(), -1);
}

}  // namespace
}  // namespace oudiro::Loomwork::testing
