/*
 * Picks the material an image shines with, then drives the animator on it. Enabling and playing
 * both run Initialize first, so the material is in place before a sweep starts.
 */
#include "widgets/ShineAnimation.h"

namespace oudiro {

void ShineAnimation::Initialize() {
    if (!useMaterialCopy) {
        // The image draws with the shared card shine, as every shiny card does.
        if (Image* i = image.Get()) ShineMaterial::Shared()->Attach(*i);
        return;
    }
    // Initialize runs on each enable and each Play, so an existing copy is kept.
    if (materialCopy) return;
    materialCopy = ShineMaterial::Shared()->Copy();
    materialCopy->SetFloat(ShineMaterial::PropertyToID("_ShineWidth"), overrideMaterialCopyShineWidth);
    // With a material already set, PrepareMaterial skips the remote settings, so the width
    // override and the animator's own shineSpeed stand.
    effectAnimator.sharedShineMaterial = materialCopy;
    if (Image* i = image.Get()) materialCopy->Attach(*i);
}

void ShineAnimation::OnEnable() {
    Initialize();
    if (autoPlay) effectAnimator.StartShine();
}

void ShineAnimation::Play() {
    Initialize();
    effectAnimator.PlayOneShineLoop();
}

void ShineAnimation::OnDestroy() {
    if (materialCopy) {
        if (Image* i = image.Get()) materialCopy->Detach(*i);
        effectAnimator.sharedShineMaterial.reset();
        materialCopy.reset();
    }
}

}  // namespace oudiro
