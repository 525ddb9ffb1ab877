/*
 * Checks the drill transition, which scales, shifts and fades a view as it comes in or goes out.
 * One test plays the four combinations of direction and drill in a fresh engine and samples the
 * start, the middle and the end. The other copies a view and expects its transition to be
 * duplicated with its settings.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/CanvasGroup.h"
#include "views/ViewTypes.h"
#include "visuals/ViewDrillTransition.h"

namespace oudiro {
namespace {

TEST(ViewDrillTransition, ScalesShiftsAndFadesTheView) {
    // One row per combination: the pose right after the transition is created, then the pose once
    // it has completed.
    struct Case {
        bool in, up;
        Vector3 startScale;
        float startY;  // from an anchored y of 7
        Vector3 endScale;
        float endY, endAlpha;
    };
    // Coming in ends at y 0, not at the 7 the view had; going out ends at its original 7.
    const Case cases[] = {
        {true, true, {0.6f, 0.6f, 0.6f}, -100, {1, 1, 1}, 0, 1},
        {true, false, {1.4f, 1.4f, 0}, 50, {1, 1, 1}, 0, 1},
        // Out: half-way it has moved and scaled; at the end scale and position are restored.
        {false, true, {1, 1, 1}, 7, {1, 1, 1}, 7, 0},
        {false, false, {1, 1, 1}, 7, {1, 1, 1}, 7, 0},
    };
    for (const Case& c : cases) {
        HeadlessSession session;
        EngineObject& o = session.engine.GetScene().CreateObject("View");
        auto& group = o.AddComponent<CanvasGroup>();
        auto& view = o.AddComponent<Loomwork::View>();
        o.Transform().anchoredPosition = {3, 7};
        // The two flags are for coming in and going out; a case plays one of them, so both take
        // the same value.
        ViewDrillTransition drill(c.up, c.up);
        bool done = false;
        Tween t =
            (c.in ? drill.TransitionIn(view) : drill.TransitionOut(view)).OnComplete([&] { done = true; });
        const std::string what = std::string(c.in ? "in" : "out") + (c.up ? " up" : " down");
        // No frame has run yet, so the starting pose must be set by the call itself and not after
        // the delay.
        EXPECT_EQ(o.Transform().localScale, c.startScale) << what;
        EXPECT_FLOAT_EQ(o.Transform().anchoredPosition.y, c.startY) << what;
        EXPECT_FLOAT_EQ(o.Transform().anchoredPosition.x, 3) << what;
        // Coming in waits 0.2 s before it moves, so its middle is sampled at 0.325 s and that of
        // going out at 0.125 s. The loop below subtracts 1e-6 to absorb rounding in the summed
        // frame times.
        const float start = c.in ? 0.2f : 0;
        while (session.engine.GameTime() < start + 0.125 - 1e-6) session.engine.Tick();
        if (!c.in) {
            const float halfway = c.up ? 1.2f : 0.8f;
            // Asks for at least 0.3 of the expected change: 0.2 x 0.3 = 0.06 away from a scale of
            // 1.
            EXPECT_GT(std::abs(o.Transform().localScale.x - 1), std::abs(halfway - 1) * 0.3f) << what;
            EXPECT_NE(o.Transform().anchoredPosition.y, 7) << what;
            EXPECT_EQ(o.Transform().anchoredPosition.y > 7, c.up) << what;
        }
        EXPECT_GT(group.alpha, 0.2f) << what;
        EXPECT_LT(group.alpha, 0.8f) << what;
        // The limit of 60 frames turns a transition that does not complete into a failed check
        // instead of an endless loop.
        for (int i = 0; i < 60 && !done; ++i) session.engine.Tick();
        EXPECT_TRUE(done) << what;
        // A view that went out has its scale and position back, ready to be shown again, and stays
        // invisible through its alpha.
        EXPECT_EQ(o.Transform().localScale, c.endScale) << what;
        EXPECT_FLOAT_EQ(o.Transform().anchoredPosition.y, c.endY) << what;
        EXPECT_FLOAT_EQ(group.alpha, c.endAlpha) << what;
    }
}

TEST(ViewDrillTransition, AViewCopyKeepsItWithItsSettings) {
    Loomwork::RegisterViewTypes();
    HeadlessSession session;
    EngineObject& o = session.engine.GetScene().CreateObject("View");
    o.AddComponent<CanvasGroup>();
    auto& view = o.AddComponent<Loomwork::View>();
    // The two flags differ, so a copy that swapped them would be noticed.
    auto drill = std::make_shared<ViewDrillTransition>(false, true);
    drill->transitionTime = 0.5f;
    drill->transitionScaleEase = Ease::Linear;
    drill->drillDownMinSize = {0.5f, 0.4f, 0.3f};
    drill->drillDownShiftYAmountDown = 80;
    view.transition = drill;

    EngineObject& copy = oudiro::Instantiate(o, nullptr, false);
    auto* copied = dynamic_cast<ViewDrillTransition*>(copy.GetComponent<Loomwork::View>()->transition.get());
    ASSERT_NE(copied, nullptr);
    // The view holds its transition by shared pointer, so a shallow copy would leave both views on
    // one object and changes to one would reach the other.
    EXPECT_NE(copied, drill.get());
    EXPECT_FALSE(copied->animateInUp);
    EXPECT_TRUE(copied->animateOutUp);
    EXPECT_FLOAT_EQ(copied->transitionTime, 0.5f);
    EXPECT_EQ(copied->transitionScaleEase, Ease::Linear);
    EXPECT_EQ(copied->drillDownMinSize, (Vector3{0.5f, 0.4f, 0.3f}));
    // Settings the test did not touch have to arrive as well, not just the changed ones.
    EXPECT_EQ(copied->drillDownMaxSize, drill->drillDownMaxSize);
    EXPECT_FLOAT_EQ(copied->drillDownShiftYAmountDown, 80);
    EXPECT_FLOAT_EQ(copied->viewTransitionDelay, 0.2f);
}

}  // namespace
}  // namespace oudiro
