#pragma once

#include <functional>
#include <string_view>

namespace oudiro {

// Where the text routines send their warnings. The text library sits below the logging library,
// so the program that composes them points this hook at the log; until then warnings go to stderr.
//   TextLog::SetWarningSink([](std::string_view line) { Log::Warning(line); });
class TextLog {
public:
    using Sink = std::function<void(std::string_view)>;

    // An empty sink restores the default (stderr).
    static void SetWarningSink(Sink sink);
    static void Warning(std::string_view message);
};

}  // namespace oudiro
