#pragma once

#include "engine/ui/Graphic.h"
#include "views/Popup.h"

namespace oudiro {

// Explains the player's current star rank: its picture and number, the band of stars it spans
// ("{0}-{1}") and the stars still needed for the next. Refreshed at every showing.
class RankInfoPopup : public Loomwork::Popup {
public:
    WeakRef<Image> rankImage;
    WeakRef<Text> rankLabel;
    WeakRef<Text> rankRangeLabel;
    WeakRef<Text> cardUntilNextRankLabel;

protected:
    void ViewWillShow() override;
};

}  // namespace oudiro
