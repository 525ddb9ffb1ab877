/*
 * Puts the balance rules on screen: the views copy their authored panels into a model, forward
 * their lifecycle calls to it and connect its buttons. Attach has to come after that copying,
 * because its callback refers to the very panel it was given. When a panel reports a change, Run
 * builds a separate text object that moves, fades and destroys itself through its own Update.
 */
#include "store/BalanceViews.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "store/StoreEnvironment.h"

namespace oudiro {

namespace {
constexpr float Pi = 3.14159265f;
// Eases in, slow at first and fastest at the end: 0 gives 0, 0.5 gives about 0.29 and 1 gives 1.
float InSine(float t) {
    return 1 - std::cos(t * Pi / 2);
}
}  // namespace

// ---- CurrencyChangeText

void CurrencyChangeText::Attach(CurrencyPanel& panel) {
    // The callback keeps a reference, so the panel must stay at this address for as long as it can
    // report changes.
    panel.onChangeAnimation = [&panel](const CurrencyChangeAnimation& a) {
        if (TextNumberAnimator* label = panel.currencyLabel.Get()) Run(*label, a);
    };
}

CurrencyChangeText* CurrencyChangeText::Run(TextNumberAnimator& label, const CurrencyChangeAnimation& a) {
    // A label without a text field assigned falls back to the Text on its own object.
    Text* source = label.textField.Get() ? label.textField.Get() : label.Object().GetComponent<Text>();
    if (!source) return nullptr;
    EngineObject* parent = source->Object().Parent();
    EngineObject& copy = source->Object().GetScene().CreateObject("ChangeText", parent);
    RectTransform& from = source->Transform();
    RectTransform& rt = copy.Transform();
    // An anchored position is relative to anchors and pivot, so these are copied for the label's
    // position to mean the same place on the copy.
    rt.anchorMin = from.anchorMin;
    rt.anchorMax = from.anchorMax;
    rt.pivot = from.pivot;
    rt.sizeDelta = from.sizeDelta;
    Text& text = copy.AddComponent<Text>();
    text.font = source->font;
    text.fontSize = source->fontSize;
    text.richText = true;
    text.raycastTarget = false;
    text.alignment = TextAnchor::MiddleRight;
    text.color = Color{a.red, a.green, a.blue, 0};
    text.SetText(a.text);
    auto& mover = copy.AddComponent<CurrencyChangeText>();
    mover.animation = a;
    mover.start = from.anchoredPosition + Vector2{a.originX, a.originY};
    // Sets the position and alpha for time zero now, so the copy does not wait for its first
    // Update to be in place.
    mover.Place();
    return &mover;
}

// With the timings for a duration of 1 s, alpha rises until 0.2, stays at 1 until 0.8 and falls to
// 0 at 1.0, so both 0.1 and 0.9 give 0.5. The checks on the durations also keep a zero from being
// divided by.
float CurrencyChangeText::Alpha() const {
    const CurrencyChangeAnimation& a = animation;
    if (a.fadeInDuration > 0 && elapsed < a.fadeInDuration) return elapsed / a.fadeInDuration;
    if (elapsed < a.fadeOutStart) return 1;
    if (a.fadeOutDuration <= 0) return 0;
    return std::clamp(1 - (elapsed - a.fadeOutStart) / a.fadeOutDuration, 0.0f, 1.0f);
}

void CurrencyChangeText::Place() {
    // Without a move duration the text stands at its destination from the start.
    const float t = animation.moveDuration > 0 ? std::min(elapsed / animation.moveDuration, 1.0f) : 1;
    const float eased = InSine(t);
    Transform().anchoredPosition = start + Vector2{animation.destX * eased, animation.destY * eased};
    if (Text* text = Object().GetComponent<Text>()) text->color.a = Alpha();
}

void CurrencyChangeText::Update() {
    elapsed += static_cast<float>(Object().GetScene().GetEngine().DeltaTime());
    Place();
    if (elapsed >= animation.moveDuration) Object().Destroy();
}

// ---- BalancePanelView

void BalancePanelView::Awake() {
    model.coinsPanel = coinsPanel;
    model.gemsPanel = gemsPanel;
    CurrencyChangeText::Attach(model.coinsPanel);
    CurrencyChangeText::Attach(model.gemsPanel);
    // Without a store environment the panels stay as authored and no buttons are connected.
    if (!IStoreEnvironment::IsInstalled()) return;
    model.OnCreated();
    if (!model.buttonsWired) return;
    if (Button* b = model.coinsPanel.getMoreButton.Get())
        clicks.push_back(b->onClick.Add([this] { model.OnMoreCoins(); }));
    if (Button* b = model.gemsPanel.getMoreButton.Get())
        clicks.push_back(b->onClick.Add([this] { model.OnMoreGems(); }));
}

void BalancePanelView::OnEnable() {
    if (IStoreEnvironment::IsInstalled()) model.OnEnable();
}

void BalancePanelView::OnDisable() {
    model.OnDisable();
}

// ---- BalancePopupView

void BalancePopupView::OnCreated() {
    Popup::OnCreated();
    model.coinsPanel = coinsPanel;
    model.gemsPanel = gemsPanel;
    CurrencyChangeText::Attach(model.coinsPanel);
    CurrencyChangeText::Attach(model.gemsPanel);
    if (IStoreEnvironment::IsInstalled()) model.OnCreated();
}

void BalancePopupView::ViewDidShow() {
    Popup::ViewDidShow();
    if (IStoreEnvironment::IsInstalled()) model.ViewDidShow();
    // Without a store environment the model never sets shown, so didShow stays false and the popup
    // does not hide by itself.
    didShow = model.shown;
}

void BalancePopupView::Update() {
    // The model's shown flag is false both before showing and after the delay; didShow tells the
    // two apart. A delay that ends during a transition is acted on in a later frame, and hiding
    // keeps Hide from being called again.
    if (!didShow || model.shown || hiding || !isVisible() || isTransitioning()) return;
    hiding = true;
    Hide();
}

}  // namespace oudiro
