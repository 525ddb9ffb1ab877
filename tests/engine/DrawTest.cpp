/*
 * Exercises what the UI turns into drawing, without a real display. The frame tests build a scene
 * in a HeadlessSession, set the screen and ask for frames, then tick the engine and inspect the
 * DrawList the platform kept last. Rich text is parsed directly, without a session, and sprite
 * lookups run against small files written into the session's data folder. The last test counts
 * text mesh rebuilds per tick through a subclass of Text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RichText.h"

namespace oudiro {
namespace {

TEST(DrawTest, RichTextRuns) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;  // text, or "[sprite name|asset:index]"; "*" marks bold
    };
    // Expected runs also carry "#rrggbb" for a colour and "@n" for a size. Tags that are unknown,
    // unclosed or have a bad value stay in the text as typed.
    const std::vector<Case> cases = {
        {"plain", {"plain"}},
        {"a <b>bold</b> word", {"a ", "*bold", " word"}},
        {"<color=red>R</color><color=#00FF00FF>G</color>", {"R#ff0000", "G#00ff00"}},
        {"<size=40>big</size>", {"big@40"}},
        {"coins <sprite name=Coin> 50", {"coins ", "[Coin]", " 50"}},
        {"<sprite=\"EmojiSpriteAsset-2\" index=17>", {"[EmojiSpriteAsset-2:17]"}},
        {"<sprite=3>", {"[:3]"}},
        {"a < b and <unknown> tag", {"a < b and <unknown> tag"}},
        {"<color=nonsense>x", {"<color=nonsense>x"}},
        {"unclosed <b", {"unclosed <b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const TextRun& r : ParseRichText(c.text)) {
            if (r.isSprite) {
                // A sprite is named either directly or by asset and index. Without an asset the
                // part before the colon is empty, so <sprite=3> becomes "[:3]".
                got.push_back("[" +
                              (r.spriteName.empty() ? r.spriteAsset + ":" + std::to_string(r.spriteIndex)
                                                    : r.spriteName) +
                              "]");
                continue;
            }
            std::string s = (r.bold ? "*" : "") + r.text;
            if (r.hasColor) {
                // Exactly '#', six digits and the terminating NUL.
                char hex[8];
                // The lowest byte is alpha; shifting it out leaves red, green and blue, so
                // 00FF00FF prints as #00ff00.
                std::snprintf(hex, sizeof hex, "#%06x", r.color.ToRgba32() >> 8);
                s += hex;
            }
            if (r.size > 0) s += "@" + std::to_string(int(r.size));
            got.push_back(s);
        }
        EXPECT_EQ(got, c.runs) << c.text;
    }
    // The sprite tag vanishes but the spaces on both sides of it stay, hence the two in a row.
    EXPECT_EQ(StripRichText("<b>7</b> <sprite name=Gem> gems"), "7  gems");
}

TEST(DrawTest, FrameIsBuiltBackToFrontFadedAndClipped) {
    HeadlessSession session;
    session.Platform().SetScreen(ScreenMetrics::Of(400, 800));
    session.Platform().SetRendersFrames(true);
    Scene& scene = session.engine.GetScene();
    EngineObject& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 5;  // drawn after the main canvas
    // The overlay is created first, so its place at the end of the frame comes from sortingOrder
    // and not from creation order.
    overlay.AddComponent<Image>().color = {0, 0, 0, 1};
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    EngineObject& bg = scene.CreateObject("Bg", &canvas);
    bg.Transform().Stretch();
    bg.AddComponent<Image>();
    EngineObject& popup = scene.CreateObject("Popup", &canvas);
    popup.AddComponent<CanvasGroup>().alpha = 0.5f;
    popup.Transform().sizeDelta = {100, 100};
    // The mask still clips its children while its own image is left out, so the popup adds no
    // command of its own.
    popup.AddComponent<Mask>().showMaskGraphic = false;
    popup.AddComponent<Image>();
    EngineObject& label = scene.CreateObject("Label", &popup);
    // Wider than the 100-unit popup on purpose, so the label's rectangle and its clip differ.
    label.Transform().sizeDelta = {300, 50};
    auto& text = label.AddComponent<Text>();
    text.color = {1, 1, 1, 0.8f};
    text.isRightToLeftText = true;
    text.alignment = TextAnchor::MiddleRight;
    text.SetText("ﺐﻌﻠﻟﺍ <b>1</b>");
    session.engine.Tick();

    const DrawList& frame = session.Platform().LastFrame();
    EXPECT_EQ(frame.width, 400);
    ASSERT_EQ(frame.commands.size(), 3u);  // bg, label (mask graphic hidden), overlay
    EXPECT_EQ(frame.commands[0].objectId, bg.Id());
    EXPECT_EQ(frame.commands[0].kind, DrawCommand::Kind::Fill);
    const DrawCommand& t = frame.commands[1];
    EXPECT_EQ(t.kind, DrawCommand::Kind::Text);
    // The label's own alpha of 0.8 times the group's 0.5.
    EXPECT_NEAR(t.color.a, 0.4f, 1e-6);
    EXPECT_TRUE(t.rightToLeft);
    EXPECT_EQ(t.alignment, TextAnchor::MiddleRight);
    ASSERT_EQ(t.runs.size(), 2u);
    // The characters arrive in the order they were set; right-to-left is passed on as a flag and
    // does not reorder them here.
    EXPECT_EQ(t.runs[0].text, "ﺐﻌﻠﻟﺍ ");
    EXPECT_TRUE(t.runs[1].bold);
    EXPECT_TRUE(t.clipped);
    // The popup centred on the screen: (400 - 100) / 2 = 150 and (800 - 100) / 2 = 350. The text
    // rectangle below keeps its full width, starting at (400 - 300) / 2 = 50, because clipping is
    // recorded beside it and not applied to it.
    EXPECT_EQ(t.clip, (Rect{150, 350, 100, 100}));
    EXPECT_EQ(t.rect, (Rect{50, 375, 300, 50}));
    EXPECT_EQ(frame.commands[2].objectId, overlay.Id());
}

TEST(DrawTest, ConfettiBurstsFallsAndStops) {
    HeadlessSession session(0.1);
    session.Platform().SetScreen(ScreenMetrics::Of(400, 800));
    session.Platform().SetRendersFrames(true);
    EngineObject& canvas = session.engine.GetScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& confetti =
        session.engine.GetScene().CreateObject("Confetti", &canvas).AddComponent<ParticleSystem>();
    confetti.startDelay = 0.5f;
    confetti.duration = 1;
    confetti.burstCount = 30;
    confetti.rateOverTime = 20;
    confetti.startLifetime = 1;
    confetti.SetStartGradient({{{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}});
    confetti.Play();
    // Frames last 0.1 seconds, so four of them reach 0.4, short of the 0.5 delay.
    session.engine.StepFrames(4);
    EXPECT_EQ(confetti.ParticleCount(), 0u);  // still in its delay
    session.engine.StepFrames(2);
    // At 0.6 seconds the burst of 30 has happened, and the steady rate of 20 a second may have
    // added a few, so the count is only bounded from below.
    EXPECT_GE(confetti.ParticleCount(), 30u);
    EXPECT_TRUE(confetti.IsEmitting());
    const DrawList& frame = session.Platform().LastFrame();
    // Each live particle is one command, and nothing else in this scene draws.
    EXPECT_EQ(frame.commands.size(), confetti.ParticleCount());
    for (const DrawCommand& c : frame.commands) EXPECT_LE(c.color.g, 1e-6);  // from the red-to-blue gradient
    // Emission ends around 1.5 seconds, delay plus duration, and the last particle lives one
    // second more. Thirty frames reach 3.6 seconds, well past both.
    session.engine.StepFrames(30);
    EXPECT_FALSE(confetti.IsEmitting());
    EXPECT_EQ(confetti.ParticleCount(), 0u);
    EXPECT_FALSE(confetti.IsPlaying());
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

// A PNG header is all the headless backend reads of a picture: its size.
void WritePngHeader(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h) {
    std::ofstream out(path, std::ios::binary);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(sig), 8);
    // The length of the IHDR data, stored big-endian. With the signature, this length and the
    // chunk name in front, width lands at byte 16 and height at byte 20.
    const unsigned char len[4] = {0, 0, 0, 13};
    out.write(reinterpret_cast<const char*>(len), 4);
    out.write("IHDR", 4);
    // PNG numbers are big-endian; the shifts give that order whatever the byte order of the host.
    for (std::uint32_t v : {w, h}) {
        const unsigned char be[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                     static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(be), 4);
    }
}

TEST(DrawTest, SpritesAndAtlasesByName) {
    HeadlessSession session;
    ResourceLibrary& res = session.engine.Resources();
    res.SetFolder(session.dataFolder);
    std::filesystem::create_directories(session.dataFolder / "cards");
    WritePngHeader(session.dataFolder / "cards" / "faces.png", 260, 400);
    WritePngHeader(session.dataFolder / "felt.png", 64, 32);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lookups below read it.
    std::ofstream(session.dataFolder / "cards" / "faces.atlas.json")
        << R"({"texture": "faces.png", "sprites": {"ace_spades": [0, 0, 130, 200], "king_hearts": [130, 200, 130, 200], "bad": [1]}})";
    std::ofstream(session.dataFolder / "icon.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 24"></svg>)";

    const Sprite* ace = res.GetSprite("cards/faces/ace_spades");
    ASSERT_NE(ace, nullptr);
    EXPECT_EQ(ace->name, "ace_spades");
    EXPECT_EQ(ace->resourceName, "cards/faces/ace_spades");
    // The atlas counts y from the top and Rect from the bottom: 400 - 0 - 200 = 200 here, and 400
    // - 200 - 200 = 0 for the king.
    EXPECT_EQ(ace->rect, (Rect{0, 200, 130, 200}));  // top-left rows become bottom-up
    EXPECT_EQ(res.GetSprite("cards/faces/king_hearts")->rect, (Rect{130, 0, 130, 200}));
    EXPECT_EQ(res.GetAtlas("cards/faces")->sprites.size(), 2u);  // the malformed one is left out
    // A picture without an atlas is itself a sprite covering the whole texture, found by its name
    // without the extension.
    const Sprite* felt = res.GetSprite("felt");
    ASSERT_NE(felt, nullptr);
    EXPECT_EQ(felt->rect, (Rect{0, 0, 64, 32}));
    // The SVG has no width attribute, so the 48 comes from its viewBox.
    EXPECT_EQ(res.GetSprite("icon")->texture->width, 48);
    EXPECT_EQ(res.GetSprite("cards/faces/joker"), nullptr);
    EXPECT_EQ(res.GetSprite("../felt"), nullptr);
    EXPECT_EQ(res.GetTexture("/etc/passwd"), nullptr);

    // Replacing an entry keeps the old one alive for whoever still shows it.
    const Sprite& first = res.AddSprite(Sprite{"made", "", felt->texture, {0, 0, 1, 1}});
    res.AddSprite(Sprite{"made", "", felt->texture, {0, 0, 2, 2}});
    EXPECT_EQ(first.rect.width, 1);
    EXPECT_EQ(res.GetSprite("made")->rect.width, 2);
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

struct CountingText : Text {
    int rebuilds = 0;
    std::string replaceWith;
    void OnMeshRebuild() override {
        ++rebuilds;
        // The comparison stops the cycle: once the text equals replaceWith, a further rebuild does
        // not set it again and so does not dirty the mesh.
        if (!replaceWith.empty() && GetText() != replaceWith) SetText(replaceWith);
    }
};

TEST(DrawTest, TextMeshesRebuildOnceAtTheEndOfAFrameThatDirtiedThem) {
    HeadlessSession session;
    EngineObject& o = session.engine.GetScene().CreateObject("label");
    auto& t = o.AddComponent<CountingText>();
    session.engine.Tick();
    EXPECT_EQ(t.rebuilds, 1);  // new: dirty once
    session.engine.Tick();
    EXPECT_EQ(t.rebuilds, 1);
    t.SetText("a");
    t.SetText("b");
    session.engine.Tick();
    EXPECT_EQ(t.rebuilds, 2);
    o.SetActive(false);
    t.SetText("c");
    session.engine.Tick();
    EXPECT_EQ(t.rebuilds, 2);  // waits while inactive
    o.SetActive(true);
    session.engine.Tick();
    // The change made while inactive was kept and is handled in the first tick after reactivation.
    EXPECT_EQ(t.rebuilds, 3);
    t.replaceWith = "shaped";  // a rebuild that sets the text dirties it for the next frame
    // Assigning replaceWith does not touch the mesh, so the rebuild has to be requested.
    t.SetMeshDirty();
    session.engine.Tick();
    EXPECT_EQ(t.GetText(), "shaped");
    // The tick above made rebuild 4, which set the text. The first of these frames makes rebuild 5
    // for that change and the second finds nothing to do.
    session.engine.StepFrames(2);
    EXPECT_EQ(t.rebuilds, 5);
}

}  // namespace
}  // namespace oudiro
