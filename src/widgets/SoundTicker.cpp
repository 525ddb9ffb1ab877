/*
 * Remembers the last woken ticker by weak reference and plays its source on request, so once that
 * ticker is destroyed PlayTick does nothing.
 */
#include "widgets/SoundTicker.h"

namespace oudiro {

namespace {
WeakRef<SoundTicker>& Shared() {
    static WeakRef<SoundTicker> shared;
    return shared;
}
}  // namespace

SoundTicker* SoundTicker::Instance() {
    return Shared().Get();
}

void SoundTicker::Awake() {
    Shared() = MakeWeak(this);
}

void SoundTicker::PlayTick(float pitch) {
    SoundTicker* t = Instance();
    AudioSource* s = t ? t->source.Get() : nullptr;
    if (!s) return;
    // Recorded only when a source is there to play.
    t->lastPitch = pitch;
    s->pitch = pitch;
    s->Play();  // from time 0, also when it was playing
}

}  // namespace oudiro
