#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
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
                got.push_back("[" +
                              (r.spriteName.empty() ? r.spriteAsset + ":" + std::to_string(r.spriteIndex)
                                                    : r.spriteName) +
                              "]");
                continue;
            }
            std::string s = (r.bold ? "*" : "") + r.text;
            if (r.hasColor) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "#%06x", r.color.ToRgba32() >> 8);
                s += hex;
            }
            if (r.size > 0) s += "@" + std::to_string(int(r.size));
            got.push_back(s);
        }
        EXPECT_EQ(got, c.runs) << c.text;
    }
    EXPECT_EQ(StripRichText("<b>7</b> <sprite name=Gem> gems"), "7  gems");
}

TEST(DrawTest, FrameIsBuiltBackToFrontFadedAndClipped) {
    HeadlessSession session;
    session.Platform().SetScreen(ScreenMetrics::Of(400, 800));
    session.Platform().SetRendersFrames(true);
    Scene& scene = session.engine.GetScene();
    EngineObject& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 5;  // drawn after the main canvas
    overlay.AddComponent<Image>().color = {0, 0, 0, 1};
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    EngineObject& bg = scene.CreateObject("Bg", &canvas);
    bg.Transform().Stretch();
    bg.AddComponent<Image>();
    EngineObject& popup = scene.CreateObject("Popup", &canvas);
    popup.AddComponent<CanvasGroup>().alpha = 0.5f;
    popup.Transform().sizeDelta = {100, 100};
    popup.AddComponent<Mask>().showMaskGraphic = false;
    popup.AddComponent<Image>();
    EngineObject& label = scene.CreateObject("Label", &popup);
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
    EXPECT_NEAR(t.color.a, 0.4f, 1e-6);
    EXPECT_TRUE(t.rightToLeft);
    EXPECT_EQ(t.alignment, TextAnchor::MiddleRight);
    ASSERT_EQ(t.runs.size(), 2u);
    EXPECT_EQ(t.runs[0].text, "ﺐﻌﻠﻟﺍ ");
    EXPECT_TRUE(t.runs[1].bold);
    EXPECT_TRUE(t.clipped);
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
    session.engine.StepFrames(4);
    EXPECT_EQ(confetti.ParticleCount(), 0u);  // still in its delay
    session.engine.StepFrames(2);
    EXPECT_GE(confetti.ParticleCount(), 30u);
    EXPECT_TRUE(confetti.IsEmitting());
    const DrawList& frame = session.Platform().LastFrame();
    EXPECT_EQ(frame.commands.size(), confetti.ParticleCount());
    for (const DrawCommand& c : frame.commands) EXPECT_LE(c.color.g, 1e-6);  // from the red-to-blue gradient
    session.engine.StepFrames(30);
    EXPECT_FALSE(confetti.IsEmitting());
    EXPECT_EQ(confetti.ParticleCount(), 0u);
    EXPECT_FALSE(confetti.IsPlaying());
}

}  // namespace
}  // namespace oudiro
