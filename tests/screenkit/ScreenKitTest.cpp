/*
 * Tests the screen test kit itself: finding objects by path, sending input, stepping the virtual
 * clock and asking what was drawn. The fixture builds a small canvas in its constructor and steps
 * one frame, so layout and a first set of draws exist before a test body starts. Input helpers
 * step the engine themselves, and a recorder component in the scene notes what arrived and in
 * which frame. Draw queries search all recorded frames, which lets a test catch something that was
 * visible for a single frame. The last two tests run without the fixture and cover global state
 * that outlives a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"
#include "support/IdentityTranslator.h"
#include "support/ScreenTest.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/View.h"

namespace oudiro::testsupport {
namespace {

// Notes every frame's pointer events, keys and typed text, and each drag step with its frame.
class Recorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::uint64_t> dragFrames;
    bool began = false, ended = false;
    std::vector<InputEvent> events;
    // Holds the frame of each Escape press, so a test can check both how many there were and when.
    std::vector<std::uint64_t> escapeDownFrames;
    std::string typed;
    std::uint64_t typedFrame = 0;
    // Input is polled every frame because typed text, events and key presses last for one frame; a
    // skipped frame would lose them.
    void Update() override {
        Engine& e = Engine::Current();
        if (!e.GetInput().FrameText().empty()) {
            typed += e.GetInput().FrameText();
            typedFrame = e.FrameCount();
        }
        for (const InputEvent& ev : e.GetInput().FrameEvents()) events.push_back(ev);
        if (e.GetInput().GetKeyDown(KeyCode::Escape)) escapeDownFrames.push_back(e.FrameCount());
    }
    void OnBeginDrag(const PointerEventData&) override { began = true; }
    void OnDrag(const PointerEventData&) override { dragFrames.push_back(Engine::Current().FrameCount()); }
    void OnEndDrag(const PointerEventData&) override { ended = true; }
};

// A canvas with a button of 200 x 100 and two seats holding a card image each.
class ScreenKitTest : public ScreenTest {
protected:
    // Order matters here: members are initialised from top to bottom, the button and the field
    // need the canvas as parent, and the recorder needs the field. The scene creates the objects;
    // these are references into it.
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    EngineObject& button = engine.GetScene().CreateObject("Button", &canvas);
    EngineObject& field = engine.GetScene().CreateObject("Field", &canvas);
    Recorder& recorder = field.AddComponent<Recorder>();
    // The card images point at these two sprites, so the sprites have to stay in place while the
    // images draw.
    Sprite face{"faces/classic/QH", "faces/classic/QH"};
    Sprite back{"backs/red", "backs/red"};
    int clicks = 0;

    ScreenKitTest() {
        canvas.AddComponent<Canvas>();
        button.Transform().sizeDelta = {200, 100};
        // Offset from the centre of the canvas: the button sits 400 above it and the field 400
        // below, so a tap on one cannot hit the other.
        button.Transform().anchoredPosition = {0, 400};
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.Add([this] { ++clicks; });
        field.Transform().sizeDelta = {400, 100};
        field.Transform().anchoredPosition = {0, -400};
        field.AddComponent<Image>();
        for (const char* seat : {"Seat0", "Seat2"}) {
            EngineObject& s = engine.GetScene().CreateObject(seat, &canvas);
            EngineObject& card = engine.GetScene().CreateObject("Card", &s);
            card.Transform().sizeDelta = {100, 150};
            // Seat0 shows its card's face and Seat2 the back, which is the difference the draw
            // queries look for.
            card.AddComponent<Image>().sprite = std::string(seat) == "Seat0" ? &face : &back;
            // Keeps the cards out of hit testing, so they cannot take a tap meant for something
            // else.
            card.GetComponent<Image>()->raycastTarget = false;
        }
        Step();
    }
};

TEST_F(ScreenKitTest, FindsByPathFromTheRoots) {
    EXPECT_EQ(Find("Canvas/Button"), &button);
    EXPECT_EQ(Find("Canvas"), &canvas);
    EXPECT_EQ(Find("Canvas/Seat2/Card")->Parent()->Name(), "Seat2");
    // Find() returns null for a missing path, at the root or further down, while Get() throws, so
    // a test can use Get() where the object has to exist.
    EXPECT_EQ(Find("Canvas/Nothing"), nullptr);
    EXPECT_EQ(Find("Other/Button"), nullptr);
    button.SetActive(false);
    EXPECT_EQ(Find("Canvas/Button"), &button);  // inactive objects are found too
    EXPECT_THROW(Get("Canvas/Missing"), std::runtime_error);
}

TEST_F(ScreenKitTest, TapsReachTheObjectAtItsCentre) {
    const Vector2 c = CentreOf(button);
    EXPECT_FLOAT_EQ(c.x, 540);
    // The canvas centre is at (540, 960) and the button's offset is (0, 400), which puts the tap
    // at (540, 1360).
    EXPECT_FLOAT_EQ(c.y, 960 + 400);
    Tap("Canvas/Button");
    EXPECT_EQ(clicks, 1);
    // The field has an image but no button, so the tap lands elsewhere and the count stays at 1.
    Tap("Canvas/Field");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenKitTest, DragMovesOverSeveralFrames) {
    const std::uint64_t start = engine.FrameCount();
    Drag(CentreOf(field), CentreOf(field) + Vector2{150, 0}, 4);
    EXPECT_EQ(engine.FrameCount(), start + 6);  // press, four moves, release
    EXPECT_TRUE(recorder.began);
    EXPECT_TRUE(recorder.ended);
    // Four moves were sent; asking for three drag steps leaves room for one move that yields none.
    ASSERT_GE(recorder.dragFrames.size(), 3u);
    // One drag step a frame, not all in one.
    for (size_t i = 1; i < recorder.dragFrames.size(); ++i)
        EXPECT_GT(recorder.dragFrames[i], recorder.dragFrames[i - 1]);
}

TEST_F(ScreenKitTest, HoverKeysAndTypedTextArriveAsEvents) {
    Hover("Canvas/Button");
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().type, InputEventType::PointerMove);
    // The height of the button's centre, 960 + 400. The pointer moved there without pressing, so
    // there is no click.
    EXPECT_FLOAT_EQ(recorder.events.back().position.y, 1360);
    EXPECT_EQ(clicks, 0);

    Key(KeyCode::Escape);
    // Exactly one press, seen in the frame that is still current when Key() returns.
    EXPECT_EQ(recorder.escapeDownFrames, std::vector<std::uint64_t>{engine.FrameCount()});

    // Drops the hover's events, so that the three expected below come from Type() alone.
    recorder.events.clear();
    Type("Canvas/Field", "Hi مرحبا");
    // The focusing tap, then the text a frame later as the platform's text event.
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(recorder.events[2].type, InputEventType::TextInput);
    // Latin and Arabic letters must arrive complete and in the order they were typed.
    EXPECT_EQ(recorder.typed, "Hi مرحبا");
    EXPECT_EQ(recorder.typedFrame, engine.FrameCount());
    Step();
    EXPECT_TRUE(engine.GetInput().FrameText().empty());  // one frame only
}

TEST_F(ScreenKitTest, StepUntilStopsOnTheConditionOrItsTimeOnTheVirtualClock) {
    const std::uint64_t start = engine.FrameCount();
    EXPECT_TRUE(StepUntil([&] { return engine.FrameCount() >= start + 5; }));
    EXPECT_EQ(engine.FrameCount(), start + 5);

    const double t = engine.GameTime();
    EXPECT_FALSE(StepUntil([] { return false; }, 2.0));
    // Time advances in whole frames, so the stop may miss the two seconds by up to one frame of
    // 1/60 s.
    EXPECT_NEAR(engine.GameTime() - t, 2.0, 2.0 / 60);
}

TEST_F(ScreenKitTest, DrawQuerySeesWhatEachFrameDrewAndForWhom) {
    Step(3);
    // Three frames from this test and the one stepped by the fixture's constructor.
    EXPECT_GE(Draws().FrameCount(), 4u);
    EXPECT_TRUE(Draws().Any(DrawQuery::Under("Canvas/Seat0") && DrawQuery::SpritePrefix("faces/")));
    // Another seat's card face never shows: only its back.
    EXPECT_FALSE(Draws().Any(DrawQuery::Under("Canvas/Seat2") && DrawQuery::SpritePrefix("faces/")));
    EXPECT_TRUE(Draws().Any(DrawQuery::Under("Canvas/Seat2") && DrawQuery::SpriteNamed("backs/red")));
    // "Canvas/Seat" is not a parent of "Canvas/Seat0".
    EXPECT_FALSE(Draws().Any(DrawQuery::Under("Canvas/Seat")));
    // Listed in drawing order, Seat0 before Seat2. The images of the button and the field have no
    // sprite and add no entry.
    EXPECT_EQ(Draws().SpritesOfLastFrame(), (std::vector<std::string>{"faces/classic/QH", "backs/red"}));

    // A face shown under the other seat for one frame only is caught.
    Find("Canvas/Seat2/Card")->GetComponent<Image>()->overrideSprite = &face;
    // Draws the face under Seat2 in exactly one frame; the step after the reset shows the back
    // again.
    Step();
    Find("Canvas/Seat2/Card")->GetComponent<Image>()->overrideSprite = nullptr;
    Step();
    const auto leaks = Draws().Where(DrawQuery::Under("Canvas/Seat2") && DrawQuery::SpritePrefix("faces/"));
    ASSERT_EQ(leaks.size(), 1u);
    EXPECT_EQ(leaks[0].path, "Canvas/Seat2/Card");
    // One more frame was stepped since the leak, hence the current count minus one.
    EXPECT_EQ(leaks[0].frame, engine.FrameCount() - 1);
}

TEST_F(ScreenKitTest, DrawQueryKeepsTexts) {
    EngineObject& label = engine.GetScene().CreateObject("Label", &canvas);
    label.Transform().sizeDelta = {400, 60};
    // The tags are left out of what is recorded, so queries are written against the visible text,
    // "Score 12".
    label.AddComponent<Text>().SetText("Score <b>12</b>");
    Step();
    EXPECT_TRUE(Draws().Any(DrawQuery::TextContains("Score 12") && DrawQuery::Under("Canvas/Label")));
    EXPECT_EQ(Draws().TextsOfLastFrame(), std::vector<std::string>{"Score 12"});
}

TEST(ScreenSingletonsTest, ResetForgetsLanguagePackageAndBackStack) {
    // Every piece of state is moved away from its default first; otherwise the checks after the
    // reset would pass without it having done anything.
    LocalizationManager::SetCurrentLanguage("Arabic");
    LocalizationManager::LoadTermTable("English", R"({"A":"a"})");
    LocalizationManager::Install();
    Loomwork::MobileDeviceShortcuts::AddActionToStack({nullptr, "close", [] {}});
    Loomwork::MobileDeviceShortcuts::EnableBackButton(false);
    ResetScreenSingletons();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    // The whole term table is forgotten, so the term loaded above has no translation, even in the
    // language that is current again.
    EXPECT_FALSE(LocalizationManager::GetTermTranslation("A", "English"));
    EXPECT_EQ(TranslateUtility::LocalizationPackage(), nullptr);
    EXPECT_TRUE(Loomwork::MobileDeviceShortcuts::onBackStack().empty());
    EXPECT_TRUE(Loomwork::MobileDeviceShortcuts::BackButtonEnabled());
    EXPECT_TRUE(Loomwork::View::popups().empty());
}

TEST(IdentityTranslatorTest, TermsComeBackAsKeysWithArguments) {
    {
        // Installs itself as the translation package for as long as it lives; the check after the
        // block shows that its destructor takes it out again.
        IdentityTranslator keys;
        EXPECT_EQ(TranslateUtility::Translate("Menu/Play"), "Menu/Play");
        // Arguments follow the key in brackets, so a test can check which values a screen passed
        // without depending on any wording. With no arguments the brackets are left out, and an
        // empty argument reads "null".
        EXPECT_EQ(TranslateUtility::TranslateFormat("Table/Score", {12, "Sami", 1.5}),
                  "Table/Score(12, Sami, 1.5)");
        EXPECT_EQ(TranslateUtility::TranslateFormat("Table/Empty", {}), "Table/Empty");
        EXPECT_EQ(TranslateUtility::TranslateFormat("Table/Null", {TranslateArgument()}), "Table/Null(null)");
        EXPECT_FALSE(TranslateUtility::IsRight2Left());
        keys.SetRight2Left(true);
        EXPECT_TRUE(TranslateUtility::IsRight2Left());
    }
    EXPECT_EQ(TranslateUtility::LocalizationPackage(), nullptr);
}

}  // namespace
}  // namespace oudiro::testsupport
