/*
 * Shows the result of one round: a row for each contract played in it, then the round scores and
 * the running totals. SetRoundSummary sorts the players by total score at that round and uses this
 * order as the column index for every cell. AddScoreRow collects the rows in use, and their number
 * sets the content height at the end. Initialize has to run first, as it supplies the handler the
 * scores come from and the close action that CloseAfter schedules and ViewWillHide cancels.
 */
#include "table/TrixRoundOverView.h"

#include <string>

#include "appservices/LocalizationManager.h"
#include "engine/EngineObject.h"
#include "runtime/RoutineAction.h"
#include "runtime/StringFormattingExtensions.h"
#include "translation/TextExtensions.h"
#include "trix/driver/ITrixOperationHandler.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

namespace {

void SetActive(const WeakRef<EngineObject>& o, bool active) {
    if (EngineObject* e = o.Get()) e->SetActive(active);
}

template <class G>
void SetContainerActive(const WeakRef<G>& graphic, bool active) {
    // Switches the label's parent, so whatever is grouped with the label there goes with it.
    if (G* g = graphic.Get())
        if (EngineObject* parent = g->Object().Parent()) parent->SetActive(active);
}

void SetCount(const WeakRef<Text>& label, int count) {
    if (Text* t = label.Get()) t->SetText(StringFormattingExtensions::Format("x{0}", count));
}

template <class T>
const T* At(const std::vector<T>& v, std::size_t i) {
    // The row lists are authored, so one may hold fewer entries than there are columns; callers
    // skip a null.
    return i < v.size() ? &v[i] : nullptr;
}

int Count(const ScoreDetailMap& entry, std::initializer_list<ScoreDetails> keys) {
    // Counts which keys are present and ignores their values.
    int n = 0;
    for (ScoreDetails k : keys)
        if (entry.contains(k)) ++n;
    return n;
}

}  // namespace

const char* TrixRoundOverView::FinishPlaceKey(int place) {
    switch (place) {
        case 1:
            return "FinishPlace/1st";
        case 2:
            return "FinishPlace/2nd";
        case 3:
            return "FinishPlace/3rd";
        case 4:
            return "FinishPlace/4th";
        default:
            // Null tells the caller to leave the text alone, as happens for place 0.
            return nullptr;
    }
}

void TrixRoundOverView::Initialize(ITrixOperationHandler& handler) {
    gameHandler = &handler;
    // The action can outlive the view, so the watch is asked before this is touched.
    closeAction = RoutineAction::OneTimeAction([watch = Watch(), this] {
        if (watch.IsAlive()) Hide();
    });
    // Kept after it has run, so that CloseAfter can schedule it again.
    closeAction->DestroyAfterRunning = false;
}

void TrixRoundOverView::SetLastRoundSummary() {
    if (!gameHandler) return;
    const std::vector<TrixPlayer*> players = gameHandler->Players();
    if (players.empty()) return;
    // The first seat's score count gives the round: with 5 scores recorded, index 4 is shown.
    SetRoundSummary(players.front()->scores.GetNumScores() - 1);
}

void TrixRoundOverView::CloseAfter(float seconds) {
    if (closeAction) closeAction->ExecuteAfter(seconds);
}

void TrixRoundOverView::ViewWillHide() {
    // A close still pending would otherwise hide the view during a later showing.
    if (closeAction) closeAction->Cancel();
    TrixBaseScoreSummaryView::ViewWillHide();
}

void TrixRoundOverView::AddScoreRow(Row& row) {
    // The position is taken before the row is added: the first row gets 0, the next 1. It serves
    // as sibling index too, so rows appear in the order they are added.
    const auto index = static_cast<int>(activeScoreRows.size());
    if (Image* bg = row.backgroundImage.Get()) {
        bg->Object().SetActive(true);
        bg->Object().SetSiblingIndex(index);
        // Odd rows carry the picture, which stripes the table.
        bg->SetEnabled(index % 2 == 1);
    }
    activeScoreRows.push_back(&row);
}

