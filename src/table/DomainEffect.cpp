#include "table/DomainEffect.h"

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
        default:
            return;
    }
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

}  // namespace oudiro
