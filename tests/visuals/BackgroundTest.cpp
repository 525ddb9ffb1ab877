/*
 * Checks how table backgrounds are looked up, copied, switched between full and minified layouts
 * and widened into screen cutouts, then how scene fades drive the global cover and how sprite
 * atlas requests are answered. BackgroundFixture builds templates and puts their configuration
 * into the global asset cache, where Configs::BackgroundConfig finds it. FadeFixture provides a
 * cover as the current FadeView. Cutouts and the fade instance are static, so the fixtures reset
 * them on both sides of a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "appservices/Configs.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/Scene.h"
#include "engine/SpriteAtlasManager.h"
#include "engine/assets/AssetCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "views/LayoutHelpers.h"
#include "views/View.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/SceneFadeTransition.h"
#include "visuals/TrixAtlasManager.h"
#include "visuals/UIGameBackground.h"
#include "visuals/VisualsTypes.h"

namespace oudiro {
namespace {

using Fit = AspectRatioFitter::AspectMode;

// Holds an engine with 0.05 s frames and a configuration whose template list starts empty; tests
// fill it through Template, and the order of those calls decides which template is the default.
struct BackgroundFixture {
    HeadlessSession session{0.05};
    GameBackgroundConfig* config = nullptr;
    EngineObject* holder = nullptr;

    BackgroundFixture() {
        Loomwork::RectTransformExpander::ResetCutouts();
        RegisterVisualsTypes();
        // Templates live under an inactive object, so they serve for copying and lookup without
        // running in the scene.
        holder = &Scene().CreateObject("Templates", nullptr, false);
        config = &Scene().CreateObject("Backgrounds").AddComponent<GameBackgroundConfig>();
        AssetCache::InitializeIfNull();
        // Without this step Configs::BackgroundConfig() would not find the fixture's
        // configuration.
        AssetCache::Global()->AddAsset(*config);
    }
    ~BackgroundFixture() { Loomwork::RectTransformExpander::ResetCutouts(); }
    // The return type is qualified because inside this struct the method's own name hides the
    // type.
    oudiro::Scene& Scene() { return session.engine.GetScene(); }

    // A template: a background image with a fitter, tilted by `tilt`, and a table image.
    UIGameBackground& Template(std::int32_t id, float tilt, bool withTable = true) {
        EngineObject& root = Scene().CreateObject("Background" + std::to_string(id), holder);
        auto& bg = root.AddComponent<UIGameBackground>();
        bg.identifier = id;
        EngineObject& image = Scene().CreateObject("Felt", &root);
        // The tilt sits on the image, not on the root; a copy that leaves the minified layout goes
        // back to this angle.
        image.Transform().localRotationZ = tilt;
        bg.bgImage = MakeWeak(&image.AddComponent<Image>());
        image.AddComponent<AspectRatioFitter>().aspectMode = Fit::EnvelopeParent;
        if (withTable) {
            EngineObject& table = Scene().CreateObject("Table", &root);
            // Offset and rotation differ from zero so that the minified layout, which sets its own
            // position and a rotation of 0, visibly changes them.
            table.Transform().anchoredPosition = {5, 6};
            table.Transform().localRotationZ = 3;
            bg.tableImage = MakeWeak(&table.AddComponent<Image>());
        }
        // The list holds weak references; the scene owns the templates, so dropping an entry does
        // not destroy its object.
        config->backgrounds.push_back(MakeWeak(&bg));
        return bg;
    }
};

TEST(GameBackgrounds, LookupDefaultsRandomAndInstantiation) {
    BackgroundFixture f;
    // With an empty list there is no first template to fall back on, so even a lookup that allows
    // the default gives null.
    EXPECT_EQ(f.config->GetBackground(1), nullptr);  // no templates at all
    EXPECT_EQ(f.config->GetRandomBackground(), nullptr);
    EXPECT_EQ(f.config->InstantiateBackground(1, true, nullptr), nullptr);
    UIGameBackground& first = f.Template(3, 10);
    UIGameBackground& second = f.Template(7, -4);
    EXPECT_EQ(&Configs::BackgroundConfig(), f.config);
    EXPECT_EQ(Configs::BackgroundConfig().GetBackground(7), &second);
    // No template has identifier 9: the default lookup falls back to the first one added, while
    // passing false demands an exact match.
    EXPECT_EQ(f.config->GetBackground(9), &first);
    EXPECT_EQ(f.config->GetBackground(9, false), nullptr);
    std::set<UIGameBackground*> drawn;
    // If both are equally likely, 100 draws miss one of them with a chance of 2 to the power of
    // -99. The exact set also shows that null is not drawn.
    for (int i = 0; i < 100; ++i) drawn.insert(f.config->GetRandomBackground());
    EXPECT_EQ(drawn, (std::set<UIGameBackground*>{&first, &second}));

    EngineObject& parent = f.Scene().CreateObject("Table");
    // An existing child gives the index check below its meaning: the copy has to be placed ahead
    // of it, not appended.
    f.Scene().CreateObject("Cards", &parent);
    UIGameBackground* copy = f.config->InstantiateBackground(7, true, &parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &second);
    EXPECT_EQ(copy->identifier, 7);
    EXPECT_EQ(copy->Object().Parent(), &parent);
    EXPECT_EQ(copy->Object().GetSiblingIndex(), 0);
    EXPECT_NE(copy->bgImage.Get(), second.bgImage.Get());  // the copy's own images
    EXPECT_EQ(f.config->InstantiateBackground(9, false, &parent), nullptr);
    // The fallback copies the first template, so the result carries that template's identifier 3,
    // not the requested 9.
    EXPECT_EQ(f.config->InstantiateBackground(9, true, &parent)->identifier, 3);
}

// Switching layout rewrites rectangles, scales, tilt and fitter, so a call that repeats the
// current state must leave them alone. The test plants a position of its own before a repeated
// call and expects to find it again.
TEST(GameBackgrounds, MinifiedAndFullLayoutsChangeOnlyOnAChange) {
    BackgroundFixture f;
    f.Template(3, 10);
    // Added second and with a different tilt, so that a restored -4 can come from the match on
    // identifier 7 and not from the default template's 10.
    f.Template(7, -4);
    EngineObject& parent = f.Scene().CreateObject("Cell");
    UIGameBackground& bg = *f.config->InstantiateBackground(7, true, &parent);
    RectTransform& rt = bg.Transform();
    RectTransform& felt = bg.bgImage.Get()->Transform();
    RectTransform& table = bg.tableImage.Get()->Transform();
    auto* fitter = felt.Object().GetComponent<AspectRatioFitter>();
    // Applying the full layout would set this to (0, 0), so a surviving (9, 9) proves that the
    // next call did nothing.
    rt.anchoredPosition = {9, 9};

    bg.isMinified(false);  // already full: nothing moves
    EXPECT_EQ(rt.anchoredPosition, (Vector2{9, 9}));

    bg.isMinified(true);
    EXPECT_TRUE(bg.isMinified());
    EXPECT_EQ(rt.localScale, (Vector3{0.45f, 0.45f, 1}));
    // Anchors from -1 to 2 span three times the parent; at a scale of 0.45 the background still
    // covers 3 x 0.45 = 1.35 of it.
    EXPECT_EQ(rt.anchorMin, (Vector2{-1, -1}));
    EXPECT_EQ(rt.anchorMax, (Vector2{2, 2}));
    EXPECT_EQ(rt.anchoredPosition, (Vector2{0, 22}));
    EXPECT_EQ(table.localScale, (Vector3{0.45f, 0.45f, 1}));
    EXPECT_EQ(table.anchoredPosition, (Vector2{0, -45}));
    EXPECT_EQ(table.localRotationZ, 0);
    EXPECT_EQ(felt.localRotationZ, 0);
    EXPECT_EQ(fitter->aspectMode, Fit::HeightControlsWidth);
    // With the height in control, the width follows as 1.8 times it: a height of 100 gives 180.
    EXPECT_EQ(fitter->aspectRatio, 1.8f);

    // Differs from the minified position (0, 22), so a second layout pass would show.
    rt.anchoredPosition = {1, 1};
    bg.isMinified(true);  // again: nothing
    EXPECT_EQ(rt.anchoredPosition, (Vector2{1, 1}));

    bg.isMinified(false);
    EXPECT_EQ(rt.localScale, Vector3::One());
    EXPECT_EQ(rt.anchorMin, (Vector2{0, 0}));
    EXPECT_EQ(rt.anchorMax, (Vector2{1, 1}));
    EXPECT_EQ(rt.anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(table.localScale, Vector3::One());
    EXPECT_EQ(felt.localRotationZ, -4);  // its template's tilt, found by identifier
    EXPECT_EQ(fitter->aspectMode, Fit::EnvelopeParent);

    bg.TableScale(0.7f);
    // Only x and y take the factor; z stays 1.
    EXPECT_EQ(table.localScale, (Vector3{0.7f, 0.7f, 1}));
}

TEST(GameBackgrounds, AnUnknownIdentifierTakesTheDefaultTiltAndImagesMayBeAbsent) {
    BackgroundFixture f;
    f.Template(3, 10);
    // Neither its image references nor its identifier lead anywhere, so each call has to cope with
    // absent images and with no matching template.
    UIGameBackground& bare = f.Scene().CreateObject("Bare").AddComponent<UIGameBackground>();
    bare.identifier = 99;
    bare.isMinified(true);
    bare.TableScale(2);
    bare.isMinified(false);  // no images: only its own rectangle
    EXPECT_EQ(bare.Transform().anchorMax, (Vector2{1, 1}));

    UIGameBackground& odd = f.Template(42, 0, false);
    // Template has just added it to the list; the object itself lives on in the scene, so the
    // reference stays usable.
    f.config->backgrounds.pop_back();  // not among the templates: the first one's tilt applies
    odd.isMinified(true);
    odd.isMinified(false);
    // Its own tilt was 0; the 10 can only come from template 3, the default.
    EXPECT_EQ(odd.bgImage.Get()->Transform().localRotationZ, 10);
}

// A full background reaches past the safe area so that its picture also fills the cutouts, while a
// minified one keeps its rectangle. Both copies share one parent and go through the same first
// frame.
TEST(GameBackgrounds, AFullBackgroundStartsWidenedIntoTheCutouts) {
    BackgroundFixture f;
    ScreenMetrics screen;
    // The safe area starts at x 40 and is 1000 wide, which on a screen 1080 wide leaves 40 on
    // either side.
    screen.safeArea = {40, 0, 1000, 1920};
    f.session.Platform().SetScreen(screen);
    f.Template(3, 0);
    EngineObject& parent = f.Scene().CreateObject("Table");
    UIGameBackground& full = *f.config->InstantiateBackground(3, true, &parent);
    full.Transform().Stretch();
    UIGameBackground& small = *f.config->InstantiateBackground(3, true, &parent);
    // Has to be minified before the first frame, since the widening happens when the background
    // starts.
    small.isMinified(true);
    small.Transform().SetOffsets({0, 0}, {0, 0});
    f.session.engine.Tick();
    // A negative minimum and a positive maximum both push the edge outwards, here by 40 each.
    EXPECT_EQ(full.Transform().OffsetMin().x, -40);
    EXPECT_EQ(full.Transform().OffsetMax().x, 40);
    EXPECT_EQ(small.Transform().OffsetMin().x, 0);
    EXPECT_EQ(small.Transform().OffsetMax().x, 0);
}

TEST(GameBackgrounds, WithoutAConfigurationTheAccessorFails) {
    HeadlessSession session;
    AssetCache::InitializeIfNull();
    RegisterVisualsTypes();
    // The cache exists but was given no configuration, and the accessor answers that with an
    // exception, not with null.
    EXPECT_THROW(Configs::BackgroundConfig(), std::runtime_error);
}

// Uses the real layout file and textures, so it also guards the data: a message above plain log
// level, such as one for a missing sprite, fails the test at the end.
TEST(GameBackgrounds, TheAuthoredBackgroundsLoadAndLayOut) {
    HeadlessSession session;
    Loomwork::RectTransformExpander::ResetCutouts();
    RegisterVisualsTypes();
    std::vector<std::string> warnings;
    // Declared after the list it writes to, so on leaving the test it unsubscribes before the list
    // is destroyed.
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) warnings.push_back(m);
        });
    const std::filesystem::path folder = session.dataFolder / "resources";
    std::filesystem::create_directories(folder);
    // The library reads from a single folder, so the layouts and the textures, which live in two
    // places, are linked side by side into one.
    std::filesystem::create_directory_symlink(std::filesystem::path(OUDIRO_DATA_DIR) / "ui", folder / "ui");
    std::filesystem::create_directory_symlink(std::filesystem::path(OUDIRO_ASSETS_DIR) / "table",
                                              folder / "table");
    session.engine.Resources().SetFolder(folder);

    EngineObject* root = session.engine.Templates().Load("ui/backgrounds/Backgrounds.json");
    ASSERT_NE(root, nullptr);
    auto* config = root->GetComponent<GameBackgroundConfig>();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->backgrounds.size(), 2u);
    AssetCache::InitializeIfNull();
    AssetCache::Global()->AddAsset(*config);

    EngineObject& table = session.engine.GetScene().CreateObject("Table");
    UIGameBackground* bg = Configs::BackgroundConfig().InstantiateBackground(1, true, &table);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->TiltAmount(), 8);
    ASSERT_NE(bg->bgImage.Get(), nullptr);
    ASSERT_NE(bg->bgImage.Get()->sprite, nullptr);
    EXPECT_EQ(bg->bgImage.Get()->sprite->name, "table/felt");
    ASSERT_NE(bg->tableImage.Get(), nullptr);
    bg->isMinified(true);
    EXPECT_EQ(bg->bgImage.Get()->Transform().localRotationZ, 0);
    bg->isMinified(false);
    EXPECT_EQ(bg->bgImage.Get()->Transform().localRotationZ, 8);
    // Identifier 5 is not authored, so the lookup gives the first entry, whose identifier is 0.
    EXPECT_EQ(Configs::BackgroundConfig().GetBackground(5)->identifier, 0);
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    Loomwork::RectTransformExpander::ResetCutouts();
}

struct FadeFixture {
    HeadlessSession session{0.05};
    Image* cover = nullptr;
    FadeFixture() {
        // Clears the static instance first, so that the FadeView added below becomes the current
        // one.
        Loomwork::FadeView::ResetInstance();
        EngineObject& o = session.engine.GetScene().CreateObject("Fade");
        cover = &o.AddComponent<Image>();
        o.AddComponent<Loomwork::FadeView>();
    }
    ~FadeFixture() { Loomwork::FadeView::ResetInstance(); }
    // Counts from the present game time, so successive calls add up.
    void RunFor(double s) { session.engine.RunUntil(session.engine.GameTime() + s); }
};

// Completion comes after the 0.3 s fade plus the delay of the direction being played: 0.3 + 0.4 =
// 0.7 for in, 0.3 + 0.2 = 0.5 for out, and 0.3 with no delay set. The 5 s values belong to the
// opposite direction and would make the test time out if they were used.
TEST(SceneFades, TheCoverFadesAndCompletionWaitsForTheDelayOfItsDirection) {
    struct Case {
        bool in;
        std::optional<float> inDelay, outDelay;
        float completesAfter;
    };
    for (const Case& c : {Case{true, {}, {}, 0.3f}, Case{true, 0.4f, 5.0f, 0.7f}, Case{false, {}, {}, 0.3f},
                          Case{false, 5.0f, 0.2f, 0.5f}}) {
        FadeFixture f;
        Loomwork::View& view =
            f.session.engine.GetScene().CreateObject("Scene").AddComponent<Loomwork::View>();
        Animations::SceneFadeTransition fade(0.3f);
        fade.inDelay = c.inDelay;
        fade.outDelay = c.outDelay;
        // A view comes in as the cover clears and goes out as it darkens, so the cover starts at
        // the opposite end of the fade.
        f.cover->color.a = c.in ? 1.0f : 0.0f;
        f.session.engine.Tick();
        bool done = false;
        const double start = f.session.engine.GameTime();
        double doneAt = 0;
        auto onComplete = [&] {
            done = true;
            doneAt = f.session.engine.GameTime();
        };
        if (c.in)
            fade.AnimateViewIn(view, onComplete);
        else
            fade.AnimateViewOut(view, onComplete);
        // Half of the 0.3 s fade; the wide bounds leave room for easing while still ruling out a
        // jump to either end.
        f.RunFor(0.15);
        EXPECT_GT(f.cover->color.a, 0.2f) << c.in;
        EXPECT_LT(f.cover->color.a, 0.8f) << c.in;
        f.RunFor(c.completesAfter + 0.2);
        EXPECT_TRUE(done) << c.in << " " << c.completesAfter;
        // Callbacks fire on frames, so the time may be off by one frame of 0.05 s, plus rounding.
        EXPECT_NEAR(doneAt - start, c.completesAfter, 0.05 + 1e-6) << c.in << " " << c.completesAfter;
        EXPECT_EQ(f.cover->color.a, c.in ? 0.0f : 1.0f);
        EXPECT_EQ(f.cover->Object().ActiveSelf(), !c.in);  // cleared, the cover is put away
    }
}

// Atlases are asked for by name when needed and the manager answers through a subscription. The
// test follows that subscription through enabling, disabling and destruction.
TEST(AtlasBinding, TheManagerAnswersLateRequestsForItsAtlasesWhileEnabled) {
    HeadlessSession session;
    session.engine.Resources().SetFolder(session.dataFolder);
    // The texture and atlases are locals that the manager merely points to, so they have to
    // outlive its use of them.
    Texture texture{"menu.png", 64, 64, 0};
    SpriteAtlas menu{"menu", {}};
    menu.sprites.emplace("coin", Sprite{"coin", "menu/coin", &texture, {0, 0, 32, 32}});
    SpriteAtlas table{"table", {}};
    auto& manager = session.engine.GetScene().CreateObject("Atlases").AddComponent<TrixAtlasManager>();
    manager.mainMenuAtlas = &menu;
    manager.gameSceneAtlas = &table;

    EXPECT_EQ(session.engine.Resources().GetAtlas("menu"), &menu);
    EXPECT_EQ(session.engine.Resources().GetAtlas("table"), &table);
    // The part before the slash names the atlas and the rest is the key within it.
    EXPECT_EQ(session.engine.Resources().GetSprite("menu/coin"), &menu.sprites.at("coin"));
    EXPECT_EQ(SpriteAtlasManager::RequestAtlas("other"), nullptr);  // left unanswered

    // A second listener does not override the first answer.
    SpriteAtlas impostor{"menu", {}};
    ScopedSubscription late = SpriteAtlasManager::atlasRequested().Add(
        [&](const std::string&, const SpriteAtlasManager::AtlasCallback& bind) { bind(&impostor); });
    EXPECT_EQ(SpriteAtlasManager::RequestAtlas("menu"), &menu);
    // Left in place, this listener would answer for "menu" once the manager is disabled, and the
    // null checks below would fail.
    late.Remove();

    std::vector<std::string> warnings;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings.push_back(m);
        });
    manager.SetEnabled(false);
    EXPECT_EQ(SpriteAtlasManager::RequestAtlas("menu"), nullptr);
    // The library returned this atlas earlier; null now shows that it asks again and does not keep
    // the old answer.
    EXPECT_EQ(session.engine.Resources().GetAtlas("menu"), nullptr);
    // Of the two failed requests only the one through the library warns; a bare RequestAtlas stays
    // silent.
    EXPECT_EQ(warnings, std::vector<std::string>{"Sprite atlas not found: menu"});
    manager.SetEnabled(true);
    EXPECT_EQ(session.engine.Resources().GetAtlas("menu"), &menu);
    manager.Object().Destroy();
    // Destruction is deferred, so a frame has to pass before the manager stops answering.
    session.engine.Tick();
    EXPECT_EQ(SpriteAtlasManager::RequestAtlas("menu"), nullptr);
}

}  // namespace
}  // namespace oudiro
