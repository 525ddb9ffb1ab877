#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "sound/SoundBundle.h"

namespace oudiro {

// The spoken cues of a character's voice; a value's name is the name of its sound in a voice
// bundle. Taunts past the fifth exist only by name ("Taunt6", ...).
enum class VoiceCue {
    Diamonds = 0,
    Queens = 1,
    Trix = 2,
    King = 3,
    Eats = 4,
    Taunt1 = 5,
    Taunt2 = 6,
    Taunt3 = 7,
    Taunt4 = 8,
    Taunt5 = 9,
    FeedQueen = 10,
    FeedKing = 11,
    DoubleKing = 12,
    DoubleQS = 13,
    DoubleQD = 14,
    DoubleQC = 15,
    DoubleQH = 16,
    Score = 17,
    Goodbye = 18,
    Pass = 19,
};

// The value's name ("FeedQueen"); the number as text for a value outside the list.
std::string VoiceCueName(VoiceCue cue);

// A character's voice: a sound bundle whose sounds are named after the cues and play at the
// voices volume.
//
//   if (voice.ContainsCue("Trix")) voice.PlayCue(VoiceCue::Trix);
class VoiceBundle : public SoundBundle {
public:
    using SoundBundle::PlaySound;
    void PlaySound(const SoundAsset& sound) override;

    bool ContainsCue(std::string_view cueName) const { return ContainsSound(cueName); }
    const SoundAsset* GetCue(std::string_view cueName) const { return GetSound(cueName); }
    // A cue the voice lacks is logged and plays nothing.
    void PlayCue(std::string_view cueName);
    void PlayCue(VoiceCue cue) { PlayCue(VoiceCueName(cue)); }
    // The length of the cue's clip in seconds; 0 for a cue the voice lacks.
    float GetCueDuration(std::string_view cueName) const;
    float GetCueDuration(VoiceCue cue) const { return GetCueDuration(VoiceCueName(cue)); }
    // The number of consecutive taunts from "Taunt1", at most maxTaunts.
    std::int32_t GetTauntCount(std::int32_t maxTaunts) const;
    // "Taunt{n}" with n uniform from 1 to the taunt count ("Taunt1" when there is none).
    std::string GetRandomTauntName(std::int32_t maxTaunts) const;
};

// The game's voice asset type.
class TrixVoiceBundle : public VoiceBundle {};

// Where a voice is found among the built-in resources: a template whose objects hold the bundle.
// Equal by type and name.
struct VoiceRef {
    std::string name;
    std::string path;

    VoiceRef() = default;
    VoiceRef(std::string name, std::string path) : name(std::move(name)), path(std::move(path)) {}
    VoiceRef(const VoiceRef&) = default;
    VoiceRef& operator=(const VoiceRef&) = default;
    virtual ~VoiceRef() = default;
    // The template's voice bundle, or null with the warning "Failed to load voice of '{name}' at
    // path '{path}'".
    VoiceBundle* LoadVoiceBundle() const;

    bool Equals(const VoiceRef& other) const { return typeid(*this) == typeid(other) && name == other.name; }
    friend bool operator==(const VoiceRef& a, const VoiceRef& b) { return a.Equals(b); }
};

}  // namespace oudiro
