#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "visuals/ClubhallBadgeConfig.h"

namespace oudiro {

struct ClubhallEmblem;
class Clubhall;

// A Clubhall's badge: shape, decal and icon in palette colours, and a crown whose picture and
// colour tell the rank. Without a Clubhall a single placeholder picture shows.
//
//   badge.SetEmblem(&clubhall);  // or SetEmblem(nullptr) for the placeholder
class PlayerBadge : public Component {
public:
    WeakRef<Image> crownImage;
    WeakRef<Image> shapeImage;
    WeakRef<Image> maskImage;
    WeakRef<Image> iconImage;
    float _nativeSize = 1;
    WeakRef<ClubhallBadgeConfig> _badgeConfig;
    float crownYPos = 0.84f;
    float iconYPos = -2.8f;
    float maskOffset = -14.7f;
    static constexpr float iconSizePercentage = 0.85f;

    const std::shared_ptr<ClubhallEmblem>& Emblem() const { return _emblem; }
    float NativeSize() const { return _nativeSize; }
    void NativeSize(float value) {
        _nativeSize = value;
        UpdateNativeSize();
    }

    void SetEmblem(Clubhall* clubhall);
    // Held by reference: a caller that edits the emblem sees the badge follow on the next update.
    void SetEmblem(std::shared_ptr<ClubhallEmblem> emblem, std::int32_t rank);
    void UpdateEmblem();
    void UpdateShapeFrame();
    void UpdateShapeMask();
    void UpdateIcon();
    void UpdateNativeSize();
    void SetAllActive(bool active);

    // The crown for a rank: sprite (rank - 1) mod 10 and colour (rank - 1) div 10, the rank
    // clamped to 1..30.
    static int CrownSpriteIndex(std::int32_t rank);
    static int CrownColorIndex(std::int32_t rank);
    // An index from the backend taken into 0..count-1 (logged when it was outside).
    static std::int32_t WrapIndex(std::int32_t index, std::size_t count, const char* what);

private:
    ClubhallBadgeConfig* Config();
    Color PaletteColor(std::int32_t index, const char* what);
    std::shared_ptr<ClubhallEmblem> _emblem;
};

}  // namespace oudiro