void TrixRoundOverView::SetRoundSummary(int roundIndex) {
    if (!gameHandler) return;
    const TrixOptions& options = gameHandler->Options();
    const std::vector<TrixPlayer*> seats = gameHandler->Players();
    const std::vector<TrixPlayer*> columns =
        TrixUtility::GetPlayersSortedByTotalScoreAtRound(roundIndex, seats, options);
    if (columns.empty()) return;

    if (TrixScorePlayersView* header = playersView.Get()) {
        const TrixPlayer* king =
            TrixUtility::GetKingPlayerAtRoundIndex(seats, options, gameHandler->Kingdom().King, roundIndex);
        // The king is found among the seats but the header needs his place in the sorted columns,
        // so he is matched by pointer; -1 stays if no column is his.
        int kingColumn = -1;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == king) kingColumn = static_cast<int>(i);
        header->InitializePlayers(columns, options.GetGameStyle(), kingColumn);
        if (options.isTeamGame) header->SetTeamPlaceholders(columns);
    }

    // The contracts are read from the first column and used for all players.
    const std::vector<Domains> domains = columns.front()->scores.getDomainsAtIndex(roundIndex);
    // The return type is spelled out to keep a reference. A lambda would otherwise return a copy
    // of the map, and the pointer TryGet gives below would dangle.
    auto entryOf = [&columns, roundIndex](std::size_t i) -> const ScoreDetailMap& {
        return columns[i]->scores.GetScoreDetailAtIndex(roundIndex);
    };
    for (Domains d : domains) {
        switch (d) {
            case Domains::King:
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const PlayerKingIndicators* k = At(kingRow.kingIndicators, i);
                    if (!k) continue;
                    const ScoreDetailMap& e = entryOf(i);
                    // The three marks are set independently, and switching them both on and off
                    // clears what another round left.
                    SetContainerActive(k->normalCount, e.contains(ScoreDetails::KNormal));
                    SetContainerActive(k->doubledFedCount, e.contains(ScoreDetails::KReductionByMe));
                    SetContainerActive(k->doubledEatenCount, e.contains(ScoreDetails::KDouble));
                }
                AddScoreRow(kingRow);
                break;
            case Domains::Queens:
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const PlayerQueenIndicators* q = At(queensRow.queenIndicators, i);
                    if (!q) continue;
                    const ScoreDetailMap& e = entryOf(i);
                    // Sorts the round's queens by how each was scored. An entry with SQNormal and
                    // HQDouble gives 1, 0, 1: "x1" in the first and third label, while the second
                    // is hidden.
                    const int counts[] = {
                        Count(e, {ScoreDetails::SQNormal, ScoreDetails::HQNormal, ScoreDetails::CQNormal,
                                  ScoreDetails::DQNormal}),
                        Count(e, {ScoreDetails::SQReductionByMe, ScoreDetails::HQReductionByMe,
                                  ScoreDetails::CQReductionByMe, ScoreDetails::DQReductionByMe}),
                        Count(e, {ScoreDetails::SQDouble, ScoreDetails::HQDouble, ScoreDetails::CQDouble,
                                  ScoreDetails::DQDouble})};
                    // Same order as counts, since both are read with the same index.
                    const WeakRef<Text>* labels[] = {&q->normalCount, &q->doubledFedCount,
                                                     &q->doubledEatenCount};
                    for (int k = 0; k < 3; ++k) {
                        SetCount(*labels[k], counts[k]);
                        SetContainerActive(*labels[k], counts[k] > 0);
                    }
                }
                AddScoreRow(queensRow);
                break;
            case Domains::Diamonds:
            case Domains::Eats: {
                CountRow& row = d == Domains::Diamonds ? diamondsRow : eatsRow;
                const ScoreDetails key =
                    d == Domains::Diamonds ? ScoreDetails::DiamondsCount : ScoreDetails::EatsCount;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const int32_t* count = entryOf(i).TryGet(key);
                    // Without a positive count the cell's label and root are left as they are.
                    if (!count || *count <= 0) continue;
                    if (const WeakRef<Text>* label = At(row.countIndicators, i)) SetCount(*label, *count);
                    if (const WeakRef<EngineObject>* root = At(row.playerRoots, i)) SetActive(*root, true);
                }
                AddScoreRow(row);
                break;
            }
            case Domains::Trix:
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const ScoreDetailMap& e = entryOf(i);
                    // The plain key and its Jack variant give the same place, and the first match
                    // wins. Trix2ndJack alone gives place 2 and the term "FinishPlace/2nd". If no
                    // key is present, place stays 0 and the label keeps its text but is still
                    // switched on.
                    int place = 0;
                    if (e.contains(ScoreDetails::Trix1st) || e.contains(ScoreDetails::Trix1stJack))
                        place = 1;
                    else if (e.contains(ScoreDetails::Trix2nd) || e.contains(ScoreDetails::Trix2ndJack))
                        place = 2;
                    else if (e.contains(ScoreDetails::Trix3rd) || e.contains(ScoreDetails::Trix3rdJack))
                        place = 3;
                    else if (e.contains(ScoreDetails::Trix4th) || e.contains(ScoreDetails::Trix4thJack))
                        place = 4;
                    const WeakRef<Text>* label = At(trixRow.finishPlaceTexts, i);
                    if (label && *label) {
                        if (const char* key = FinishPlaceKey(place)) {
                            // The places are words of the interface language, from the term tables.
                            auto text = LocalizationManager::GetTermTranslation(key);
                            TextExtensions::SetMultilingualText(*label->Get(), text ? *text : key,
                                                                AlignmentType::DontChange, true, false);
                        }
                        (*label)->Object().SetActive(true);
                    }
                    if (const WeakRef<EngineObject>* root = At(trixRow.playerRoots, i))
                        SetActive(*root, true);
                }
                AddScoreRow(trixRow);
                break;
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (const WeakRef<Text>* label = At(roundScoresRow.scoreValuesText, i))
            if (Text* t = label->Get())
                t->SetText(std::to_string(
                    TrixScoreTotalsView::DisplayScore(columns[i]->scores.GetRoundScoreAtIndex(roundIndex))));
    // Added after the contracts, which puts the round scores below them.
    AddScoreRow(roundScoresRow);

    SetTotals(*gameHandler, columns, options.isTeamGame);

    // Needs the final row count, so it follows the last AddScoreRow. Axis 1 is the vertical one; a
    // first summary with two contracts has three rows, the scores included, and so gets the
    // minimum plus three cell heights.
    if (EngineObject* content = resizableContentRect.Get())
        content->Transform().SetSizeWithCurrentAnchors(
            1, minContentHeight + contentCellHeight * static_cast<float>(activeScoreRows.size()));
}

}  // namespace oudiro
