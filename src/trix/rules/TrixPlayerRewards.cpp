/*
 * Writes and reads one seat's place and rewards in a fixed order that both methods must share; a
 * reward outside the int16 range wraps, so 40000 reads back as -25536.
 */
#include "trix/rules/TrixPlayerRewards.h"

namespace oudiro {

void TrixPlayerRewards::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(static_cast<int32_t>(finishPlace)));
    writer.Write(static_cast<int16_t>(coinReward));
    writer.Write(static_cast<int16_t>(xpReward));
    writer.Write(static_cast<int16_t>(rankReward));
}

void TrixPlayerRewards::Deserialize(ISignalReader& reader) {
    finishPlace = static_cast<FinishPlace>(reader.ReadByte());
    coinReward = reader.ReadInt16();
    xpReward = reader.ReadInt16();
    rankReward = reader.ReadInt16();
}

}  // namespace oudiro
