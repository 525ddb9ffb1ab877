#pragma once

#include <functional>
#include <memory>
#include <string>

namespace oudiro {

// The season-ended popup's claim without its views: waiting → claiming → revealed, a refused
// claim back to waiting with the backend's text untranslated; once revealed a tap completes the
// reveal and the next one closes. The popup gives it its actions.
class SeasonClaim {
public:
    enum class State { Waiting, Claiming, Revealed, Closed };
    using Resolved = std::function<void(bool success, const std::string& failureReason)>;

    struct Actions {
        std::function<void(Resolved)> resolveRewards;
        std::function<void(const std::string& untranslated)> showError;
        std::function<void()> startReveal;
        std::function<void()> completeReveal;
        std::function<void()> refreshBaseFields;
        std::function<bool()> mustResolveSeasonReward;
        std::function<void()> openNewSeason;
        std::function<void()> hide;
        std::function<void(State)> onState;
    };

    SeasonClaim(Actions actions, bool newRankWaiting);
    ~SeasonClaim();
    SeasonClaim(const SeasonClaim&) = delete;
    SeasonClaim& operator=(const SeasonClaim&) = delete;

    // Only from Waiting: a second press while a claim runs sends nothing.
    void Claim();
    // The overlay: nothing before the reveal; completes a playing reveal, else closes.
    void ScreenTapped();
    void RevealFinished() { revealPlaying = false; }

    State state() const { return current; }
    bool overlayInteractable() const { return current == State::Revealed; }

private:
    void Set(State s);

    Actions actions;
    bool newRankWaiting = false;
    bool revealPlaying = false;
    State current = State::Waiting;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The new-season popup's ok: ActivateRank sent once, the whole profile refreshed when its answer
// comes, successful or not; the popup hides at once.
class RankActivation {
public:
    struct Actions {
        std::function<void(std::function<void()> answered)> activateRank;
        std::function<void()> refreshProfile;
        std::function<void()> hide;
    };
    explicit RankActivation(Actions actions) : actions(std::move(actions)) {}

    // False when it was sent already.
    bool ActivateRankAndHide();

private:
    Actions actions;
    bool sent = false;
};

}  // namespace oudiro
