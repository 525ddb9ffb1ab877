/*
 * Runs the windowed engine on a sample scene and on scenes built in code, and compares what it
 * draws with the layout. HeadlessLayout gives the rectangles of the sample's parts; the tests then
 * sample pixels in them, count pixels that stand out from the background, or click at their
 * centres. The remaining tests cover wrapped right-to-left text, the event and overlay hooks, and
 * screenshots. Events, drawing and screenshot requests are handled by Tick, so each check on them
 * follows one.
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
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "text/TextProcessorBidi.h"

// The graphics drivers SDL loads for its offscreen window keep allocations of their own until the
// process ends (some from libraries already unloaded, which no suppression can name); the
// engine's own leaks are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    // The LeakSanitizer runtime looks this function up by name at startup, which is why it has C
    // linkage and sits outside the namespaces.
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
// This name hides the engine's Scene type inside the unnamed namespace, so the tests below have to
// write oudiro::Scene for the type.
const char* const Scene = "ui/samples/SmallScene.json";
const char* const Data = OUDIRO_TEST_DIR "/../../data";

int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

void ExpectColour(std::uint32_t rgba, int r, int g, int b, const std::string& what) {
    EXPECT_NEAR(Channel(rgba, 24), r, 3) << what;
    EXPECT_NEAR(Channel(rgba, 16), g, 3) << what;
    EXPECT_NEAR(Channel(rgba, 8), b, 3) << what;
}

// The world rectangles of the sample scene's parts as the headless engine lays them out.
std::map<std::string, Rect> HeadlessLayout() {
    // The session and its objects end with this function; only copied rectangles leave it. Folder
    // and screen size come before Instantiate, so the template is found and laid out for the
    // window's size.
    HeadlessSession session;
    session.engine.Resources().SetFolder(Data);
    session.Platform().SetScreen(ScreenMetrics::Of(Width, Height));
    EngineObject* root = session.engine.Templates().Instantiate(Scene);
    std::map<std::string, Rect> rects;
    // A slash names a child of a child, and the same strings serve later as keys of the map and as
    // paths in the windowed scene.
    for (const char* part :
         {"Background", "Card", "EnglishLabel", "ArabicLabel", "PlayButton", "Popup/Panel"})
        rects[part] = root->FindChild(part)->Transform().WorldRect();
    return rects;
}

// Counts the pixels of r whose red, green and blue differ from the background by more than 200 in
// sum. The card's F4 F0 E6 on the green 1E 5A 32 gives 214 + 150 + 180 = 544 and counts; faint
// edge pixels do not. Fractional edges are cut to whole pixels, and the far edges are left out.
int DistinctPixels(const SdlPlatform& p, const Rect& r, std::uint32_t background) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const std::uint32_t px = p.PixelAt(x, y);
            const int d = std::abs(Channel(px, 24) - Channel(background, 24)) +
                          std::abs(Channel(px, 16) - Channel(background, 16)) +
                          std::abs(Channel(px, 8) - Channel(background, 8));
            if (d > 200) ++n;
        }
    return n;
}

TEST(SdlWindowTest, RendersTheSampleSceneWhereTheHeadlessLayoutPutsIt) {
    const auto layout = HeadlessLayout();
    // Uses the same data folder as the headless side, so both instantiate the same template.
    WindowedEngine w(Data);
    EXPECT_EQ(w.platform->Screen().width, Width);
    EngineObject* root = w.engine->Templates().Instantiate(Scene);
    ASSERT_NE(root, nullptr);
    for (const auto& [part, rect] : layout)
        EXPECT_EQ(root->FindChild(part)->Transform().WorldRect(), rect) << part;
    w.engine->Tick();

    auto centre = [&](const char* part) {
        const Vector2 c = layout.at(part).Center();
        return w.platform->PixelAt(static_cast<int>(c.x), static_cast<int>(c.y));
    };
    // PixelAt takes engine coordinates with y running up, so this is near the top-left corner of
    // the window.
    ExpectColour(w.platform->PixelAt(5, Height - 5), 0x1E, 0x5A, 0x32, "background");
    ExpectColour(centre("Card"), 0xF4, 0xF0, 0xE6, "card image");
    ExpectColour(w.platform->PixelAt(static_cast<int>(layout.at("PlayButton").x) + 3,
                                     static_cast<int>(layout.at("PlayButton").y) + 3),
                 0xD2, 0x3C, 0x28, "button");
    // Half of the background's 30, 90, 50, that is 15, 45, 25: what half-transparent black leaves
    // of it.
    ExpectColour(centre("Popup/Panel"), 0x1E / 2, 0x5A / 2, 0x32 / 2, "faded popup over the background");
    const std::uint32_t green = w.platform->PixelAt(5, Height - 5);
    // A count is used instead of exact pixels because glyph edges vary with the font rasteriser;
    // 100 is a floor, not a measurement.
    EXPECT_GT(DistinctPixels(*w.platform, layout.at("EnglishLabel"), green), 100) << "English label drawn";
    EXPECT_GT(DistinctPixels(*w.platform, layout.at("ArabicLabel"), green), 100) << "Arabic label drawn";
    // Right of the card and above the labels nothing is drawn.
    const Rect empty{layout.at("Card").xMax() + 10, layout.at("EnglishLabel").yMax() + 20, 200, 40};
    EXPECT_EQ(DistinctPixels(*w.platform, empty, green), 0) << "nothing drawn beside the card";
}

TEST(SdlWindowTest, TapAndEscapeArriveThroughSdlEvents) {
    const auto layout = HeadlessLayout();
    WindowedEngine w(Data);
    EngineObject* root = w.engine->Templates().Instantiate(Scene);
    int clicks = 0;
    // The callback holds a reference to the local counter, so it must not run after this test
    // returns.
    root->FindChild("PlayButton")->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    w.engine->Tick();

    const Vector2 at = layout.at("PlayButton").Center();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = Height - static_cast<int>(at.y);  // window rows run downwards
    w.Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    w.Push(e);
    // Press and release reach the engine in one frame, and must still make exactly one click.
    w.engine->Tick();
    EXPECT_EQ(clicks, 1);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    w.Push(k);
    w.engine->Tick();
    EXPECT_TRUE(w.engine->GetInput().GetKeyDown(KeyCode::Escape));
    // No release was sent, so the key still counts as held; GetKeyDown must nevertheless turn
    // false, because it reports the press for one frame.
    w.engine->Tick();
    EXPECT_FALSE(w.engine->GetInput().GetKeyDown(KeyCode::Escape));

    SDL_Event q{};
    q.type = SDL_QUIT;
    w.Push(q);
    w.engine->Tick();
    EXPECT_TRUE(w.engine->QuitRequested());
}

// A right-to-left paragraph wraps in the window: every line the layout gives is drawn inside its
// box, right-aligned, the first words of the text on the top line, and nothing outside the boxes.
TEST(SdlWindowTest, AWrappedArabicParagraphIsDrawnWhereItsLinesWereLaidOut) {
    WindowedEngine w(Data);
    oudiro::Scene& scene = w.engine->GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    EngineObject& back = scene.CreateObject("Back", &canvas);
    back.Transform().Stretch();
    back.AddComponent<Image>().color = {0, 0, 0, 1};
    EngineObject& label = scene.CreateObject("Paragraph", &canvas);
    // A width of 320 at font size 32 is too narrow for the sentence and forces the wrap this test
    // needs.
    label.Transform().sizeDelta = {320, 400};
    auto& text = label.AddComponent<Text>();
    text.font = "NotoSansArabic-Regular";
    text.fontSize = 32;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAnchor::UpperRight;
    text.isRightToLeftText = true;
    const std::string logical = "مرحبا بكم في طاولة تركس مع أصدقائكم من كل مكان";
    // The field gets text already processed for right-to-left display, not the logical string
    // itself.
    text.SetText(TextProcessorBidi::ProcessTextForRTLField(std::string_view(logical)));
    w.engine->Tick();

    const Rect r = label.Transform().WorldRect();
    const TextLayout layout = text.Layout();
    // Stops the test if the text did not wrap; it also guarantees that lines[0] exists for the
    // last check.
    ASSERT_GE(layout.lines.size(), 3u);
    // Sampled near the window's lower left corner, away from the paragraph, as the colour to
    // compare against.
    const std::uint32_t black = w.platform->PixelAt(2, 2);
    float bottom = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLayoutLine& line = layout.lines[i];
        EXPECT_LE(line.width, r.width) << "line " << i;
        EXPECT_NEAR(line.x + line.width, r.width, 0.5f) << "line " << i << " is right-aligned";
        // Engine y runs up: a line's box is below the rectangle's top by its top offset.
        const Rect box{r.x + line.x, r.yMax() - line.top - line.height, line.width, line.height};
        EXPECT_GT(DistinctPixels(*w.platform, box, black), 40) << "line " << i << " drawn";
        // Below this the strip left of the line would be too thin to test. It ends 4 short of the
        // text and is trimmed by 2 at top and bottom, so overhanging glyphs and neighbouring lines
        // stay out of it.
        if (line.x > 8) {
            const Rect left{r.x, box.y + 2, line.x - 4, line.height - 4};
            EXPECT_EQ(DistinctPixels(*w.platform, left, black), 0) << "left of line " << i << " empty";
        }
        // After the loop this holds the last line's lower edge, measured down from the top of the
        // rectangle. With 150 of 400 used, the strip checked below starts at r.y and is 400 - 150
        // - 4 = 246 high.
        bottom = line.top + line.height;
    }
    const Rect below{r.x, r.y, r.width, r.height - bottom - 4};
    EXPECT_EQ(DistinctPixels(*w.platform, below, black), 0) << "nothing below the last line";
    // The top line holds the text's first word.
    const std::string first = TextProcessorBidi::ProcessTextForLTRField(std::string_view("مرحبا"));
    // A search, not an equality, since the top line may hold further words beside the first.
    EXPECT_NE(layout.lines[0].VisualText().find(first), std::string::npos);
}

// The developer hooks: an event hook sees SDL events first and may take them; an overlay hook
// draws over the scene; a requested screenshot is a PNG of what the renderer showed, overlay too.
TEST(SdlWindowTest, HooksAndScreenshots) {
    WindowedEngine w(Data);
    oudiro::Scene& scene = w.engine->GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    EngineObject& back = scene.CreateObject("Back", &canvas);
    back.Transform().Stretch();
    back.AddComponent<Image>().color = {0, 0, 1, 1};
    int seen = 0;
    // Returning true takes the event away from the engine. Both key presses are counted, but
    // Escape alone is taken, so the test can tell seeing an event from swallowing it.
    w.platform->SetEventHook([&](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN) return false;
        ++seen;
        return e.key.keysym.sym == SDLK_ESCAPE;
    });
    // The hook draws in SDL's coordinates, where y 0 is the top row; PixelAt finds the same square
    // near Height.
    w.platform->SetOverlayHook([](SDL_Renderer* r) {
        SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
        const SDL_Rect corner{0, 0, 20, 20};
        SDL_RenderFillRect(r, &corner);
    });
    const std::string shot = (w.folder / "shot.png").string();
    std::string written;
    w.platform->onScreenshot = [&](const std::string& path) { written = path; };
    // Asked for before the Tick, because the picture is written while that frame is handled; the
    // callback then reports the path.
    w.platform->RequestScreenshot(shot);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    w.Push(k);
    k.key.keysym.sym = SDLK_RETURN;
    w.Push(k);
    w.engine->Tick();
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(w.engine->GetInput().GetKeyDown(KeyCode::Escape)) << "taken by the hook";
    EXPECT_TRUE(w.engine->GetInput().GetKeyDown(KeyCode::Return));
    ExpectColour(w.platform->PixelAt(5, Height - 5), 0xFF, 0, 0, "overlay at the top-left");
    ExpectColour(w.platform->PixelAt(100, 100), 0, 0, 0xFF, "scene elsewhere");

    ASSERT_EQ(written, shot);
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // PNG loading may pick another pixel format; converting fixes the byte order to r, g, b, a for
    // the indexing below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, Width);
    EXPECT_EQ(rgba->h, Height);
    // Picture rows run down from the top, unlike PixelAt, so (5, 5) here is the spot read above as
    // (5, Height - 5).
    auto at = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    };
    EXPECT_EQ(at(5, 5)[0], 255);
    // Index 2 is the blue byte: the scene's background, outside the 20 x 20 overlay.
    EXPECT_EQ(at(100, 500)[2], 255);
    SDL_FreeSurface(rgba);
    // A frame without a request writes nothing.
    written.clear();
    // The request must have been used up by the earlier frame, so the callback stays silent now.
    w.engine->Tick();
    EXPECT_TRUE(written.empty());
}

}  // namespace
}  // namespace oudiro
