/*
 * Flips the saved language between English and Arabic and makes the current scene follow, either
 * at once or between two quarter-second scene fades. Both variants are handed to TranslateUtility,
 * which runs them on request. Without a running engine the language is still flipped and saved.
 */
#include "translation/LanguageSwitch.h"

#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "runtime/TranslateUtility.h"
#include "translation/Localize.h"
#include "translation/LocalizedLayout.h"
#include "views/View.h"

namespace oudiro {

namespace {

void SwitchImmediately() {
    Preferences& preferences = Preferences::Instance();
    preferences.Language(preferences.Language() == Language::EN ? Language::AR : Language::EN);
    preferences.Save();
    if (Engine* engine = Engine::TryCurrent()) {
        // Layouts go first because they mirror whatever alignment a text has, while Localize then
        // sets the side outright; in reverse order a side just set could be mirrored away.
        LocalizedLayout::UpdateAll(engine->GetScene());
        Localize::UpdateAll(engine->GetScene());
    }
}

void SwitchBehindFade() {
    using Loomwork::FadeView;
    Sequence s = Tweens::MakeSequence();
    s.Append(FadeView::FadeSceneIn(0.25f));
    s.AppendCallback([] { SwitchImmediately(); });
    s.Append(FadeView::FadeSceneOut(0.25f));
}

}  // namespace

void InstallLanguageSwitch() {
    TranslateUtility::SetLanguageSwitch({SwitchBehindFade, SwitchImmediately});
}

}  // namespace oudiro
