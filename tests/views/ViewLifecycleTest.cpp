/*
 * Checks the life of a single view from show to destruction, then the transitions, animation
 * groups and shared singletons around it. Overridden hooks and subscribed events write to the same
 * trace, so one list shows how they interleave. A frame is 0.1 s, and frame counts are chosen
 * against tween lengths, often with a frame or more to spare. Views are destroyed after hiding by
 * default, so tests that reuse a view clear destroyAfterHiding first.
 */
#include "ViewsTestSupport.h"
#include "engine/EngineLog.h"
#include "views/PersistentObject.h"
#include "views/ViewTransitions.h"

namespace oudiro::Loomwork::testing {
namespace {

using Lines = std::vector<std::string>;

// A request that ends only when the test calls finish, and that counts its cancellations.
class FakeRequest : public IRequest {
public:
    std::function<void()> finish;
    int cancels = 0;
    void ContinueWith(std::function<void()> onFinish) override { finish = std::move(onFinish); }
    void Cancel() override {
        ++cancels;
        // Dropping the callback means a cancelled request can no longer report completion.
        finish = nullptr;
    }
};

// Writes the events next to the hooks, as name.OnViewWillShow beside name.ViewWillShow. Each
// callback copies the name because it outlives this call.
void Subscribe(View& v, const std::string& name) {
    v.OnViewWillShow.Add([name](View&) { Trace().push_back(name + ".OnViewWillShow"); });
    v.OnViewDidShow.Add([name](View&) { Trace().push_back(name + ".OnViewDidShow"); });
    v.OnViewWillHide.Add([name](View&) { Trace().push_back(name + ".OnViewWillHide"); });
    v.OnViewDidHide.Add([name](View&) { Trace().push_back(name + ".OnViewDidHide"); });
    v.OnViewWillClose.Add([name](View&) { Trace().push_back(name + ".OnViewWillClose"); });
}

TEST_F(ViewsTest, ShowAndHideWithATransitionRunInTheFixedOrder) {
    auto& v = MakeView<TraceView>("v", std::make_shared<TraceTransition>());
    Subscribe(v, "v");
    // Taken up front, since v itself may not be read after its destruction at the end.
    LivenessWatch alive = v.Watch();
    v.Show();
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewWillShow", "v.OnViewWillShow", "BeforeTransitionIn",
                                  "v.ViewWillTransitionIn 0.5"}));
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(v.isTransitioning());
    Frames(1);
    EXPECT_EQ(TakeTrace(), (Lines{"BeforeTransitionIn"}));  // the tween's start
    // Six frames in all, 0.6 s, cover the 0.5 s transition and its start.
    Frames(5);
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewDidShow", "v.OnViewDidShow"}));
    EXPECT_FALSE(v.isTransitioning());
    v.Hide();
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewWillHide", "v.OnViewWillHide", "v.ViewWillTransitionOut 0.5"}));
    // Input is cut off as soon as hiding starts, not when the transition out ends.
    EXPECT_FALSE(v.isInteractable());
    Frames(6);
    EXPECT_EQ(TakeTrace(),
              (Lines{"AfterTransitionOut", "v.ViewDidHide", "v.OnViewDidHide", "v.OnViewWillClose"}));
    EXPECT_FALSE(alive.IsAlive());
}

TEST_F(ViewsTest, WithoutATransitionTheDidStepFollowsInTheSameCall) {
    auto& v = MakeView<TraceView>("v");
    Subscribe(v, "v");
    v.Show();
    v.Show();  // already visible: nothing
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewWillShow", "v.OnViewWillShow", "v.ViewDidShow", "v.OnViewDidShow"}));
    EXPECT_TRUE(v.isInteractable());
    v.Hide();
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewWillHide", "v.OnViewWillHide", "v.ViewDidHide", "v.OnViewDidHide",
                                  "v.OnViewWillClose"}));
    // Destruction is only requested at this point, so v can still be read until the next frame.
    EXPECT_TRUE(v.Object().IsDestroyRequested());

    auto& kept = MakeView<TraceView>("k");
    kept.destroyAfterHiding = false;
    Subscribe(kept, "k");
    EXPECT_TRUE(kept.Toggle());
    EXPECT_FALSE(kept.Toggle());
    TakeTrace();
    // A requested destruction would take effect in this frame, so surviving it shows that none was
    // requested.
    Frames(1);
    EXPECT_TRUE(kept.IsAlive());
    kept.Show();  // shown again after hiding
    EXPECT_TRUE(kept.isVisible());
}

