/*
 * Adapts user interface layout to the screen: canvas scaling by aspect ratio, horizontal offsets
 * by side cut-outs, and stacked control rectangles. The scaler publishes a static ratio that
 * DeviceSpecificScale reads. The expanders share one static measurement of the cut-outs, which is
 * taken again when the orientation differs. The detector polls the orientation in Update,
 * refreshes that measurement and then raises its event.
 */
#include "views/LayoutHelpers.h"

#include <algorithm>

#include "engine/Engine.h"

namespace oudiro::Loomwork {

float& AspectCanvasScaler::PhoneToTabletRatio() {
    static float ratio = 0;
    return ratio;
}

// Grows linearly with the published ratio: 0 gives 1, 0.5 gives 1.075, and 1 or more gives 1.15.
// Until a canvas has been measured the ratio is 0, so the scale is 1.
float AspectCanvasScaler::DeviceSpecificScale() {
    const float r = PhoneToTabletRatio();
    if (r < 0) return 1;
    const float f = TableScaleFactor - 1.0f;
    return 1.0f + std::min(r, 1.0f) * f;
}

float AspectCanvasScaler::MatchFactorFor(float a) const {
    float t = 0;
    // Equal ratios would divide by zero; the factor then stays 0. With the default ratios, an
    // aspect of about 1.556 lies halfway and gives 0.5.
    if (iPhoneAspectRatio != iPadAspectRatio) {
        t = (a - iPadAspectRatio) / (iPhoneAspectRatio - iPadAspectRatio);
        if (t < 0) t = 0;
        if (t > 1) t = 1;
    }
    return t;
}

// The engine asks the scaler for its factor whenever the canvas measures itself; the match
// factor and the published ratio follow each time, as the scaling step of a canvas scaler does.
float AspectCanvasScaler::ComputeScaleFactor(const ScreenMetrics& screen) {
    const float t = MatchFactorFor(screen.Aspect());
    matchWidthOrHeight = t;
    PhoneToTabletRatio() = 1.0f - t;
    return CanvasScaler::ComputeScaleFactor(screen);
}

// ---- expander

std::optional<RectTransformExpander::ScreenCutouts>& RectTransformExpander::cutouts() {
    static std::optional<ScreenCutouts> value;
    return value;
}

RectTransformExpander::ScreenCutouts::ScreenCutouts(const ScreenMetrics& screen) {
    left = screen.safeArea.x;
    right = static_cast<float>(screen.width) - screen.safeArea.width - left;
    orientation = screen.Orientation();
    // Both sides take the larger inset, so the change is symmetric. With width 2400 and a safe
    // area at x 100 that is 2260 wide, left is 100 and right is 40; both become 100.
    const float inset = std::max(left, right);
    left = inset;
    right = inset;
}

bool RectTransformExpander::ScreenCutouts::HasChanged() const {
    return Engine::Current().Screen().Orientation() != orientation;
}

void RectTransformExpander::RefreshScreenCutouts() {
    // Only the orientation is compared, so the insets are kept for as long as it stays the same.
    if (cutouts() && !cutouts()->HasChanged()) return;
    cutouts().emplace(Engine::Current().Screen());
}

void RectTransformExpander::ExpandTransform(RectTransform& view) {
    // Works without a stored measurement by taking a temporary one. The view's current offsets are
    // the base, so a second call widens it again.
    const ScreenCutouts c = cutouts() ? *cutouts() : ScreenCutouts(Engine::Current().Screen());
    Vector2 mn = view.OffsetMin(), mx = view.OffsetMax();
    mn.x -= c.left;
    mx.x += c.right;
    view.SetOffsets(mn, mx);
}

void RectTransformExpander::Awake() {
    RefreshScreenCutouts();
    // The originals must be recorded before ActivateExpander moves the offsets, since later
    // changes are computed from them.
    originalMinOffsetX = Transform().OffsetMin().x;
    originalMaxOffsetX = Transform().OffsetMax().x;
    ActivateExpander();
}

// Starts from the recorded offsets, so repeated calls do not add up: originals 10 and -10 with
// insets of 100 give -90 and 90 each time. The y offsets are kept. The cut-outs must already be
// measured, which ActivateExpander sees to.
void RectTransformExpander::ExpandTransform() {
    RectTransform& rt = Transform();
    Vector2 mn = rt.OffsetMin(), mx = rt.OffsetMax();
    mn.x = originalMinOffsetX - cutouts()->left;
    mx.x = originalMaxOffsetX + cutouts()->right;
    rt.SetOffsets(mn, mx);
}

void RectTransformExpander::ContractTransform() {
    RectTransform& rt = Transform();
    Vector2 mn = rt.OffsetMin(), mx = rt.OffsetMax();
    mn.x = originalMinOffsetX + cutouts()->left;
    mx.x = originalMaxOffsetX - cutouts()->right;
    rt.SetOffsets(mn, mx);
}

void RectTransformExpander::ActivateExpander() {
    RefreshScreenCutouts();
    if (expansionType == ExpansionType::Expand)
        ExpandTransform();
    else
        ContractTransform();
}

void RectTransformExpander::DeactivateExpander() {
    RefreshScreenCutouts();
    if (expansionType == ExpansionType::Expand)
        ContractTransform();
    else
        ExpandTransform();
}

void RectTransformExpander::ActivateExpanderRecursively() {
    for (auto* e : Object().GetComponentsInChildren<RectTransformExpander>(true)) e->ActivateExpander();
}

void RectTransformExpander::DeactivateExpanderRecursively() {
    for (auto* e : Object().GetComponentsInChildren<RectTransformExpander>(true)) e->DeactivateExpander();
}

// ---- orientation detector

WeakRef<RectTransformOrientationChangeDetector>& RectTransformOrientationChangeDetector::instance() {
    static WeakRef<RectTransformOrientationChangeDetector> value;
    return value;
}

RectTransformOrientationChangeDetector& RectTransformOrientationChangeDetector::Instance() {
    // The reference is weak, so a new detector is created once the old one is gone.
    if (auto* d = instance().Get()) return *d;
    EngineObject& o = Engine::Current().GetScene().CreateObject("RTOrientationChangeDetector");
    o.SetHidden(true);
    auto& d = o.AddComponent<RectTransformOrientationChangeDetector>();
    instance() = MakeWeak(&d);
    return d;
}

Event<>& RectTransformOrientationChangeDetector::OnOrientationChanged() {
    // The event belongs to no detector instance, so its subscribers remain when a detector is
    // replaced.
    static Event<> event;
    return event;
}

void RectTransformOrientationChangeDetector::Awake() {
    // Taking the current orientation here keeps the first Update from reporting a change that did
    // not happen.
    orientation = Engine::Current().Screen().Orientation();
}

void RectTransformOrientationChangeDetector::Update() {
    const ScreenOrientation now = Engine::Current().Screen().Orientation();
    if (now == orientation) return;
    orientation = now;
    // The cut-outs are refreshed before the event, so handlers that lay out again read the new
    // insets.
    RectTransformExpander::RefreshScreenCutouts();
    OnOrientationChanged().Invoke();
}

// ---- rect generators

void RectGenerator::Initialize(Rect initialRect) {
    windowRect = initialRect;
    // A line of zero height at the top makes the first generated rectangle start at the top of the
    // window.
    lastControlRect = {initialRect.x, initialRect.y, initialRect.width, 0};
}

Rect RectGenerator::GenerateRect(float height) {
    const float bottom = lastControlRect.y + lastControlRect.height;
    // The height is the difference of the two rounded edges, so it may differ slightly from the
    // argument at large y values.
    lastControlRect = {lastControlRect.x, bottom, lastControlRect.width, (bottom + height) - bottom};
    return lastControlRect;
}

// Hides the base method instead of overriding it, as GenerateRect does too; a call through a
// RectGenerator reference runs the base versions.
void GUIRectGenerator::Initialize(Rect initialRect) {
    windowRect = initialRect;
    lastControlRect = {initialRect.x, initialRect.y, initialRect.width, 16};
}

// The height given applies to the next call's rectangle. From y 0, GenerateRect(20) returns y 0
// with height 16, and the following call returns y 16 with height 20.
Rect GUIRectGenerator::GenerateRect(float height) {
    const Rect current = lastControlRect;
    lastControlRect.y += lastControlRect.height;
    lastControlRect.height = height;
    return current;
}

}  // namespace oudiro::Loomwork
