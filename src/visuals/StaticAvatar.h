#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "trix/catalogue/AvatarRef.h"
#include "visuals/AtlasSource.h"

namespace oudiro {

// A character's face built from sprites: the face image on its own object, a mouth image on a
// child, and one "Layer" child image per extra sprite layer of the avatar shown. Sprites are found
// by name in the resources and replaced by their atlas copies of `source`.
class StaticAvatar : public Component {
public:
    Image* faceImage = nullptr;   // found on the object when not set
    Image* mouthImage = nullptr;  // found on a child when not set
    float spriteSize = 0.31f;     // sprite pixels to layout units
    std::vector<Image*> extraSprites;
    AtlasSource source = AtlasSource::MainMenu;

    const AvatarRef& CurrentAvatar() const { return currentAvatar; }
    virtual void SetAvatar(const AvatarRef& avatarReference);
    void UpdateImageSize(Image& image) const;

protected:
    void Awake() override;
    const Sprite* AtlasSprite(const std::string& name) const;

private:
    void FindImages();
    AvatarRef currentAvatar;
};

// A talking face: while a voice plays on its audio source, the mouth follows the loudness of the
// sound's spectrum, read every `audioUpdateDelay` seconds of game time.
class AnimatedAvatar : public StaticAvatar {
public:
    static constexpr int sampleSize = 64;
    float saySmallTrigger = 0.0005f;
    float sayMediumTrigger = 0.003f;
    float sayLargeTrigger = 0.0055f;
    float audioUpdateDelay = 0.06f;
    std::array<float, sampleSize> sample{};
    bool writeAverage = true;
    AudioSource* audioSrc = nullptr;  // found on the object when not set
    const Sprite* sayRestSprite = nullptr;
    const Sprite* saySmallSprite = nullptr;
    const Sprite* sayMediumSprite = nullptr;
    const Sprite* sayLargeSprite = nullptr;
    double average = 0;
    int sayIndex = 0;  // Rest 0, Small 1, Medium 2, Large 3

    void SetAvatar(const AvatarRef& avatarReference) override;
    void PlayOneShot(const AudioClip& clip, float volume);
    bool IsAnimating() const { return running; }

protected:
    void Awake() override;

private:
    EngineRoutine Animate();
    void Step();
    bool running = false;
};

}  // namespace oudiro
