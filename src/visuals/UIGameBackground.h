#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

class GameBackgroundConfig;

// A table background template: a background image and a table image, shown full-screen at the
// table or minified as a small preview (shop cells, pickers). The layout changes only when
// isMinified changes; a background that starts full-screen is widened into the screen cut-outs.
//
//   auto* bg = Configs::BackgroundConfig().InstantiateBackground(id, true, &cell);
//   bg->isMinified(true);
class UIGameBackground : public Component {
public:
    static constexpr float minifiedScale = 0.45f;
    static constexpr float minifiedYOffset = 22;
    static constexpr float minifiedTableYOffset = -45;
    static constexpr float minifiedBackgroundAspectRatio = 1.8f;

    std::int32_t identifier = 0;
    WeakRef<Image> bgImage;     // may be absent
    WeakRef<Image> tableImage;  // may be absent
    float tiltAmount = 0;

    float TiltAmount() const { return tiltAmount; }
    // The table image's scale (t, t, 1), when there is a table image.
    void TableScale(float t);
    bool isMinified() const { return minified; }
    void isMinified(bool value);
    static GameBackgroundConfig& backgroundConfig();

protected:
    void Start() override;

private:
    void ApplyMinified();
    void ApplyFull();
    bool minified = false;
};

}  // namespace oudiro
