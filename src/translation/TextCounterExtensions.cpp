/*
 * Splits a time in seconds into whole units and writes it to a label, either through a digit
 * pattern or through a translated term chosen by size and plural class. The countdown keeps its
 * remaining seconds in a shared value that a tween lowers to zero, and each tween update formats
 * the label again through SetTimerLabel. An optional postfix term is translated anew on each of
 * these calls.
 */
#include "translation/TextCounterExtensions.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

namespace {

// Cuts toward zero, so 59.9 seconds show as 59 and a unit counts only once it is complete.
int64_t Whole(double value) {
    return static_cast<int64_t>(std::trunc(value));
}

// An empty result stands for no postfix asked for, no localization package, or a term without a
// translation, so the label still shows its time.
std::string Postfix(const std::string& customPostfix) {
    if (customPostfix.empty()) return {};
    const ILocalizationPackage* package = TranslateUtility::LocalizationPackage();
    if (!package) return {};
    return package->GetTermTranslation(customPostfix, false).value_or(std::string());
}

void SetDigits(Text& label, std::string_view format, const std::vector<TranslateArgument>& args) {
    std::string error;
    std::optional<std::string> text = TranslateUtility::FormatPlaceholders(format, args, error);
    // When formatting fails there is no text, and the label is set to empty; the error message is
    // not passed on.
    TranslateUtility::SetPreTranslatedText(label, text.value_or(std::string()), true);
}

}  // namespace

std::string TextCounterExtensions::TimePeriodPostfixer(int64_t value) {
    if (value == 1) return std::string(timePeriodPostfix[0]);
    if (value == 2) return std::string(timePeriodPostfix[1]);
    if (value < 11) return std::string(timePeriodPostfix[2]);
    return std::string(timePeriodPostfix[3]);
}

void TextCounterExtensions::SetTimerLabel(Text& targetLabel, double timeInSeconds,
                                          CountdownFormat timerFormat, const std::string& customPostfix) {
    // Checked before any other work, so an unsupported format leaves the label untouched.
    if (timerFormat != CountdownFormat::FullDigits && timerFormat != CountdownFormat::Words &&
        timerFormat != CountdownFormat::DigitsMaxMinutes && timerFormat != CountdownFormat::DigitsMaxHours)
        throw std::invalid_argument("Unsupported countdown format");
    const std::string postfix = Postfix(customPostfix);
    const int64_t days = Whole(timeInSeconds / 86400);
    const int64_t hours = Whole(timeInSeconds / 3600);
    // Only what exceeds the whole hours: 3725 seconds give 62 whole minutes less 60, so 2 minutes,
    // and 3725 less 3720 leaves 5 seconds. FullDigits then shows 01:02:05.
    const int64_t minutes = Whole(timeInSeconds / 60) - hours * 60;
    const int64_t seconds = Whole(timeInSeconds) - Whole(timeInSeconds / 60) * 60;
    switch (timerFormat) {
        case CountdownFormat::FullDigits:
            SetDigits(targetLabel, "{0:D2}:{1:D2}:{2:D2} {3}", {hours, minutes, seconds, postfix});
            return;
        case CountdownFormat::DigitsMaxMinutes:
            SetDigits(targetLabel, "{0:D2}:{1:D2} {2}", {hours * 60 + minutes, seconds, postfix});
            return;
        case CountdownFormat::DigitsMaxHours:
            SetDigits(targetLabel, "{0:D2}:{1:D2} {2}", {hours, minutes, postfix});
            return;
        case CountdownFormat::Words:
            break;
    }
    std::string key;
    int64_t number = 0;
    // Months are counted as 30 days and start at 60 days, so the number is at least 2: 59 days
    // still read as days, and 95 days become 3 months.
    if (days >= 60) {
        number = days / 30;
        key = "TimePeriod/NumMonthsPostfix_";
    } else if (days >= 2) {
        number = days;
        key = "TimePeriod/NumDaysPostfix_";
    } else if (hours >= 2) {
        number = hours;
        key = "TimePeriod/NumHoursPostfix_";
    } else if (hours == 1) {
        // The term itself stands for the hour, so only the minutes beyond it are passed: 3725
        // seconds give 2 and the key ending in "_2".
        number = minutes;
        key = "TimePeriod/HourAndXMinutesPostfix_";
    } else if (minutes >= 2) {
        number = minutes;
        key = "TimePeriod/NumMinutesPostfix_";
    } else {
        // Reached below two minutes. This term takes the postfix as its first argument, whereas
        // the numbered terms below take the number first and the postfix second.
        TranslateUtility::SetTranslationTerm(targetLabel, "TimePeriod/MomentsPostfix", {postfix});
        return;
    }
    TranslateUtility::SetTranslationTerm(targetLabel, key + TimePeriodPostfixer(number), {number, postfix});
}

Tween TextCounterExtensions::StartCountdownTimer(Text& targetLabel, TimeSpan timeSpan,
                                                 CountdownFormat timerFormat,
                                                 const std::string& customPostfix) {
    const double total = std::chrono::duration<double>(timeSpan).count();
    SetTimerLabel(targetLabel, total, timerFormat, customPostfix);
    // Shared because the tween's getter, setter and update callback all use this value after the
    // function has returned.
    auto seconds = std::make_shared<float>(static_cast<float>(total));
    WeakRef<Text> label = MakeWeak(&targetLabel);
    Tween tween = Tweens::To([seconds] { return *seconds; }, [seconds](float v) { *seconds = v; }, 0, 1);
    // Speed-based, so the 1 passed above is a rate and not a duration: 90 seconds take 90 seconds
    // to reach zero.
    tween.SetSpeedBased().SetEase(Ease::Linear).SetTarget(targetLabel.Watch());
    tween.OnUpdate([seconds, label, timerFormat, customPostfix] {
        if (Text* t = label.Get()) SetTimerLabel(*t, *seconds, timerFormat, customPostfix);
    });
    return tween;
}

}  // namespace oudiro
