/*
 * Fills one row of the score pad and answers its detail button. The pad sets the scores, the deal
 * index and a callback, then adds a mini card per contract. A click later runs the callback to
 * obtain the summary view and points it at the stored deal.
 */
#include "table/TrixScoreCell.h"

#include <string>

#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "table/TrixRoundOverView.h"
#include "table/TrixScoreTotalsView.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

void TrixScoreCell::Awake() {
    if (Button* b = detailButton.Get()) detailClick = b->onClick.Add([this] { OnDetailButton(); });
}

void TrixScoreCell::SetScores(const std::vector<TrixPlayer*>& players, int scoreIndex) {
    // Stops at the shorter list, so a label without a player keeps its earlier text.
    for (std::size_t i = 0; i < players.size() && i < roundScoreLabels.size(); ++i) {
        Text* label = roundScoreLabels[i].Get();
        if (!label) continue;
        label->SetText(std::to_string(
            TrixScoreTotalsView::DisplayScore(players[i]->scores.GetRoundScoreAtIndex(scoreIndex))));
        if (players[i]->isLocal())
            if (EngineObject* marker = localPlayerScoreIndicator.Get()) {
                RectTransform& m = marker->Transform();
                const RectTransform& l = label->Transform();
                // Only the x values are copied, so the marker follows the label's column and keeps
                // its own height.
                m.anchorMin.x = l.anchorMin.x;
                m.anchorMax.x = l.anchorMax.x;
                m.anchoredPosition.x = l.anchoredPosition.x;
            }
    }
}

void TrixScoreCell::SetupRoundDetailButton(int roundIndex, bool,
                                           ShowRoundSummaryAction showRoundSummaryAction) {
    _roundIndex = roundIndex;
    _showRoundSummaryAction = std::move(showRoundSummaryAction);
}

void TrixScoreCell::OnDetailButton() {
    // A click does nothing before a callback is set, or when the callback returns null.
    if (!_showRoundSummaryAction) return;
    if (TrixRoundOverView* view = _showRoundSummaryAction()) view->SetRoundSummary(_roundIndex);
}

void TrixScoreCell::AddDomain(const EngineObject& domainTemplate) {
    EngineObject* pivot = pivotOfCalls.Get();
    if (!pivot) return;
    EngineObject& copy = Instantiate(domainTemplate, pivot, false);
    copy.SetActive(true);
}

void TrixScoreCell::RemoveDomains() {
    EngineObject* pivot = pivotOfCalls.Get();
    if (!pivot) return;
    // Taken out of the row at once, so a refill in the same frame starts from an empty row.
    const std::vector<EngineObject*> children = pivot->Children();
    // Loops over a copy, because detaching a child changes the pivot's own list.
    for (EngineObject* c : children) {
        c->SetParent(nullptr, false);
        c->Destroy();
    }
}

}  // namespace oudiro
