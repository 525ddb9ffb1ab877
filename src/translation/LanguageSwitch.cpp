// The language switch of the translation helpers: it needs the preferences, the mirrored layouts
// and the scene fade, which lie above the runtime library that declares it.
#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "runtime/TranslateUtility.h"
#include "translation/Localize.h"
#include "translation/LocalizedLayout.h"
#include "views/View.h"

namespace oudiro {

void TranslateUtility::ToggleLanguageImmediately() {
    Preferences& preferences = Preferences::Instance();
    preferences.Language(preferences.Language() == Language::EN ? Language::AR : Language::EN);
    preferences.Save();
    if (Engine* engine = Engine::TryCurrent()) {
        LocalizedLayout::UpdateAll(engine->GetScene());
        Localize::UpdateAll(engine->GetScene());
    }
}

void TranslateUtility::ToggleLanguage() {
    using Loomwork::FadeView;
    Sequence s = Tweens::MakeSequence();
    s.Append(FadeView::FadeSceneIn(0.25f));
    s.AppendCallback([] { ToggleLanguageImmediately(); });
    s.Append(FadeView::FadeSceneOut(0.25f));
}

}  // namespace oudiro
