/*
 * Runs the claim and the new-rank activation as plain state and callbacks. Claim starts the
 * request, whose answer either opens the reveal or returns to Waiting, and ScreenTapped leads on
 * to Closed. Actions are tested before the call, so an unset one is skipped.
 */
#include "progression/SeasonClaim.h"

namespace oudiro {

SeasonClaim::SeasonClaim(Actions a, bool newRank) : actions(std::move(a)), newRankWaiting(newRank) {}

SeasonClaim::~SeasonClaim() {
    *alive = false;
}

void SeasonClaim::Set(State s) {
    current = s;
    if (actions.onState) actions.onState(s);
}

void SeasonClaim::Claim() {
    if (current != State::Waiting || !actions.resolveRewards) return;
    // Set before the request because resolveRewards may answer at once, and an answer outside
    // Claiming is dropped.
    Set(State::Claiming);
    std::weak_ptr<bool> life = alive;
    actions.resolveRewards([this, life](bool success, const std::string& reason) {
        auto live = life.lock();
        // life is tested first: once the claim is destroyed, current may not be read.
        if (!live || !*live || current != State::Claiming) return;
        if (!success) {
            Set(State::Waiting);
            if (actions.showError) actions.showError(reason);
            return;
        }
        // Comes before startReveal, so a reveal that finishes at once can still clear it.
        revealPlaying = true;
        Set(State::Revealed);
        if (actions.startReveal) actions.startReveal();
        if (actions.refreshBaseFields) actions.refreshBaseFields();
        if (newRankWaiting && actions.mustResolveSeasonReward && actions.mustResolveSeasonReward() &&
            actions.openNewSeason)
            actions.openNewSeason();
    });
}

void SeasonClaim::ScreenTapped() {
    if (current != State::Revealed) return;
    if (revealPlaying) {
        revealPlaying = false;
        if (actions.completeReveal) actions.completeReveal();
        return;
    }
    Set(State::Closed);
    if (actions.hide) actions.hide();
}

bool RankActivation::ActivateRankAndHide() {
    if (sent) return false;
    sent = true;
    if (actions.activateRank) {
        // Copied out so that a late answer does not need this object.
        auto refresh = actions.refreshProfile;
        actions.activateRank([refresh] {
            if (refresh) refresh();
        });
    }
    if (actions.hide) actions.hide();
    return true;
}

}  // namespace oudiro
