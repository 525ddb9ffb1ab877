/*
 * Holds the width and location of the shine and copies them into the attached images. Images are
 * kept as weak references, so the material does not keep them alive. Setting a parameter pushes
 * both values to all living images, and attaching pushes them at once, so a new image matches the
 * others.
 */
#include "widgets/ShineMaterial.h"

#include <algorithm>

namespace oudiro {

int ShineMaterial::PropertyToID(std::string_view name) {
    if (name == "_ShineWidth") return ShineWidthId;
    if (name == "_ShineLocation") return ShineLocationId;
    return 0;
}

const std::shared_ptr<ShineMaterial>& ShineMaterial::Shared() {
    static const std::shared_ptr<ShineMaterial> shared = std::make_shared<ShineMaterial>();
    return shared;
}

float ShineMaterial::GetFloat(int id) const {
    return id == ShineWidthId ? width : id == ShineLocationId ? location : 0;
}

void ShineMaterial::SetFloat(int id, float value) {
    // An unknown id, such as the 0 from PropertyToID, returns before any image is touched.
    if (id == ShineWidthId)
        width = value;
    else if (id == ShineLocationId)
        location = value;
    else
        return;
    // Dead references must go first: the loop below dereferences each one unchecked.
    std::erase_if(images, [](const WeakRef<Image>& w) { return !w.Get(); });
    for (auto& w : images) Push(*w.Get());
}

std::shared_ptr<ShineMaterial> ShineMaterial::Copy() const {
    auto c = std::make_shared<ShineMaterial>();
    c->width = width;
    c->location = location;
    return c;
}

void ShineMaterial::Attach(Image& image) {
    // An image already listed is only refreshed, so it is not held twice.
    for (auto& w : images)
        if (w.Get() == &image) return Push(image);
    images.push_back(MakeWeak(&image));
    Push(image);
}

void ShineMaterial::Detach(Image& image) {
    std::erase_if(images, [&](const WeakRef<Image>& w) { return !w.Get() || w.Get() == &image; });
    image.shine = false;
}

std::size_t ShineMaterial::ImageCount() const {
    return static_cast<std::size_t>(
        std::count_if(images.begin(), images.end(), [](auto& w) { return w.Get(); }));
}

// Only the image's value is scaled, not the stored width: 20 arrives as 0.2, while 0.2 and 1 pass
// unchanged.
void ShineMaterial::Push(Image& image) const {
    image.shine = true;
    // The remote setting is authored in percent of the width; the renderer takes a fraction.
    image.shineWidth = width > 1 ? width / 100 : width;
    image.shineLocation = location;
}

}  // namespace oudiro
