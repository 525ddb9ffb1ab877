/*
 * Checks a full-screen loading overlay and a simpler panel that fades through a canvas group. The
 * overlay's show and hide are static calls that act on one current instance: a show activates it,
 * grows the spinner from zero and turns engine input off, and a hide turns input on at once while
 * the spinner shrinks, after which the overlay deactivates. The tests step frames between these
 * calls and read activity, spinner scale, fade alpha, input state and the calls recorded by a fake
 * progress bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "support/ScreenTest.h"
#include "widgets/LoadingView.h"

namespace oudiro::testsupport {
namespace {

// Records what the overlay asks of its progress bar.
struct FakeProgressBar : ILoadingProgressBar {
    bool visible = true;
    float progress = 0.5f;
    std::vector<std::string> calls;
    bool isVisible() const override { return visible; }
    void Enable(bool enabled) override {
        visible = enabled;
        calls.push_back(enabled ? "Enable(true)" : "Enable(false)");
    }
    void SetProgress(float p) override {
        progress = p;
        // Written as a whole percentage, so that calls can be compared as plain strings: 0.4 is
        // recorded as 40.
        calls.push_back("SetProgress(" + std::to_string(static_cast<int>(p * 100)) + ")");
    }
    void AnimateProgress(float p) override {
        calls.push_back("AnimateProgress(" + std::to_string(static_cast<int>(p * 100)) + ")");
    }
};

// A screen with a button behind the overlay, which is built as its template holds it.
class LoadingViewTest : public ScreenTest {
protected:
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    EngineObject& target = engine.GetScene().CreateObject("Target", &canvas);
    EngineObject& overlay = engine.GetScene().CreateObject("Loading", &canvas);
    EngineObject& fade = engine.GetScene().CreateObject("Fade", &overlay);
    EngineObject& spinner = engine.GetScene().CreateObject("Spinner", &overlay);
    // Shared with the view, so a test can read the calls the view made on it.
    std::shared_ptr<FakeProgressBar> bar = std::make_shared<FakeProgressBar>();
    LoadingView* view = nullptr;
    int clicks = 0;

    LoadingViewTest() {
        canvas.AddComponent<Canvas>();
        target.Transform().sizeDelta = {300, 150};
        target.AddComponent<Image>();
        target.AddComponent<Button>().onClick.Add([this] { ++clicks; });
        overlay.Transform().Stretch();
        fade.Transform().Stretch();
        Image& f = fade.AddComponent<Image>();
        f.color = {0, 0, 0, 0};
        // Neither image takes raycasts, so a tap that fails to reach Target was stopped by the
        // switched-off input, not by a cover.
        f.raycastTarget = false;
        spinner.Transform().sizeDelta = {100, 100};
        spinner.AddComponent<Image>().raycastTarget = false;
        view = &overlay.AddComponent<LoadingView>();
        view->loadingTransform = WeakRef<EngineObject>(&spinner, spinner.Watch());
        view->fadeImage = MakeWeak(&f);
        view->SetProgressBar(bar);
        Step();
    }
    bool InputOn() { return engine.GetInput().Enabled(); }
    float SpinnerScale() const { return spinner.Transform().localScale.x; }
    float FadeAlpha() const { return fade.GetComponent<Image>()->color.a; }
    // Adding 0.5 rounds to the nearest frame before the cast cuts the fraction: 0.25 s is 15
    // frames, 0.45 s is 27.
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(LoadingViewTest, CreationDeactivatesAndShowSwitchesInputOffUntilTheFirstHide) {
    EXPECT_EQ(LoadingView::instance(), view);
    EXPECT_FALSE(overlay.ActiveSelf());
    // This first tap shows that the button can be reached, which gives the blocked taps further
    // down their meaning.
    Tap("Canvas/Target");
    ASSERT_EQ(clicks, 1);

    LoadingView::ShowLoading(false);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_FALSE(InputOn());  // in the same frame
    Tap("Canvas/Target");
    StepSeconds(0.5);
    Tap("Canvas/Target");
    EXPECT_EQ(clicks, 1);

    LoadingView::ShowLoading(false);  // calls do not nest
    LoadingView::HideLoading();
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(view->isShown());
    Tap("Canvas/Target");  // at once, while the spinner still shrinks
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(overlay.ActiveSelf());
    StepSeconds(0.25);
    EXPECT_FALSE(overlay.ActiveSelf());
    LoadingView::HideLoading();  // while hidden: nothing
    EXPECT_TRUE(InputOn());
}

TEST_F(LoadingViewTest, PlacementAndDarkeningOfEachForm) {
    struct Case {
        const char* name;
        void (*show)();
        Vector2 anchor;
        float y;
        bool darkened;
    };
    const Case cases[] = {
        {"centre", [] { LoadingView::ShowLoading(false); }, {0.5f, 0.5f}, 0, true},
        {"centre undarkened", [] { LoadingView::ShowLoading(true); }, {0.5f, 0.5f}, 0, false},
        {"splash", [] { LoadingView::ShowLoading(210, true, true); }, {0.5f, 0}, 210, false},
        {"raised centre", [] { LoadingView::ShowLoading(50, false, false); }, {0.5f, 0.5f}, 50, true},
        {"bottom", [] { LoadingView::ShowLoadingAtBottom(false); }, {0.5f, 0}, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one spinner, and each ends with the overlay hidden, so every show has to
        // set anchor, position and scale afresh.
        c.show();
        const RectTransform& rt = spinner.Transform();
        EXPECT_EQ(rt.anchorMin, c.anchor);
        EXPECT_EQ(rt.anchorMax, c.anchor);
        EXPECT_EQ(rt.anchoredPosition, (Vector2{0, c.y}));
        EXPECT_EQ(SpinnerScale(), 0);
        EXPECT_EQ(view->isFadeViewShown(), c.darkened);
        EXPECT_EQ(fade.GetComponent<Image>()->Enabled(), c.darkened);
        // 27 frames are enough for both the growth to full size and the darkening, which stops at
        // an alpha of 0.45.
        StepSeconds(0.45);
        EXPECT_FLOAT_EQ(SpinnerScale(), 1);
        EXPECT_NEAR(FadeAlpha(), c.darkened ? 0.45f : 0, 1e-5);
        // No row uses a y of 300, so a second show that took effect would be seen in the position.
        LoadingView::ShowLoading(300, true, !c.darkened);  // a second show changes nothing
        EXPECT_EQ(rt.anchoredPosition, (Vector2{0, c.y}));
        EXPECT_EQ(view->isFadeViewShown(), c.darkened);
        LoadingView::HideLoading();
        StepSeconds(0.25);
        EXPECT_NEAR(FadeAlpha(), 0, 1e-5);
        EXPECT_FALSE(overlay.ActiveSelf());
    }
}

TEST_F(LoadingViewTest, AShowDuringTheScaleOutGrowsFromZeroAndStays) {
    LoadingView::ShowLoading(false);
    StepSeconds(0.5);
    LoadingView::HideLoading();
    StepSeconds(0.1);
    EXPECT_GT(SpinnerScale(), 0);
    EXPECT_LT(SpinnerScale(), 1);
    LoadingView::ShowLoading(false);
    // The spinner restarts at zero and does not go on from its half-shrunk size.
    EXPECT_EQ(SpinnerScale(), 0);
    Step();
    const float first = SpinnerScale();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.2f);
    // A full second outlasts the earlier scale-out, whose end would deactivate the overlay if the
    // new show had not replaced it.
    StepSeconds(1);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_FLOAT_EQ(SpinnerScale(), 1);
    EXPECT_FALSE(InputOn());
}

TEST_F(LoadingViewTest, HideLoadingWhenTestsAtOnceThenEachFrame) {
    LoadingView::ShowLoading(false);
    LoadingView::HideLoadingWhen([] { return true; });
    EXPECT_FALSE(view->isShown());  // same frame
    EXPECT_TRUE(InputOn());
    // Lets the scale-out finish, so that the next part starts from a hidden overlay.
    StepSeconds(0.3);

    LoadingView::ShowLoading(false);
    int tests = 0;
    bool ready = false;
    LoadingView::HideLoadingWhen([&] {
        ++tests;
        return ready;
    });
    // One test is made inside the call and one in each frame after it: 1 + 3 = 4, and the fifth
    // finds ready set and hides.
    EXPECT_EQ(tests, 1);
    Step(3);
    EXPECT_EQ(tests, 4);
    EXPECT_TRUE(view->isShown());
    ready = true;
    Step();
    EXPECT_EQ(tests, 5);
    EXPECT_FALSE(view->isShown());
    Step(30);
    EXPECT_EQ(tests, 5);  // the routine has ended

    // A condition that never holds keeps the overlay up; its routine ends with the overlay.
    LoadingView::ShowLoading(false);
    int never = 0;
    LoadingView::HideLoadingWhen([&] {
        ++never;
        return false;
    });
    Step(5);
    EXPECT_TRUE(view->isShown());
    LoadingView::HideLoading();
    // 18 frames let the scale-out end and the overlay deactivate, which stops the routine; the
    // count is taken only then.
    StepSeconds(0.3);
    const int seen = never;
    Step(10);
    EXPECT_EQ(never, seen);
}

TEST_F(LoadingViewTest, AHideResetsAndHidesTheProgressBar) {
    LoadingView::ShowLoading(false);
    EXPECT_EQ(LoadingView::ProgressSlider(), bar.get());
    LoadingView::ShowProgressBar(true);
    LoadingView::AnimateProgressBar(0.4f);
    LoadingView::HideLoading();
    // The hide adds the last two calls, the reset coming before the bar disappears.
    EXPECT_EQ(bar->calls, (std::vector<std::string>{"Enable(true)", "AnimateProgress(40)", "SetProgress(0)",
                                                    "Enable(false)"}));
    EXPECT_FALSE(bar->visible);
}

TEST_F(LoadingViewTest, TheWatchdogHidesAnOverlayLeftUpPastTheRequestTimeOut) {
    platform.SetRendersFrames(false);
    std::vector<std::string> errors;
    // Declared after errors, so it unsubscribes before the vector its handler writes to is
    // destroyed.
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(m);
        });
    const double limit = std::chrono::duration<double>(LoadingView::WatchdogLimit()).count();
    EXPECT_GT(limit, 30);
    LoadingView::ShowLoading(false);
    // The loop below stops about 0.05 s short of the limit and the 0.1 s after it crosses the
    // limit, which pins the moment to within a few frames.
    const double shownAt = engine.GameTime();
    while (engine.GameTime() - shownAt < limit - 0.05) Step();
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(errors.empty());
    StepSeconds(0.1);
    EXPECT_FALSE(view->isShown());
    EXPECT_TRUE(InputOn());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("LoadingView"), std::string::npos);
}

class LoadingPanelTest : public ScreenTest {
protected:
    EngineObject& panelObject = engine.GetScene().CreateObject("Panel");
    CanvasGroup& group = panelObject.AddComponent<CanvasGroup>();
    LoadingPanel& panel = panelObject.AddComponent<LoadingPanel>();
    LoadingPanelTest() { panel.canvasGroup = MakeWeak(&group); }
};

TEST_F(LoadingPanelTest, FadesInAndOutAndControlsItsObjectWhenAsked) {
    panelObject.SetActive(false);
    // An alpha that is neither end value shows that ShowLoading itself starts the fade from 0.
    group.alpha = 0.7f;
    panel.ShowLoading();
    EXPECT_TRUE(panelObject.ActiveSelf());
    EXPECT_EQ(group.alpha, 0);
    Step(6);
    EXPECT_GT(group.alpha, 0);
    EXPECT_LT(group.alpha, 1);
    panel.HideLoading();  // replaces the fade-in
    // 14 frames are enough for a whole fade; were the fade-in still running, alpha would not
    // settle at zero.
    Step(14);
    EXPECT_FALSE(panelObject.ActiveSelf());
    EXPECT_NEAR(group.alpha, 0, 1e-5);

    // Without control of activation, the caller has to activate the panel's object, and it stays
    // active after the fade-out.
    panel.controlObjectActivation = false;
    panelObject.SetActive(true);
    panel.ShowLoading();
    Step(14);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    panel.HideLoading();
    Step(14);
    EXPECT_TRUE(panelObject.ActiveSelf());
    EXPECT_NEAR(group.alpha, 0, 1e-5);
}

}  // namespace
}  // namespace oudiro::testsupport
