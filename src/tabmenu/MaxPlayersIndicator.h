#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// The picture and text of one seat count.
struct IndicatorContent {
    const Sprite* sprite = nullptr;
    std::string text;  // translation key
};

// How many seats a venue has: entry i of the authored content stands for i + 4 seats.
class MaxPlayersIndicator : public Component {
public:
    WeakRef<Image> image;
    WeakRef<Text> label;
    std::vector<IndicatorContent> contentSource;

    // A seat count without an entry leaves the indicator as it is and says so in the log.
    void SetMaxPlayers(int seats);
    // The entry of a seat count, or null.
    const IndicatorContent* ContentFor(int seats) const;
};

}  // namespace oudiro
