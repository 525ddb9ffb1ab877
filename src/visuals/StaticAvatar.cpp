/*
 * Dresses a face with the sprites an AvatarRef names and, in the animated kind, moves its mouth
 * while a voice plays. SetAvatar turns names into atlas sprites and sizes the images; the animated
 * version also stores the four mouth shapes. PlayOneShot starts the clip and, unless it is already
 * running, the Animate routine, which calls Step at intervals while the source plays. Step turns
 * the spectrum into a shape number and touches the mouth only when that number changes.
 */
#include "visuals/StaticAvatar.h"

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "visuals/TrixAtlasManager.h"

namespace oudiro {

void StaticAvatar::Awake() {
    FindImages();
}

void StaticAvatar::FindImages() {
    if (!faceImage) faceImage = Object().GetComponent<Image>();
    // The first child that has an Image becomes the mouth, so the order of the children matters
    // when mouthImage is not set beforehand.
    if (!mouthImage)
        for (EngineObject* child : Object().Children())
            if (Image* image = child->GetComponent<Image>()) {
                mouthImage = image;
                break;
            }
}

const Sprite* StaticAvatar::AtlasSprite(const std::string& name) const {
    const Sprite* original = name.empty() ? nullptr : Engine::Current().Resources().GetSprite(name);
    return AtlasImageExtensions::ToAtlasSprite(original, source);
}

void StaticAvatar::SetAvatar(const AvatarRef& avatarReference) {
    // Repeated here so that an avatar can be set before Awake has run; images already found are
    // kept.
    FindImages();
    currentAvatar = avatarReference;
    // The face goes into overrideSprite and leaves the image's own sprite alone, while the mouth
    // below replaces the sprite itself.
    if (faceImage) faceImage->overrideSprite = AtlasSprite(avatarReference.faceSprite);
    if (mouthImage) {
        mouthImage->sprite = AtlasSprite(avatarReference.sayRestSprite);
        mouthImage->Transform().anchoredPosition = {0, 0};
    }
    const auto& layers = avatarReference.extraSpriteLayers;
    // Layer images are reused from one avatar to the next. Going from 3 layers to 1 destroys the
    // last two; going on to 2 creates one. After both loops there is one image per layer, which
    // the indexing below relies on.
    while (extraSprites.size() > layers.size()) {
        if (Image* last = extraSprites.back()) last->Object().Destroy();
        extraSprites.pop_back();
    }
    while (extraSprites.size() < layers.size()) {
        EngineObject& layer = Object().GetScene().CreateObject("Layer", &Object());
        extraSprites.push_back(&layer.AddComponent<Image>());
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Image& image = *extraSprites[i];
        image.Object().SetParent(&Object(), false);
        image.sprite = AtlasSprite(layers[i].sprite);
        // Positions are scaled like sizes so that layers stay aligned with the face: at the
        // default 0.31, an x of 100 becomes 31 layout units.
        image.Transform().anchoredPosition = {layers[i].position.x * spriteSize,
                                              layers[i].position.y * spriteSize};
        if (image.sprite) UpdateImageSize(image);
    }
    if (faceImage) UpdateImageSize(*faceImage);
    if (mouthImage) UpdateImageSize(*mouthImage);
}

void StaticAvatar::UpdateImageSize(Image& image) const {
    const Sprite* s = image.ActiveSprite();
    if (!s) return;
    // Axis 0 is the width and 1 the height; a sprite 200 pixels wide becomes 62 units at 0.31.
    image.Transform().SetSizeWithCurrentAnchors(0, s->rect.width * spriteSize);
    image.Transform().SetSizeWithCurrentAnchors(1, s->rect.height * spriteSize);
}

void AnimatedAvatar::Awake() {
    StaticAvatar::Awake();
    if (!audioSrc) audioSrc = Object().GetComponent<AudioSource>();
}

void AnimatedAvatar::SetAvatar(const AvatarRef& avatarReference) {
    StaticAvatar::SetAvatar(avatarReference);
    // Resolved once here, so that Step only has to swap pointers while the voice plays.
    sayRestSprite = AtlasSprite(avatarReference.sayRestSprite);
    saySmallSprite = AtlasSprite(avatarReference.saySmallSprite);
    sayMediumSprite = AtlasSprite(avatarReference.sayMediumSprite);
    sayLargeSprite = AtlasSprite(avatarReference.sayLargeSprite);
}

void AnimatedAvatar::PlayOneShot(const AudioClip& clip, float volume) {
    if (!audioSrc) return;
    // The voice plays as the source's own clip, so a second line restarts it.
    audioSrc->Stop();
    audioSrc->clip = &clip;
    audioSrc->loop = false;
    audioSrc->SetVolume(volume);
    audioSrc->Play();
    // A running routine simply goes on with the new clip; a second one would step the same mouth
    // twice per interval.
    if (!running) StartRoutine(Animate());
}

EngineRoutine AnimatedAvatar::Animate() {
    running = true;
    for (;;) {
        Step();
        co_await WaitForSeconds{audioUpdateDelay};
        if (!audioSrc->IsPlaying()) break;
    }
    running = false;
}

void AnimatedAvatar::Step() {
    audioSrc->GetSpectrumData(sample, 0, FFTWindow::BlackmanHarris);
    double sum = 0;
    for (float v : sample) sum += v;
    const bool playing = audioSrc->IsPlaying();
    // When the source is silent and the last average is already near zero, the average is held
    // from here on, until a sound plays again.
    if (!playing && std::abs(average) < 0.0001) writeAverage = false;
    if (playing) {
        writeAverage = true;
        // A spectrum sum of 0.256 over 64 samples averages 0.004, which lies between the default
        // medium and large triggers and so gives shape 2.
        average = sum / sampleSize;
    } else if (writeAverage) {
        average = sum / sampleSize;
    }
    // The triggers must rise from small to large, because the first one above the average decides.
    const int shape = average < saySmallTrigger    ? 0
                      : average < sayMediumTrigger ? 1
                      : average < sayLargeTrigger  ? 2
                                                   : 3;
    if (shape == sayIndex || !mouthImage) return;
    sayIndex = shape;
    const Sprite* shapes[4] = {sayRestSprite, saySmallSprite, sayMediumSprite, sayLargeSprite};
    mouthImage->sprite = shapes[shape];
    UpdateImageSize(*mouthImage);
}

}  // namespace oudiro
