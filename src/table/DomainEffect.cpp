/*
 * Shows the announcement for a contract and plays its motion. EnableMiniCard picks the picture,
 * and Play activates the object, which starts a DomainEffectMotion placed on it through OnEnable.
 * The motion ends by deactivating its own object, and OnDisable kills whatever is still running.
 */
#include "table/DomainEffect.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace oudiro {

void DomainEffect::EnableMiniCard(Domains domain) {
    EngineObject* chosen = nullptr;
    switch (domain) {
        case Domains::King:
            chosen = kingMiniCard.Get();
            break;
        case Domains::Queens:
            chosen = queensMiniCard.Get();
            break;
        case Domains::Diamonds:
            chosen = diamondsMiniCard.Get();
            break;
        case Domains::Eats:
            chosen = eatsMiniCard.Get();
            break;
        case Domains::Trix:
            chosen = trixMiniCard.Get();
            break;
        // Any other domain leaves the pictures as they were.
        default:
            return;
    }
    // If the chosen picture is not set, chosen is null and all the others are switched off.
    for (EngineObject* o : {trixMiniCard.Get(), kingMiniCard.Get(), eatsMiniCard.Get(), queensMiniCard.Get(),
                            diamondsMiniCard.Get()})
        if (o) o->SetActive(o == chosen);
}

void DomainEffect::Play() {
    Object().SetActive(true);
}

void DomainEffect::StopPlaying() {
    Object().SetActive(false);
}

void DomainEffectMotion::OnEnable() {
    Tweens::Kill(this);
    RectTransform& rt = Transform();
    rt.localScale = {0.6f, 0.6f, 1};
    Sequence s = Tweens::MakeSequence();
    s.Append(Tweens::Scale(rt, 1, fadeSeconds).SetEase(Ease::OutQuad));
    CanvasGroup* group = canvasGroup ? canvasGroup.Get() : Object().GetComponent<CanvasGroup>();
    if (group) {
        // Inserted at 0 to run alongside the growth. With a group the whole lasts 0.25 + 1.2 +
        // 0.25 = 1.7 seconds by default, without one 1.45.
        s.Insert(0, Tweens::Fade(*group, 1, fadeSeconds));
        s.AppendInterval(holdSeconds);
        s.Append(Tweens::Fade(*group, 0, fadeSeconds));
    } else {
        s.AppendInterval(holdSeconds);
    }
    LivenessWatch watch = Object().Watch();
    s.AppendCallback([this, watch] {
        if (watch.IsAlive()) Object().SetActive(false);
    });
    s.SetId(this);
}

void DomainEffectMotion::OnDisable() {
    Tweens::Kill(this);
}

}  // namespace oudiro
