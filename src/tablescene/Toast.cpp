/*
 * Puts a text on the label and works out its opacity from the game time passed since startedAt,
 * which is negative while no toast runs. Showing another text midway starts the timing afresh.
 */
#include "tablescene/Toast.h"

#include <algorithm>

#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"

namespace oudiro {

void Toast::ShowToast(const std::string& text) {
    shown = text;
    if (Text* label = message.Get()) label->SetText(text);
    AnimateIn();
}

void Toast::ShowTranslatedToast(std::string_view term, const std::vector<std::string>& args) {
    std::string text = LocalizationManager::GetTermTranslation(term).value_or(std::string(term));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string slot = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted argument, so an argument that itself contains
        // "{0}" cannot make this loop endless.
        for (std::size_t at = text.find(slot); at != std::string::npos;
             at = text.find(slot, at + args[i].size()))
            text.replace(at, slot.size(), args[i]);
    }
    ShowToast(text);
}

void Toast::AnimateIn() {
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
    Object().SetActive(true);
    startedAt = Engine::Current().GameTime();
}

void Toast::Update() {
    if (startedAt < 0) return;
    const float t = static_cast<float>(Engine::Current().GameTime() - startedAt);
    const float outAt = fadeDelay + fadeDuration + delayDuration;
    float alpha = 0;
    // Traced with the header's times: alpha is 0.5 at 0.6 s, 1 from 0.7 to 4.2 s, and 0.5 again at
    // 4.3 s.
    if (t < fadeDelay)
        alpha = 0;
    else if (t < fadeDelay + fadeDuration)
        alpha = (t - fadeDelay) / fadeDuration;
    else if (t < outAt)
        alpha = 1;
    else
        alpha = std::max(0.0f, 1 - (t - outAt) / fadeDuration);
    if (CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
    if (t >= outAt + fadeDuration) {
        startedAt = -1;
        Object().SetActive(false);
    }
}

}  // namespace oudiro
