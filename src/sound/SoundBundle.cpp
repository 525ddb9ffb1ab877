/*
 * Keeps a shared list of sound bundles and plays their sounds by name. Construction and enabling
 * put a bundle on the list, disabling and destruction take it off, so PlayGlobalSound does not
 * reach a disabled or destroyed one. Group names and volumes are parallel arrays matched by index.
 */
#include "sound/SoundBundle.h"

#include <algorithm>

#include "appservices/Preferences.h"
#include "engine/EngineLog.h"
#include "sound/Speakers.h"

namespace oudiro {

std::vector<SoundBundle*>& SoundBundle::globalBundles() {
    static std::vector<SoundBundle*> bundles;
    return bundles;
}

SoundBundle::SoundBundle() {
    globalBundles().push_back(this);
}

SoundBundle::~SoundBundle() {
    Unlist();
}

void SoundBundle::OnEnable() {
    // The constructor has already listed a new bundle, so this test prevents a second entry; a
    // bundle enabled again goes to the end and is searched last.
    if (std::find(globalBundles().begin(), globalBundles().end(), this) == globalBundles().end())
        globalBundles().push_back(this);
}

void SoundBundle::OnDisable() {
    Unlist();
}

void SoundBundle::Unlist() {
    std::erase(globalBundles(), this);
}

const SoundAsset* SoundBundle::GetSound(std::string_view name) const {
    for (const SoundAsset& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void SoundBundle::PlaySound(std::string_view name) {
    if (const SoundAsset* s = GetSound(name)) {
        PlaySound(*s);
        return;
    }
    EngineLog::Warning("SoundBundle could not play sound " + std::string(name));
}

void SoundBundle::PlaySound(const SoundAsset& sound) {
    Speakers::Play(sound, Preferences::Instance().sfxVolume);
}

void SoundBundle::PlayGlobalSound(std::string_view name) {
    // The first listed bundle that has the name wins, played at volume 1 and not at the sfxVolume
    // preference; no match passes without a warning.
    for (SoundBundle* b : globalBundles())
        if (const SoundAsset* s = b->GetSound(name)) {
            Speakers::Play(*s, 1);
            return;
        }
}

const SoundAsset* SoundBundle::GetRandomSound(std::mt19937* randomizer) const {
    if (sounds.empty()) return nullptr;
    // Both bounds are included, so three sounds give 0 to 2; an empty list had to return earlier
    // because size() - 1 would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, sounds.size() - 1);
    if (randomizer) return &sounds[pick(*randomizer)];
    std::mt19937 fresh{std::random_device{}()};
    return &sounds[pick(fresh)];
}

void SoundBundle::SetGroupVolume(std::string_view groupName, float volume) {
    const auto it = std::find(groupNames.begin(), groupNames.end(), groupName);
    if (it == groupNames.end()) return;
    const auto index = static_cast<std::size_t>(it - groupNames.begin());
    if (index < groupVolumes.size()) groupVolumes[index] = volume;
}

float SoundBundle::GetGroupVolume(std::string_view groupName) const {
    const auto it = std::find(groupNames.begin(), groupNames.end(), groupName);
    // An unknown name reads the first group's volume, while SetGroupVolume ignores unknown names.
    const auto index = it == groupNames.end() ? 0 : static_cast<std::size_t>(it - groupNames.begin());
    // Uneven arrays are an authoring slip that CheckGroupArrays repairs; read them as full volume.
    return index < groupVolumes.size() ? groupVolumes[index] : 1.0f;
}

void SoundBundle::CheckGroupArrays() {
    // Three names with two volumes are replaced whole by one "Default" group at volume 1; nothing
    // of the old arrays is kept.
    if (groupNames.empty() || groupVolumes.empty() || groupNames.size() != groupVolumes.size()) {
        groupNames = {"Default"};
        groupVolumes = {1};
    }
}

void SoundBundle::Collapse(std::size_t removeIndex) {
    if (removeIndex < sounds.size()) sounds.erase(sounds.begin() + static_cast<std::ptrdiff_t>(removeIndex));
}

}  // namespace oudiro
