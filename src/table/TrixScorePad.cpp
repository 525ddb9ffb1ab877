/*
 * Builds the score sheet and refills it at each showing. ShowScorePad sorts the players into
 * columns, creates the header and totals once, then clears the old rows and separators and lays
 * out one row per deal. Rows are pooled between showings, while separators are destroyed and made
 * anew. The column order is shared by the header, the totals, the row scores and the crowns, so
 * they must all be filled from the same sorted list.
 */
#include "table/TrixScorePad.h"

#include <stdexcept>
#include <string>

#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "table/FindTrixGameAssets.h"
#include "trix/driver/ITrixOperationHandler.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

namespace {

// Shows the pad from 50 units below its resting place; hides it 50 units upward.
class ScorePadSlide : public Loomwork::Transition {
public:
    explicit ScorePadSlide(TrixScorePad& pad) : pad(pad) {}
    float Duration() const override { return 0.2f; }
    Tween TransitionIn(Loomwork::View& view) override {
        const Vector2 rest = pad.RestingPosition();
        RectTransform& rt = view.rectTransform();
        // Starts from the stored resting place and not from the current one, so a slide that was
        // cut short cannot make the pad drift.
        rt.anchoredPosition = rest - Vector2{0, 50};
        return Tweens::AnchorPos(rt, rest, 0.2f).SetEase(Ease::OutCubic).SetId(this);
    }
    Tween TransitionOut(Loomwork::View& view) override {
        const Vector2 rest = pad.RestingPosition();
        RectTransform& rt = view.rectTransform();
        rt.anchoredPosition = rest;
        return Tweens::AnchorPos(rt, rest + Vector2{0, 50}, 0.2f).SetEase(Ease::InCubic).SetId(this);
    }

private:
    TrixScorePad& pad;
};

}  // namespace

// Reads _isTeamMode, which must therefore be set before the call. Missing assets, an unset
// template and a template without a T component all end in the same exception.
template <class T>
const T& TrixScorePad::ModeTemplate(WeakRef<EngineObject> TrixModeAssets::*which, const char* name) const {
    const TrixGameAssets* assets = FindTrixGameAssets(gameAssets);
    const T* t = nullptr;
    if (assets)
        if (EngineObject* o = ((_isTeamMode ? assets->teamModeAssets : assets->soloModeAssets).*which).Get())
            t = o->GetComponent<T>();
    if (!t) throw std::logic_error(std::string("The score pad has no ") + name + " template.");
    return *t;
}

void TrixScorePad::OnCreated() {
    Popup::OnCreated();
    // A transition that is already set is kept.
    if (!transition) transition = std::make_shared<ScorePadSlide>(*this);
}

Vector2 TrixScorePad::RestingPosition() {
    // Read once and remembered, since a later reading could catch the pad in mid-slide or 50 units
    // too high after it was hidden.
    if (!origPosition) origPosition = Transform().anchoredPosition;
    return *origPosition;
}

void TrixScorePad::Initialize(const std::vector<TrixPlayer*>& players, bool isTeamGame,
                              const TrixScorePlayersView& scorePlayersViewTemplate,
                              const TrixScoreTotalsView& scoreTotalsViewTemplate) {
    if (EngineObject* parent = playersParent.Get()) {
        TrixScorePlayersView& header = oudiro::Instantiate(scorePlayersViewTemplate, parent, false);
        header.Object().SetActive(true);
        // Team pictures follow the column order, so later showings set them again in ShowScorePad.
        if (isTeamGame) header.SetTeamPlaceholders(players);
        playersView = MakeWeak(&header);
    }
    if (EngineObject* parent = totalsParent.Get()) {
        TrixScoreTotalsView& totals = oudiro::Instantiate(scoreTotalsViewTemplate, parent, false);
        totals.Object().SetActive(true);
        scoreTotalsView = MakeWeak(&totals);
    }
}

