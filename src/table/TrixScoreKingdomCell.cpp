/*
 * Sets the height of a kingdom separator and places its crown over the king's column by changing x
 * values alone.
 */
#include "table/TrixScoreKingdomCell.h"

#include "engine/EngineObject.h"

namespace oudiro {

void TrixScoreKingdomCell::EnableTopSpacer(bool enable) {
    if (LayoutElement* e = layoutElement.Get()) e->preferredHeight = enable ? 68.3f : 52.3f;
}

void TrixScoreKingdomCell::SetKingIndex(int kingIndex, bool isTeamMode) {
    EngineObject* crown = crownRect.Get();
    if (!crown) return;
    if (kingIndex < 0) {
        crown->SetActive(false);
        return;
    }
    crown->SetActive(true);
    RectTransform& rt = crown->Transform();
    // Columns stand at fifths of the width: column 0 gives 0.2 and column 3 gives 0.8.
    const float anchor = static_cast<float>(kingIndex + 1) * 0.2f;
    rt.anchorMin.x = anchor;
    rt.anchorMax.x = anchor;
    float offset = 0;
    // Team-mates sit side by side: each crown leans toward its partner's column.
    if (isTeamMode) offset = (kingIndex % 2 == 1) ? -5.0f : 5.0f;
    // Written in solo mode too, so an earlier lean is cleared.
    rt.anchoredPosition.x = offset;
}

}  // namespace oudiro
