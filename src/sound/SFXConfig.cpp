/*
 * Finds the sound configuration asset, keeps a weak reference to it, and turns effect values into
 * names that its bundle plays. The enum overloads convert through SoundEffectName and end in
 * PlaySound by name, where a missing bundle gives a warning and no sound.
 */
#include "sound/SFXConfig.h"

#include <array>

#include "appservices/Configs.h"
#include "engine/EngineLog.h"
#include "engine/EngineRandom.h"
#include "engine/assets/AssetCache.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
// Indexed by the numeric value of SoundEffects, so the order must follow the enum: 0 gives
// GunShot, 25 gives FriendRequest.
constexpr std::array<const char*, 26> effectNames{
    "GunShot",    "Swoosh",         "MatchFound", "TurnIndicator", "EatIndicator",  "CardDeal", "CardPlay1",
    "CardPlay2",  "CardPlay3",      "CardPlay4",  "CardPlay5",     "SpecialEffect", "RoundWin", "RoundLoss",
    "MatchWin",   "MatchLoss",      "Click",      "Coin",          "Challenge",     "LevelUp",  "Invite",
    "PlayerLeft", "PlayerReturned", "Searching1", "Searching2",    "FriendRequest",
};

WeakRef<SFXConfig>& keptSFX() {
    static WeakRef<SFXConfig> kept;
    return kept;
}
}  // namespace

std::string SoundEffectName(SoundEffects effect) {
    const auto index = static_cast<int>(effect);
    if (index >= 0 && index < static_cast<int>(effectNames.size()))
        return effectNames[static_cast<std::size_t>(index)];
    // A value outside the table becomes its number as text, so 26 gives "26".
    return std::to_string(index);
}

SFXConfig& Configs::SFX() {
    if (SFXConfig* kept = keptSFX().Get()) return *kept;
    AssetCache* cache = AssetCache::Global();
    if (!cache) throw std::logic_error("There is no global AssetCache.");
    SFXConfig* found = cache->GetAsset<SFXConfig>();
    // Kept weakly, so once the asset is destroyed the next call looks it up afresh.
    keptSFX() = MakeWeak(found);
    return *found;
}

void SFXConfig::PlaySound(SoundEffects soundEffect) {
    PlaySound(SoundEffectName(soundEffect));
}

void SFXConfig::PlaySound(std::string_view name) {
    SoundBundle* bundle = globalSFXBundle.Get();
    if (!bundle) {
        EngineLog::Warning("SFXConfig has no effects bundle to play " + std::string(name));
        return;
    }
    bundle->PlaySound(name);
}

void SFXConfig::PlaySoundDelayed(SoundEffects soundEffect, float delay) {
    PlaySoundDelayed(SoundEffectName(soundEffect), delay);
}

void SFXConfig::PlaySoundDelayed(std::string name, float delay) {
    // The config may be gone when the delay ends, so the callback holds it weakly and owns the
    // name.
    Routine::GlobalDelay(delay, [self = MakeWeak(this), name = std::move(name)] {
        if (SFXConfig* config = self.Get()) config->PlaySound(name);
    });
}

void SFXConfig::PlayRandomCardPlay() {
    const auto first = static_cast<int>(SoundEffects::CardPlay1);
    // The upper bound is excluded: with CardPlay1 at 6 this draws 6 to 10, so the five values must
    // stay consecutive.
    PlaySound(static_cast<SoundEffects>(EngineRandom::Range(first, first + 5)));
}

}  // namespace oudiro
