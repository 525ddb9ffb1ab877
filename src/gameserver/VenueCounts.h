#pragma once

#include <cstdint>
#include <map>

#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"

namespace oudiro {

// Players per venue id, as the dashboard asks for them. Wire: int32 count, then per entry the int32
// venue id and the uint16 number of players.
class VenueCounts {
public:
    void IncrementVenuePlayers(std::int32_t venueID, std::uint16_t players) { counts[venueID] += players; }
    std::uint16_t GetVenuePlayers(std::int32_t venueID) const {
        auto it = counts.find(venueID);
        return it == counts.end() ? 0 : it->second;
    }
    const std::map<std::int32_t, std::uint16_t>& Counts() const { return counts; }

    void Serialize(ISignalWriter& writer) const;
    // A venue id that comes twice keeps its last count.
    void Deserialize(ISignalReader& reader);

private:
    std::map<std::int32_t, std::uint16_t> counts;
};

}  // namespace oudiro
