/*
 * Checks a button that shrinks when pressed, plays a click sound, and can refuse clicks while
 * explaining why in a bubble. The fixture puts the sound and the bubble template in configs added
 * to the global AssetCache; the tests then send taps and read results such as the click counter,
 * the recorded sounds, the live bubbles and the button's scale. Frames run at sixty to the second,
 * so twelve cover the 0.2 s press animation. The last tests cover a simulated press and an info
 * screen with a minimum display time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/assets/AssetCache.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "sound/SFXConfig.h"
#include "sound/SoundBundle.h"
#include "sound/Speakers.h"
#include "support/ScreenTest.h"
#include "visuals/GameConfig.h"
#include "widgets/ButtonSimulationExtensions.h"
#include "widgets/FeltboxButton.h"
#include "widgets/InfoPanel.h"

namespace oudiro::testsupport {
namespace {

// A screen of 1080 x 1920 with one button, the click sound and the bubble template of the game
// configuration (400 x 150, margin 42).
class FeltboxButtonTest : public ScreenTest {
protected:
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    EngineObject& buttonObject = engine.GetScene().CreateObject("Button", &canvas);
    FeltboxButton* button = nullptr;
    int clicks = 0;

    FeltboxButtonTest() {
        RegisterAllTypes();
        canvas.AddComponent<Canvas>();
        engine.GetScene().CreateObject("Speakers").AddComponent<Speakers>();
        EngineObject& config = engine.GetScene().CreateObject("Config");
        SoundBundle& bundle = config.AddComponent<SoundBundle>();
        bundle.sounds.push_back(
            {"Click", "Default", &engine.Resources().AddClip(AudioClip{"fx/Click", 44100, 1, {}, 0.1f, 0})});
        SFXConfig& sfx = config.AddComponent<SFXConfig>();
        sfx.globalSFXBundle = MakeWeak(&bundle);
        GameConfig& game = config.AddComponent<GameConfig>();
        game.infoPanel = WeakRef<EngineObject>(&BubbleTemplate(), BubbleTemplate().Watch());
        // The cache has to exist before Global() is used, and both configs go in before the first
        // tap, which needs them for its sound and its bubble.
        AssetCache::InitializeIfNull();
        AssetCache::Global()->AddAsset(sfx);
        AssetCache::Global()->AddAsset(game);

        buttonObject.Transform().sizeDelta = {200, 100};
        buttonObject.AddComponent<Image>();
        button = &buttonObject.AddComponent<FeltboxButton>();
        button->onClick.Add([this] { ++clicks; });
        Step();
    }
    EngineObject& BubbleTemplate() {
        // The constructor calls this twice in one expression, for the address and for the watch.
        // Looking the object up first makes both calls return the same one, whichever runs first.
        if (EngineObject* t = Find("Bubble")) return *t;
        EngineObject& t = engine.GetScene().CreateObject("Bubble");
        t.SetActive(false);
        t.Transform().sizeDelta = {400, 150};
        t.AddComponent<CanvasGroup>();
        InfoPanel& panel = t.AddComponent<InfoPanel>();
        EngineObject& arrow = engine.GetScene().CreateObject("Arrow", &t);
        EngineObject& text = engine.GetScene().CreateObject("Text", &t);
        panel.pointerRect = WeakRef<EngineObject>(&arrow, arrow.Watch());
        panel.textField = MakeWeak(&text.AddComponent<Text>());
        return t;
    }
    std::size_t Sounds() const { return platform.Recorder().Records().size(); }
    std::vector<InfoPanel*> Bubbles() const {
        std::vector<InfoPanel*> live;
        // A closing bubble may still be among the children, so those hidden or waiting to be
        // destroyed are left out.
        for (InfoPanel* p : buttonObject.GetComponentsInChildren<InfoPanel>())
            if (!p->Object().IsDestroyRequested() && p->isVisible()) live.push_back(p);
        return live;
    }
    // Press and Release each inject one event and run one frame, so a test can look at the button
    // while the pointer is down.
    void Press() {
        InputEvent e;
        e.type = InputEventType::PointerDown;
        e.position = CentreOf(buttonObject);
        platform.Inject(e);
        Step();
    }
    void Release() {
        InputEvent e;
        e.type = InputEventType::PointerUp;
        e.position = CentreOf(buttonObject);
        platform.Inject(e);
        Step();
    }
};

TEST_F(FeltboxButtonTest, AnInteractionDisabledTapPlaysTheClickAndOpensAtMostOneBubble) {
    button->SetDisabledWithMessage("NotEnoughCoins");
    EXPECT_TRUE(button->InteractionDisabled());
    Tap("Canvas/Button");
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(Bubbles().size(), 1u);
    EXPECT_EQ(Bubbles()[0]->Text(), "NotEnoughCoins");
    EXPECT_TRUE(button->isInfoPanelShown);
    Step(5);
    EXPECT_EQ(Bubbles().size(), 1u);  // the opening tap does not close it

    // A second tap closes that bubble on its press and opens a fresh one on the click.
    InfoPanel* first = Bubbles()[0];
    Tap("Canvas/Button");
    ASSERT_EQ(Bubbles().size(), 1u);
    EXPECT_NE(Bubbles()[0], first);
    // Here the tap is split: the press alone closes the bubble and clears the flag, and the
    // release makes the click that opens the next. After the two taps before, that is the third
    // sound.
    Press();
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_FALSE(button->isInfoPanelShown);
    Release();
    EXPECT_EQ(Bubbles().size(), 1u);
    EXPECT_EQ(Sounds(), 3u);
    EXPECT_EQ(clicks, 0);

    // A tap anywhere closes it.
    TapAt({20, 20});
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_FALSE(button->isInfoPanelShown);
}

TEST_F(FeltboxButtonTest, WhatATapDoesByState) {
    struct Case {
        const char* name;
        bool interactionDisabled;
        const char* key;
        bool raiseWhenDisabled;
        bool silent;
        int clicks;
        std::size_t sounds;
        std::size_t bubbles;
    };
    // The rules behind the table: the click event needs an enabled button or
    // raiseOnClickEventWhenDisabled, the sound depends on disableClickSFX alone, and a bubble
    // needs a disabled button with a key. Raising the event does not suppress the bubble, as the
    // fifth row shows.
    const Case cases[] = {
        {"normal", false, "", false, false, 1, 1, 0},
        {"silenced", false, "", false, true, 1, 0, 0},
        {"disabled without a key", true, "", false, false, 0, 1, 0},
        {"disabled, raising anyway", true, "", true, false, 1, 1, 0},
        {"disabled with a key, raising", true, "Locked", true, false, 1, 1, 1},
        {"disabled with a key, silenced", true, "Locked", false, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        platform.Recorder().ClearRecords();
        button->InteractionDisabled(c.interactionDisabled);
        button->disabledTranslationKey = c.key;
        button->raiseOnClickEventWhenDisabled = c.raiseWhenDisabled;
        button->disableClickSFX = c.silent;
        Tap("Canvas/Button");
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Bubbles().size(), c.bubbles);
        // Closes a bubble the row may have opened, so that the next row counts only its own.
        TapAt({20, 20});
        EXPECT_TRUE(Bubbles().empty());
    }
    button->InteractionDisabled(false);
    button->interactable = false;  // the engine's own disabled state takes no tap at all
    platform.Recorder().ClearRecords();
    clicks = 0;
    Tap("Canvas/Button");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(FeltboxButtonTest, PressShrinksToItsFirstRecordedScaleOverAFifthOfASecond) {
    // Set after the fixture's first frame, so finding 1.2 in originalScale shows that the scale is
    // recorded at the press and not at start-up.
    buttonObject.Transform().localScale = {1.2f, 1.2f, 1};
    Press();
    Step(5);
    // Six frames in, about halfway: the scale lies between 1.2 and the target of 1.2 * 0.95 =
    // 1.14.
    const float mid = buttonObject.Transform().localScale.x;
    EXPECT_LT(mid, 1.2f);
    EXPECT_GT(mid, 1.2f * 0.95f);
    Step(7);  // 0.2 s since the press
    EXPECT_NEAR(buttonObject.Transform().localScale.x, 1.2f * 0.95f, 1e-5);
    EXPECT_NEAR(buttonObject.Transform().localScale.y, 1.2f * 0.95f, 1e-5);
    EXPECT_EQ(buttonObject.Transform().localScale.z, 0.95f);
    Release();
    Step(12);
    EXPECT_NEAR(buttonObject.Transform().localScale.x, 1.2f, 1e-5);
    ASSERT_TRUE(button->originalScale);
    EXPECT_EQ(button->originalScale->x, 1.2f);

    // The same visual state twice in a row is applied once.
    buttonObject.Transform().localScale = {2, 2, 1};
    button->ProcessStateTransition();
    EXPECT_EQ(buttonObject.Transform().localScale.x, 2);
    EXPECT_FALSE(Tweens::IsTweening(IdOf(button)));
}

TEST_F(FeltboxButtonTest, ExtraTransitionsRecolourAndShiftTheLabel) {
    EngineObject& label = engine.GetScene().CreateObject("Label", &buttonObject);
    label.Transform().Stretch();
    label.Transform().SetOffsetMin({4, 6});
    Text& text = label.AddComponent<Text>();
    FeltboxButtonTransitions t;
    t.text = MakeWeak(&text);
    t.normalColor = {1, 1, 1, 1};
    t.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    t.disabledColor = {0.3f, 0.3f, 0.3f, 1};
    t.pressedYOffset = -8;
    button->extraTransitions = t;
    // Initialize takes the label's lower offset, 6, as the resting position, so it has to run
    // after SetOffsetMin. Pressed, the label sits at 6 - 8 = -2, and its x of 4 is untouched.
    button->extraTransitions->Initialize();  // as Start does
    EXPECT_EQ(button->extraTransitions->startingOffset, 6);

    Press();
    EXPECT_EQ(text.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(label.Transform().OffsetMin(), (Vector2{4, -2}));
    Release();
    EXPECT_EQ(text.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(label.Transform().OffsetMin(), (Vector2{4, 6}));
    button->InteractionDisabled(true);
    EXPECT_EQ(text.color, (Color{0.3f, 0.3f, 0.3f, 1}));
    // The disabled state uses the same shift as the pressed one but has its own colour.
    EXPECT_EQ(label.Transform().OffsetMin(), (Vector2{4, -2}));
    Press();  // ignored while interaction-disabled
    Release();
    EXPECT_EQ(text.color, (Color{0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(FeltboxButtonTest, ABubbleNearAnEdgeMovesInAndItsArrowTheOtherWay) {
    // Half the screen less half the bubble less the margin: 540 - 200 - 42 = 298; the arrow moves
    // at most 200 - 42 = 158.
    struct Case {
        float buttonX;
        float offset;
        float arrow;
    };
    button->SetDisabledWithMessage("Locked");
    // At 450 the button is 152 past the limit of 298, so the bubble moves back by 152 and the
    // arrow forward by the same. At 500 the bubble moves by 202 while the arrow stops at 158. A
    // button at 298 exactly still needs no shift.
    for (const Case& c : {Case{0, 0, 0}, Case{298, 0, 0}, Case{450, -152, 152}, Case{500, -202, 158},
                          Case{-450, 152, -152}, Case{-530, 232, -158}}) {
        SCOPED_TRACE(c.buttonX);
        buttonObject.Transform().anchoredPosition = {c.buttonX, 0};
        Tap("Canvas/Button");
        ASSERT_EQ(Bubbles().size(), 1u);
        InfoPanel& bubble = *Bubbles()[0];
        EXPECT_NEAR(bubble.Transform().anchoredPosition.x, c.offset, 1e-3);
        EXPECT_NEAR(bubble.Transform().anchoredPosition.y, 150 * 0.25f, 1e-3);
        EXPECT_NEAR(bubble.pointerRect.Get()->Transform().anchoredPosition.x, c.arrow, 1e-3);
        TapAt({540, 1900});
        ASSERT_TRUE(Bubbles().empty());
    }
}

TEST_F(FeltboxButtonTest, ASimulatedPressHoldsThenClicks) {
    ButtonSimulationExtensions::SimulateButtonPress(*button);
    // 0.1 s in, the button is shrinking but has not clicked; the click comes by frame 26, and 12
    // more frames bring the scale back.
    Step(6);
    EXPECT_LT(buttonObject.Transform().localScale.x, 1);
    EXPECT_EQ(clicks, 0);
    Step(20);
    EXPECT_EQ(clicks, 1);
    Step(12);
    EXPECT_NEAR(buttonObject.Transform().localScale.x, 1, 1e-5);
}

TEST_F(FeltboxButtonTest, AnInfoScreenStaysUpForItsMinimumTime) {
    EngineObject& screen = engine.GetScene().CreateObject("Info", &canvas);
    screen.Transform().Stretch();
    screen.AddComponent<CanvasGroup>();
    screen.AddComponent<Image>();
    InfoScreen& info = screen.AddComponent<InfoScreen>();
    info.Show();
    // Half a second is under the minimum, so the tap that follows is ignored; the next one comes
    // after about a second and closes the screen.
    Step(30);
    Tap("Canvas/Info");
    EXPECT_TRUE(info.isVisible());
    Step(30);
    Tap("Canvas/Info");
    Step();
    // The lookup goes by path, since info refers to an object that is gone by now.
    EXPECT_EQ(Find("Canvas/Info"), nullptr);  // destroyed after hiding
}

}  // namespace
}  // namespace oudiro::testsupport
