#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "visuals/AtlasSource.h"

namespace oudiro {

// The application's two sprite atlases; sprites shown on screen are replaced by their copies in
// the atlas of their source, so a screen draws from one texture. The last manager that woke up is
// the instance. While enabled it answers the engine's late binding for its two atlases by name.
class TrixAtlasManager : public Component {
public:
    ~TrixAtlasManager() override {
        if (instance == this) instance = nullptr;
    }
    const SpriteAtlas* mainMenuAtlas = nullptr;
    const SpriteAtlas* gameSceneAtlas = nullptr;

    static TrixAtlasManager* Instance() { return instance; }
    // The sprite of the same name in the atlas of `source`; the original when the atlas has none
    // or `original` is null. Without a manager it fails: logs "No TrixAtlasManager instance
    // found." and returns null.
    static const Sprite* GetSprite(const Sprite* original, AtlasSource source);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline TrixAtlasManager* instance = nullptr;
    ScopedSubscription atlasBinding;
};

// An image whose sprite is replaced by its atlas copy when it wakes up.
class AtlasImage : public Image {
public:
    AtlasSource atlasSource = AtlasSource::MainMenu;

protected:
    void Awake() override;
};

namespace AtlasImageExtensions {
inline const Sprite* ToAtlasSprite(const Sprite* sprite, AtlasSource source) {
    return TrixAtlasManager::GetSprite(sprite, source);
}
inline void SetAtlasSprite(Image& image, const Sprite* sprite, AtlasSource source) {
    image.sprite = ToAtlasSprite(sprite, source);
}
}  // namespace AtlasImageExtensions

}  // namespace oudiro
