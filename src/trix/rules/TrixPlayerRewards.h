#pragma once

#include <cstdint>

#include "encoding/ISerializable.h"
#include "trix/rules/FinishPlace.h"

namespace oudiro {

// One seat's place and rewards at the end of a game. The rules fill only the place; the server
// match fills the rewards. Wire form: [uint8 place][int16 coin][int16 xp][int16 rank], the low
// 16 bits of each reward.
class TrixPlayerRewards : public ISerializable {
public:
    int32_t coinReward = 0;
    FinishPlace finishPlace = static_cast<FinishPlace>(0);
    int32_t rankReward = 0;
    int32_t xpReward = 0;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;
};

}  // namespace oudiro
