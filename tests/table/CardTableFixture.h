#pragma once

#include <memory>
#include <vector>

#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/ScreenTest.h"
#include "table/ICardEvents.h"
#include "table/IPileTouchHandler.h"
#include "table/UICardWidget.h"
#include "table/UIDeck.h"
#include "table/UITrixCardLayout.h"

namespace oudiro::testsupport {

// A pile stand-in: its image is the drop area and takes taps.
class TestPile : public Component, public IPileTouchHandler, public IPointerClickHandler {
public:
    RectTransform& pileAreaTransform() override { return Transform(); }
    Event<>& onPileTouched() override { return touched; }
    void OnPointerClick(const PointerEventData&) override { touched.Invoke(); }
    Event<> touched;
};

// The seat widget's per-frame duty for one hand.
class HandDriver : public Component {
public:
    UITrixCardLayout* hand = nullptr;

protected:
    void Update() override {
        if (!hand) return;
        hand->DragUpdate();
        hand->UpdateLayout(true);
    }
};

// Records the five card reports; answers selection as told.
struct RecordingOwner : ICardEvents {
    bool grant = true;
    int willSelect = 0, deselect = 0, drop = 0, swipe = 0;
    bool OnWillSelectCard(UICardWidget&) override {
        ++willSelect;
        return grant;
    }
    void OnDeselectCard(UICardWidget&) override { ++deselect; }
    void OnDropCard(UICardWidget&) override { ++drop; }
    void OnSwipePlayCard(UICardWidget&) override { ++swipe; }
};

// A 1000 by 1000 screen with a root canvas holding a deck, a pile at the centre and the local
// hand's card area near the bottom.
class CardTableTest : public ScreenTest {
protected:
    CardTableTest() {
        platform.SetScreen(ScreenMetrics::Of(1000, 1000));
        UICardWidget::isPointerDown = false;
        Scene& scene = engine.GetScene();
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        deckObject = &scene.CreateObject("Deck", canvas);
        deck = &deckObject->AddComponent<UIDeck>();
        deckObject->Transform().SetLocalPosition({0, 0});
        pileObject = &scene.CreateObject("Pile", canvas);
        pileObject->Transform().sizeDelta = {200, 200};
        pileObject->Transform().SetLocalPosition({0, 100});
        pileObject->AddComponent<Image>().color = Color{0, 0.4f, 0, 1};
        pile = &pileObject->AddComponent<TestPile>();
        handArea = &scene.CreateObject("Hand", canvas);
        handArea->Transform().SetLocalPosition({0, -300});
        handArea->Transform().sizeDelta = {600, 200};
        // Keep taps on the hand's cards: the hand area itself is no target.
    }

    // The local hand with the test settings: big cards on a wide fan.
    UITrixCardLayout& MakeHand(UICardLayoutSettings s = Settings()) {
        hand = std::make_unique<UITrixCardLayout>(handArea->Transform(), pile, s, nullptr);
        hand->enableCardInteraction = true;
        hand->isSelectionEnabled = true;
        handArea->AddComponent<HandDriver>().hand = hand.get();
        return *hand;
    }
    static UICardLayoutSettings Settings() {
        UICardLayoutSettings s;
        s._anchorY = -1500;
        s._cardSize = {100, 150};
        s.defaultCardHeight = 40;
        s.cardSpacing = 3;
        s.cardSpreadFactor = 10;
        return s;
    }
    std::vector<UICardWidget*> Deal(const std::vector<Card>& cards) {
        std::vector<UICardWidget*> ui = deck->GetUICards(deckObject->Transform().WorldPosition(), cards);
        hand->AddCards(ui, true, false);
        return ui;
    }
    // Frames of exactly `seconds` each.
    void StepBy(double seconds, int frames = 1) {
        session.clock.SetDeltaTime(seconds);
        Step(frames);
    }
    void Press(Vector2 at) { platform.Inject({.type = InputEventType::PointerDown, .position = at}); }
    void Move(Vector2 at) { platform.Inject({.type = InputEventType::PointerMove, .position = at}); }
    void Release(Vector2 at) { platform.Inject({.type = InputEventType::PointerUp, .position = at}); }
    static Vector2 ScreenOf(const UICardWidget& c) { return c.Transform().WorldPosition(); }

    EngineObject* canvas = nullptr;
    EngineObject* deckObject = nullptr;
    UIDeck* deck = nullptr;
    EngineObject* pileObject = nullptr;
    TestPile* pile = nullptr;
    EngineObject* handArea = nullptr;
    std::unique_ptr<UITrixCardLayout> hand;
};

inline Card C(CardRank r, CardSuit s) {
    return Card(r, s);
}

}  // namespace oudiro::testsupport
