/*
 * Runs the translated demo scene in an SDL window without a display, switches it from English to
 * Arabic and judges the result by reading pixels back. The single test loads the term and emoji
 * tables, builds an engine around a platform it can still query, steps frames on a virtual clock,
 * then compares positions, colours and text ink before and after the toggle. Text is checked by
 * rendering the expected line with SDL_ttf and counting the pixels that disagree with the frame.
 * Language, tables, preferences and the fade view are process-wide state, so they are set before
 * the engine exists and cleared after it is destroyed.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"
#include "text/EmojiMap.h"
#include "text/RTLSupport.h"
#include "text/TextConvert.h"
#include "translation/TextExtensions.h"
#include "translation/TranslationTypes.h"
#include "views/View.h"
#include "views/ViewTypes.h"

// The offscreen drivers keep allocations of their own until the process ends.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

// The window takes this size and WorldRect values are used directly as pixel coordinates, so the
// checks rely on one layout unit being one pixel.
constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";
const std::string Assets = OUDIRO_ASSETS_DIR;

// Pixels are packed with red in the top byte: shift 24 gives red, 16 green and 8 blue.
int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// The tolerance is exclusive on each channel: an expected 0xD2 (210) accepts 203 to 217. Alpha is
// ignored.
bool Near(std::uint32_t rgba, int r, int g, int b) {
    return std::abs(Channel(rgba, 24) - r) < 8 && std::abs(Channel(rgba, 16) - g) < 8 &&
           std::abs(Channel(rgba, 8) - b) < 8;
}

// Ink of the frame (anything far from the green background) against ink of the line drawn
// alone with the same font where the layout puts it: the share of pixels that disagree.
double InkMismatch(const SdlPlatform& platform, const Rect& rect, const std::string& visualLine, bool right,
                   int& expectedInk) {
    // A missing font fails the test and returns 1, a full mismatch, before expectedInk is touched,
    // so the caller's value stays as it was.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
    EXPECT_NE(font, nullptr);
    if (!font) return 1;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, visualLine.c_str(), SDL_Color{255, 255, 255, 255});
    // RGBA32 fixes the byte order in memory, so alpha is at byte 3 of each pixel on any
    // endianness; expectedAt relies on that.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    const int h = std::max(40, rgba->h);
    const int left = static_cast<int>(right ? rect.xMax() - static_cast<float>(rgba->w) : rect.x);
    // Rects count y upwards while top counts down from the frame's upper edge. With yMax 900, rect
    // height 100 and h 47 it is 960 - 900 + 26.5, cut to 86.
    const int top = static_cast<int>(static_cast<float>(Height) - rect.yMax() +
                                     (rect.height - static_cast<float>(h)) / 2);
    // Positions outside the rendered line count as blank, which lets the neighbour search below
    // step over the edge. Rows are addressed by pitch because they may be padded.
    auto expectedAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) return 0;
        return static_cast<int>(static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
    };
    // PixelAt shares the upward y of the rects, so the row is flipped here. A line shorter than h
    // sits at the bottom of that height. The background's green is 0x5A (90), well under the
    // threshold of 150.
    auto inkAt = [&](int x, int y) {
        // White on green: the green channel stands out.
        return Channel(platform.PixelAt(left + x, Height - 1 - (top + (h - rgba->h) + y)), 16) > 150;
    };
    // A pixel disagrees only when nothing within a pixel of it agrees (placement rounds).
    int mismatched = 0;
    expectedInk = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            // Alpha from 20 to 200 is the antialiased edge of a glyph and is not judged either
            // way.
            const int alpha = expectedAt(x, y);
            bool near = false;
            if (alpha > 200) {
                ++expectedInk;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = inkAt(x + dx, y + dy);
                mismatched += !near;
            } else if (alpha < 20 && inkAt(x, y)) {
                // The reverse check catches ink the expected line lacks, such as leftover text.
                // These pixels add to mismatched but not to expectedInk, so the returned share can
                // exceed 1.
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = expectedAt(x + dx, y + dy) > 100;
                mismatched += !near;
            }
        }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    // A line without solid pixels counts as a full mismatch instead of dividing by zero.
    return expectedInk ? static_cast<double>(mismatched) / expectedInk : 1;
}

// Reversing UTF-16 units keeps multi-byte Arabic letters whole, which reversing the UTF-8 bytes
// would not. The text must hold no surrogate pairs, since their halves would swap places.
std::string Reversed(const std::string& utf8) {
    std::u16string units = ToUtf16(utf8);
    std::reverse(units.begin(), units.end());
    return ToUtf8(units);
}

TEST(LanguageWindowTest, SwitchingTheLanguageMirrorsTheSceneAndDrawsArabic) {
    // SDL picks its drivers from the environment when it initialises, so both variables must be
    // set before the platform is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-language-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    Loomwork::FadeView::ResetInstance();
    Loomwork::RegisterViewTypes();
    RegisterTranslationTypes(TypeRegistry::Instance());
    LocalizationManager::SetCurrentLanguage("English");
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    ASSERT_TRUE(EmojiMap::LoadTableFile(Assets + "/EmojiTable.txt"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"language", Width, Height, true, true});
        // Ownership moves into the options and then the engine; this raw pointer is valid only
        // while the engine lives, that is until the end of the block.
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        // Each step advances a fixed 1/60 s, which makes the 45 frames after the toggle 0.75 s of
        // scene time whatever the real speed.
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        Engine engine(std::move(o));
        Preferences::ResetStaticState();
        EngineObject* root = engine.Templates().Instantiate("ui/text/LanguageDemo.json");
        ASSERT_NE(root, nullptr);
        // Templates come from the data folder, the generated sprites from the assets.
        engine.Resources().SetFolder(Assets);
        auto* chat = root->FindChild("Chat")->GetComponent<Text>();
        TextExtensions::SetMultilingualText(*chat, "ok \U0001F600", AlignmentType::AutoSet, true, true);
        engine.StepFrames(2);

        auto rectOf = [&](const char* path) { return root->FindChild(path)->Transform().WorldRect(); };
        // These rects are copies taken before the switch; the mirrored positions are later
        // computed from them.
        const Rect badge = rectOf("Badge"), title = rectOf("Title");
        EngineObject* buttons = root->FindChild("Buttons");
        const Rect leftButton = buttons->GetChild(0)->Transform().WorldRect();
        EXPECT_TRUE(
            Near(platform->PixelAt(static_cast<int>(badge.Center().x), static_cast<int>(badge.Center().y)),
                 0xD2, 0x3C, 0x28))
            << "badge on the left";
        // Sampling 5 pixels in from the left edge reads the button's own colour instead of its
        // label.
        EXPECT_TRUE(Near(
            platform->PixelAt(static_cast<int>(leftButton.x + 5), static_cast<int>(leftButton.Center().y)),
            0x28, 0x50, 0xC8))
            << "Start first";
        int ink = 0;
        EXPECT_LT(InkMismatch(*platform, title, "Trix table", false, ink), 0.15);
        // The ink floor keeps a nearly empty reference line from passing the comparison above.
        EXPECT_GT(ink, 300);

        // The emoji of the chat line is drawn as its sprite: yellow pixels inside the line.
        const Rect chatRect = rectOf("Chat");
        int yellow = 0;
        for (int y = static_cast<int>(chatRect.y); y < static_cast<int>(chatRect.yMax()); ++y)
            for (int x = static_cast<int>(chatRect.x); x < static_cast<int>(chatRect.xMax()); ++x) {
                const std::uint32_t c = platform->PixelAt(x, y);
                yellow += Channel(c, 24) > 200 && Channel(c, 16) > 150 && Channel(c, 8) < 90;
            }
        EXPECT_GT(yellow, 100) << "the emoji sprite";

        TranslateUtility::ToggleLanguage();
        engine.StepFrames(45);
        ASSERT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
        const Rect arabicBadge = rectOf("Badge"), arabicTitle = rectOf("Title");
        // Mirroring puts the new left edge where the old right edge was, measured from the other
        // side: a badge from 20 to 120 would start at 540 - 120 = 420.
        EXPECT_NEAR(arabicBadge.x, static_cast<float>(Width) - badge.xMax(), 0.5f);
        EXPECT_NEAR(arabicTitle.x, static_cast<float>(Width) - title.xMax(), 0.5f);
        EXPECT_TRUE(Near(platform->PixelAt(static_cast<int>(arabicBadge.Center().x),
                                           static_cast<int>(arabicBadge.Center().y)),
                         0xD2, 0x3C, 0x28))
            << "badge on the right";
        EXPECT_TRUE(
            Near(platform->PixelAt(static_cast<int>(badge.Center().x), static_cast<int>(badge.Center().y)),
                 0x1E, 0x5A, 0x32))
            << "nothing left where it was";
        // Child 0 is fetched again after the toggle, because the first child is now expected to
        // show the other button's colour.
        const Rect arabicLeftButton = buttons->GetChild(0)->Transform().WorldRect();
        EXPECT_TRUE(Near(platform->PixelAt(static_cast<int>(arabicLeftButton.x + 5),
                                           static_cast<int>(arabicLeftButton.Center().y)),
                         0xC8, 0xA0, 0x28))
            << "Players first";
        // The title reads from the right: the shaped Arabic drawn line by line reversed, right aligned.
        const std::string shown = Reversed(RTLSupport::FixRTL("طاولة تريكس"));
        EXPECT_LT(InkMismatch(*platform, arabicTitle, shown, true, ink), 0.15);
        EXPECT_GT(ink, 300);
        // Control for the comparison: the English line measured in the same rect must disagree for
        // more than half of its ink, so the low Arabic mismatch means something.
        EXPECT_GT(InkMismatch(*platform, arabicTitle, "Trix table", false, ink), 0.5) << "no English left";
    }
    // The engine is gone at this point, so the shared state can be reset for other tests and the
    // data folder deleted.
    Loomwork::FadeView::ResetInstance();
    Preferences::ResetStaticState();
    LocalizationManager::ClearTermTables();
    LocalizationManager::SetCurrentLanguage("English");
    EmojiMap::Clear();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
