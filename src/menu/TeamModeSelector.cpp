/*
 * Drives the solo/teams switch and the indicator that displays a mode. Awake, Toggle and the
 * teamMode setter all go through SetTeamMode, which stores the mode, moves the highlight,
 * recolours the labels and may raise the event. The preference is read in Awake and written back
 * in OnDestroy.
 */
#include "menu/TeamModeSelector.h"

#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "runtime/TranslateUtility.h"
#include "table/TrixGameAssets.h"

namespace oudiro {

void TeamModeIndicator::SetTeamMode(TeamMode mode) {
    const bool team = mode == TeamMode::Team;
    if (Image* image = teamModeImage.Get()) {
        const Sprite* sprite = team ? teamSprite : soloSprite;
        // Starts from the authored sprite and replaces it only if the table assets are found and
        // have a picture. With neither, the image keeps its current sprite.
        if (AssetCache* cache = AssetCache::Global())
            if (auto* assets = cache->GetAsset<TrixGameAssets>(true)) {
                const Sprite* fromAssets =
                    team ? assets->teamModeAssets.modeIndicator : assets->soloModeAssets.modeIndicator;
                if (fromAssets) sprite = fromAssets;
            }
        if (sprite) image->sprite = sprite;
    }
    if (Text* label = teamModeLabel.Get())
        TranslateUtility::SetTranslationTerm(*label, team ? "Teams" : "Solo");
}

void TeamModeSelector::Awake() {
    if (Button* b = toggleButton.Get()) click = b->onClick.Add([this] { OnToggle(); });
    defaultTeamMode = Preferences::Instance().preferredTeamMode;
    if (EngineObject* rect = selectionRect.Get())
        if (!selectionImage.Get())
            if (Image* image = rect->GetComponent<Image>()) selectionImage = MakeWeak(image);
    // Neither animated nor announced: this restores the stored mode and is not a change by the
    // player.
    SetTeamMode(defaultTeamMode, false, false);
}

void TeamModeSelector::SetTeamMode(TeamMode newTeamMode, bool animated, bool raiseChangedEvent) {
    mode = newTeamMode;
    const bool team = mode == TeamMode::Team;
    if (Image* image = selectionImage.Get()) {
        const Sprite* sprite = team ? teamButtonSprite : soloButtonSprite;
        if (sprite) image->sprite = sprite;
    }
    Text* selected = team ? teamLabel.Get() : soloLabel.Get();
    Text* other = team ? soloLabel.Get() : teamLabel.Get();
    EngineObject* rect = selectionRect.Get();
    if (rect && selected && selected->Object().Parent()) {
        RectTransform& target = selected->Object().Parent()->Transform();
        RectTransform& rt = rect->Transform();
        // Only x comes from the selected label's parent. With the parent at x 0.5 to 1 and the
        // highlight at y 0 to 1, the anchors become (0.5, 0) and (1, 1).
        const Vector2 min{target.anchorMin.x, rt.anchorMin.y};
        const Vector2 max{target.anchorMax.x, rt.anchorMax.y};
        // Stops a slide still running from an earlier change, which would otherwise go on writing
        // the anchors set below.
        Tweens::Kill(this);
        if (animated) {
            RectTransform* p = &rt;
            Tweens::To([p] { return p->anchorMin; }, [p](Vector2 v) { p->anchorMin = v; }, min, SlideDuration)
                .SetId(this)
                .SetTarget(rect->Watch());
            Tweens::To([p] { return p->anchorMax; }, [p](Vector2 v) { p->anchorMax = v; }, max, SlideDuration)
                .SetId(this)
                .SetTarget(rect->Watch());
        } else {
            rt.anchorMin = min;
            rt.anchorMax = max;
        }
    }
    if (selected) selected->color = Color{1, 1, 1, 1};
    if (other) other->color = Color{0.86f, 0.86f, 0.86f, 1};
    // Raised last, so listeners reading teamMode() get the new value.
    if (raiseChangedEvent) OnTeamModeChanged.Invoke(mode);
}

void TeamModeSelector::Toggle() {
    Engine* engine = Engine::TryCurrent();
    const double now = engine ? engine->GameTime() : 0;
    // After a toggle at 10.0, one at 10.3 is ignored and one at 10.5 is accepted. An ignored
    // toggle does not restart the wait.
    if (now - lastToggleTime < ToggleGuardSeconds) return;
    lastToggleTime = now;
    SetTeamMode(mode == TeamMode::Team ? TeamMode::Solo : TeamMode::Team, true, true);
}

void TeamModeSelector::OnDestroy() {
    Tweens::Kill(this);
    Preferences& prefs = Preferences::Instance();
    // Saves only if the mode differs from the stored one.
    if (mode != prefs.preferredTeamMode) {
        prefs.preferredTeamMode = mode;
        prefs.Save();
    }
}

}  // namespace oudiro
