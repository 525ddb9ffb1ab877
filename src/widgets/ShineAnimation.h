#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "widgets/ShineAnimator.h"

namespace oudiro {

// Gives one image a shine: the shared card material, or its own copy with its own band width.
class ShineAnimation : public Component {
public:
    WeakRef<Image> image;
    ShineAnimator effectAnimator;
    bool autoPlay = true;
    bool useMaterialCopy = false;
    float overrideMaterialCopyShineWidth = 0.03f;
    std::shared_ptr<ShineMaterial> materialCopy;

    const Sprite* sprite() const { return image.Get() ? image.Get()->sprite : nullptr; }
    void Play();
    void Initialize();

protected:
    void OnEnable() override;
    void OnDisable() override { effectAnimator.StopShine(); }
    void OnDestroy() override;
};

}  // namespace oudiro
