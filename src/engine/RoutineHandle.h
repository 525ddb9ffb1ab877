#pragma once

#include <cstdint>

namespace oudiro {

// Names one started engine routine, for stopping it. The default value names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace oudiro
