#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "appservices/IVenue.h"
#include "gameserver/FeltboxPeer.h"
#include "runtime/RoutineAction.h"

namespace oudiro {

// One seat of a hosted match: the game's player object bound to the connection of the person in
// it and the venue under which that person entered (fees and rewards use it).
template <class T>
class MatchPlayer {
public:
    MatchPlayer(T playerObject, std::shared_ptr<FeltboxPeer> playerPeer, std::shared_ptr<IVenue> playerVenue)
        : player(std::move(playerObject)), peer(std::move(playerPeer)), venue(std::move(playerVenue)) {}
    MatchPlayer(const MatchPlayer&) = delete;
    MatchPlayer& operator=(const MatchPlayer&) = delete;
    ~MatchPlayer() { StopKickCountdown(); }

    T player;
    std::shared_ptr<FeltboxPeer> peer;
    std::shared_ptr<IVenue> venue;
    std::shared_ptr<RoutineAction> kickAction;

    // A countdown already running keeps the callback it was made with; only its due time moves.
    void StartKickCountdown(float kickAfterSeconds, std::function<void(MatchPlayer&)> onKickPlayer) {
        if (!kickAction) {
            kickAction = RoutineAction::OneTimeAction([this, onKickPlayer = std::move(onKickPlayer)] {
                // The timer is forgotten before the callback, which may clear this entry.
                auto keep = std::move(kickAction);
                onKickPlayer(*this);
            });
        }
        kickAction->ExecuteAfter(kickAfterSeconds);
    }

    void StopKickCountdown() {
        if (!kickAction) return;
        auto timer = std::move(kickAction);
        timer->Dispose();
    }
};

}  // namespace oudiro
