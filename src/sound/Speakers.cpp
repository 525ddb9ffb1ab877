/*
 * Sends clips to whichever speaker is registered, so callers need no speaker of their own.
 * Enabling a speaker fills the shared pointer if it is empty, and the static calls do nothing
 * while it is null. Each path that uses a source runs FindSource first, so a sound may be asked
 * for before Awake has run.
 */
#include "sound/Speakers.h"

#include "appservices/Preferences.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

Speakers::~Speakers() {
    // The comparison keeps a spare speaker's destructor from dropping another one's registration,
    // while the registered speaker never leaves a dangling pointer behind.
    if (registered == this) registered = nullptr;
}

void Speakers::FindSource() {
    if (source) return;
    source = Object().GetComponent<AudioSource>();
    if (!source) source = &Object().AddComponent<AudioSource>();
}

void Speakers::Awake() {
    FindSource();
}

void Speakers::OnEnable() {
    FindSource();
    if (!registered)
        registered = this;
    else if (registered != this)
        EngineLog::Warning("You have multiple instance of Speaker. Please remove one.");
    source->SetVolume(Preferences::Instance().sfxVolume);
}

void Speakers::OnDisable() {
    // Any speaker going away clears the registration, as the one output is then in doubt.
    registered = nullptr;
}

void Speakers::Play(const SoundAsset& sound, float volume) {
    if (sound.clip) Play(*sound.clip, volume);
}

void Speakers::Play(const AudioClip& clip, float volume) {
    if (registered) registered->PlayOneShot(clip, volume);
}

void Speakers::PlayOneShot(const AudioClip& clip, float volume) {
    FindSource();
    source->PlayOneShot(clip, volume);
}

void Speakers::PlayClip(const AudioClip& clip, float volume) {
    FindSource();
    // The source holds the clip's address, so the clip has to outlive its use there.
    source->clip = &clip;
    source->SetVolume(volume);
    source->Play();
}

void Speakers::FadeOutPlayingSounds() {
    Speakers* speaker = registered;
    if (!speaker) return;
    speaker->FindSource();
    AudioSource* fading = speaker->source;
    AudioSource& fresh = speaker->Object().AddComponent<AudioSource>();
    fresh.SetVolume(Preferences::Instance().sfxVolume);
    // FindSource returns early once a source is set, so this assignment is what sends later sounds
    // to the fresh one and keeps them out of the fade.
    speaker->source = &fresh;
    // The old source can be destroyed before the fade ends, so the callback holds it weakly and
    // then does nothing.
    Tweens::Volume(*fading, 0, fadeOutDuration).OnComplete([weak = MakeWeak(fading)] {
        if (AudioSource* s = weak.Get()) s->Object().GetScene().Destroy(*s);
    });
}

void SoundPlayer::PlayClip(const AudioClip& clip) {
    Speakers::Play(clip, 1);
}

void SoundPlayer::PlaySFXClip(const AudioClip& clip) {
    Speakers::Play(clip, Preferences::Instance().sfxVolume);
}

}  // namespace oudiro
