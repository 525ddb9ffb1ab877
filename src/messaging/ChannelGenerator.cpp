/*
 * Hands out 16-bit channel numbers from an inclusive range by a circular search over used flags,
 * where slot i stands for minimumValue + i. Freeing a number clears its flag and leaves the search
 * position alone.
 */
#include "messaging/ChannelGenerator.h"

#include <stdexcept>

#include "messaging/ScopeChannel.h"

namespace oudiro {

ChannelGenerator::ChannelGenerator(int16_t minimum, int16_t maximum)
    : used(maximum >= minimum ? static_cast<size_t>(maximum - minimum + 1) : 0, false),
      minimumValue(minimum) {}

int16_t ChannelGenerator::AllocateValue() {
    const size_t n = used.size();
    for (size_t k = 0; k < n; ++k) {
        // The modulo wraps a start position past the end: in a range of 1 to 3, handing out 3 sets
        // currentIndex to 3, so the next search begins at slot 0.
        size_t slot = (static_cast<size_t>(currentIndex) + k) % n;
        auto value = static_cast<int16_t>(minimumValue + static_cast<int32_t>(slot));
        if (ScopeChannel::IsSystemScope(value) || used[slot]) continue;
        used[slot] = true;
        currentIndex = static_cast<int32_t>(slot + 1);
        return value;
    }
    throw std::runtime_error("Failed to allocate short value because all values are used.");
}

void ChannelGenerator::DeallocateValue(int16_t value) {
    int32_t slot = static_cast<int32_t>(value) - minimumValue;
    if (slot >= 0 && static_cast<size_t>(slot) < used.size()) used[static_cast<size_t>(slot)] = false;
}

}  // namespace oudiro
