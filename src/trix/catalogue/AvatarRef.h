#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oudiro {

// A 2D position inside an avatar.
struct SpriteLayerPosition {
    float x = 0.0f;
    float y = 0.0f;
};

// An extra picture drawn over an avatar's face. Sprites are referred to by asset name and bound late.
struct SpriteLayer {
    std::string name;
    std::string sprite;
    SpriteLayerPosition position;
};

// The pictures of one avatar: its identifier, its face and its speaking frames, by sprite asset name.
struct AvatarRef {
    int32_t avatarIdentifier = 0;
    std::string faceSprite;
    std::string sayRestSprite;
    std::string saySmallSprite;
    std::string sayMediumSprite;
    std::string sayLargeSprite;
    std::vector<SpriteLayer> extraSpriteLayers;
};

}  // namespace oudiro
