#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ISimpleProduct.h"
#include "trix/catalogue/AvatarRef.h"

namespace oudiro {

class VoiceBundle;

// One authored character: its avatar pictures and its voice cues. `name` is the asset's name
// (for example "Character-Sami"), which the catalogue uses to replace an entry.
class FeltboxCharacter : public ISimpleProduct {
public:
    std::string name;
    AvatarRef avatarReference;
    std::shared_ptr<const VoiceBundle> voiceBundle;
    std::shared_ptr<const VoiceBundle> voiceBundlePreview;
    // The voice bundles by name as the asset gives them (the template "ui/sound/voices/<name>.json"),
    // to be bound late as sprites are.
    std::string voiceBundleName;
    std::string voiceBundlePreviewName;

    FeltboxCharacter() = default;
    explicit FeltboxCharacter(std::string assetName, int32_t avatarIdentifier = 0)
        : name(std::move(assetName)) {
        avatarReference.avatarIdentifier = avatarIdentifier;
    }

    int32_t Identifier() const override { return avatarReference.avatarIdentifier; }
    std::string Name() const override { return LocalizedName(); }
    std::string LocalizedName() const override { return MakeCharacterName(Identifier()); }

    // The translation of "Character_{0}" with the id in place of {0}.
    static std::string MakeCharacterName(int32_t avatarId);
};

}  // namespace oudiro
