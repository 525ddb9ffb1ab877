/*
 * Checks where UI rectangles land, by building small canvas scenes in a headless session and
 * comparing the results with numbers worked out by hand. Most tests share a fixture whose canvas
 * fills a 1000x2000 screen by default, so its centre is (500, 1000), with y growing upwards. The
 * table tests take a fresh fixture for each case, set fields and read the geometry back without
 * running a frame. Layout groups and fitters need a push first, from either a direct SetLayout
 * call or an engine Tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {
namespace {

// The tolerance absorbs float rounding from scale and anchor arithmetic. The name goes into the
// failure text, because a line number alone does not tell which table case broke.
void ExpectRect(const Rect& r, const Rect& e, const std::string& name) {
    EXPECT_NEAR(r.x, e.x, 1e-3) << name;
    EXPECT_NEAR(r.y, e.y, 1e-3) << name;
    EXPECT_NEAR(r.width, e.width, 1e-3) << name;
    EXPECT_NEAR(r.height, e.height, 1e-3) << name;
}

struct Fixture {
    // Must stay the first member: scene and canvas are references initialised from it, and members
    // are initialised in declaration order.
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    explicit Fixture(int w = 1000, int h = 2000) {
        // The screen gets its size before the canvas component exists, so the canvas starts out on
        // the size the test asked for.
        session.Platform().SetScreen(ScreenMetrics::Of(w, h));
        canvas.AddComponent<Canvas>();
    }
};

TEST(LayoutTest, CanvasScalerFactors) {
    struct Case {
        int w, h;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWidthOrHeight;
        float expected;
    };
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    // Against the 1080x1920 reference, a 2160x1920 screen has a width ratio of 2 and a height
    // ratio of 1. Match 0 takes the width (2), match 1 the height (1), and 0.5 blends them
    // geometrically: 2^0.5 * 1^0.5 = sqrt(2), not the plain mean 1.5. Expand takes the smaller
    // ratio and Shrink the larger.
    const std::vector<Case> cases = {
        {1080, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1},
        {540, 960, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 0.5f},
        {2160, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 2},
        {2160, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 1},
        {2160, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {2160, 1920, M::ScaleWithScreenSize, S::Expand, 0, 1},
        {2160, 1920, M::ScaleWithScreenSize, S::Shrink, 0, 2},
        {2160, 1920, M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 1.5f},
    };
    for (const auto& c : cases) {
        Fixture f(c.w, c.h);
        auto& scaler = f.canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = c.mode;
        scaler.screenMatchMode = c.match;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = c.matchWidthOrHeight;
        // Set in all the cases, but it may show up just in the ConstantPixelSize row; the rows
        // that scale with the screen must ignore it.
        scaler.scaleFactor = 1.5f;
        // No frame runs between setting the scaler's fields and this read, so the factor has to
        // reflect them at once.
        const float got = f.canvas.GetComponent<Canvas>()->ScaleFactor();
        EXPECT_NEAR(got, c.expected, 1e-4) << c.w << "x" << c.h << " match " << c.matchWidthOrHeight;
        // The root canvas covers the screen whatever the factor.
        ExpectRect(f.canvas.Transform().WorldRect(), {0, 0, float(c.w), float(c.h)}, "root");
        // Size is in canvas units, so it shrinks as the factor grows: 2160 pixels at factor 1.5
        // make 1440 units.
        EXPECT_NEAR(f.canvas.Transform().Size().x, c.w / c.expected, 1e-2);
    }
}

TEST(LayoutTest, AnchorsPivotsAndOffsets) {
    struct Case {
        const char* name;
        std::function<void(Fixture&, RectTransform&)> setup;
        Rect expected;  // screen pixels
    };
    const std::vector<Case> cases = {
        {"centred",
         [](Fixture&, RectTransform& t) {
             // With the default centred anchors and pivot, the middle lands on (500 + 10, 1000 +
             // 20). Taking off half of 100x50 gives the lower left corner (460, 995).
             t.sizeDelta = {100, 50};
             t.anchoredPosition = {10, 20};
         },
         {460, 995, 100, 50}},
        {"stretched with offsets",
         [](Fixture&, RectTransform& t) {
             t.anchorMin = {0, 0};
             t.anchorMax = {1, 1};
             // Offsets are measured from the matching canvas corners, so the maximum is negative
             // to move inwards: the width is 1000 - 10 - 30 = 960 and the height 2000 - 20 - 40 =
             // 1940.
             t.SetOffsets({10, 20}, {-30, -40});
         },
         {10, 20, 960, 1940}},
        {"top-left corner, pivot top-left",
         [](Fixture&, RectTransform& t) {
             // The pivot sits at (0 + 5, 2000 - 5). The rectangle hangs 100 below it, so its lower
             // edge is at 1995 - 100 = 1895.
             t.anchorMin = t.anchorMax = t.pivot = {0, 1};
             t.anchoredPosition = {5, -5};
             t.sizeDelta = {200, 100};
         },
         {5, 1895, 200, 100}},
        {"under a parent scaled by half",
         [](Fixture& f, RectTransform& t) {
             EngineObject& p = f.scene.CreateObject("p", &f.canvas);
             p.Transform().sizeDelta = {400, 400};
             // The parent shrinks about its central pivot from 400 to 200 pixels, leaving its
             // corner at (400, 900). The stretched child inherits that scale and must cover
             // exactly the same area.
             p.Transform().localScale = {0.5f, 0.5f, 1};
             t.Object().SetParent(&p, false);
             t.Stretch();
         },
         {400, 900, 200, 200}},
        {"canvas scaled by two",
         [](Fixture& f, RectTransform& t) {
             // The 100x50 units become 200x100 pixels, still centred: 500 - 100 = 400 and 1000 -
             // 50 = 950.
             f.canvas.GetComponent<Canvas>()->scaleFactor = 2;
             t.sizeDelta = {100, 50};
         },
         {400, 950, 200, 100}},
        {"size along one axis with stretched anchors",
         [](Fixture&, RectTransform& t) {
             t.anchorMin = {0, 0.5f};
             t.anchorMax = {1, 0.5f};
             // Axis 0 is horizontal and 1 vertical. The anchors already span the full 1000 across,
             // and the call must make up for that so the width ends at 300 rather than being added
             // to the span.
             t.SetSizeWithCurrentAnchors(0, 300);
             t.SetSizeWithCurrentAnchors(1, 40);
         },
         {350, 980, 300, 40}},
    };
    for (const auto& c : cases) {
        Fixture f;
        EngineObject& o = f.scene.CreateObject("o", &f.canvas);
        c.setup(f, o.Transform());
        ExpectRect(o.Transform().WorldRect(), c.expected, c.name);
    }
}

TEST(LayoutTest, ReparentKeepsWorldOrLocalPlacement) {
    Fixture f;
    EngineObject& a = f.scene.CreateObject("a", &f.canvas);
    a.Transform().anchoredPosition = {100, 0};
    EngineObject& b = f.scene.CreateObject("b", &f.canvas);
    b.Transform().anchoredPosition = {-200, 50};
    b.Transform().localScale = {2, 2, 1};
    EngineObject& o = f.scene.CreateObject("o", &a);
    o.Transform().anchoredPosition = {10, 10};
    // The object is at (500 + 100 + 10, 1000 + 10) = (610, 1010) here, which the move below must
    // preserve although the new parent has another position and scale.
    const Vector2 world = o.Transform().WorldPosition();
    o.SetParent(&b, true);
    EXPECT_NEAR(o.Transform().WorldPosition().x, world.x, 1e-3);
    EXPECT_NEAR(o.Transform().WorldPosition().y, world.y, 1e-3);
    // The new parent doubles its children, so keeping the world size takes a local scale of 1 / 2.
    EXPECT_NEAR(o.Transform().localScale.x, 0.5f, 1e-6);
    o.SetParent(&a, false);
    const Vector2 local = o.Transform().anchoredPosition;
    // With false the local values are carried over untouched, so the object may jump on screen.
    o.SetParent(&b, false);
    EXPECT_EQ(o.Transform().anchoredPosition, local);
}

TEST(LayoutTest, LayoutGroupsAndFitters) {
    Fixture f;
    EngineObject& column = f.scene.CreateObject("column", &f.canvas);
    column.Transform().sizeDelta = {300, 500};
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.padding = {10, 10, 10, 10};
    v.spacing = 5;
    std::vector<EngineObject*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(&f.scene.CreateObject("k", &column));
        kids.back()->Transform().sizeDelta = {100, 50};
    }
    kids[1]->SetActive(false);  // inactive children take no place
    f.session.engine.Tick();
    const Rect p = column.Transform().WorldRect();
    ExpectRect(kids[0]->Transform().WorldRect(), {p.x + 10, p.yMax() - 10 - 50, 100, 50}, "first");
    // The offset 55 is the first child's 50 plus the spacing 5. The inactive middle child must add
    // neither height nor a second gap.
    ExpectRect(kids[2]->Transform().WorldRect(), {p.x + 10, p.yMax() - 10 - 55 - 50, 100, 50}, "third");

    EngineObject& row = f.scene.CreateObject("row", &f.canvas);
    row.Transform().sizeDelta = {320, 100};
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.padding = {10, 10, 0, 0};
    // The cells share the inner width equally: (320 - 10 - 10) / 3 = 100, which replaces their own
    // 50.
    h.childControlWidth = h.childForceExpandWidth = true;
    std::vector<EngineObject*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(&f.scene.CreateObject("c", &row));
        cells.back()->Transform().sizeDelta = {50, 100};
    }
    h.SetLayout();
    const Rect r = row.Transform().WorldRect();
    for (int i = 0; i < 3; ++i)
        ExpectRect(cells[i]->Transform().WorldRect(), {r.x + 10 + 100.0f * i, r.y, 100, 100}, "cell");

    EngineObject& bg = f.scene.CreateObject("bg", &column);
    // Keeps the background out of the column's stacking, so it does not add to the preferred
    // height measured further down.
    bg.AddComponent<LayoutElement>().ignoreLayout = true;
    auto& fit = bg.AddComponent<AspectRatioFitter>();
    // Enveloping picks the smallest size of the given ratio that covers the 300x500 parent.
    // Fitting the width would give a height of about 167, too little, so the height rules: 500 *
    // 1.8 = 900.
    fit.aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    fit.aspectRatio = 1.8f;
    fit.SetLayout();
    EXPECT_NEAR(bg.Transform().Size().x, 900, 1e-3);
    EXPECT_NEAR(bg.Transform().Size().y, 500, 1e-3);

    auto& sizer = column.AddComponent<ContentSizeFitter>();
    sizer.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    sizer.SetLayout();
    // Two active children, one gap and both paddings make 125; the inactive child and the ignored
    // background are left out.
    EXPECT_NEAR(column.Transform().Size().y, 10 + 50 + 5 + 50 + 10, 1e-3);
}

// The frame skips the layout and text walks while the scene holds no such component, so the counts
// behind that must follow every way a component's life ends; a component made afterwards is laid
// out (or its mesh built) on the next frame.
TEST(LayoutTest, FramePassesFollowTheirComponents) {
    Fixture f;
    Scene& scene = f.scene;
    auto groupWithChild = [&](const char* name) {
        EngineObject& o = scene.CreateObject(name, &f.canvas);
        o.Transform().sizeDelta = {300, 500};
        auto& g = o.AddComponent<VerticalLayoutGroup>();
        g.padding = {10, 10, 10, 10};
        EngineObject& child = scene.CreateObject("child", &o);
        child.Transform().sizeDelta = {100, 50};
        return std::pair<LayoutGroup*, EngineObject*>{&g, &child};
    };
    auto counts = [&] { return std::pair{scene.LayoutComponentCount(), scene.TextComponentCount()}; };
    using Counts = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(counts(), (Counts{0, 0}));

    auto [group, child] = groupWithChild("first");
    EngineObject& label = scene.CreateObject("label", &f.canvas);
    auto& text = label.AddComponent<Text>();
    label.AddComponent<ContentSizeFitter>();
    // The group and the label's fitter both count as layout components, and they count as soon as
    // they are added, before a frame has run.
    EXPECT_EQ(counts(), (Counts{2, 1}));
    f.session.engine.Tick();
    EXPECT_FALSE(text.IsMeshDirty());
    // The position is measured from the parent's top edge down to the child's middle: padding 10
    // plus half of 50. From the centre anchors it started with, the same spot would read +215.
    EXPECT_NEAR(child->Transform().anchoredPosition.y, -(10 + 25), 1e-3);

    // Destruction waits for the end of the frame, so the count is read after the Tick. The group
    // pointer must not be used from then on.
    scene.Destroy(*group);  // one component
    f.session.engine.Tick();
    EXPECT_EQ(counts(), (Counts{1, 1}));
    scene.Destroy(label);  // an object with both kinds
    f.session.engine.Tick();
    EXPECT_EQ(counts(), (Counts{0, 0}));

    auto [second, secondChild] = groupWithChild("second");
    // Changed after the component was added but before its first layout, so the frame must pick up
    // 30 instead of the 10 set by the helper.
    second->padding.top = 30;
    EngineObject& other = scene.CreateObject("other", &f.canvas);
    auto& otherText = other.AddComponent<Text>();
    EXPECT_EQ(counts(), (Counts{1, 1}));
    f.session.engine.Tick();
    EXPECT_NEAR(secondChild->Transform().anchoredPosition.y, -(30 + 25), 1e-3);
    EXPECT_FALSE(otherText.IsMeshDirty());
}

TEST(LayoutTest, ScreenMetrics) {
    ScreenMetrics s = ScreenMetrics::Of(1080, 1920);
    EXPECT_EQ(s.Orientation(), ScreenOrientation::Portrait);
    EXPECT_NEAR(s.Aspect(), 0.5625f, 1e-6);
    s = ScreenMetrics::Of(2400, 1080);
    EXPECT_EQ(s.Orientation(), ScreenOrientation::Landscape);
    HeadlessSession session;
    // Leaves 80 pixels free on both short sides: 80 + 2240 + 80 = 2400.
    s.safeArea = {80, 0, 2240, 1080};
    session.Platform().SetScreen(s);
    EXPECT_EQ(session.engine.Screen().safeArea, s.safeArea);
}

}  // namespace
}  // namespace oudiro
