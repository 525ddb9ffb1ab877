/*
 * Swaps sprites for their namesakes in one of two atlases, and hands those atlases to the engine
 * when it requests them by name. Lookups go through the static instance set in Awake, so a manager
 * must wake before an AtlasImage does; otherwise that image's sprite becomes null. The request
 * subscription lasts from OnEnable to OnDisable.
 */
#include "visuals/TrixAtlasManager.h"

#include <string_view>

#include "engine/EngineLog.h"
#include "engine/SpriteAtlasManager.h"

namespace oudiro {

const Sprite* TrixAtlasManager::GetSprite(const Sprite* original, AtlasSource source) {
    // Tested before the null sprite, so a missing manager is logged even when there is nothing to
    // look up.
    if (!instance) {
        EngineLog::Error("No TrixAtlasManager instance found.");
        return nullptr;
    }
    if (!original) return original;
    const SpriteAtlas* atlas =
        source == AtlasSource::MainMenu ? instance->mainMenuAtlas : instance->gameSceneAtlas;
    if (!atlas) return original;
    // A picture's sprite is named by its path; its copy in an atlas by the picture's own name.
    std::string_view name = original->name;
    // A sprite named "faces/cat" is looked up as "cat"; a name without a slash is used whole.
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
    const Sprite* copy = atlas->GetSprite(name);
    return copy ? copy : original;
}

void TrixAtlasManager::Awake() {
    instance = this;
}

void TrixAtlasManager::OnEnable() {
    atlasBinding = SpriteAtlasManager::atlasRequested().Add(
        [this](const std::string& name, const SpriteAtlasManager::AtlasCallback& bind) {
            // A request for any other name is left unanswered, without calling `bind`.
            if (mainMenuAtlas && mainMenuAtlas->name == name)
                bind(mainMenuAtlas);
            else if (gameSceneAtlas && gameSceneAtlas->name == name)
                bind(gameSceneAtlas);
        });
}

void TrixAtlasManager::OnDisable() {
    atlasBinding.Remove();
}

void TrixAtlasManager::OnDestroy() {
    // A newer manager may have taken over the instance, and an older one must not clear it.
    if (instance == this) instance = nullptr;
}

void AtlasImage::Awake() {
    Image::Awake();
    sprite = TrixAtlasManager::GetSprite(sprite, atlasSource);
}

}  // namespace oudiro
