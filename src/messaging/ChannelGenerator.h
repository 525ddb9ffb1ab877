#pragma once

#include <cstdint>
#include <vector>

namespace oudiro {

// The server's round-robin allocator of scope channels. It never hands out the system channels
// 90 to 95, and a freed value comes back only after the search has gone round the whole range.
class ChannelGenerator {
public:
    ChannelGenerator(int16_t minimum, int16_t maximum);

    // Throws std::runtime_error "Failed to allocate short value because all values are used."
    int16_t AllocateValue();
    // Freeing a free value, or one outside the range, changes nothing.
    void DeallocateValue(int16_t value);

private:
    std::vector<bool> used;
    int16_t minimumValue;
    int32_t currentIndex = 0;
};

}  // namespace oudiro
