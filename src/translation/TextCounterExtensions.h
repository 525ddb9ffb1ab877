#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "appservices/TimeSpan.h"
#include "engine/tween/Tween.h"

namespace oudiro {

class Text;

enum class CountdownFormat : int32_t { FullDigits = 0, Words = 1, DigitsMaxMinutes = 2, DigitsMaxHours = 3 };

// A remaining or elapsed time written into a label, as digits or in words with the English or
// Arabic number agreement ("TimePeriod/..." terms), and live countdowns that rewrite the label
// until zero. Digits count whole hours of the whole time, so a day and more shows 24 hours and up
// (three days and five hours: 77 hours).
//   TextCounterExtensions::SetTimerLabel(label, 3725, CountdownFormat::DigitsMaxMinutes, "");  // "62:05 "
class TextCounterExtensions {
public:
    static constexpr std::array<std::string_view, 4> timePeriodPostfix{"1", "2", "Few", "Many"};

    // Throws std::invalid_argument ("Unsupported countdown format") for another format value.
    static void SetTimerLabel(Text& targetLabel, double timeInSeconds, CountdownFormat timerFormat,
                              const std::string& customPostfix = {});
    // Shows the time at once and counts it down at one unit per second; the tween ends at zero and
    // dies with the label.
    static Tween StartCountdownTimer(Text& targetLabel, TimeSpan timeSpan, CountdownFormat timerFormat,
                                     const std::string& customPostfix = {});
    // The plural class of a number: "1", "2", "Few" (any other value below 11) or "Many".
    static std::string TimePeriodPostfixer(int64_t value);
};

}  // namespace oudiro