TrixScoreCell& TrixScorePad::CreateScoreCell() {
    TrixScoreCell* cell = nullptr;
    // Takes rows from the back of the pool and drops dead ones on the way, until a live row turns
    // up or the pool is empty.
    while (!pooledCells.empty() && !cell) {
        TrixScoreCell* c = pooledCells.back();
        pooledCells.pop_back();
        if (c->IsAlive()) cell = c;
    }
    if (cell) {
        cell->Object().SetActive(true);
        // A pooled row still has its old place among the siblings. Moving it last keeps the rows
        // in the order in which they are requested.
        cell->Object().SetAsLastSibling();
    } else {
        const auto& templ = ModeTemplate<TrixScoreCell>(&TrixModeAssets::scoreCell, "row");
        cell = &oudiro::Instantiate(templ, scoresParent.Get(), false);
        cell->Object().SetActive(true);
    }
    liveCells.push_back(cell);
    return *cell;
}

void TrixScorePad::PoolCell(TrixScoreCell& cell) {
    // The mini cards are removed here, so a row taken from the pool starts without contracts.
    cell.Object().SetActive(false);
    cell.RemoveDomains();
    pooledCells.push_back(&cell);
}

void TrixScorePad::PoolAllLiveCells() {
    for (TrixScoreCell* c : liveCells)
        if (c->IsAlive()) PoolCell(*c);
    liveCells.clear();
}

void TrixScorePad::DestroySeparators() {
    for (TrixScoreKingdomCell* k : kingdomCells)
        if (k->IsAlive()) {
            // Detached before being destroyed, so the old separators no longer count among the
            // siblings when the refill places new ones by index.
            k->Object().SetParent(nullptr, false);
            k->Object().Destroy();
        }
    kingdomCells.clear();
}

std::vector<Domains> TrixScorePad::GetGameDeclaredDomainsAtRoundIndex(
    int roundIndex, const std::vector<TrixPlayer*>& players) {
    std::vector<Domains> out;
    if (players.empty()) return out;
    const ScoreDetailMap& entry = players.front()->scores.GetScoreDetailAtIndex(roundIndex);
    // The order of this table is the order of the mini cards. Only the presence of a key counts,
    // not its value, and a deal may hold several contracts.
    const std::pair<ScoreDetails, Domains> keys[] = {{ScoreDetails::DomainK, Domains::King},
                                                     {ScoreDetails::DomainQ, Domains::Queens},
                                                     {ScoreDetails::DomainE, Domains::Eats},
                                                     {ScoreDetails::DomainD, Domains::Diamonds},
                                                     {ScoreDetails::DomainT, Domains::Trix}};
    for (const auto& key : keys)
        if (entry.contains(key.first)) out.push_back(key.second);
    return out;
}

const EngineObject& TrixScorePad::GetDomainMiniCardTemplate(Domains domain) const {
    EngineObject* t = nullptr;
    switch (domain) {
        case Domains::King:
            t = miniCardKing.Get();
            break;
        case Domains::Queens:
            t = miniCardQueens.Get();
            break;
        case Domains::Diamonds:
            t = miniCardDiamonds.Get();
            break;
        case Domains::Eats:
            t = miniCardEats.Get();
            break;
        case Domains::Trix:
            t = miniCardTrix.Get();
            break;
        default:
            throw std::invalid_argument("Unknown mini card.");
    }
    // A known contract whose template is unset fails in the same way as an unknown one.
    if (!t) throw std::invalid_argument("Unknown mini card.");
    return *t;
}

