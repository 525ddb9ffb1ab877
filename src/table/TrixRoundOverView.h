#pragma once

#include <memory>
#include <vector>

#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"
#include "table/TrixBaseScoreSummaryView.h"
#include "table/TrixScorePlayersView.h"

namespace oudiro {

class ITrixOperationHandler;
class RoutineAction;

// One deal explained: a row per contract of the deal (King, Queens, Eats, Diamonds, Trix) with
// what each player took, the deal's scores and the totals. Shown by the table at the end of a
// deal (closing itself after 5 s) and by the score pad for any earlier deal.
//
//   view.Initialize(game); view.SetLastRoundSummary(); view.CloseAfter(5);
class TrixRoundOverView : public TrixBaseScoreSummaryView {
public:
    static constexpr float minContentHeight = 476.92138f;
    static constexpr float contentCellHeight = 72.6f;

    struct Row {
        WeakRef<Image> backgroundImage;
        std::vector<WeakRef<EngineObject>> playerRoots;
    };
    struct CountRow : Row {
        std::vector<WeakRef<Text>> countIndicators;
    };
    struct PlayerKingIndicators {
        WeakRef<Image> normalCount, doubledFedCount, doubledEatenCount;
    };
    struct KingRow : Row {
        std::vector<PlayerKingIndicators> kingIndicators;
    };
    struct PlayerQueenIndicators {
        WeakRef<Text> normalCount, doubledFedCount, doubledEatenCount;
    };
    struct QueensRow : Row {
        std::vector<PlayerQueenIndicators> queenIndicators;
    };
    struct TrixRow : Row {
        std::vector<WeakRef<Text>> finishPlaceTexts;
    };
    struct RoundScoresRow : Row {
        std::vector<WeakRef<Text>> scoreValuesText;
    };

    WeakRef<TrixScorePlayersView> playersView;
    CountRow diamondsRow;
    KingRow kingRow;
    CountRow eatsRow;
    QueensRow queensRow;
    TrixRow trixRow;
    RoundScoresRow roundScoresRow;
    WeakRef<EngineObject> resizableContentRect;

    void Initialize(ITrixOperationHandler& handler);
    void SetLastRoundSummary();
    void SetRoundSummary(int roundIndex);
    void CloseAfter(float seconds);

    const std::vector<Row*>& ActiveScoreRows() const { return activeScoreRows; }
    // The term key of a Trix finishing place (1 to 4).
    static const char* FinishPlaceKey(int place);

protected:
    void ViewWillHide() override;

private:
    void AddScoreRow(Row& row);

    ITrixOperationHandler* gameHandler = nullptr;
    std::shared_ptr<RoutineAction> closeAction;
    std::vector<Row*> activeScoreRows;
};

}  // namespace oudiro
