/*
 * Checks how images become triangles and draw commands, and that pointer hits agree with what is
 * drawn. The first tests call ImageGeometry directly and measure the triangles with the helpers
 * for area and coverage. The later ones build a canvas on a 1000 by 1000 screen, tick the engine
 * and read the platform's last frame, the raycast result or the laid out positions. Coordinates
 * have y pointing up, and a box without an offset is centred at (500, 500).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {
namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when it lies on it.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Takes the vertices three by three as separate triangles. Absolute values make the winding
// irrelevant, but triangles that overlap count twice, so a matching sum also speaks against
// overlaps.
float Area(const std::vector<DrawVertex>& v) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        sum += std::abs(Cross(v[i].position, v[i + 1].position, v[i + 2].position)) / 2;
    return sum;
}

// A point is inside a triangle when it lies on the same side of all three edges. Both signs are
// accepted, as the winding may be either, and a point on an edge counts as covered.
bool Covers(const std::vector<DrawVertex>& v, Vector2 p) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const float a = Cross(v[i].position, v[i + 1].position, p);
        const float b = Cross(v[i + 1].position, v[i + 2].position, p);
        const float c = Cross(v[i + 2].position, v[i].position, p);
        if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
    }
    return false;
}

TEST(ImageDrawTest, FillGeometry) {
    // Passed to Filled as plain numbers, so the order here must match the numbering of the methods
    // there.
    enum Method { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    struct Case {
        Method method;
        int origin;
        float amount;
        bool clockwise;
        float area;  // of the 100 x 100 rectangle
        Vector2 inside, outside;
    };
    const std::vector<Case> cases = {
        {Horizontal, 0, 0.25f, true, 2500, {10, 50}, {40, 50}},
        {Horizontal, 1, 0.25f, true, 2500, {90, 50}, {60, 50}},
        {Vertical, 0, 0.5f, true, 5000, {50, 40}, {50, 60}},
        {Vertical, 1, 0.5f, true, 5000, {50, 60}, {50, 40}},
        // About the bottom-left corner: clockwise from the left edge, counter-clockwise from the
        // bottom one.
        {Radial90, 0, 0.5f, true, 5000, {20, 80}, {80, 20}},
        {Radial90, 0, 0.5f, false, 5000, {80, 20}, {20, 80}},
        {Radial90, 2, 0.5f, true, 5000, {80, 20}, {20, 80}},  // about the top-right corner
        // About the bottom edge's middle: clockwise from the left.
        {Radial180, 0, 0.5f, true, 5000, {25, 50}, {75, 50}},
        {Radial180, 1, 0.5f, false, 5000, {50, 25}, {50, 75}},  // about the left edge's middle
        {Radial360, 2, 0.25f, true, 2500, {75, 75}, {25, 75}},
        {Radial360, 2, 0.25f, false, 2500, {25, 75}, {75, 75}},
        {Radial360, 0, 0.5f, true, 5000, {25, 50}, {75, 50}},
        {Radial360, 1, 0.125f, false, 1250, {90, 60}, {90, 40}},
        {Radial360, 0, 1, true, 10000, {1, 1}, {101, 50}},
        {Radial360, 0, 1.7f, true, 10000, {99, 99}, {-1, 50}},  // clamped to whole
    };
    const Rect r{0, 0, 100, 100};
    for (const Case& c : cases) {
        std::vector<DrawVertex> v;
        // Example: method Radial360 with origin 1 and amount 0.125, counter-clockwise, sweeps 45
        // degrees up from the middle of the right edge. That is the triangle (50, 50), (100, 50),
        // (100, 100) with an area of 1250, which holds (90, 60) but not (90, 40).
        ImageGeometry::Filled(r, c.method, c.origin, c.amount, c.clockwise, v);
        const std::string what = "method " + std::to_string(c.method) + " origin " +
                                 std::to_string(c.origin) + " amount " + std::to_string(c.amount) +
                                 (c.clockwise ? " cw" : " ccw");
        EXPECT_NEAR(Area(v), c.area, 1) << what;
        EXPECT_TRUE(Covers(v, c.inside)) << what;
        EXPECT_FALSE(Covers(v, c.outside)) << what;
        for (const DrawVertex& p : v) {
            // The sprite's point is the rectangle's point.
            EXPECT_NEAR(p.uv.x * 100, p.position.x, 1e-3) << what;
            EXPECT_NEAR(p.uv.y * 100, p.position.y, 1e-3) << what;
        }
    }
    std::vector<DrawVertex> none;
    // An amount of zero must give no triangles at all, not flat ones.
    ImageGeometry::Filled(r, Radial360, 0, 0, true, none);
    EXPECT_TRUE(none.empty());
}

TEST(ImageDrawTest, NineSliceAndTileGeometry) {
    Sprite s;
    s.rect = {0, 0, 30, 30};
    s.borderLeft = s.borderRight = s.borderBottom = s.borderTop = 10;
    // The distinct x positions in rising order, that is, the lines where the geometry is cut into
    // columns.
    auto xs = [](const std::vector<DrawVertex>& v) {
        std::vector<float> out;
        for (const DrawVertex& p : v)
            if (std::find(out.begin(), out.end(), p.position.x) == out.end()) out.push_back(p.position.x);
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<DrawVertex> v;
    ImageGeometry::Sliced({0, 0, 100, 60}, s, 1, true, v);
    // Three columns by three rows, each cell drawn as two triangles of three vertices.
    EXPECT_EQ(v.size(), 9u * 6);
    EXPECT_EQ(xs(v), (std::vector<float>{0, 10, 90, 100}));
    EXPECT_NEAR(Area(v), 6000, 1e-2);
    for (const DrawVertex& p : v) {
        if (p.position.x == 10) {
            EXPECT_NEAR(p.uv.x, 1 / 3.0f, 1e-6);  // the border's edge in the sprite
        }
        // The upper cut: 60 high less a border of 10 is 50, and in the sprite 20 of 30 is two
        // thirds.
        if (p.position.y == 50) {
            EXPECT_NEAR(p.uv.y, 2 / 3.0f, 1e-6);
        }
    }
    v.clear();
    ImageGeometry::Sliced({0, 0, 100, 60}, s, 2, false, v);  // borders twice as big, no centre
    EXPECT_EQ(v.size(), 8u * 6);
    EXPECT_EQ(xs(v), (std::vector<float>{0, 20, 80, 100}));
    v.clear();
    // Borders of 10 + 10 do not fit into 12, so they are scaled by 12 / 20 to 6 each. The middle
    // column has no width left, which leaves two columns by three rows.
    ImageGeometry::Sliced({0, 0, 12, 60}, s, 1, true, v);  // too narrow: the borders shrink to 6
    EXPECT_EQ(v.size(), 6u * 6);
    EXPECT_EQ(xs(v), (std::vector<float>{0, 6, 12}));

    v.clear();
    // 100 / 40 is 2.5 tiles across and 50 / 40 is 1.25 up. The cut tiles show only part of the
    // sprite, so the far corner ends at u = 0.5 and v = 0.25 instead of being squeezed to 1.
    ImageGeometry::Tiled({0, 0, 100, 50}, {40, 40}, v);
    EXPECT_EQ(v.size(), 6u * 6);  // three columns, two rows
    EXPECT_NEAR(Area(v), 5000, 1e-2);
    float maxU = 0, maxV = 0;
    for (const DrawVertex& p : v)
        if (p.position.x == 100 && p.position.y == 50) {
            maxU = p.uv.x;
            maxV = p.uv.y;
        }
    EXPECT_FLOAT_EQ(maxU, 0.5f);  // the last column is half a tile
    EXPECT_FLOAT_EQ(maxV, 0.25f);
}

// A session with a screen and one canvas to put boxes on. The session comes first because scene is
// taken from it. As only one engine may exist at a time, a Stage must be gone before the next is
// made.
struct Stage {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject* canvas = nullptr;
    Stage() {
        session.Platform().SetScreen(ScreenMetrics::Of(1000, 1000));
        session.Platform().SetRendersFrames(true);
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Without a parent the box goes directly on the canvas. The scale, rotation and offset keep
    // their defaults, which put it in the middle of its parent.
    EngineObject& Box(const char* name, Vector2 size, EngineObject* parent = nullptr) {
        EngineObject& o = scene.CreateObject(name, parent ? parent : canvas);
        o.Transform().sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // Returns a reference to the platform's last frame. Tests that compare several frames copy the
    // command they need before they tick again.
    const DrawList& Frame() {
        session.engine.Tick();
        return session.Platform().LastFrame();
    }
};

TEST(ImageDrawTest, TurnedAndMirroredRectanglesAreHitWhereTheyAreDrawn) {
    struct Case {
        float rotation;
        Vector3 scale;
        Vector2 point;
        bool hit;
    };
    // The card covers x 400 to 600 and y 450 to 550 when unturned. Turned by 45 degrees, (560,
    // 560) lies 84.9 from the centre along the long side, within its half of 100; (560, 440) lies
    // as far along the short side, beyond its half of 50. Negative scales must still be hit,
    // although they reverse the winding.
    const std::vector<Case> cases = {
        {0, Vector3::One(), {590, 500}, true},   {0, Vector3::One(), {500, 590}, false},
        {90, Vector3::One(), {500, 590}, true},  {90, Vector3::One(), {590, 500}, false},
        {45, Vector3::One(), {560, 560}, true},  {45, Vector3::One(), {560, 440}, false},
        {-30, Vector3::One(), {580, 450}, true}, {-30, Vector3::One(), {580, 550}, false},
        {0, {-1, 1, 1}, {590, 500}, true},       {0, {1, -1, 1}, {500, 540}, true},
        {0, {-1, 1, 1}, {500, 560}, false},      {180, {-1, 1, 1}, {410, 540}, true},
    };
    for (const Case& c : cases) {
        // Made anew for each case and destroyed at the end of the pass, so the engines follow one
        // another.
        Stage s;
        EngineObject& card = s.Box("Card", {200, 100});
        card.Transform().localRotationZ = c.rotation;
        card.Transform().localScale = c.scale;
        s.session.engine.Tick();
        Graphic* hit = EventSystem::Raycast(s.scene, c.point);
        EXPECT_EQ(hit != nullptr, c.hit) << c.rotation << " at " << c.point.x << "," << c.point.y;
    }
    // A child turns and moves with its turned parent.
    Stage s;
    EngineObject& parent = s.Box("Parent", {200, 100});
    parent.Transform().localRotationZ = 90;
    EngineObject& child = s.Box("Child", {20, 20}, &parent);
    // The offset is in the parent's turned frame: 80 to the right becomes 80 up, which puts the
    // child at (500, 580).
    child.Transform().anchoredPosition = {80, 0};
    const Vector2 at = child.Transform().WorldPosition();
    EXPECT_NEAR(at.x, 500, 1e-3);
    EXPECT_NEAR(at.y, 580, 1e-3);
    // The point lies on the parent as well, whose turned box reaches from y 400 to 600; the child
    // wins because it is drawn in front.
    EXPECT_EQ(EventSystem::Raycast(s.scene, {500, 585}), child.GetComponent<Image>());
    // The reverse way: 50 to the left of the parent's centre in the world is 50 up in the parent's
    // turned frame.
    child.Transform().SetWorldPosition({450, 500});
    EXPECT_NEAR(child.Transform().anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(child.Transform().anchoredPosition.y, 50, 1e-3);
}

TEST(ImageDrawTest, TurnsAndMirrorsReachTheDrawList) {
    Stage s;
    EngineObject& card = s.Box("Card", {200, 100});
    const DrawCommand plain = s.Frame().commands.at(0);
    EXPECT_FALSE(plain.transformed);
    EXPECT_EQ(plain.rect, (Rect{400, 450, 200, 100}));
    // The quad keeps the sprite's corner order, with the bottom left first and the bottom right
    // second, wherever these corners land on the screen.
    EXPECT_EQ(plain.quad[0], (Vector2{400, 450}));

    card.Transform().localScale = {-1, 1, 1};
    const DrawCommand mirrored = s.Frame().commands.at(0);
    EXPECT_TRUE(mirrored.transformed);
    // Mirrored about its own centre, the card covers the same area, so only the quad tells the two
    // apart.
    EXPECT_EQ(mirrored.rect, plain.rect);
    EXPECT_EQ(mirrored.quad[0], (Vector2{600, 450}));  // the sprite's left edge on the right
    EXPECT_EQ(mirrored.quad[1], (Vector2{400, 450}));

    card.Transform().localScale = Vector3::One();
    card.Transform().localRotationZ = 90;
    const DrawCommand turned = s.Frame().commands.at(0);
    EXPECT_TRUE(turned.transformed);
    // The rect is now the box around the turned card, so its width and height have changed places.
    EXPECT_NEAR(turned.rect.width, 100, 1e-3);
    EXPECT_NEAR(turned.rect.height, 200, 1e-3);
    // The corner lies at (-100, -50) from the centre; a quarter turn counter-clockwise makes that
    // (50, -100), so it lands at (550, 400).
    EXPECT_NEAR(turned.quad[0].x, 550, 1e-3);  // bottom-left turned to the bottom-right
    EXPECT_NEAR(turned.quad[0].y, 400, 1e-3);
}

TEST(ImageDrawTest, CommandsOffTheScreenOrOutsideAMaskAreDropped) {
    Stage s;
    EngineObject& off = s.Box("Off", {100, 100});
    off.Transform().anchoredPosition = {700, 0};  // wholly right of the screen
    EngineObject& edge = s.Box("Edge", {100, 100});
    // Centred at x = -20 it covers -70 to 30, so a strip of 30 is still on the screen.
    edge.Transform().anchoredPosition = {-520, 0};  // partly on it
    EngineObject& viewport = s.Box("Viewport", {200, 200});
    viewport.AddComponent<Mask>();
    EngineObject& hidden = s.Box("Hidden", {50, 50}, &viewport);
    // Centred at y = 800, while the viewport ends at 600: on the screen, but wholly outside the
    // mask.
    hidden.Transform().anchoredPosition = {0, 300};
    EngineObject& shown = s.Box("Shown", {50, 50}, &viewport);
    std::vector<std::uint64_t> drawn;
    for (const DrawCommand& c : s.Frame().commands) drawn.push_back(c.objectId);
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{edge.Id(), viewport.Id(), shown.Id()}));
    // The last command belongs to Shown, which carries the clip although it lies entirely inside
    // the mask.
    EXPECT_TRUE(s.session.Platform().LastFrame().commands.back().clipped);
    // Scrolled into view, it is drawn again.
    hidden.Transform().anchoredPosition = {0, 80};
    EXPECT_EQ(s.Frame().commands.size(), 4u);
}

TEST(ImageDrawTest, EffectsShineAndTheTemplateFields) {
    HeadlessSession session;
    // Must be set before the template is instantiated below, as its path is relative to this
    // folder.
    session.engine.Resources().SetFolder(OUDIRO_TEST_DIR "/data");
    session.Platform().SetScreen(ScreenMetrics::Of(1000, 1000));
    session.Platform().SetRendersFrames(true);
    EngineObject& canvas = session.engine.GetScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    EngineObject* gauge = session.engine.Templates().Instantiate("ui/Gauge.json", &canvas);
    ASSERT_NE(gauge, nullptr);
    auto* image = gauge->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Radial180);
    EXPECT_EQ(image->fillOrigin, 2);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_TRUE(image->greyscale);
    EXPECT_EQ(gauge->Transform().localRotationZ, 30);

    image->fillAmount = 0.5f;
    image->color = {1, 0, 0, 1};
    // Undoes the template's turn of 30 degrees, so that the positions and bounds checked below lie
    // along the axes.
    gauge->Transform().localRotationZ = 0;
    session.engine.Tick();
    const auto& commands = session.Platform().LastFrame().commands;
    // Shadow, four outline copies, the image, the shine.
    ASSERT_EQ(commands.size(), 7u);
    // The effects come before the image at index 5 because commands are drawn in list order, and a
    // shadow or outline belongs behind it.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(commands[i].silhouette) << i;
    EXPECT_EQ(commands[1].color, (Color{0, 1, 0, 1}));
    EXPECT_NEAR(commands[0].rect.x - commands[5].rect.x, 3, 1e-3);  // the shadow's distance
    EXPECT_NEAR(commands[0].rect.y - commands[5].rect.y, -4, 1e-3);
    // Without a sprite, greyscale greys the fill's own colour.
    EXPECT_FALSE(commands[5].greyscale);
    EXPECT_NEAR(commands[5].color.r, 0.299f, 1e-5);
    EXPECT_NEAR(commands[5].color.g, 0.299f, 1e-5);
    // The vertices are in screen units: half of the 100 by 100 gauge is 5000.
    EXPECT_NEAR(Area(commands[5].vertices), 5000, 1);  // half the half turn: half the square
    const DrawCommand& shine = commands[6];
    EXPECT_TRUE(shine.additive);
    float sumX = 0;
    for (const DrawVertex& v : shine.vertices) {
        // The gauge covers 450 to 550 both ways; the extra 0.1 allows for rounding. The shine may
        // not reach beyond it.
        EXPECT_TRUE(Rect({449.9f, 449.9f, 100.2f, 100.2f}).Contains(v.position));
        sumX += v.position.x;
    }
    EXPECT_NEAR(sumX / static_cast<float>(shine.vertices.size()), 500, 5);  // in the middle at 0.5
}

TEST(ImageDrawTest, LayoutGroupsRunAgainOnlyWhenSomethingChanged) {
    Stage s;
    EngineObject& row = s.scene.CreateObject("Row", s.canvas);
    // The row is wider than its children need, 100 + 50 out of 300, so no size has to shrink.
    row.Transform().sizeDelta = {300, 100};
    row.AddComponent<HorizontalLayoutGroup>();
    EngineObject& a = s.Box("A", {100, 100}, &row);
    EngineObject& b = s.Box("B", {50, 100}, &row);
    s.session.engine.Tick();
    // A fills 0 to 100 from the row's left edge and B the next 50, so B's centre is at 125.
    EXPECT_EQ(b.Transform().anchoredPosition.x, 125);
    // Moved by hand: the group puts it back.
    b.Transform().anchoredPosition.x = 0;
    s.session.engine.Tick();
    EXPECT_EQ(b.Transform().anchoredPosition.x, 125);
    // A child's size moves the next one.
    a.Transform().sizeDelta.x = 150;
    s.session.engine.Tick();
    EXPECT_EQ(b.Transform().anchoredPosition.x, 175);
    // A child switched off takes its room away.
    a.SetActive(false);
    s.session.engine.Tick();
    // B starts at the row's edge now, with its centre at half its width of 50.
    EXPECT_EQ(b.Transform().anchoredPosition.x, 25);
}

}  // namespace
}  // namespace oudiro