TEST_F(ViewsTest, DisablingDuringTheTransitionOutKillsItAndTheViewStaysHiding) {
    auto& v = MakeView<TraceView>("v", std::make_shared<TraceTransition>());
    v.Show();
    // 0.7 s completes the transition in; the 0.2 s after Hide() then stops partway through the 0.5
    // s transition out.
    Frames(7);
    v.Hide();
    Frames(2);
    TakeTrace();
    v.Object().SetActive(false);
    v.Object().SetActive(true);
    // One second is well past the rest of the transition, so an empty trace shows that
    // reactivation did not resume it.
    Frames(10);
    EXPECT_EQ(TakeTrace(), Lines{});
    EXPECT_FALSE(v.isVisible());
    // The did step is what clears this state, and it never ran, so the view is neither visible nor
    // settled.
    EXPECT_TRUE(v.isTransitioning());
}

TEST_F(ViewsTest, HidingWhileShowingLetsTheShowTweenFinishItsDidStep) {
    auto& v = MakeView<TraceView>("v", std::make_shared<TraceTransition>());
    v.destroyAfterHiding = false;
    v.Show();
    Frames(2);
    // Starts 0.2 s after the show. Both transitions last 0.5 s, so the hide also ends about 0.2 s
    // later.
    v.Hide();
    TakeTrace();
    Frames(10);
    // The show tween ends first, then the hide tween (each started at its own call).
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewDidShow", "AfterTransitionOut", "v.ViewDidHide"}));
}

TEST_F(ViewsTest, DestroyingAVisibleViewHidesItThenCancelsItsPendingRequests) {
    auto& v = MakeView<TraceView>("v");
    Subscribe(v, "v");
    auto done = std::make_shared<FakeRequest>();
    auto pending = std::make_shared<FakeRequest>();
    v.AddPendingRequest(done);
    v.AddPendingRequest(pending);
    // Finishing a request takes it off the view's list, bringing the count from 2 to 1.
    done->finish();
    EXPECT_EQ(v.PendingRequestCount(), 1u);
    v.Show();
    TakeTrace();
    // The hide steps run during the next frame, not inside this call, yet in the same order as for
    // a normal Hide().
    v.Object().Destroy();
    Frames(1);
    EXPECT_EQ(TakeTrace(), (Lines{"v.ViewWillHide", "v.OnViewWillHide", "v.ViewDidHide", "v.OnViewDidHide",
                                  "v.OnViewWillClose"}));
    EXPECT_EQ(pending->cancels, 1);
    // A request that has already finished is no longer listed and so is not cancelled.
    EXPECT_EQ(done->cancels, 0);
}

// Adds the trace lines to a DrillView so that its hooks can be checked.
class TestDrill : public Traced<DrillView> {};

TEST_F(ViewsTest, ADestroyedDrillViewIgnoresShow) {
    auto& d = MakeView<TestDrill>("d");
    d.Show();
    // Shown again from inside its destruction: ignored.
    d.OnViewDidHide.Add([](View& v) { v.Show(); });
    d.Object().Destroy();
    // Nothing is lost by clearing here, because the hiding caused by Destroy() only comes with the
    // next frame.
    TakeTrace();
    Frames(1);
    // The handler's Show() leaves no ViewWillShow line, so the view does not come back during its
    // own destruction.
    EXPECT_EQ(TakeTrace(), (Lines{"d.ViewWillHide", "d.ViewDidHide"}));
}

