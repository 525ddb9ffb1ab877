/*
 * Turns a cue into a sound name, looks that name up in the bundle and hands the clip to Speakers
 * at the voices volume. Taunts are counted by probing numbered names, so a bundle stores no count.
 * A VoiceRef gets its bundle from a loaded template.
 */
#include "sound/VoiceBundle.h"

#include <array>

#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/EngineRandom.h"
#include "sound/Speakers.h"

namespace oudiro {

namespace {
// Indexed by the value of VoiceCue, so the order here must follow the enum: FeedQueen is 10 and
// stands at index 10.
constexpr std::array<const char*, 20> cueNames{
    "Diamonds", "Queens",   "Trix",     "King",      "Eats",     "Taunt1",     "Taunt2",
    "Taunt3",   "Taunt4",   "Taunt5",   "FeedQueen", "FeedKing", "DoubleKing", "DoubleQS",
    "DoubleQD", "DoubleQC", "DoubleQH", "Score",     "Goodbye",  "Pass",
};

std::string TauntName(std::int32_t n) {
    return "Taunt" + std::to_string(n);
}
}  // namespace

std::string VoiceCueName(VoiceCue cue) {
    const auto index = static_cast<int>(cue);
    if (index >= 0 && index < static_cast<int>(cueNames.size()))
        return cueNames[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

void VoiceBundle::PlaySound(const SoundAsset& sound) {
    Speakers::Play(sound, Preferences::Instance().voicesVolume);
}

void VoiceBundle::PlayCue(std::string_view cueName) {
    const SoundAsset* cue = GetCue(cueName);
    if (!cue) {
        EngineLog::Warning("Could not find sound named " + std::string(cueName));
        return;
    }
    Speakers::Play(*cue, Preferences::Instance().voicesVolume);
}

float VoiceBundle::GetCueDuration(std::string_view cueName) const {
    const SoundAsset* cue = GetCue(cueName);
    // A cue that exists but has no clip also lasts 0 seconds.
    return cue && cue->clip ? cue->clip->length : 0.0f;
}

// Counting stops at the first gap: with Taunt1, Taunt2 and Taunt4 the result is 2, and Taunt4 is
// never picked at random.
std::int32_t VoiceBundle::GetTauntCount(std::int32_t maxTaunts) const {
    std::int32_t count = 0;
    while (count < maxTaunts && ContainsCue(TauntName(count + 1))) ++count;
    return count;
}

std::string VoiceBundle::GetRandomTauntName(std::int32_t maxTaunts) const {
    const std::int32_t count = GetTauntCount(maxTaunts);
    // The upper bound is exclusive: a count of 3 asks for Range(1, 4) and gets 1, 2 or 3.
    return TauntName(count > 0 ? EngineRandom::Range(1, count + 1) : 1);
}

VoiceBundle* VoiceRef::LoadVoiceBundle() const {
    EngineObject* root = Engine::Current().Templates().Load(path);
    VoiceBundle* bundle = root ? root->GetComponentInChildren<VoiceBundle>(true) : nullptr;
    // A template that fails to load and one without a voice bundle end in the same warning.
    if (!bundle) EngineLog::Warning("Failed to load voice of '" + name + "' at path '" + path + "'");
    return bundle;
}

}  // namespace oudiro