void TrixScorePad::ShowScorePad(ITrixOperationHandler& handler,
                                TrixScoreCell::ShowRoundSummaryAction showRoundSummaryAction) {
    const TrixOptions& options = handler.Options();
    // Set first, because ModeTemplate picks the solo or team templates by it.
    _isTeamMode = options.isTeamGame;
    const std::vector<TrixPlayer*> seats = handler.Players();
    const std::vector<TrixPlayer*> columns = TrixUtility::GetPlayersSortedByTotalScore(seats, options);
    // Without players the pad keeps whatever it showed before.
    if (columns.empty()) return;

    // Columns are sorted by total, so a seat number is not a column number. With seats 2, 0, 3, 1
    // from left to right, seat 0 gives column 1. An absent seat gives -1, which hides the crown.
    auto columnOfSeat = [&columns](int seat) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i]->seatingIndex == seat) return static_cast<int>(i);
        return -1;
    };

    if (!playersView) {
        Initialize(columns, _isTeamMode,
                   ModeTemplate<TrixScorePlayersView>(&TrixModeAssets::scorePlayersView, "header"),
                   ModeTemplate<TrixScoreTotalsView>(&TrixModeAssets::scoreTotalsView, "totals"));
    } else if (_isTeamMode) {
        playersView->SetTeamPlaceholders(columns);
    }

    if (TrixScorePlayersView* header = playersView.Get()) {
        const TrixPlayer* king = handler.Kingdom().King;
        header->InitializePlayers(columns, options.GetGameStyle(),
                                  king ? columnOfSeat(king->seatingIndex) : -1);
    }
    if (TrixScoreTotalsView* totals = scoreTotalsView.Get()) totals->UpdateTotals(handler, columns);

    // The first column's history sets the number of rows, and the other players are read at the
    // same indices.
    const int n = columns.front()->scores.GetNumScores();
    PoolAllLiveCells();
    DestroySeparators();

    // Stays true only if every seat's roundScore is 0. It is worked out once and then hides the
    // crowns of all separators, not just the last.
    bool allLatestZero = true;
    for (const TrixPlayer* p : seats)
        if (p->roundScore() != 0) allLatestZero = false;

    const TrixPlayer* previousKing = nullptr;
    for (int r = 0; r < n; ++r) {
        TrixScoreCell& cell = CreateScoreCell();
        cell.SetScores(columns, r);
        cell.SetupRoundDetailButton(r, r == n - 1, showRoundSummaryAction);

        const ScoreDetailMap& entry = columns.front()->scores.GetScoreDetailAtIndex(r);
        // A deal without a king entry, or with a seat that matches no player, gets no separator
        // and leaves previousKing as it was.
        if (const int32_t* kingSeat = entry.TryGet(ScoreDetails::KingIndex)) {
            const TrixPlayer* king = nullptr;
            for (const TrixPlayer* p : seats)
                if (p->seatingIndex == *kingSeat) king = p;
            // A separator appears only where the king changes: kings A, A, B, B put one above the
            // first row and one above the third.
            if (king && king != previousKing) {
                if (const TrixScoreKingdomCell* templ = scoreKingdomTemplate.Get()) {
                    TrixScoreKingdomCell& separator = oudiro::Instantiate(*templ, scoresParent.Get(), false);
                    separator.Object().SetActive(true);
                    // Must run before the push_back below: the list is empty only for the first
                    // separator, which gets the lower height.
                    separator.EnableTopSpacer(!kingdomCells.empty());
                    // The row already exists, so the separator takes over the row's index and the
                    // row comes after it.
                    separator.Object().SetSiblingIndex(cell.Object().GetSiblingIndex());
                    separator.SetKingIndex(allLatestZero ? -1 : columnOfSeat(*kingSeat), _isTeamMode);
                    kingdomCells.push_back(&separator);
                }
                previousKing = king;
            }
        }
        for (Domains d : GetGameDeclaredDomainsAtRoundIndex(r, columns))
            cell.AddDomain(GetDomainMiniCardTemplate(d));
    }

    if (ScrollRect* scroll = scrollRect.Get()) {
        // Eases the vertical position from its current value to 0 and leaves the horizontal one
        // alone. The lambdas hold a raw pointer, so the tween is given the scroll's watch as its
        // target.
        Tweens::To([scroll] { return scroll->NormalizedPosition().y; },
                   [scroll](float y) {
                       scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, y});
                   },
                   0.0f, 0.2f)
            .SetEase(Ease::OutQuad)
            .SetTarget(scroll->Watch())
            .SetId(scroll);
    }
}

}  // namespace oudiro
