#pragma once

#include <cstdint>
#include <map>

namespace oudiro {

// Players per venue id, as the dashboard asks for them.
class VenueCounts {
public:
    void IncrementVenuePlayers(std::int32_t venueID, std::uint16_t players) { counts[venueID] += players; }
    std::uint16_t GetVenuePlayers(std::int32_t venueID) const {
        auto it = counts.find(venueID);
        return it == counts.end() ? 0 : it->second;
    }
    const std::map<std::int32_t, std::uint16_t>& Counts() const { return counts; }

private:
    std::map<std::int32_t, std::uint16_t> counts;
};

}  // namespace oudiro
