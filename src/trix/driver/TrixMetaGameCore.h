#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/RoutineAction.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {

// The voted style: five deals, one per contract, each chosen by a vote in which every player in
// turn names one contract. A contract named n times is played once with multiplier n; two votes
// for Trix make the deal Trix at once. With one contract left nobody is asked: it is set one
// second after the choice opens. Only the contract choice, the redeal rule and the game's end
// differ from TrixGameCore.
//
// The style keeps its own timer (between votes, and for the last contract) beside the driver's
// single slot: moves do not cancel it, a replay runs its steps at once, DestroyGame stops it.
// The record of a saved game holds each vote; the last contract, set without a vote, is none.
class TrixMetaGameCore : public TrixGameCore {
    friend class TrixGameCoreTestPeer;

public:
    TrixMetaGameCore(int32_t seed, const TrixOptions& options, const TrixPlayTimers& timers,
                     const AiSettings& aiSettings, bool enableAI);
    ~TrixMetaGameCore() override;

    void DestroyGame() override;
    // One vote, by the current king; refused outside a voter's turn.
    void SetDomains(const DomainSelector& selector, PlaySource source) override;

protected:
    bool AreAllKingdomsOver() override;
    void EndRound() override;
    Errors StartDomainSelectionRound() override;
    RedealCriteria getFilteredRedealCriteria() override;
    bool ShouldRedeal() override;
    bool IsDomainChoiceOpen() const override;
    bool RecordsContractChoice() const override { return false; }
    std::unique_ptr<TrixGameCore> MakeReplayTrial(const TrixOptions& trialOptions, int32_t seed) override;

private:
    // The last remaining contract, without a vote (source AIPlayer).
    void SetFinalContract();
    // Takes the chosen contracts out of the remaining ones (once each) and applies them through
    // the driver's own SetDomains.
    void SetMetaDomains(const DomainSelector& selector, PlaySource source);
    // Decides whether the vote is over; rewrites the selector's choice with the votes.
    bool EndDomainSelectionRound(DomainSelector& selector, PlaySource source);
    void RemoveVotes(const std::function<bool(Domains)>& condition);
    std::vector<Domains> VotedDomains() const;
    // Runs the step on the style's timer after `delay`, guarded; at once while replaying.
    void After(float delay, std::function<void()> step, const char* what);

    std::shared_ptr<RoutineAction> metaGameDelayedAction;
    // The votes of the current deal, newest first.
    std::vector<std::pair<TrixPlayer*, Domains>> playerDomainVotes;
    // The contracts still to be played: Diamonds, Eats, King, Queens, Trix at the start.
    std::vector<Domains> remainingDomains;
};

}  // namespace oudiro
