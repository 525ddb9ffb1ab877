/*
 * Keeps staging markers in step with the backend endpoint, one by event and one by polling, and
 * runs a keyboard shortcut for the language.
 */
#include "debugview/StagingMarkers.h"

#include "cloud/account/ExtrasService.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

void StagingIndicator::Awake() {
    // The event reports only later switches, so the present state is applied first.
    Refresh();
    changed = APIEndpointPreferences::OnEndpointChanged().Add([this] { Refresh(); });
}

void StagingIndicator::OnDestroy() {
    // The subscribed lambda captures this object and must not outlive it.
    changed.Remove();
}

void StagingIndicator::Refresh() {
    if (EngineObject* r = root.Get()) r->SetActive(StagingEndpoint::IsStaging());
}

void IsStagingText::Update() {
    if (Text* t = isStagingText.Get()) t->SetEnabled(StagingEndpoint::IsStaging());
}

// The enabled flag is not looked at here; the caller tests it first.
bool Shortcut::TryExecute() const {
    if (!Engine::Current().GetInput().GetKeyDown(key)) return false;
    if (onExecute) onExecute();
    return true;
}

void FeltboxDebugShortcuts::Awake() {
    toggleLanguage.onExecute = [] { TranslateUtility::ToggleLanguageImmediately(); };
}

void FeltboxDebugShortcuts::Update() {
    if (toggleLanguage.enabled) toggleLanguage.TryExecute();
}

}  // namespace oudiro
