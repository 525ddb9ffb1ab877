/*
 * Runs a game in which the contract is voted for seat by seat, and each contract is used up for
 * the whole table. StartDomainSelectionRound clears the votes, SetDomains takes one vote per king
 * and passes the kingship on, and EndDomainSelectionRound decides when the votes settle the
 * matter. The outcome goes through SetMetaDomains, which strikes it from remainingDomains before
 * the base game sets it. The last contract skips the vote, and an empty list ends the game.
 */
#include "trix/driver/TrixMetaGameCore.h"

#include <algorithm>

#include "trix/rules/TrixUtility.h"

namespace oudiro {

namespace {

bool Contains(const std::vector<Domains>& domains, Domains domain) {
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

}  // namespace

TrixMetaGameCore::TrixMetaGameCore(int32_t seed, const TrixOptions& gameOptions, const TrixPlayTimers& timers,
                                   const AiSettings& settings, bool enableAI)
    : TrixGameCore(seed, gameOptions, timers, settings, enableAI),
      metaGameDelayedAction(RoutineAction::RepeatableAction()) {
    playerDomainVotes.reserve(4);
    remainingDomains = TrixUtility::GetAllDomains();
}

// The timer's action refers to this game: it must never fire once the game is gone.
TrixMetaGameCore::~TrixMetaGameCore() {
    metaGameDelayedAction->Dispose();
}

// The end depends on the contracts left for the table, not on how many kings have had their turn.
bool TrixMetaGameCore::AreAllKingdomsOver() {
    return remainingDomains.empty();
}

void TrixMetaGameCore::EndRound() {
    if (!remainingDomains.empty())
        TrixGameCore::EndRound();
    else
        RaiseGameOverEvent();
}

// The timer is stopped before the base game is taken down, so no pending step can run on a game
// being destroyed.
void TrixMetaGameCore::DestroyGame() {
    metaGameDelayedAction->Dispose();
    TrixGameCore::DestroyGame();
}

Errors TrixMetaGameCore::StartDomainSelectionRound() {
    playerDomainVotes.clear();
    if (remainingDomains.size() != 1) return TrixGameCore::StartDomainSelectionRound();
    // The last contract needs no vote.
    if (gameState() != GameStates::Idle) return Errors::StageInvalid;
    SetGameState(GameStates::DomainSelection);
    // -1 records that there is no king.
    DetailedState().kingPlayerIndex = kingdom.King != nullptr ? kingdom.King->seatingIndex : -1;
    kingdom.currentDomains.clear();
    After(
        1.0f, [this] { SetFinalContract(); }, "SetFinalContract");
    return Errors::NoErrors;
}

// Goes straight to SetMetaDomains, since SetDomains would refuse: IsDomainChoiceOpen is false with
// one contract left.
void TrixMetaGameCore::SetFinalContract() {
    if (remainingDomains.empty()) return;
    DomainSelector selector(options, kingdom.remainingDomains);
    RequireStep(selector.AddDomain(remainingDomains.front()), "set the last contract");
    SetMetaDomains(selector, PlaySource::AIPlayer);
}

void TrixMetaGameCore::SetMetaDomains(const DomainSelector& selector, PlaySource source) {
    // Several votes can name the same contract. Reducing them to one each means a contract strikes
    // at most one entry from remainingDomains, while the selector goes on to the base game
    // unchanged.
    std::vector<Domains> once;
    for (Domains domain : selector.selectedDomains)
        if (!Contains(once, domain)) once.push_back(domain);
    for (Domains domain : once) {
        auto it = std::find(remainingDomains.begin(), remainingDomains.end(), domain);
        if (it != remainingDomains.end()) remainingDomains.erase(it);
    }
    DetailedState().currentDomains.clear();
    TrixGameCore::SetDomains(selector, source);
}

void TrixMetaGameCore::SetDomains(const DomainSelector& selector, PlaySource source) {
    // Refused before anything changes: a vote outside a voter's turn (between two votes, before
    // the last contract is set) would count for the next voter.
    if (!IsDomainChoiceOpen()) ThrowException("Could not set domains because StageInvalid");
    if (selector.selectedDomains.empty())
        ThrowException("Could not set domains because InvalidDomainSelection");
    TrixPlayer* king = kingdom.King;
    if (king != nullptr) ClearDelayedAutoPlayAction(*king);
    // The newest vote goes to the front, so VotedDomains lists the votes from last to first. Only
    // the first contract of the selection counts.
    playerDomainVotes.insert(playerDomainVotes.begin(), {king, selector.selectedDomains.front()});
    DomainSelector vote = selector;
    vote.selectedDomains.resize(1);
    // Each vote is a move of its own: a continued game replays the votes, not their outcome.
    if (TrixGameHistory* record = history()) record->AddSetDomains(vote);
    const bool over = EndDomainSelectionRound(vote, source);
    if (!over) {
        // The next seat becomes king for its own vote. The base method is then called by name,
        // because this class's override would clear the votes gathered so far.
        kingdom.King = king != nullptr ? AsTrixPlayer(king->next()) : nullptr;
        SetGameState(GameStates::Idle);
        After(
            playTimers().delaySuperTrickBetweenDomainSelections,
            [this] { RequireStep(TrixGameCore::StartDomainSelectionRound(), "open the next vote"); },
            "StartDomainSelectionRound");
    }
    DetailedState().currentDomains = VotedDomains();
}

// With four players, the votes Trix, other, Trix end the round at the third vote, leaving the two
// Trix votes. With one Trix among four votes the round runs to the end, that vote is dropped and
// the other three form the contract. Until then the event reports the votes so far.
bool TrixMetaGameCore::EndDomainSelectionRound(DomainSelector& selector, PlaySource source) {
    const auto trixVotes = std::count_if(playerDomainVotes.begin(), playerDomainVotes.end(),
                                         [](const auto& vote) { return vote.second == Domains::Trix; });
    if (trixVotes >= 2) {
        RemoveVotes([](Domains d) { return d != Domains::Trix; });
        selector.selectedDomains = VotedDomains();
        SetMetaDomains(selector, source);
        return true;
    }
    if (static_cast<int32_t>(playerDomainVotes.size()) < options.numPlayers) {
        selector.selectedDomains = VotedDomains();
        OnPlayerDidSelectDomains().Invoke(kingdom.King, selector.selectedDomains, source);
        return false;
    }
    RemoveVotes([](Domains d) { return d == Domains::Trix; });
    selector.selectedDomains = VotedDomains();
    SetMetaDomains(selector, source);
    return true;
}

void TrixMetaGameCore::RemoveVotes(const std::function<bool(Domains)>& condition) {
    std::erase_if(playerDomainVotes, [&](const auto& vote) { return condition(vote.second); });
}

std::vector<Domains> TrixMetaGameCore::VotedDomains() const {
    std::vector<Domains> domains;
    domains.reserve(playerDomainVotes.size());
    for (const auto& vote : playerDomainVotes) domains.push_back(vote.second);
    return domains;
}

// Drops each redeal reason whose contract the same player voted for; another player's reason for
// that contract stays. A player left without reasons does not appear in the result.
RedealCriteria TrixMetaGameCore::getFilteredRedealCriteria() {
    RedealCriteria filtered;
    for (auto& [player, reasons] : getRedealCriteria(kingdom.currentDomains)) {
        OrderedMap<Domains, std::vector<Card>> kept;
        for (auto& [domain, cards] : reasons) {
            const bool votedForIt = std::any_of(
                playerDomainVotes.begin(), playerDomainVotes.end(),
                [p = player, d = domain](const auto& v) { return v.first == p && v.second == d; });
            if (!votedForIt) kept.insert(domain, cards);
        }
        if (!kept.empty()) filtered.insert(player, std::move(kept));
    }
    return filtered;
}

// Does more than answer: on a redeal it puts back the contracts that SetMetaDomains struck out.
// The Contains test stops a contract voted for twice from returning twice.
bool TrixMetaGameCore::ShouldRedeal() {
    if (!TrixGameCore::ShouldRedeal()) return false;
    for (Domains domain : kingdom.currentDomains)
        if (!Contains(remainingDomains, domain)) remainingDomains.push_back(domain);
    return true;
}

void TrixMetaGameCore::After(float delay, std::function<void()> step, const char* what) {
    // While a saved game is replayed the style's pauses pass at once, as the driver's own do.
    if (IsReverting()) {
        step();
        return;
    }
    metaGameDelayedAction->ExecuteAfter(delay,
                                        [this, step = std::move(step), what] { RunGuarded(step, what); });
}

bool TrixMetaGameCore::IsDomainChoiceOpen() const {
    return remainingDomains.size() != 1 && TrixGameCore::IsDomainChoiceOpen();
}

// Builds the same kind of game, so recorded votes meet the same voting rules, with the computer
// players switched off so that they add no moves to the replayed ones.
std::unique_ptr<TrixGameCore> TrixMetaGameCore::MakeReplayTrial(const TrixOptions& trialOptions,
                                                                int32_t seed) {
    return std::make_unique<TrixMetaGameCore>(seed, trialOptions, playTimers(), aiSettings(), false);
}

}  // namespace oudiro
