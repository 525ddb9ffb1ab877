/*
 * Builds one fixed scene twice, in a headless engine and in a windowed one, and checks that the
 * window's pixels have the expected colours at the places the headless layout computes. Build is
 * shared by both sides, so the two scenes can't drift apart. The label tests use the same scene
 * but watch how often the platform rasterises text, and look for outline and shadow colours around
 * the label. Pixels and raster counts are read after a Tick, since that is what draws a frame.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "WindowedEngine.h"
#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;

// The pixel is packed as 0xRRGGBBAA, so shift 24 gives red, 16 green and 8 blue: 0xDC1E1EFF with
// shift 24 gives 0xDC, which is 220.
int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// Allows 6 steps of difference per channel, for rounding in blending and scaling; alpha is not
// compared.
void ExpectColour(std::uint32_t rgba, int r, int g, int b, const std::string& what) {
    EXPECT_NEAR(Channel(rgba, 24), r, 6) << what;
    EXPECT_NEAR(Channel(rgba, 16), g, 6) << what;
    EXPECT_NEAR(Channel(rgba, 8), b, 6) << what;
}

// A folder with two pictures: a blue card with a red band along its top, and a plain grey one.
struct Pictures {
    std::filesystem::path folder;
    Pictures() {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string that stays alive
        // during the call, not a temporary's c_str().
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-sdldraw-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        SDL_Surface* card = SDL_CreateRGBSurfaceWithFormat(0, 100, 140, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(card, nullptr, SDL_MapRGBA(card->format, 30, 60, 200, 255));
        // Rows 0 to 19 of 140. Measured from the card's centre with y running up, that is the
        // strip from 50 to 70, so the local point (0, 60) used below lies in its middle.
        const SDL_Rect band{0, 0, 100, 20};
        SDL_FillRect(card, &band, SDL_MapRGBA(card->format, 220, 30, 30, 255));
        IMG_SavePNG(card, (folder / "card.png").c_str());
        SDL_FreeSurface(card);
        SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(grey, nullptr, SDL_MapRGBA(grey->format, 100, 100, 100, 255));
        IMG_SavePNG(grey, (folder / "grey.png").c_str());
        SDL_FreeSurface(grey);
    }
    // The tests declare this object before the WindowedEngine, so it is destroyed after it and the
    // folder outlasts the engine reading from it.
    ~Pictures() { std::filesystem::remove_all(folder); }
};

// A turned card, the same card in grey, a half radial fill, a grey picture with its shine in the
// middle, and a label.
void Build(Engine& engine) {
    Scene& scene = engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto place = [&](const char* name, Vector2 size, Vector2 at) -> Image& {
        EngineObject& o = scene.CreateObject(name, &canvas);
        o.Transform().sizeDelta = size;
        o.Transform().anchoredPosition = at;
        return o.AddComponent<Image>();
    };
    Image& card = place("Card", {100, 140}, {-150, 250});
    card.sprite = engine.Resources().GetSprite("card");
    // Positive angles turn to the left: the band's local point (0, 60) ends up 60 to the left of
    // the card's centre.
    card.Transform().localRotationZ = 90;
    Image& greyCard = place("GreyCard", {100, 140}, {100, 250});
    // Both images share one sprite, so the test also shows that greyscale belongs to the image:
    // the first card must keep its colours.
    greyCard.sprite = card.sprite;
    greyCard.greyscale = true;
    Image& fill = place("Fill", {200, 200}, {-100, -150});
    fill.color = {0, 0.8f, 0, 1};
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.fillOrigin = 2;  // from the top, clockwise: the right half
    fill.fillAmount = 0.5f;
    Image& shiny = place("Shiny", {200, 100}, {120, -150});
    shiny.sprite = engine.Resources().GetSprite("grey");
    shiny.shine = true;
    shiny.shineLocation = 0.5f;
    shiny.shineWidth = 0.2f;
    shiny.shineAngle = 0;
    shiny.shineColor = {1, 1, 1, 1};
    EngineObject& label = scene.CreateObject("Label", &canvas);
    label.Transform().sizeDelta = {300, 60};
    label.Transform().anchoredPosition = {0, -380};
    label.AddComponent<Text>().SetText("Score 12");
}

// Where the headless layout puts local points of the scene's parts.
std::map<std::string, Vector2> HeadlessPoints(const std::filesystem::path& folder) {
    // The session dies with this function, so the points are returned as plain values. The picture
    // folder and the screen size must be set before Build and Tick, and the size must match the
    // window's for the points to be comparable.
    HeadlessSession session;
    session.engine.Resources().SetFolder(folder);
    session.Platform().SetScreen(ScreenMetrics::Of(Width, Height));
    Build(session.engine);
    session.engine.Tick();
    EngineObject* canvas = session.engine.GetScene().Roots().front();
    // Local points count from the part's centre and go through its rotation. The unturned point
    // below instead adds its offset after the conversion, so the rotation doesn't affect it.
    auto at = [&](const char* part, Vector2 local) {
        return canvas->FindChild(part)->Transform().LocalToWorld().Apply(local);
    };
    return {{"card top", at("Card", {0, 60})},
            {"card body", at("Card", {0, -20})},
            {"card unturned top", at("Card", {0, 0}) + Vector2{0, 60}},
            {"grey top", at("GreyCard", {0, 60})},
            {"fill right", at("Fill", {50, 0})},
            {"fill right top", at("Fill", {50, 90})},
            {"fill left", at("Fill", {-50, 0})},
            {"fill left top", at("Fill", {-50, 90})},
            {"shine middle", at("Shiny", {0, 0})},
            {"shine side", at("Shiny", {-80, 0})},
            {"above shine", at("Shiny", {0, 60})}};
}

TEST(SdlDrawingTest, TurnedCardHalfRadialFillAndShineWhereTheHeadlessLayoutPutsThem) {
    Pictures pictures;
    const auto points = HeadlessPoints(pictures.folder);
    WindowedEngine w(pictures.folder);
    Build(*w.engine);
    w.engine->Tick();
    auto px = [&](const char* name) { return w.At(points.at(name)); };
    // Turned a quarter to the left, the card's top band lies on its left.
    ExpectColour(px("card top"), 220, 30, 30, "top band of the turned card");
    ExpectColour(px("card body"), 30, 60, 200, "body of the turned card");
    // The turned card reaches 50 above its centre, half its width of 100, so a point 60 above it
    // shows the bare background.
    ExpectColour(px("card unturned top"), 0, 0, 0, "where the unturned card's band would be");
    // The usual luma weights applied to the band's colour: 65.78 + 17.61 + 3.42 = 86.81, rounded
    // to 87.
    const int grey = static_cast<int>(std::lround(0.299 * 220 + 0.587 * 30 + 0.114 * 30));
    ExpectColour(px("grey top"), grey, grey, grey, "greyscale band");
    ExpectColour(px("fill right"), 0, 204, 0, "filled half");
    // Near the top edge as well as at mid-height, because a wedge starting from the wrong side
    // could still cover the middle point.
    ExpectColour(px("fill right top"), 0, 204, 0, "filled half, near the top");
    ExpectColour(px("fill left"), 0, 0, 0, "unfilled half");
    ExpectColour(px("fill left top"), 0, 0, 0, "unfilled half, near the top");
    ExpectColour(px("shine middle"), 255, 255, 255, "shine band");
    ExpectColour(px("shine side"), 100, 100, 100, "beside the shine band");
    // The picture is 100 high, so it ends 50 above its centre and this point at 60 is outside it.
    ExpectColour(px("above shine"), 0, 0, 0, "the band stays inside the picture");
}

TEST(SdlDrawingTest, ALabelIsRasterisedAgainOnlyWhenItChanges) {
    Pictures pictures;
    WindowedEngine w(pictures.folder);
    Build(*w.engine);
    w.engine->Tick();
    const std::uint64_t first = w.platform->LabelRasterCount();
    EXPECT_EQ(first, 1u);
    Text* label = w.engine->GetScene().Roots().front()->FindChild("Label")->GetComponent<Text>();
    // Moving or fading it reuses the picture.
    label->Transform().anchoredPosition.x += 40;
    // Alpha alone changes here; the new red, green and blue further down do cost a raster.
    label->color.a = 0.5f;
    // Several frames, so that a raster repeated on each frame would show up in the count.
    w.engine->StepFrames(3);
    EXPECT_EQ(w.platform->LabelRasterCount(), first);
    label->SetText("Score 13");
    w.engine->Tick();
    EXPECT_EQ(w.platform->LabelRasterCount(), first + 1);
    // Alpha stays at 0.5, so the extra raster comes from the colour itself.
    label->color = {1, 0, 0, 0.5f};
    w.engine->Tick();
    EXPECT_EQ(w.platform->LabelRasterCount(), first + 2);
    // The text is unchanged, but the width of its box is part of what the picture depends on.
    label->Transform().sizeDelta.x = 200;
    w.engine->Tick();
    EXPECT_EQ(w.platform->LabelRasterCount(), first + 3);
}

TEST(SdlDrawingTest, OutlineAndShadowOfALabel) {
    Pictures pictures;
    WindowedEngine w(pictures.folder);
    Build(*w.engine);
    EngineObject* labelObject = w.engine->GetScene().Roots().front()->FindChild("Label");
    Text* label = labelObject->GetComponent<Text>();
    label->fontSize = 48;
    label->outline = true;
    label->outlineColor = {1, 0, 0, 1};
    // Engine y runs up, so a negative y offset points down the screen.
    label->outlineDistance = {2, -2};
    label->shadow = true;
    label->shadowColor = {0, 0, 1, 1};
    label->shadowDistance = {6, -6};
    w.engine->Tick();
    // The text's own look and its shape: two pictures for the one label.
    EXPECT_EQ(w.platform->LabelRasterCount(), 2u);
    const Rect box = labelObject->Transform().WorldRect();
    int red = 0, blue = 0, white = 0;
    // The shadow is moved by 6 and the outline by 2, so they can spill past the label's rectangle;
    // the margin of 10 takes them in.
    for (int y = static_cast<int>(box.y) - 10; y < static_cast<int>(box.yMax()) + 10; ++y)
        for (int x = static_cast<int>(box.x) - 10; x < static_cast<int>(box.xMax()) + 10; ++x) {
            const std::uint32_t p = w.platform->PixelAt(x, y);
            const int r = Channel(p, 24), g = Channel(p, 16), b = Channel(p, 8);
            // Each comparison adds 0 or 1. The limits leave out blended edge pixels, so what is
            // counted is nearly pure colour.
            red += r > 200 && g < 60 && b < 60;
            blue += b > 200 && r < 60 && g < 60;
            white += r > 200 && g > 200 && b > 200;
        }
    EXPECT_GT(red, 30);
    EXPECT_GT(blue, 30);
    EXPECT_GT(white, 30);
}

}  // namespace
}  // namespace oudiro
