#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "trix/rules/Domains.h"

namespace oudiro {

class TrixPlayer;
class TrixTwoHolder;

// The four game events a seat passes on to its computer player. The game driver implements it over
// its own events; a seat created with a computer player subscribes here inside the driver's
// construction, so the seats' controllers hear these events before any table or match host.
// Handlers run synchronously, in the order they were added, and stay for the game's life.
class ISeatEventSource {
public:
    using PlayerDidPlayHandler = std::function<void(TrixPlayer*, const Card&, PlaySource)>;
    using PlayerDidSelectDomainsHandler =
        std::function<void(TrixPlayer*, const std::vector<Domains>&, PlaySource)>;
    using StartDealingHandler = std::function<void(TrixPlayer*)>;
    using PlayersRevealedTwosHandler = std::function<void(const std::vector<TrixTwoHolder>&)>;

    virtual ~ISeatEventSource() = default;

    virtual void AddOnPlayerDidPlay(PlayerDidPlayHandler handler) = 0;
    // The seat's own card handler. A source that owns the seat for its whole life may call the
    // seat's controller directly instead (cards are its most frequent event); by default `handler`
    // is added as by AddOnPlayerDidPlay.
    virtual void AddSeatOnPlayerDidPlay(TrixPlayer& seat, PlayerDidPlayHandler handler) {
        static_cast<void>(seat);
        AddOnPlayerDidPlay(std::move(handler));
    }
    virtual void AddOnPlayerDidSelectDomains(PlayerDidSelectDomainsHandler handler) = 0;
    virtual void AddOnStartDealing(StartDealingHandler handler) = 0;
    virtual void AddOnPlayersRevealedTwos(PlayersRevealedTwosHandler handler) = 0;
};

}  // namespace oudiro
