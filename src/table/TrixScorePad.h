#pragma once

#include <optional>
#include <vector>

#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/ui/ScrollRect.h"
#include "table/TrixGameAssets.h"
#include "table/TrixScoreCell.h"
#include "table/TrixScoreKingdomCell.h"
#include "table/TrixScorePlayersView.h"
#include "table/TrixScoreTotalsView.h"
#include "trix/rules/Domains.h"
#include "views/Popup.h"

namespace oudiro {

class ITrixOperationHandler;
class TrixPlayer;

// The score sheet of one game: the players as columns ordered by total, one row per deal with
// its scores and contracts, a separator with a crown above each kingdom's first deal, and the
// totals. Cached by the table and refilled at each showing.
//
//   pad.ShowScorePad(game, [&] { return &ShowRoundSummary(); });
class TrixScorePad : public Loomwork::Popup {
public:
    WeakRef<TrixScoreKingdomCell> scoreKingdomTemplate;
    WeakRef<EngineObject> miniCardKing, miniCardQueens, miniCardDiamonds, miniCardEats, miniCardTrix;
    WeakRef<EngineObject> playersParent, scoresParent, totalsParent;
    WeakRef<ScrollRect> scrollRect;
    // The row templates of the solo and team modes; the global cache's table assets when not set.
    WeakRef<TrixGameAssets> gameAssets;

    void ShowScorePad(ITrixOperationHandler& handler,
                      TrixScoreCell::ShowRoundSummaryAction showRoundSummaryAction);
    void Initialize(const std::vector<TrixPlayer*>& players, bool isTeamGame,
                    const TrixScorePlayersView& scorePlayersViewTemplate,
                    const TrixScoreTotalsView& scoreTotalsViewTemplate);
    TrixScoreCell& CreateScoreCell();
    void PoolCell(TrixScoreCell& cell);
    void PoolAllLiveCells();
    // King, Queens, Eats, Diamonds, Trix: the contracts of a deal, from the first listed player's entry.
    static std::vector<Domains> GetGameDeclaredDomainsAtRoundIndex(int roundIndex,
                                                                   const std::vector<TrixPlayer*>& players);
    // Throws std::invalid_argument "Unknown mini card." for a value outside the five contracts.
    const EngineObject& GetDomainMiniCardTemplate(Domains domain) const;

    bool isTeamMode() const { return _isTeamMode; }
    const std::vector<TrixScoreCell*>& LiveCells() const { return liveCells; }
    const std::vector<TrixScoreKingdomCell*>& KingdomCells() const { return kingdomCells; }
    TrixScorePlayersView* PlayersView() const { return playersView.Get(); }
    TrixScoreTotalsView* TotalsView() const { return scoreTotalsView.Get(); }

    // The resting position, read the first time a transition needs it.
    Vector2 RestingPosition();

protected:
    void OnCreated() override;

private:
    // The mode's template of a row type; throws std::logic_error naming it when it is missing.
    template <class T>
    const T& ModeTemplate(WeakRef<EngineObject> TrixModeAssets::*which, const char* name) const;
    void DestroySeparators();

    std::vector<TrixScoreKingdomCell*> kingdomCells;
    WeakRef<TrixScorePlayersView> playersView;
    WeakRef<TrixScoreTotalsView> scoreTotalsView;
    bool _isTeamMode = false;
    std::vector<TrixScoreCell*> pooledCells;
    std::vector<TrixScoreCell*> liveCells;
    std::optional<Vector2> origPosition;
};

}  // namespace oudiro