TEST_F(ViewsTest, FadeToZeroNeverActivatesTheFadeView) {
    FadeView* fade = FadeView::instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->Object().ActiveSelf());  // the global one hides itself when created
    fade->FadeTo(0, 0.3f);
    Frames(5);
    EXPECT_FALSE(fade->Object().ActiveSelf());
    // The delay can still be set on the returned tween because it has not started: 0.1 s is inside
    // the 0.2 s delay, 0.3 s is past it.
    fade->FadeTo(0.5f, 0.3f).SetDelay(0.2f);
    Frames(1);
    EXPECT_FALSE(fade->Object().ActiveSelf());  // not before the tween starts
    Frames(2);
    EXPECT_TRUE(fade->Object().ActiveSelf());
}

TEST_F(ViewsTest, FadeTransitionDeactivatesWhenHiddenAndStartsAgainFromZero) {
    auto t = std::make_shared<FadeTransition>();
    auto& v = MakeView<TraceView>("v", t);
    v.destroyAfterHiding = false;
    CanvasGroup* g = v.Group();
    // The transition makes the view transparent before it is first shown, so it cannot flash up at
    // full alpha.
    EXPECT_FLOAT_EQ(g->alpha, 0);
    v.Show();
    Frames(3);
    EXPECT_FLOAT_EQ(g->alpha, 1);
    v.Hide();
    Frames(3);
    EXPECT_FALSE(v.Object().ActiveSelf());
    v.Show();
    // A deactivated view has to become active within Show(), and its alpha goes back to 0 in the
    // same call.
    EXPECT_TRUE(v.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(g->alpha, 0);
    Frames(1);
    // A value strictly between 0 and 1 shows that the second fade really runs instead of jumping
    // to its end.
    EXPECT_GT(g->alpha, 0);
    EXPECT_LT(g->alpha, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(g->alpha, 1);
}

TEST_F(ViewsTest, SlideTable) {
    // The start is where the slide in begins and out is where the slide out ends; in this table
    // both lie on the same side.
    struct Case {
        SlideDirection direction;
        Vector2 start, out;
    };
    const Case cases[] = {
        {SlideDirection::Left, {-1090, 0}, {-1090, 0}},
        {SlideDirection::Right, {1090, 0}, {1090, 0}},
        {SlideDirection::Top, {0, 1930}, {0, 1930}},
        {SlideDirection::Bottom, {0, -1930}, {0, -1930}},
    };
    for (const Case& c : cases) {
        auto t = std::make_shared<SlideTransition>();
        t->slideDirection = c.direction;
        auto& v = MakeView<TraceView>("v", t);
        v.destroyAfterHiding = false;
        v.Show();
        // Read before any frame passes: Show() itself moves the view to its start, so it is not
        // seen at its final place first. The direction is printed to identify a failing row.
        EXPECT_EQ(v.rectTransform().anchoredPosition, c.start) << int(c.direction);
        Frames(5);
        EXPECT_EQ(v.rectTransform().anchoredPosition, (Vector2{0, 0})) << int(c.direction);
        v.Hide();
        Frames(5);
        EXPECT_EQ(v.rectTransform().anchoredPosition, c.out) << int(c.direction);
        v.Object().Destroy();
    }
    // A direction outside the four: the slide in starts where the view is, the slide out goes left.
    auto& v = MakeView<TraceView>("odd");
    v.rectTransform().anchoredPosition = {5, 6};
    LoomworkViewTransitions::DoSlideFrom(v, static_cast<SlideDirection>(7), 0.2f, 0, 0, 10);
    EXPECT_EQ(v.rectTransform().anchoredPosition, (Vector2{5, 6}));
    // Lets the 0.2 s slide in end, so that two tweens do not move the view at once.
    Frames(3);
    LoomworkViewTransitions::DoSlideTo(v, static_cast<SlideDirection>(7), 0.2f, 0, 0, 10);
    Frames(3);
    EXPECT_EQ(v.rectTransform().anchoredPosition, (Vector2{-1090, 0}));
}

TEST_F(ViewsTest, AnimationGroupStartsEachAnimationAtItsDelay) {
    auto& v = MakeView<TraceView>("v");
    auto& a = v.Object().AddComponent<Image>();
    auto& b = session.engine.GetScene().CreateObject("b", canvas).AddComponent<Image>();
    auto fa = std::make_shared<FadeAnimation>();
    fa->image = MakeWeak(&a);
    fa->duration = 0.2f;
    auto fb = std::make_shared<FadeAnimation>();
    fb->image = MakeWeak(&b);
    fb->duration = 0.2f;
    fb->delay = 0.2f;
    ViewAnimationGroup group;
    group.animations = {fa, fb};
    // Applies the start values right away: a is transparent before any frame has run.
    group.InitializeTweens();
    EXPECT_FLOAT_EQ(a.color.a, 0);
    group.Goto(0.1f);  // before b's delay: b stays at its default
    EXPECT_FLOAT_EQ(b.color.a, 0);
    // Plays from the beginning, not from the 0.1 s reached by Goto. After 0.2 s a is done and b is
    // just at its delay; after 0.4 s b is done too.
    group.Animate();
    Frames(2);
    EXPECT_FLOAT_EQ(a.color.a, 1);
    EXPECT_FLOAT_EQ(b.color.a, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(b.color.a, 1);
}

}  // namespace
}  // namespace oudiro::Loomwork::testing

namespace oudiro::Loomwork::testing {
namespace {

TEST_F(ViewsTest, PopUpTransitionTimings) {
    auto& v = MakeView<TraceView>("v");
    ViewTransitions::PopUpTransition t(1, Ease::Linear, Ease::Linear);
    // Needed in both directions for the alpha fade; the throw further down shows that the view's
    // own group is not used instead.
    t.canvasGroup = MakeWeak(v.Group());
    int done = 0;
    t.AnimateViewIn(v, [&] { ++done; });
    EXPECT_FLOAT_EQ(v.rectTransform().localScale.x, 0.8f);
    Frames(3);
    EXPECT_FLOAT_EQ(v.Group()->alpha, 1);  // after 0.3 s
    EXPECT_LT(v.rectTransform().localScale.x, 1);
    // Ten frames make the full second: the scale takes all of it, while the alpha was done at 0.3
    // s.
    Frames(7);
    EXPECT_FLOAT_EQ(v.rectTransform().localScale.x, 1);
    Frames(1);
    EXPECT_EQ(done, 1);
    t.AnimateViewOut(v, [&] { ++done; });
    Frames(4);
    EXPECT_FLOAT_EQ(v.Group()->alpha, 0);  // after 0.4 s
    // At 0.9 s the fade is long over, but the callback waits for the whole transition and comes by
    // 1.1 s.
    Frames(5);
    EXPECT_EQ(done, 1);
    Frames(2);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(v.rectTransform().localScale.x, 0.8f);

    t.canvasGroup = {};
    EXPECT_THROW(t.AnimateViewIn(v, [] {}), std::logic_error);
    int custom = 0;
    auto in = ViewTransitions::CustomTransition::In([] { return Tween(); });
    // Only an in tweener was given, so there is nothing to wait for and the callback runs inside
    // the call.
    in.AnimateViewOut(v, [&] { ++custom; });
    EXPECT_EQ(custom, 1);  // no out tweener: at once
}

// Passing itself as the template argument gives the class a shared instance separate from other
// singleton types.
class SingleA : public SharedSingleton<SingleA> {};

TEST_F(ViewsTest, SharedSingletonKeepsTheFirstLiveComponent) {
    std::vector<std::string> warnings;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings.push_back(m);
        });
    auto& first = session.engine.GetScene().CreateObject("a").AddComponent<SingleA>();
    // The later component is created all the same; it only causes the warning and does not take
    // over the instance.
    auto& second = session.engine.GetScene().CreateObject("b").AddComponent<SingleA>();
    EXPECT_EQ(SingleA::Instance(), &first);
    EXPECT_NE(SingleA::Instance(), &second);
    EXPECT_EQ(warnings,
              std::vector<std::string>{"Multiple instances of Shared Singleton class 'SingleA' were found."});
    first.Object().Destroy();
    Frames(1);
    // The second component is still alive but is not promoted: the vacant place goes to the next
    // one created.
    auto& third = session.engine.GetScene().CreateObject("c").AddComponent<SingleA>();
    EXPECT_EQ(SingleA::Instance(), &third);
}

}  // namespace
}  // namespace oudiro::Loomwork::testing
