#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

class RectTransform;

// The fan of a stand-alone card set (no cards, selection or input).
struct CardLayoutConfig {
    float y = 0;
    float anchorX = 0;
    float anchorY = -1800;
    Vector2 cardSize{151, 281};
    float cardSpacing = 3;
    float z = 0;

    static CardLayoutConfig Lerp(const CardLayoutConfig& a, const CardLayoutConfig& b, float t);
};

template <>
struct RecordFields<CardLayoutConfig> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("y", &CardLayoutConfig::y);
        f("anchorX", &CardLayoutConfig::anchorX);
        f("anchorY", &CardLayoutConfig::anchorY);
        f("cardSize", &CardLayoutConfig::cardSize);
        f("cardSpacing", &CardLayoutConfig::cardSpacing);
        f("z", &CardLayoutConfig::z);
    }
};

// Lays out a fixed set of pictures as a fan with the geometry of the table's hands, every frame.
//
//   {"type": "oudiro.CardLayout, oudiro", "isTurnEnabled": false, "config": {...}, "cards": [...]}
class CardLayout : public Component {
public:
    bool isTurnEnabled = false;
    CardLayoutConfig config;
    // In fan order; empty lays out nothing.
    std::vector<WeakRef<EngineObject>> cards;

    void UpdateLayout(bool animated);
    void Reposition(RectTransform& rt, float x, float y, float rotation) const;
    // `cards` becomes the direct children, in order.
    void LoadCards();

protected:
    void Update() override;
};

// A fan whose configuration is the blend of two at `progress`, applied when edited
// (SetConfigAtCurrentProgress); at run time it lays out its stored `config`.
class CardLayoutAnimator : public CardLayout {
public:
    CardLayoutConfig startConfig;
    CardLayoutConfig endConfig;
    float progress = 0;

    void SetConfigAtCurrentProgress();
};

}  // namespace oudiro
