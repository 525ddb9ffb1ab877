#pragma once

#include <cstdint>

namespace oudiro {

// The engine's kinds of log message; their names are what log writers print as the level.
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

}  // namespace oudiro
