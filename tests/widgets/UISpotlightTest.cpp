/*
 * Checks the layout, tinting and fading of a spotlight: a window image with four border images
 * around it, under one canvas group. Layout and alpha are read straight after the call, whereas
 * Show, ShowAndFollow and Hide are followed over stepped frames. The group's alpha when Show is
 * called decides whether the window moves at once or after a fade-out, so tests set or await it
 * first.
 */
#include "widgets/UISpotlight.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"

namespace oudiro::testsupport {
namespace {

class UISpotlightTest : public WidgetTest {
protected:
    EngineObject& area = Make("Spotlight", nullptr, {1000, 800});
    UISpotlight& spot = area.AddComponent<UISpotlight>();
    CanvasGroup& group = area.AddComponent<CanvasGroup>();
    Image& window = Make("Window", &area, {200, 100}).AddComponent<Image>();
    Image* border[4]{};
    UISpotlightTest() {
        spot.spotlightImage = MakeWeak(&window);
        spot._canvasGroup = MakeWeak(&group);
        // Borders are added in the order of the BorderPosition values, so a border can be looked
        // up by casting the enum to an index.
        for (int i = 0; i < 4; ++i) {
            border[i] = &Make("Border" + std::to_string(i), &area).AddComponent<Image>();
            spot.spotlightBorders.push_back(MakeWeak(border[i]));
        }
    }
    Vector2 Size(UISpotlight::BorderPosition p) const {
        return border[static_cast<int>(p)]->Transform().sizeDelta;
    }
};

TEST_F(UISpotlightTest, BordersFrameTheWindow) {
    window.Transform().anchoredPosition = {50, -30};
    window.Transform().pivot = {0.5f, 0.25f};
    spot.UpdateSpotlightLayout();
    using B = UISpotlight::BorderPosition;
    struct Case {
        B border;
        Vector2 size;
        Vector2 position;
    };
    // The window leaves 1000 - 200 = 800 of the width, 400 a side when centred. Its shift of 50
    // makes that 450 on the left and 350 on the right. The side borders take the window's height
    // of 100 and its y of -30.
    const Case cases[] = {
        {B::Top, {1000, 700 * 0.75f + 30}, {0, 0}},
        {B::Bottom, {1000, 700 * 0.75f - 30}, {0, 0}},
        {B::Left, {450, 100}, {0, -30}},
        {B::Right, {350, 100}, {0, -30}},
    };
    for (const Case& c : cases) {
        const Image& b = *border[static_cast<int>(c.border)];
        EXPECT_EQ(b.Transform().sizeDelta, c.size) << static_cast<int>(c.border);
        EXPECT_EQ(b.Transform().anchoredPosition, c.position) << static_cast<int>(c.border);
        EXPECT_TRUE(b.Object().ActiveSelf());
    }
}

TEST_F(UISpotlightTest, AWindowWiderThanTheAreaHidesTheSideBorders) {
    // Each side would be (1000 - 1100) / 2 = -50 wide, so the side borders, indexes 1 and 2, are
    // switched off instead of getting a negative size.
    window.Transform().sizeDelta = {1100, 100};
    spot.UpdateSpotlightLayout();
    EXPECT_FALSE(border[1]->Object().ActiveSelf());
    EXPECT_FALSE(border[2]->Object().ActiveSelf());
    EXPECT_TRUE(border[0]->Object().ActiveSelf());
}

TEST_F(UISpotlightTest, AlphaTintsTheWindowAndBlackensTheBorders) {
    // A colour other than black, so that a window blackened like its borders would be noticed.
    window.color = Color{0.2f, 0.3f, 0.4f, 1};
    spot.alpha(0.5f);
    EXPECT_FLOAT_EQ(spot.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(window.color.r, 0.2f);
    for (Image* b : border) EXPECT_EQ(b->color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(UISpotlightTest, ShowOnAShownSpotlightFadesOutMovesAndFadesIn) {
    EngineObject& first = Make("First", nullptr, {100, 50});
    first.Transform().anchoredPosition = {-200, 100};
    EngineObject& second = Make("Second", nullptr, {60, 60});
    second.Transform().anchoredPosition = {150, -100};
    // Marks the spotlight as hidden, which lets the first Show place the window without fading
    // out.
    group.alpha = 0;
    spot.Show(first.Transform(), 10, 20);
    // The extra sizes are added once to the target's: 100 + 10 by 50 + 20.
    EXPECT_EQ(window.Transform().sizeDelta, (Vector2{110, 70}));
    // One fade fits into 0.35 s. The second Show needs two of them, with the move in between.
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    spot.Show(second.Transform(), 0, 0);
    EXPECT_EQ(window.Transform().sizeDelta, (Vector2{110, 70}));  // fades out first, then moves
    StepSeconds(0.2);
    EXPECT_LT(group.alpha, 1);
    StepSeconds(0.15);
    EXPECT_EQ(window.Transform().sizeDelta, (Vector2{60, 60}));
    // Window and target have different parents, so their places are compared in world space.
    EXPECT_NEAR(window.Transform().WorldPosition().x, second.Transform().WorldPosition().x, 1e-3);
    EXPECT_NEAR(window.Transform().WorldPosition().y, second.Transform().WorldPosition().y, 1e-3);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(UISpotlightTest, AFollowedTargetIsTrackedUntilHidden) {
    EngineObject& target = Make("Target", nullptr, {80, 40});
    spot.ShowAndFollow(target.Transform(), 0, 0);
    // Moved after the call, so the window can match it only by tracking the target on a later
    // frame.
    target.Transform().anchoredPosition = {120, 60};
    Step();
    EXPECT_NEAR(window.Transform().WorldPosition().x, target.Transform().WorldPosition().x, 1e-3);
    spot.Hide();
    target.Transform().anchoredPosition = {-300, 0};
    Step();
    // The target jumped 420 to the left while the spotlight was still fading. A window that had
    // kept following would be level with it.
    EXPECT_GT(window.Transform().WorldPosition().x, target.Transform().WorldPosition().x + 100);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

}  // namespace
}  // namespace oudiro::testsupport
