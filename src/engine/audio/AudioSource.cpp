/*
 * Plays clips through the platform's audio backend and keeps a list of the voices it started.
 * Whether a voice has ended is worked out from game time, its clip's length and its rate, not
 * asked of the backend. At most one voice is the main one, owned by Play and Stop; the others are
 * one-shots that run until they end or the component is disabled. Voices hold plain pointers to
 * their clips, so a clip must outlive its voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/Engine.h"

namespace oudiro {

double AudioSource::Now() const {
    return Object().GetScene().GetEngine().GameTime();
}

bool AudioSource::Alive(const Voice& v) const {
    // Elapsed time is scaled by the rate: a 2 second clip at rate 2 is over after 1 second. A
    // looped voice ends only when stopped.
    return v.looped || (Now() - v.start) * v.rate < static_cast<double>(v.clip->length);
}

float AudioSource::ClampPitch(float value) {
    // The finite test comes first because NaN would pass through clamp. So 0, -1 and NaN give 1,
    // while 8 gives 4.
    if (!std::isfinite(value) || value <= 0) return 1;
    return std::clamp(value, MinPitch, MaxPitch);
}

void AudioSource::Prune() {
    std::erase_if(voices, [&](const Voice& v) { return !Alive(v); });
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop removes the main voice first, which leaves only one-shots for the loop below.
    Stop();
    auto& backend = Object().GetScene().GetEngine().Platform().Audio();
    for (const Voice& v : voices) backend.Stop(v.id);
    voices.clear();
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    // Pruning first keeps ended voices from being sent to the backend.
    Prune();
    auto& backend = Object().GetScene().GetEngine().Platform().Audio();
    for (const Voice& v : voices) backend.SetVolume(v.id, volume * v.scale);
}

void AudioSource::Play() {
    // The old main voice stops before the checks, so Play without a clip or on an inactive object
    // still silences it.
    Stop();
    if (!clip || !IsActiveAndEnabled()) return;
    auto& backend = Object().GetScene().GetEngine().Platform().Audio();
    const float rate = ClampPitch(pitch);
    const std::uint64_t id = rate == 1 ? backend.Play(*clip, volume, loop, Now())
                                       : backend.PlayAtPitch(*clip, volume, loop, Now(), rate);
    // The rate is stored with the voice, so changing pitch later does not disturb its timing.
    voices.push_back({id, clip, Now(), 1, true, loop, rate});
}

void AudioSource::Stop() {
    auto& backend = Object().GetScene().GetEngine().Platform().Audio();
    for (const Voice& v : voices)
        if (v.main) backend.Stop(v.id);
    std::erase_if(voices, [](const Voice& v) { return v.main; });
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    // Ended one-shots are dropped here, which keeps the list from growing with every call.
    Prune();
    auto& backend = Object().GetScene().GetEngine().Platform().Audio();
    const float v = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    voices.push_back({backend.Play(oneShot, v, false, Now()), &oneShot, Now(), volumeScale, false, false, 1});
}

bool AudioSource::IsPlaying() const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return Alive(v); });
}

float AudioSource::Time() const {
    for (const Voice& v : voices)
        if (v.main && Alive(v)) {
            const double t = (Now() - v.start) * v.rate;
            // The remainder wraps looped voices: 5 seconds into a 2 second clip gives 1. The
            // length test avoids a remainder by zero.
            return static_cast<float>(v.clip->length > 0 ? std::fmod(t, v.clip->length) : 0);
        }
    return 0;
}

// Mixes the latest stretch of all live voices into one frame, applies the window, runs a Fourier
// transform and writes the magnitudes. A size that is not allowed leaves the output all zeros.
void AudioSource::GetSpectrumData(std::span<float> out, int, FFTWindow window) const {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t bins = out.size();
    if (bins < 64 || bins > 8192 || (bins & (bins - 1)) != 0) return;
    // The spectrum of real samples mirrors itself in its upper half, so twice as many samples as
    // bins are needed and only the lower half is written.
    const std::size_t n = bins * 2;
    std::vector<float> frame(n, 0.0f);
    bool any = false;
    for (const Voice& v : voices) {
        if (!Alive(v) || v.clip->samples.empty() || v.clip->frequency <= 0) continue;
        const double t = (Now() - v.start) * v.rate;
        const auto total = static_cast<long long>(v.clip->samples.size());
        const double at = t * v.clip->frequency;
        const float gain = volume * v.scale;
        // The frame ends just before the current position: at sample 1000 with n = 128 and rate 1,
        // k runs from 872 to 999.
        for (std::size_t i = 0; i < n; ++i) {
            // A pitched voice steps through its samples `rate` at a time.
            long long k = static_cast<long long>(
                std::floor(at + (static_cast<double>(i) - static_cast<double>(n)) * v.rate));
            // The second remainder brings negative positions into range: with total 10, -3 becomes
            // 7, so a loop that just began is preceded by its own tail. Other voices are silent
            // outside their clip.
            if (v.looped) k = ((k % total) + total) % total;
            if (k < 0 || k >= total) continue;
            frame[i] += v.clip->samples[static_cast<std::size_t>(k)] * gain;
            any = true;
        }
    }
    if (!any) return;
    constexpr double pi = std::numbers::pi;
    double windowSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n - 1);
        double w = 1;
        switch (window) {
            case FFTWindow::Rectangular:
                w = 1;
                break;
            case FFTWindow::Hamming:
                w = 0.54 - 0.46 * std::cos(2 * pi * x);
                break;
            case FFTWindow::Blackman:
                w = 0.42 - 0.5 * std::cos(2 * pi * x) + 0.08 * std::cos(4 * pi * x);
                break;
            case FFTWindow::BlackmanHarris:
                w = 0.35875 - 0.48829 * std::cos(2 * pi * x) + 0.14128 * std::cos(4 * pi * x) -
                    0.01168 * std::cos(6 * pi * x);
                break;
        }
        frame[i] = static_cast<float>(frame[i] * w);
        windowSum += w;
    }
    // Iterative radix-2 transform; magnitudes scaled by the window's sum so a full-scale sine
    // peaks near 0.5.
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = frame[i];
    // Reorders the samples by bit-reversed index, as the in-place passes below need. j counts in
    // reversed bits: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Testing i < j swaps each pair once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, until a
    // single one spans the frame.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * pi / static_cast<double>(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t j = 0; j < len / 2; ++j) {
                const auto u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= wl;
            }
        }
    }
    // Bin i stands for i * frequency / n: with 64 bins and a 48000 Hz clip, bins are 375 Hz apart.
    for (std::size_t i = 0; i < bins; ++i) out[i] = static_cast<float>(std::abs(a[i]) / windowSum);
}

}  // namespace oudiro
