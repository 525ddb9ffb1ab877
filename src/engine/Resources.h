#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace oudiro {

// A picture the backend holds. `handle` is the backend's own key for it (0 in the headless one).
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::uint64_t handle = 0;
};

// A rectangle of a texture with its own name; images show sprites.
struct Sprite {
    std::string name;
    std::string resourceName;  // how the resource library finds it ("atlas/name" for atlas sprites)
    const Texture* texture = nullptr;
    Rect rect{};  // in texture pixels, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    // The nine-patch borders in texture pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

// Named sprites packed on textures, found by sprite name.
struct SpriteAtlas {
    std::string name;
    std::map<std::string, Sprite, std::less<>> sprites;
    const Sprite* GetSprite(std::string_view spriteName) const {
        auto it = sprites.find(spriteName);
        return it == sprites.end() ? nullptr : &it->second;
    }
};

// Decoded sound: mono samples from -1 to 1, kept for the spectrum read.
struct AudioClip {
    std::string name;
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;
    float length = 0;  // seconds
    std::uint64_t handle = 0;
};

// A font face at a path, resolved by name ("DejaVuSans", "NotoSansArabic").
struct Font {
    std::string name;
    std::string path;
    std::uint64_t handle = 0;
};

}  // namespace oudiro
