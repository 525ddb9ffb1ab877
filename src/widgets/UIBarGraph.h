#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// Bars whose lengths are fractions of the graph's own width (Horizontal) or height (Vertical).
// The animated form grows them one after another.
class UIBarGraph : public Component {
public:
    enum class Orientation { Horizontal = 0, Vertical = 1 };
    struct Bar {
        WeakRef<EngineObject> barTransform;
        float value = 0;
    };

    Orientation orientation = Orientation::Horizontal;
    std::vector<Bar> bars;  // empty: nothing to draw

    void UpdateBars();
    void UpdateBarsAnimated();
    // When the bar at `index` starts to grow in the animated form.
    static float StartDelay(int index) { return 0.6f + 0.125f * static_cast<float>(index); }

private:
    float FullLength() const;
    Vector2 TargetSize(const RectTransform& bar, float extent) const;
    float Extent(const Bar& bar) const;
};

template <>
struct RecordFields<UIBarGraph::Bar> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("barTransform", &UIBarGraph::Bar::barTransform);
        f("value", &UIBarGraph::Bar::value);
    }
};

}  // namespace oudiro
