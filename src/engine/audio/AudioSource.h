#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace oudiro {

enum class FFTWindow { Rectangular, Hamming, Blackman, BlackmanHarris };

// Plays clips on its object; an object may carry several. Play() plays `clip` at `volume`
// (replacing what Play started before); PlayOneShot plays a clip beside it at volume x scale.
// Time and state are the engine's game time, so headless and real backends agree.
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;
    // The speed Play plays `clip` at: 2 an octave up in half the time. Taken when Play starts,
    // kept within MinPitch..MaxPitch; a value that is not a positive number plays at 1.
    float pitch = 1;
    static constexpr float MinPitch = 0.25f;
    static constexpr float MaxPitch = 4.0f;
    static float ClampPitch(float value);

    float Volume() const { return volume; }
    void SetVolume(float value);
    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    bool IsPlaying() const;
    // Seconds into the clip started by Play.
    float Time() const;

    // Fills `out` (a power of two, 64 to 8192 bins) with the magnitude spectrum of what plays
    // now, summed over the voices, in the given window. Silence gives zeros.
    void GetSpectrumData(std::span<float> out, int channel, FFTWindow window) const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Voice {
        std::uint64_t id = 0;
        const AudioClip* clip = nullptr;
        double start = 0;
        float scale = 1;
        bool main = false;
        bool looped = false;
        float rate = 1;
    };
    double Now() const;
    bool Alive(const Voice& v) const;
    void Prune();
    float volume = 1;
    std::vector<Voice> voices;
};

}  // namespace oudiro
