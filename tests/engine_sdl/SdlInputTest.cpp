/*
 * Feeds real SDL events into a windowed engine and checks what reaches the input field, the Input
 * object and the screen. Windowed owns the engine, its temporary data folder and helpers that
 * queue events; nothing queued is seen before the next Tick. PasswordScene builds the same field
 * in a headless or a windowed engine, so the layout of one can be used to click and measure in the
 * other. Where a test reads pixels after typing, it ticks twice: once to take in the events and
 * once to draw their result.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;

// A password field of 400 x 80 on a dark screen, its text white and left-aligned.
struct PasswordScene {
    // These point into objects the scene owns, so they are valid only while that scene's engine
    // lives.
    EngineObject* field = nullptr;
    InputField* input = nullptr;
    Text* text = nullptr;
    explicit PasswordScene(Scene& scene) {
        EngineObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        EngineObject& back = scene.CreateObject("Back", &canvas);
        back.Transform().Stretch();
        back.AddComponent<Image>().color = {0.1f, 0.1f, 0.3f, 1};
        field = &scene.CreateObject("Field", &canvas);
        field->Transform().sizeDelta = {400, 80};
        field->Transform().anchoredPosition = {0, 100};
        field->AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
        EngineObject& label = scene.CreateObject("Text", field);
        label.Transform().Stretch();
        text = &label.AddComponent<Text>();
        text->color = {1, 1, 1, 1};
        text->fontSize = 40;
        // Left alignment ties the start of the drawn glyphs to the left edge of the text's
        // rectangle, which the password test measures.
        text->alignment = TextAnchor::MiddleLeft;
        input = &field->AddComponent<InputField>();
        input->contentType = InputField::ContentType::Password;
        input->asteriskChar = "*";
        input->textComponent = MakeWeak(text);
    }
};

struct Windowed {
    std::filesystem::path folder;
    // The engine takes ownership of the platform in the constructor; this pointer is a view of it
    // and dangles once the engine is gone.
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    Windowed() {
        // Set before the platform exists, because SDL picks its drivers when it starts them.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-sdl-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"test", Width, Height, true, true});
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        engine = std::make_unique<Engine>(std::move(o));
    }
    ~Windowed() {
        // The engine goes first, so that it is gone before its data folder is deleted. Left to the
        // members' own order, it would be destroyed after this body had removed the folder.
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    // SDL copies the event into its queue, so passing a local by address is enough.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Queues press and release together, so both arrive in the same Tick. Both event types use the
    // same button struct, which is why changing the type is enough for the second.
    void Click(Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = Height - static_cast<int>(at.y);  // window rows run downwards
        Push(e);
        e.type = SDL_MOUSEBUTTONUP;
        Push(e);
    }
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and the copy stops one byte short, so the text stays terminated;
        // anything longer than the array is cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        Push(e);
    }
    void Key(SDL_Keycode k, Uint16 mods = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mods;
        Push(e);
        e.type = SDL_KEYUP;
        Push(e);
    }
};

// The smallest rectangle holding every pixel of `r` that differs strongly from `background`.
Rect Drawn(const SdlPlatform& p, const Rect& r, std::uint32_t background) {
    // Starts as an inside-out rectangle, so the first matching pixel sets all four bounds.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const std::uint32_t px = p.PixelAt(x, y);
            int d = 0;
            for (int shift : {24, 16, 8})
                d += std::abs(static_cast<int>((px >> shift) & 0xFF) -
                              static_cast<int>((background >> shift) & 0xFF));
            // d sums the differences of three channels, up to 765. White on the field's grey of 51
            // gives 3 * 204 = 612, while faint blended edges stay under 200 and are skipped.
            if (d < 200) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    // Nothing matched: the empty rectangle's zero width is what the caller tests for.
    if (x1 < 0) return {};
    // Both ends are included, hence the + 1: pixels 10 to 12 make a width of 3.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

TEST(SdlInputTest, AMaskedPasswordTypedAsSdlTextShowsMaskGlyphsWhereTheHeadlessLayoutPutsThem) {
    Rect headlessText, headlessField;
    {
        HeadlessSession session;
        session.Platform().SetScreen(ScreenMetrics::Of(Width, Height));
        PasswordScene s(session.engine.GetScene());
        session.engine.Tick();
        headlessText = s.text->Transform().WorldRect();
        headlessField = s.field->Transform().WorldRect();
    }
    Windowed w;
    PasswordScene s(w.engine->GetScene());
    w.engine->Tick();
    // The later pixel checks reuse the headless rectangles, so they mean something only if both
    // engines agree exactly on the layout.
    ASSERT_EQ(s.text->Transform().WorldRect(), headlessText);
    w.Type("lost");  // no field has the focus: SDL brings no text
    w.engine->Tick();
    EXPECT_FALSE(w.platform->IsTextInputActive());

    w.Click(headlessField.Center());
    w.engine->Tick();
    EXPECT_TRUE(w.platform->IsTextInputActive());
    w.Type("se");
    // The accented letter is two bytes but one character, so "se" and this give 6 characters in 7
    // bytes, and six masks must appear, not seven.
    w.Type("cr\xC3\xA9t");  // "crét"
    w.engine->Tick();
    EXPECT_EQ(s.input->GetText(), "secr\xC3\xA9t");
    EXPECT_EQ(s.text->GetText(), "******");
    w.engine->Tick();  // drawn with the new text

    // Three pixels in from the lower right corner, far from the left-aligned text, so this reads
    // the bare field.
    const std::uint32_t fieldColour = w.platform->PixelAt(static_cast<int>(headlessField.xMax()) - 3,
                                                          static_cast<int>(headlessField.y) + 3);
    const Rect drawn = Drawn(*w.platform, headlessField, fieldColour);
    ASSERT_GT(drawn.width, 0) << "mask glyphs drawn";
    // Inside the text's rectangle, from its left edge, as wide as six masks measure.
    const float masks = w.platform->MeasureText(nullptr, "******", 40).x;
    EXPECT_NEAR(drawn.x, headlessText.x, 6);
    EXPECT_NEAR(drawn.width, masks, 8);
    EXPECT_GE(drawn.y, headlessText.y);
    EXPECT_LE(drawn.yMax(), headlessText.yMax());
    // No letter of the password is drawn: masks are short marks in the upper half of the line.
    EXPECT_LT(drawn.height, 40 * 0.6f);
    // The mark's centre may sit at most 4 below the middle of the line, which a short mark resting
    // on the baseline would fail.
    EXPECT_GT(drawn.Center().y, headlessText.Center().y - 4);

    w.Key(SDLK_RETURN);
    w.engine->Tick();
    EXPECT_FALSE(s.input->IsFocused());
    EXPECT_FALSE(w.platform->IsTextInputActive());
}

TEST(SdlInputTest, TheFocusedFieldPlacesSdlsTextInputRectAndDrawsItsCaretAndSelection) {
    Windowed w;
    PasswordScene s(w.engine->GetScene());
    s.input->contentType = InputField::ContentType::Standard;
    s.input->caretColor = {1, 0, 0, 1};
    // Wide enough that the pixel at the caret's centre lies in solid colour, so it can be compared
    // exactly.
    s.input->caretWidth = 3;
    s.input->selectionColor = {0, 1, 0, 1};
    w.engine->Tick();
    // The event needs these coordinates flipped, and so does the expected rectangle: a field from
    // y 540 to 620 has its top at 960 - 620 = 340 in the window.
    const Rect field = s.field->Transform().WorldRect();
    w.Click(field.Center());
    w.engine->Tick();
    ASSERT_TRUE(s.input->IsFocused());
    // Window coordinates run down from the top.
    EXPECT_EQ(w.platform->LastTextInputRect(),
              (Rect{field.x, Height - field.yMax(), field.width, field.height}));

    w.Type("abc");
    w.engine->Tick();
    w.engine->Tick();  // drawn with the new text
    const Rect caret = s.input->CaretRect();
    // The caret must have moved right with the typed letters; at its starting place the later
    // checks would not be looking at the end of the text.
    ASSERT_GT(caret.x, field.x + 20);
    const std::uint32_t px =
        w.platform->PixelAt(static_cast<int>(caret.Center().x), static_cast<int>(caret.Center().y));
    // Shifting by 8 drops alpha and leaves 0xRRGGBB for an exact comparison.
    EXPECT_EQ(px >> 8, 0xFF0000u) << std::hex << px;

    // A selection beneath the text: green where no glyph covers it, and no caret.
    w.Key(SDLK_LEFT, KMOD_LSHIFT);
    w.engine->Tick();
    w.engine->Tick();
    // Just left of the old caret and near its top: inside the selected last letter's cell, but
    // above the small c itself.
    const std::uint32_t at =
        w.platform->PixelAt(static_cast<int>(caret.x) - 2, static_cast<int>(caret.yMax()) - 2);
    EXPECT_EQ(at >> 8, 0x00FF00u) << std::hex << at;
    const std::uint32_t gone =
        w.platform->PixelAt(static_cast<int>(caret.Center().x), static_cast<int>(caret.Center().y));
    EXPECT_NE(gone >> 8, 0xFF0000u);
}

TEST(SdlInputTest, SdlKeysWithModifiersWheelAndDroppedFilesBecomeInput) {
    Windowed w;
    Input& in = w.engine->GetInput();
    // SDL tells left and right modifiers apart; the engine's flags checked below do not.
    w.Key(SDLK_a, KMOD_LCTRL | KMOD_LSHIFT);
    w.Key(SDLK_HOME, KMOD_RALT);
    SDL_Event d{};
    d.type = SDL_DROPFILE;
    // SDL hands the path's ownership to whoever receives the event, to be released with SDL_free,
    // so it has to come from SDL's allocator and not be a literal.
    d.drop.file = SDL_strdup("/tmp/card back.png");
    w.Push(d);
    SDL_Event wh{};
    wh.type = SDL_MOUSEWHEEL;
    wh.wheel.y = -2;
    // SDL reports the wheel in whole and in fractional steps; both are filled in so that they
    // agree.
    wh.wheel.preciseY = -2;
    w.Push(wh);
    w.engine->Tick();
    // Two keys with a press and a release make four, plus the drop and the wheel. The second key's
    // press is therefore at index 2.
    ASSERT_EQ(in.FrameEvents().size(), 6u);
    EXPECT_EQ(in.FrameEvents()[0].key, KeyOfChar('a'));
    EXPECT_EQ(in.FrameEvents()[0].mods, ModCtrl | ModShift);
    EXPECT_EQ(in.FrameEvents()[2].key, KeyCode::Home);
    EXPECT_EQ(in.FrameEvents()[2].mods, ModAlt);
    EXPECT_EQ(in.DroppedFiles(), std::vector<std::string>{"/tmp/card back.png"});
    EXPECT_FLOAT_EQ(in.ScrollDelta().y, -2);
    // A file URL must be refused, with false as the answer.
    EXPECT_FALSE(w.platform->OpenUrl("file:///etc/passwd"));
}

}  // namespace
}  // namespace oudiro
