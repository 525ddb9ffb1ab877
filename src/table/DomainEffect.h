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

}  // namespace oudiro
