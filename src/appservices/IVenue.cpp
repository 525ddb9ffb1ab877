/*
 * Places the special window against the server's clock. Both spans are a bound minus now, so a
 * positive span lies ahead and a negative one has passed, and the three state tests read those
 * signs.
 */
#include "appservices/IVenue.h"

#include "appservices/NetworkTime.h"

namespace oudiro {

TimeSpan IVenue::SpecialVenueStartsIn() const {
    return TimeBetween(specialFrom(), NetworkTime::ServerTime());
}

TimeSpan IVenue::SpecialVenueEndsIn() const {
    return TimeBetween(specialTo(), NetworkTime::ServerTime());
}

bool IVenue::IsSpecialVenueWaiting() const {
    return SpecialVenueStartsIn() > TimeSpan::zero();
}

bool IVenue::IsSpecialVenueRunning() const {
    DateTime now = NetworkTime::ServerTime();  // read once, so both bounds see the same moment
    // Both bounds count as running: exactly at specialTo the span is zero, and IsSpecialVenueEnded
    // needs a negative one.
    return TimeBetween(specialFrom(), now) <= TimeSpan::zero() &&
           TimeBetween(specialTo(), now) >= TimeSpan::zero();
}

bool IVenue::IsSpecialVenueEnded() const {
    return SpecialVenueEndsIn() < TimeSpan::zero();
}

int32_t IVenue::GetSpecialPrize(int32_t index) const {
    switch (index) {
        case 0:
            return specialPrizeFirst();
        case 1:
            return specialPrizeSecond();
        case 2:
            return specialPrizeThird();
        default:
            return 0;
    }
}

}  // namespace oudiro
