/*
 * Works out how large a screen-covering interface is in its own units. A canvas below another
 * passes the question up until the root answers, from its enabled scaler if that gives a usable
 * number, or else from its own field. Root size is the screen divided by that factor, while the
 * root centre stays in screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"

namespace oudiro {

bool Canvas::IsRootCanvas() const {
    for (const EngineObject* p = Object().Parent(); p; p = p->Parent())
        if (p->GetCanvasComponent()) return false;
    return true;
}

ScreenMetrics Canvas::Screen() const {
    return Object().GetScene().GetEngine().Screen();
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        for (const EngineObject* p = Object().Parent(); p; p = p->Parent())
            if (const Canvas* c = p->GetCanvasComponent()) return c->ScaleFactor();
    }
    if (auto* s = Object().GetComponent<CanvasScaler>(); s && s->Enabled()) {
        const float f = s->ComputeScaleFactor(Screen());
        // RootSize divides by this factor, so zero, negative or non-finite results are passed
        // over.
        if (f > 0 && std::isfinite(f)) return f;
    }
    return scaleFactor > 0 ? scaleFactor : 1.0f;
}

Vector2 Canvas::RootSize() const {
    const ScreenMetrics s = Screen();
    const float f = ScaleFactor();
    return {static_cast<float>(s.width) / f, static_cast<float>(s.height) / f};
}

Vector2 Canvas::RootCenter() const {
    const ScreenMetrics s = Screen();
    return {static_cast<float>(s.width) / 2, static_cast<float>(s.height) / 2};
}

float CanvasScaler::ComputeScaleFactor(const ScreenMetrics& screen) {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
        return 1;
    const float w = static_cast<float>(screen.width) / referenceResolution.x;
    const float h = static_cast<float>(screen.height) / referenceResolution.y;
    switch (screenMatchMode) {
        // For a 1600x600 screen and an 800x600 reference, w is 2 and h is 1: Expand gives 1 and
        // Shrink gives 2.
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logs makes opposite ratios cancel: w = 2 and h = 0.5 at t = 0.5 give 1, where a
    // plain average gives 1.25.
    const float logWeighted = std::log2(w) + (std::log2(h) - std::log2(w)) * t;
    return std::exp2(logWeighted);
}

}  // namespace oudiro
