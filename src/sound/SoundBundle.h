#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// One named clip of a bundle; `volumeGroup` names one of the bundle's groups.
struct SoundAsset {
    std::string name;
    std::string volumeGroup;
    const AudioClip* clip = nullptr;
};

// Named clips authored together; code asks for them by name. Every loaded bundle is listed in
// globalBundles, in the order they were loaded, for PlayGlobalSound: a bundle counts as loaded from
// its making (a template read from disk never wakes) until it is destroyed or disabled, and is
// listed again at the end when enabled after that.
//
//   bundle.PlaySound("Click");  // through the registered Speakers, at the effects volume
class SoundBundle : public Component {
public:
    std::vector<SoundAsset> sounds;
    std::vector<std::string> groupNames{"Default"};
    std::vector<float> groupVolumes{1};

    SoundBundle();
    ~SoundBundle() override;

    static std::vector<SoundBundle*>& globalBundles();

    const std::vector<SoundAsset>& GetSounds() const { return sounds; }
    void SetSounds(std::vector<SoundAsset> value) { sounds = std::move(value); }
    // The first sound of that name (ordinal comparison), or null.
    const SoundAsset* GetSound(std::string_view name) const;
    bool ContainsSound(std::string_view name) const { return GetSound(name) != nullptr; }
    // Plays the named sound; a name the bundle lacks is logged and plays nothing.
    void PlaySound(std::string_view name);
    virtual void PlaySound(const SoundAsset& sound);
    // The first enabled bundle that holds the name plays it at full scale; none, nothing happens.
    static void PlayGlobalSound(std::string_view name);
    // Uniformly chosen; null for a bundle without sounds.
    const SoundAsset* GetRandomSound(std::mt19937* randomizer = nullptr) const;

    // Group volumes are kept for the screens; playing does not apply them.
    void SetGroupVolume(std::string_view groupName, float volume);
    // The group's volume, or the first group's when the name is absent.
    float GetGroupVolume(std::string_view groupName) const;
    // Restores the single group ("Default", 1) when the arrays are missing, empty or uneven.
    void CheckGroupArrays();

    // Authoring aids.
    void Expand() { sounds.emplace_back(); }
    void Collapse(std::size_t removeIndex);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
};

template <>
struct FieldCodec<SoundAsset> {
    static nlohmann::json Write(const SoundAsset& s, WriteContext& w) {
        return {{"name", s.name},
                {"volumeGroup", s.volumeGroup},
                {"clip", FieldCodec<const AudioClip*>::Write(s.clip, w)}};
    }
    static void Read(SoundAsset& s, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.WrongType(j, "an object");
            return;
        }
        ctx.CheckKeys(j, {"name", "volumeGroup", "clip"});
        if (auto n = j.find("name"); n != j.end()) {
            KeyScope k(ctx, ".name");
            FieldCodec<std::string>::Read(s.name, *n, ctx);
        }
        if (auto g = j.find("volumeGroup"); g != j.end()) {
            KeyScope k(ctx, ".volumeGroup");
            FieldCodec<std::string>::Read(s.volumeGroup, *g, ctx);
        }
        if (auto c = j.find("clip"); c != j.end()) {
            KeyScope k(ctx, ".clip");
            FieldCodec<const AudioClip*>::Read(s.clip, *c, ctx);
        }
    }
};

// Registers the sound types for templates; once.
void RegisterSoundTypes();

}  // namespace oudiro
