#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace oudiro {

// The colours a toggle gives its graphics for each state.
struct GraphicColorState {
    WeakRef<Graphic> graphic;
    std::vector<WeakRef<Graphic>> otherGraphics;
    Color onColor{1, 1, 1, 1};
    Color offColor{0.8f, 0.8f, 0.8f, 1};

    void Set(bool on) const;
};

template <>
struct RecordFields<GraphicColorState> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("graphic", &GraphicColorState::graphic);
        f("otherGraphics", &GraphicColorState::otherGraphics);
        f("onColor", &GraphicColorState::onColor);
        f("offColor", &GraphicColorState::offColor);
    }
};

// A toggle that recolours graphics when its value changes. Enabling does not repaint the current
// state: the colours follow changes only.
class ToggleExtended : public Toggle {
public:
    GraphicColorState graphicColorState;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ScopedSubscription colorSubscription;
};

}  // namespace oudiro
