#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {

// The separator above a kingdom's first deal, with the crown over the king's column.
class TrixScoreKingdomCell : public Component {
public:
    WeakRef<EngineObject> crownRect;
    WeakRef<LayoutElement> layoutElement;

    void EnableTopSpacer(bool enable);
    // kingIndex: the king's column, or -1 to hide the crown.
    void SetKingIndex(int kingIndex, bool isTeamMode);
};

}  // namespace oudiro
