#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// The parameters of the shine effect, shared by every image drawn with it: "_ShineWidth" (the
// band's width) and "_ShineLocation" (0 to 1 across). A change reaches all its images at once, so
// one sweep shines every card that uses the material.
class ShineMaterial {
public:
    static constexpr int ShineWidthId = 1;
    static constexpr int ShineLocationId = 2;
    // The id of a parameter name; 0 for one it does not have.
    static int PropertyToID(std::string_view name);
    // The game's card shine material.
    static const std::shared_ptr<ShineMaterial>& Shared();

    float GetFloat(int id) const;
    void SetFloat(int id, float value);
    // A new material with the same parameters and no images.
    std::shared_ptr<ShineMaterial> Copy() const;
    // The image draws with this material from now on (until it is attached elsewhere or detached).
    void Attach(Image& image);
    void Detach(Image& image);
    std::size_t ImageCount() const;

private:
    void Push(Image& image) const;
    float width = 0.2f;
    float location = 0;
    std::vector<WeakRef<Image>> images;
};

}  // namespace oudiro
