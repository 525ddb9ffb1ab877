#pragma once

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/Liveness.h"
#include "trix/rules/Domains.h"

namespace oudiro {

// The contract announcement: one copy per contract, each showing that contract's mini card.
class DomainEffect : public Component {
public:
    WeakRef<EngineObject> trixMiniCard, kingMiniCard, eatsMiniCard, queensMiniCard, diamondsMiniCard;

    void EnableMiniCard(Domains domain);
    void Play();
    void StopPlaying();
};

class CanvasGroup;

// The announcement's own motion, run each time the effect is activated: it fades in from the
// opacity it was given while it grows, holds, fades out and deactivates itself.
class DomainEffectMotion : public Component {
public:
    // The effect's own group when not set.
    WeakRef<CanvasGroup> canvasGroup;
    float holdSeconds = 1.2f;

    void OnEnable() override;
    void OnDisable() override;

    static constexpr float fadeSeconds = 0.25f;
};

}  // namespace oudiro
