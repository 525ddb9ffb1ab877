#pragma once

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "sound/SoundBundle.h"

namespace oudiro {

// The one audio output of the interface: every effect and voice is a one-shot on the registered
// speaker's source, so successive sounds overlap. The first speaker enabled registers itself;
// while none is registered, sounds play nowhere.
//
//   Speakers::Play(*bundle.GetSound("Click"), Preferences::Instance().sfxVolume);
class Speakers : public Component {
public:
    AudioSource* source = nullptr;  // found on the object, or added, when not set

    ~Speakers() override;

    static Speakers* instance() { return registered; }
    static void Play(const SoundAsset& sound, float volume);
    static void Play(const AudioClip& clip, float volume);
    // Lets what plays now fade out over half a second on its own source while new sounds start
    // at once on a fresh one at the effects volume.
    static void FadeOutPlayingSounds();

    void PlayOneShot(const AudioClip& clip, float volume);
    // Replaces what the source plays (the settings screen previews a voice with it).
    void PlayClip(const AudioClip& clip, float volume);

    static constexpr float fadeOutDuration = 0.5f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindSource();
    static inline Speakers* registered = nullptr;
};

// Lets authored buttons and animations play a clip through the speaker.
class SoundPlayer : public Component {
public:
    void PlayClip(const AudioClip& clip);
    void PlaySFXClip(const AudioClip& clip);
};

}  // namespace oudiro
