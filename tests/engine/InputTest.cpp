/*
 * Checks how taps, drags and the back key travel from the headless platform to UI components. A
 * raycast picks the topmost graphic under the pointer, and the event then goes to a handler on
 * that object or on one of its ancestors. Table builds the scene that most of these tests share,
 * and a test changes it before queueing input and ticking the engine. The later tests cover
 * components that react to that flow: a scroll view moved by drags, and a button that shows its
 * state without taking the press from a handler above it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace oudiro {
namespace {

// A canvas of 1000 x 2000 pixels: a full-screen background, a button of 200 x 100 in the middle,
// and a popup (a canvas group with a 400 x 400 panel image) drawn above the button.
struct Table {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    // Siblings are drawn in the order they are created, later ones on top, and raycasts follow
    // that order. Creating the popup before the button would reverse the expected hits.
    EngineObject& background = scene.CreateObject("Background", &canvas);
    EngineObject& button = scene.CreateObject("Button", &canvas);
    EngineObject& popup = scene.CreateObject("Popup", &canvas);
    EngineObject& panel = scene.CreateObject("Panel", &popup);
    CanvasGroup& group;
    Button& click;
    int clicks = 0;

    // The two references are bound before the body runs, which works because the popup and button
    // objects are declared above them.
    Table() : group(popup.AddComponent<CanvasGroup>()), click(button.AddComponent<Button>()) {
        session.Platform().SetScreen(ScreenMetrics::Of(1000, 2000));
        canvas.AddComponent<Canvas>();
        background.Transform().Stretch();
        background.AddComponent<Image>();
        // Centred on the 1000 x 2000 canvas, the button covers x 400..600 and y 950..1050. The
        // panel below covers x 300..700 and y 800..1200, so it hides the button completely.
        button.Transform().sizeDelta = {200, 100};
        button.AddComponent<Image>();
        // The popup covers the whole canvas but has no graphic of its own, so a tap beside the
        // panel falls through to the background.
        popup.Transform().Stretch();
        panel.Transform().sizeDelta = {400, 400};
        panel.AddComponent<Image>();
        // The callback holds this, so a Table has to stay where it was constructed.
        click.onClick.Add([this] { ++clicks; });
    }
    // Raycasts directly, without queueing an event or ticking a frame. The result is null when no
    // graphic is hit.
    const EngineObject* HitAt(Vector2 p) {
        Graphic* g = EventSystem::Raycast(scene, p);
        return g ? &g->Object() : nullptr;
    }
};

TEST(InputTest, TapsReachTheTopMostRaycastTarget) {
    struct Case {
        const char* name;
        std::function<void(Table&)> setup;
        Vector2 at;
        const char* hit;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"popup panel above the button catches the tap", [](Table&) {}, {500, 1000}, "Panel", 0},
        {"popup that does not block raycasts lets it through",
         [](Table& t) { t.group.blocksRaycasts = false; },
         {500, 1000},
         "Button",
         1},
        {"inactive popup", [](Table& t) { t.popup.SetActive(false); }, {500, 1000}, "Button", 1},
        {"panel that is not a raycast target",
         [](Table& t) { t.panel.GetComponent<Image>()->raycastTarget = false; },
         {500, 1000},
         "Button",
         1},
        {"button moved above the popup",
         [](Table& t) { t.button.SetAsLastSibling(); },
         {500, 1000},
         "Button",
         1},
        {"transparent popup still catches", [](Table& t) { t.group.alpha = 0; }, {500, 1000}, "Panel", 0},
        {"outside the button and the panel", [](Table&) {}, {100, 100}, "Background", 0},
        {"button under a group that is not interactable is hit but not clicked",
         [](Table& t) {
             // Without this the panel would catch the tap, and the missing click would prove
             // nothing about the group on the button.
             t.popup.SetActive(false);
             t.button.AddComponent<CanvasGroup>().interactable = false;
         },
         {500, 1000},
         "Button",
         0},
        {"button not interactable",
         [](Table& t) {
             t.popup.SetActive(false);
             t.click.interactable = false;
         },
         {500, 1000},
         "Button",
         0},
        {"a mask clips the hit area of what is below it",
         [](Table& t) {
             t.popup.SetActive(false);
             EngineObject& clip = t.scene.CreateObject("Clip", &t.canvas);
             // The mask covers x 450..550. The tap at x 580 is inside the button (400..600) but
             // outside the mask, so it reaches the background.
             clip.Transform().sizeDelta = {100, 100};
             clip.AddComponent<Mask>();
             t.button.SetParent(&clip, true);
         },
         {580, 1000},
         "Background",
         0},
    };
    for (const auto& c : cases) {
        // A new Table for each case keeps the changes made by one setup out of the next.
        Table t;
        c.setup(t);
        const EngineObject* hit = t.HitAt(c.at);
        EXPECT_EQ(hit ? hit->Name() : std::string("none"), c.hit) << c.name;
        // The tap is queued here and delivered by the tick. The hit and the click are checked
        // apart because a button that is not interactable is still hit.
        t.session.Platform().Tap(c.at);
        t.session.engine.Tick();
        EXPECT_EQ(t.clicks, c.clicks) << c.name;
    }
}

// Handles clicks as well as drags, so the log can show that a drag ends without a click.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IPointerClickHandler {
    std::vector<std::string> log;
    void OnBeginDrag(const PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        log.push_back("drag " + std::to_string(int(e.delta.y)));
    }
    void OnEndDrag(const PointerEventData&) override { log.push_back("end"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back("click"); }
};

TEST(InputTest, DragsGoToTheHandlerAboveTheHitAndCancelTheClick) {
    Table t;
    t.popup.SetActive(false);
    auto& probe = t.canvas.AddComponent<DragProbe>();  // handlers are looked for upwards
    // 80 pixels in 4 steps give 20 per move. The first move already passes the threshold, so begin
    // and the first drag both come from it, and that drag reports its full 20.
    t.session.Platform().Drag({100, 100}, {100, 180}, 4);
    t.session.engine.Tick();
    EXPECT_EQ(probe.log,
              (std::vector<std::string>{"begin", "drag 20", "drag 20", "drag 20", "drag 20", "end"}));
    probe.log.clear();
    // 4 pixels sideways in total, too few to start a drag, so neither begin nor end is logged.
    t.session.Platform().Drag({100, 100}, {104, 100}, 2);  // below the threshold: a tap
    t.session.engine.Tick();
    EXPECT_EQ(probe.log, std::vector<std::string>{"click"});
}

TEST(InputTest, ScrollRectFollowsDragsWithinItsBounds) {
    Table t;
    t.popup.SetActive(false);
    EngineObject& view = t.scene.CreateObject("View", &t.canvas);
    view.Transform().sizeDelta = {400, 400};
    view.AddComponent<Image>();
    EngineObject& content = t.scene.CreateObject("Content", &view);
    // Anchors and pivot at the top centre put the content's top edge on the view's top edge at
    // position 0. A larger y moves the content up and brings its lower part into view.
    content.Transform().anchorMin = content.Transform().anchorMax = content.Transform().pivot = {0.5f, 1};
    content.Transform().sizeDelta = {400, 1000};
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = MakeWeak(&content);
    // Normalized y runs from 1 at the top to 0 at the bottom, and it can be read before the first
    // tick.
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1, 1e-4);  // top shown
    t.session.Platform().Drag({500, 900}, {500, 1200}, 3);
    t.session.engine.Tick();
    // The content is 1000 high and the view 400, so 600 can be scrolled. Dragging up by 300 leaves
    // 1 - 300 / 600 = 0.5.
    EXPECT_NEAR(content.Transform().anchoredPosition.y, 300, 1e-3);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0.5f, 1e-4);
    // Starts inside the view and ends far outside it. Without the clamp the content would go to
    // 300 + 900 = 1200 instead of stopping at 600.
    t.session.Platform().Drag({500, 900}, {500, 1800}, 3);  // far past the end: clamped
    t.session.engine.Tick();
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4);
    EXPECT_NEAR(content.Transform().anchoredPosition.y, 600, 1e-3);
}

// Polls the key in Update and notes the frame number, so a test sees both how many edges there
// were and when they came.
struct BackWatcher : Component {
    std::vector<std::uint64_t> frames;
    void Update() override {
        if (Object().GetScene().GetEngine().GetInput().GetKeyDown(KeyCode::Escape))
            frames.push_back(Object().GetScene().GetEngine().FrameCount());
    }
};

TEST(InputTest, BackKeyIsEscapeOnItsKeyDownEdge) {
    HeadlessSession session;
    auto& w = session.engine.GetScene().CreateObject("w").AddComponent<BackWatcher>();
    session.engine.Tick();
    session.Platform().Inject({InputEventType::KeyDown, {}, 0, KeyCode::Escape});
    // The first tick was frame 1, so these are frames 2 to 4, with the edge in frame 2.
    session.engine.StepFrames(3);                                                  // held: one edge only
    // The key has not been released, so a second key-down in frame 5 makes no new edge. It takes
    // the release in frame 6 for the press in frame 7 to count again.
    session.Platform().Inject({InputEventType::KeyDown, {}, 0, KeyCode::Escape});  // repeat while held
    session.engine.Tick();
    session.Platform().Inject({InputEventType::KeyUp, {}, 0, KeyCode::Escape});
    session.engine.Tick();
    session.Platform().PressKey(KeyCode::Escape);
    session.engine.Tick();
    EXPECT_EQ(w.frames, (std::vector<std::uint64_t>{2, 7}));
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

// A button's transition shows its state on its image while presses still reach the handler
// above it: pressed while a press that would click it is held, back once released, highlighted
// under the mouse, disabled while not interactable.
struct DownCounter : Component, IPointerDownHandler {
    int downs = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
};

TEST(InputTest, ButtonTransitionsFollowThePressWithoutTakingIt) {
    Table t;
    t.popup.SetActive(false);
    // The canvas is the button's parent. Handlers are looked for from the hit object upwards, so
    // this counter would stay at 0 if the button handled the press-down itself.
    auto& above = t.canvas.AddComponent<DownCounter>();
    Sprite pressed, disabled;
    Image& image = *t.button.GetComponent<Image>();
    // Copied before any transition runs, to compare with the image's colour once a tint is shown.
    const Color authored = image.color;
    t.click.transition = Button::Transition::SpriteSwap;
    t.click.spriteState.pressedSprite = &pressed;
    t.click.spriteState.disabledSprite = &disabled;
    const Vector2 centre{500, 1000};
    t.session.engine.Tick();
    EXPECT_EQ(image.overrideSprite, nullptr);
    t.session.Platform().Inject({InputEventType::PointerDown, centre});
    // No release is queued yet, so the button is held down through both frames.
    t.session.engine.StepFrames(2);
    EXPECT_EQ(t.click.ShownState(), SelectionState::Pressed);
    EXPECT_EQ(image.overrideSprite, &pressed);
    EXPECT_EQ(above.downs, 1) << "the press still reaches the handler above";
    t.session.Platform().Inject({InputEventType::PointerUp, centre});
    t.session.engine.StepFrames(2);
    EXPECT_EQ(t.clicks, 1);
    // The mouse still rests on the button, but no sprite was set for the highlighted state, so
    // there is no override.
    EXPECT_EQ(image.overrideSprite, nullptr);
    t.click.interactable = false;
    // No pointer event is needed: the change of interactable is picked up by the tick.
    t.session.engine.Tick();
    EXPECT_EQ(image.overrideSprite, &disabled);

    // A colour tint multiplies the image's own colour, which stays as authored.
    t.click.interactable = true;
    t.click.transition = Button::Transition::ColorTint;
    // Removes the disabled sprite left by the swap, so the tint part starts from the plain image.
    image.overrideSprite = nullptr;
    t.session.Platform().Inject({InputEventType::PointerDown, centre});
    t.session.engine.StepFrames(2);
    // The tint is kept in a field of its own, apart from the image's colour, so leaving a state
    // does not require restoring that colour.
    EXPECT_EQ(image.stateTint, t.click.colors.pressedColor);
    EXPECT_EQ(image.color, authored);
    t.session.Platform().Inject({InputEventType::PointerUp, centre});
    t.session.engine.StepFrames(2);
    EXPECT_EQ(t.click.ShownState(), SelectionState::Highlighted) << "the mouse is still over it";
    EXPECT_EQ(image.stateTint, t.click.colors.highlightedColor);
}

}  // namespace
}  // namespace oudiro
