/*
 * Puts a term's translation into the text on the same object and remembers the language and term
 * it was made from. UpdateAll refreshes unconditionally, while enabling compares that memory
 * first, so an up-to-date text is not set again.
 */
#include "translation/Localize.h"

#include "appservices/LocalizationManager.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextExtensions.h"

namespace oudiro {

void Localize::SetTerm(std::string value) {
    term = std::move(value);
    OnLocalize();
}

void Localize::OnLocalize() {
    Text* text = Object().GetComponent<Text>();
    if (!text) return;
    translatedLanguage = LocalizationManager::CurrentLanguage();
    translatedTerm = term;
    TranslateUtility::SetTranslationTerm(*text, term);
    // Runs after the term is set, so the text's new direction decides the side. Column 1 is the
    // centre and is skipped, since SidedAlignment would push it to an edge.
    if (fixAlignmentRTL && static_cast<int>(text->alignment) % 3 != 1)
        text->alignment = TextExtensions::SidedAlignment(text->alignment, text->isRightToLeftText);
}

void Localize::OnEnable() {
    if (translatedLanguage != LocalizationManager::CurrentLanguage() || translatedTerm != term) OnLocalize();
}

void Localize::UpdateAll(Scene& scene) {
    for (Localize* localize : scene.FindObjectsOfType<Localize>()) localize->OnLocalize();
}

}  // namespace oudiro
