#pragma once

#include <cstdint>

#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"

namespace oudiro {

// A player's (or a Clubhall's) rank in a season as the backend reports it. Its signal form is the
// score, the rank level and the season as three int32 values; whether it is active is not sent.
struct RankInfo {
    int32_t score = 0;
    int32_t rankLevel = 1;
    int32_t seasonID = 0;
    bool isActive = true;

    void Serialize(ISignalWriter& writer) const {
        writer.Write(score);
        writer.Write(rankLevel);
        writer.Write(seasonID);
    }
    void Deserialize(ISignalReader& reader) {
        score = reader.ReadInt32();
        rankLevel = reader.ReadInt32();
        seasonID = reader.ReadInt32();
    }
};

}  // namespace oudiro
