/*
 * Lays out a table background either full-screen or as a small preview. A change of isMinified
 * runs ApplyMinified or ApplyFull at once. No earlier layout is saved, so ApplyFull sets fixed
 * full-screen values and reads the image's tilt back from the template in the shared
 * GameBackgroundConfig. Either image may be absent, and its steps are then skipped.
 */
#include "visuals/UIGameBackground.h"

#include "appservices/Configs.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutGroup.h"
#include "views/LayoutHelpers.h"
#include "visuals/GameBackgroundConfig.h"

namespace oudiro {

GameBackgroundConfig& UIGameBackground::backgroundConfig() {
    return Configs::BackgroundConfig();
}

void UIGameBackground::TableScale(float t) {
    if (Image* table = tableImage.Get()) table->Transform().localScale = {t, t, 1};
}

void UIGameBackground::isMinified(bool value) {
    // Setting the current value does nothing, so a fresh copy told isMinified(false) keeps the
    // layout it was made with.
    if (value == minified) return;
    minified = value;
    if (minified)
        ApplyMinified();
    else
        ApplyFull();
}

void UIGameBackground::ApplyMinified() {
    RectTransform& rt = Transform();
    rt.localScale = {minifiedScale, minifiedScale, rt.localScale.z};
    // Anchors from -1 to 2 span three parent sizes, which the 0.45 scale brings to 1.35, so the
    // preview still reaches past its parent's edges before offsets.
    rt.anchorMin = {-1, -1};
    rt.anchorMax = {2, 2};
    rt.anchoredPosition = {0, minifiedYOffset};
    TableScale(minifiedScale);
    if (Image* bg = bgImage.Get()) {
        bg->Transform().localRotationZ = 0;
        if (auto* fitter = bg->Object().GetComponent<AspectRatioFitter>()) {
            // The width now follows the height: at the ratio 1.8, a height of 100 gives a width of
            // 180.
            fitter->aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
            fitter->aspectRatio = minifiedBackgroundAspectRatio;
        }
    }
    if (Image* table = tableImage.Get()) {
        table->Transform().localRotationZ = 0;
        table->Transform().anchoredPosition = {0, minifiedTableYOffset};
    }
}

void UIGameBackground::ApplyFull() {
    RectTransform& rt = Transform();
    rt.localScale = Vector3::One();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {0, 0};
    TableScale(1);
    if (Image* bg = bgImage.Get()) {
        // The authored tilt of this background lives on its template's image.
        const UIGameBackground* authored = backgroundConfig().GetBackground(identifier);
        // GetBackground falls back to the first template when none has this identifier, so the
        // tilt may come from that one; without a template or its image it is 0.
        const Image* authoredImage = authored ? authored->bgImage.Get() : nullptr;
        bg->Transform().localRotationZ = authoredImage ? authoredImage->Transform().localRotationZ : 0;
        if (auto* fitter = bg->Object().GetComponent<AspectRatioFitter>())
            fitter->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    }
}

void UIGameBackground::Start() {
    // Decided once, when the component starts: a copy minified before then is not expanded.
    if (!minified) Loomwork::RectTransformExpander::ExpandTransform(Transform());
}

}  // namespace oudiro
