#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appservices/TimeSpan.h"
#include "appservices/VenueWinner.h"
#include "encoding/DateTime.h"
#include "runtime/ILocalizedString.h"

namespace oudiro {

// A venue as the game and its screens see it: costs, rewards, level, team selection, the special
// window with its prizes and winners, ranking, player count and score limit. The special window is
// measured against the server's clock (NetworkTime::ServerTime); the backend's venue record implements
// the rest.
class IVenue : public ILocalizedString {
public:
    ~IVenue() override = default;

    virtual std::string name() const = 0;
    virtual std::string nameLocalized() const = 0;
    virtual std::string url() const = 0;
    virtual int32_t id() const = 0;
    virtual int32_t levelRequired() const = 0;
    virtual int32_t costInCoins() const = 0;
    virtual int32_t costInGems() const = 0;
    virtual int32_t rewardInCoins() const = 0;
    virtual int32_t rewardInGems() const = 0;
    virtual int32_t rewardInXP() const = 0;
    virtual bool teamSelectionEnabled() const = 0;
    virtual bool isSpecialVenue() const = 0;
    virtual bool isRanked() const = 0;
    virtual DateTime specialFrom() const = 0;
    virtual DateTime specialTo() const = 0;
    virtual int32_t specialPrizeFirst() const = 0;
    virtual int32_t specialPrizeSecond() const = 0;
    virtual int32_t specialPrizeThird() const = 0;
    virtual std::string _specialWinnerFirst() const = 0;
    virtual std::string _specialWinnerSecond() const = 0;
    virtual std::string _specialWinnerThird() const = 0;
    virtual std::vector<VenueWinner> specialWinners() const = 0;
    virtual void specialWinners(std::vector<VenueWinner> winners) = 0;
    virtual bool inviteEnabled() const = 0;
    virtual int32_t MaxPlayers() const = 0;
    virtual int32_t ScoreLimit() const = 0;
    virtual int32_t UniqueMatchmakingID() const = 0;
    virtual int32_t version() const = 0;

    // specialFrom − now.
    virtual TimeSpan SpecialVenueStartsIn() const;
    // specialTo − now.
    virtual TimeSpan SpecialVenueEndsIn() const;
    // now < specialFrom.
    virtual bool IsSpecialVenueWaiting() const;
    // specialFrom ≤ now ≤ specialTo.
    virtual bool IsSpecialVenueRunning() const;
    // now > specialTo.
    virtual bool IsSpecialVenueEnded() const;
    // The first, second and third prize for 0, 1 and 2; no prize (0) for any other index.
    virtual int32_t GetSpecialPrize(int32_t index) const;
};

}  // namespace oudiro
