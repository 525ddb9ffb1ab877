/*
 * Draws display widgets into an offscreen SDL window and judges them by the pixels that come out.
 * The fixture builds a new engine for each test, with helpers to place coloured boxes and to read
 * pixels or the width of a bright run. Tests build a small scene or load the gallery, advance
 * frames on a virtual clock and then sample the last picture. Frames must run before sampling,
 * since a change to a widget shows up only once it has been drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "widgets/Flipper.h"
#include "widgets/ShineAnimator.h"

// The offscreen drivers keep allocations of their own until the process ends; the widgets' leaks
// are checked by the headless suite. Weak: another window test of this binary may define it too.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const char* const Data = OUDIRO_TEST_DIR "/../../data";

// Plain ints, so that sums and differences of channels cannot wrap around as bytes would.
struct Rgb {
    int r, g, b;
};

// An engine drawing into SDL's offscreen window, the frame kept for reading back.
class DisplayWidgetsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the platform exists, because SDL picks its drivers when it starts up.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-widgets-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"widgets", Width, Height, true, true});
        // Kept for reading pixels; the engine owns the platform from here on.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        engine = std::make_unique<Engine>(std::move(o));
        RegisterAllTypes();
        LocalizationManager::LoadTermTables(std::string(Data) + "/localization");
    }
    void TearDown() override {
        // The engine goes first, as it was given the folder that is removed below. The platform
        // pointer is dead after this.
        engine.reset();
        // The language is static state and the gallery test ends in Arabic, so it is put back for
        // the tests that follow.
        LocalizationManager::SetCurrentLanguage("English");
        std::error_code ec;
        // With an error code the removal reports a failure without throwing out of the teardown.
        std::filesystem::remove_all(folder, ec);
    }
    Rgb At(int x, int y) const {
        const std::uint32_t p = platform->PixelAt(x, y);
        return {static_cast<int>((p >> 24) & 0xFF), static_cast<int>((p >> 16) & 0xFF),
                static_cast<int>((p >> 8) & 0xFF)};
    }
    EngineObject& Canvas() {
        EngineObject& c = engine->GetScene().CreateObject("Canvas");
        // Inside this class the plain name means this method, so the component type needs its
        // namespace.
        c.AddComponent<oudiro::Canvas>();
        EngineObject& bg = engine->GetScene().CreateObject("Background", &c);
        bg.Transform().Stretch();
        // Opaque black behind everything makes unpainted pixels read as 0, which the brightness
        // thresholds of the tests depend on.
        bg.AddComponent<Image>().color = Color{0, 0, 0, 1};
        return c;
    }
    EngineObject& Box(EngineObject& parent, const char* name, Vector2 at, Vector2 size, Color color) {
        EngineObject& o = engine->GetScene().CreateObject(name, &parent);
        // With the anchors left at their defaults, a position of zero puts the box in the middle
        // of the canvas; the flip test samples there.
        o.Transform().anchoredPosition = at;
        o.Transform().sizeDelta = size;
        o.AddComponent<Image>().color = color;
        return o;
    }
    // The length of the run of pixels brighter than `level` on row y through x.
    int RunThrough(int x, int y, int level) const {
        // Brightness is judged by red alone, so the measured shape has to contain red.
        auto bright = [&](int px) { return At(px, y).r > level; };
        if (!bright(x)) return 0;
        // Both ends start at x and walk outwards until a dark pixel or the window's border. A gap
        // therefore ends the run, and bright areas beyond it are not counted.
        int left = x, right = x;
        while (left > 0 && bright(left - 1)) --left;
        while (right < Width - 1 && bright(right + 1)) ++right;
        // Both end pixels count: a run from 170 to 369 is 200 long.
        return right - left + 1;
    }

    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
};

TEST_F(DisplayWidgetsWindowTest, HalfRadialFillCoversOneSide) {
    EngineObject& canvas = Canvas();
    Image& radial = *Box(canvas, "Radial", {0, 200}, {200, 200}, Color{1, 0, 0, 1}).GetComponent<Image>();
    radial.type = Image::Type::Filled;
    radial.fillMethod = Image::FillMethod::Radial360;
    radial.fillOrigin = 0;
    // Half of a full turn, so the edge of the fill is a vertical line through the centre. The
    // samples stay 50 pixels away from it, clear of blended edge pixels.
    radial.fillAmount = 0.5f;
    engine->StepFrames(2);
    const Vector2 c = radial.Transform().WorldRect().Center();
    const Rgb left = At(static_cast<int>(c.x) - 50, static_cast<int>(c.y));
    const Rgb right = At(static_cast<int>(c.x) + 50, static_cast<int>(c.y));
    EXPECT_GT(left.r, 200);  // clockwise from the bottom: the left half
    EXPECT_LT(right.r, 30);
    // Near the top of the left half and near the bottom of the right, to show that the split holds
    // away from the middle row.
    EXPECT_GT(At(static_cast<int>(c.x) - 50, static_cast<int>(c.y) + 80).r, 200);
    EXPECT_LT(At(static_cast<int>(c.x) + 50, static_cast<int>(c.y) - 80).r, 30);
}

TEST_F(DisplayWidgetsWindowTest, APanelMidFlipIsItsWidthTimesTheCosineOfItsTurn) {
    EngineObject& canvas = Canvas();
    EngineObject& panel = Box(canvas, "Panel", {0, 0}, {200, 150}, Color{1, 1, 1, 1});
    Flipper& flipper = panel.AddComponent<Flipper>();
    engine->StepFrames(1);
    // Measured flat first, to show that the run through the centre is the full width of 200 before
    // any turn shortens it.
    EXPECT_EQ(RunThrough(Width / 2, Height / 2, 128), 200);
    flipper.FlipToBack(false);
    int checked = 0;
    // Stops near 80 degrees, where only about 35 of the 200 pixels remain, and after 20 frames at
    // the latest.
    for (int frame = 0; frame < 20 && flipper.Rotation().y > -80; ++frame) {
        engine->Tick();
        // Read after the tick, so the angle belongs to the frame just drawn.
        const Vector3 r = flipper.Rotation();
        if (r.y > -20) continue;  // a turn too small to tell from the full width
        // A turn about y narrows the panel by its cosine: at -60 degrees, 200 becomes 100. A tilt
        // about z makes a level cut through the panel longer, hence the division: with 10 degrees
        // of tilt, 100 becomes about 101.5.
        const float expected =
            200 * std::fabs(std::cos(r.y * 3.14159265f / 180)) / std::cos(r.z * 3.14159265f / 180);
        EXPECT_NEAR(RunThrough(Width / 2, Height / 2, 128), expected, 3) << "at " << r.y << " degrees";
        ++checked;
    }
    // Skipped frames check nothing, so without this the test could pass having measured no width
    // at all.
    EXPECT_GT(checked, 0);
}

TEST_F(DisplayWidgetsWindowTest, AShineSweepDrawsABrighterBandAcrossTheImage) {
    EngineObject& canvas = Canvas();
    Image& card = *Box(canvas, "Card", {0, 0}, {300, 120}, Color{0.4f, 0.4f, 0.4f, 1}).GetComponent<Image>();
    auto material = std::make_shared<ShineMaterial>();
    material->SetFloat(ShineMaterial::ShineWidthId, 0.15f);
    material->Attach(card);
    // A plain local object on no engine object; it reaches the card through the material they
    // share.
    ShineAnimator shine;
    shine.sharedShineMaterial = material;
    shine.shineSpeed = 1;
    shine.PlayOneShineLoop();
    while (material->GetFloat(ShineMaterial::ShineLocationId) < 0.5f) engine->Tick();
    // One more frame, so that the picture read back was drawn with the location past 0.5.
    engine->Tick();
    const Rect r = card.Transform().WorldRect();
    const int y = static_cast<int>(r.Center().y);
    // Taken 4 pixels inside the left edge, away from a band near the middle. The grey of 0.4 gives
    // 0.4 * 255 = 102.
    const int base = At(static_cast<int>(r.x) + 4, y).r;
    int brightest = 0, bright = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        const int v = At(x, y).r;
        brightest = std::max(brightest, v);
        // More than 20 above the base counts as part of the band. The card is 300 wide, so the
        // upper limit below keeps the band under half of it.
        if (v > base + 20) ++bright;
    }
    EXPECT_NEAR(base, 102, 6);
    EXPECT_GT(brightest, base + 40);
    EXPECT_GT(bright, 10);
    EXPECT_LT(bright, 150);  // a band, not the whole card
    shine.StopShine();
    // Stopping shows in the picture with the next drawn frame.
    engine->Tick();
    EXPECT_LT(At(static_cast<int>(r.Center().x), y).r, base + 10);
}

// The gallery opens in both languages; each player panel keeps its name inside its rectangle, the
// long Arabic name wrapped and cut at the panel's name area.
TEST_F(DisplayWidgetsWindowTest, TheGalleryShowsEnglishAndArabicPanelsWithNamesInside) {
    std::string titles[2];
    int language = 0;
    for (const char* name : {"English", "Arabic"}) {
        // Set before the gallery is created, so its texts are made in this language.
        LocalizationManager::SetCurrentLanguage(name);
        EngineObject* gallery = engine->Templates().Instantiate("ui/widgets/DisplayGallery.json");
        ASSERT_NE(gallery, nullptr) << name;
        EXPECT_TRUE(engine->Templates().Reports().empty()) << name;
        engine->StepFrames(10);
        titles[language++] = gallery->FindChild("Title")->GetComponent<Text>()->GetText();
        for (const char* panelName : {"Panels/English", "Panels/Arabic"}) {
            EngineObject* panel = gallery->FindChild(panelName);
            EngineObject* clip = panel->FindChild("NameClip");
            const Text* label = clip->FindChild("Name")->GetComponent<Text>();
            EXPECT_FALSE(label->GetText().empty()) << panelName;
            const Rect area = clip->Transform().WorldRect();
            const Rect outer = panel->Transform().WorldRect();
            // A pixel counts as text when it is nearly white. This relies on the panels and the
            // background being darker than 200 in at least one channel.
            auto textPixel = [&](int x, int y) {
                const Rgb p = At(x, y);
                return p.r > 200 && p.g > 200 && p.b > 200;
            };
            int inside = 0, outside = 0;
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
                // Leaves out the first and last rows of the name area, where its edge may be
                // blended.
                for (int y = static_cast<int>(area.y) + 1; y < static_cast<int>(area.yMax()) - 1; ++y)
                    inside += textPixel(x, y);
                // Looks at the 24 rows above the panel, y pointing up, across the width of the
                // name area; a name that spilled over the top would show there.
                for (int y = static_cast<int>(outer.yMax()) + 1; y < static_cast<int>(outer.yMax()) + 25; ++y)
                    outside += textPixel(x, y);
            }
            // Makes sure a name was really drawn; without it, an empty panel would pass the check
            // on the outside.
            EXPECT_GT(inside, 50) << name << " " << panelName;
            EXPECT_EQ(outside, 0) << name << " " << panelName;
        }
        const Text* arabic = gallery->FindChild("Panels/Arabic/NameClip/Name")->GetComponent<Text>();
        EXPECT_GE(arabic->Layout().lines.size(), 2u);  // the long name wraps
        // The extra frame lets the destruction take effect, so the next gallery is not drawn
        // together with this one.
        gallery->Destroy();
        engine->StepFrames(1);
    }
    EXPECT_EQ(titles[0], "Display widgets");
    // The Arabic title is not spelled out, so its translation can be reworded without breaking the
    // test.
    EXPECT_NE(titles[1], titles[0]);
    EXPECT_FALSE(titles[1].empty());
}

}  // namespace
}  // namespace oudiro
