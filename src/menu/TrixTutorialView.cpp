/*
 * Drives the tutorial page, its index and close buttons, and the spoken name on the splash screen.
 * The page is made transparent before it shows, laid out again once shown, and then faded in.
 * Index buttons find their tutorial view among their parents when clicked and ask it to scroll,
 * and both kinds of link end in ScrollTo. The page's tweens carry the view as their id, so
 * destroying the view stops them.
 */
#include "menu/TrixTutorialView.h"

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Preferences.h"
#include "client/ShellFacades.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "sound/VoiceBundle.h"
#include "trix/catalogue/CharacterCatalog.h"

namespace oudiro {

void TrixTutorialView::OnCreated() {
    View::OnCreated();
    if (Button* b = closeButton.Get()) close = b->onClick.Add([this] { Hide(); });
}

void TrixTutorialView::Start() {
    WeakRef<TrixTutorialView> self = MakeWeak(this);
    // Put off through a zero delay and held weakly, since the view may be gone by the time it
    // runs.
    Routine::GlobalDelay(0, [self] {
        TrixTutorialView* v = self.Get();
        if (!v) return;
        if (LayoutGroup* content = v->tutorialContent.Get()) {
            content->Object().SetActive(true);
            content->SetEnabled(true);
        }
    });
}

void TrixTutorialView::ViewWillShow() {
    View::ViewWillShow();
    IShellFacades::Current().AnalyticsSetCurrentView("Tutorial");
    // Hides the content until ViewDidShow has laid it out, so the page isn't seen moving into
    // place.
    if (CanvasGroup* g = contentCanvasGroup.Get()) g->alpha = 0;
}

void TrixTutorialView::ViewDidShow() {
    View::ViewDidShow();
    if (LayoutGroup* content = tutorialContent.Get()) {
        // Off and on again, so the page is laid out at the overlay's final size.
        content->Object().SetActive(false);
        content->Object().SetActive(true);
    }
    if (CanvasGroup* g = contentCanvasGroup.Get())
        Tweens::Fade(*g, 1, FadeInDuration).SetId(this).SetTarget(g->Watch());
}

void TrixTutorialView::OnDestroyed() {
    Tweens::Kill(this);
    View::OnDestroyed();
}

void TrixTutorialView::ScrollTo(float toY) {
    ScrollRect* scroll = scrollRect.Get();
    EngineObject* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    RectTransform* rt = &content->Transform();
    // Stops a scroll still under way, so two quick presses don't pull the content to two places at
    // once.
    Tweens::Kill(this);
    Tweens::AnchorPos(*rt, Vector2{rt->anchoredPosition.x, toY}, ScrollDuration)
        .SetId(this)
        .SetTarget(content->Watch());
}

void TrixTutorialView::OnIndexButton(const RectTransform& target) {
    // Local y is negated to give the content's offset, less 150: a section at y -1000 scrolls the
    // content to 850.
    ScrollTo(-150 - target.LocalPosition().y);
}

void TrixTutorialView::ScrollToTargetImage(const RectTransform& target) {
    // Uses the anchored position with no extra offset: a target at y -600 scrolls the content to
    // 600.
    ScrollTo(-target.anchoredPosition.y);
}

// Stays silent when the catalogue, character, voice or cue is missing; none of these is treated as
// an error.
void TrixSplashAnnouncement::PlaySplashSound() {
    auto catalog = TrixSharedConfig::SharedCharacterCatalog();
    if (!catalog) return;
    auto character = catalog->GetCharacter(Preferences::Instance().splashTrixAnnouncerAvatar, true);
    if (!character) return;
    // The catalogue names the voice; its bundle is bound late, from the voices' template.
    const VoiceBundle* voice = character->voiceBundle.get();
    // A voice already bound to the character wins; otherwise its name is used to build the
    // template path and load it.
    if (!voice && !character->voiceBundleName.empty())
        voice =
            VoiceRef(character->voiceBundleName, "ui/sound/voices/" + character->voiceBundleName + ".json")
                .LoadVoiceBundle();
    if (!voice) return;
    if (const SoundAsset* cue = voice->GetCue(VoiceCueName(VoiceCue::Trix))) Speakers::Play(*cue, 1);
}

}  // namespace oudiro

namespace oudiro {

void TutorialIndexButton::Awake() {
    Button* b = button.Get();
    if (!b) return;
    click = b->onClick.Add([this] {
        EngineObject* t = target.Get();
        // Looked up at each click, not in Awake, so the button follows the view it sits under at
        // that moment.
        auto* view = Object().GetComponentInParent<TrixTutorialView>();
        if (!t || !view) return;
        if (isPictureLink)
            view->ScrollToTargetImage(t->Transform());
        else
            view->OnIndexButton(t->Transform());
    });
}

void HideViewButton::Awake() {
    Button* b = button.Get();
    if (!b) return;
    click = b->onClick.Add([this] {
        // Works for any view type, so the same component can serve on other screens.
        if (auto* view = Object().GetComponentInParent<Loomwork::View>()) view->Hide();
    });
}

}  // namespace oudiro
