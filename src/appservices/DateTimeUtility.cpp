/*
 * Turns the age of a date, measured on the server's clock, into an English phrase, testing units
 * from the largest down so that the first threshold reached picks the wording.
 */
#include "appservices/DateTimeUtility.h"

#include <fmt/format.h>

#include "appservices/NetworkTime.h"

namespace oudiro {

std::string DateTimeUtility::ToRelativeStringDate(DateTime date) {
    using namespace std::chrono;
    TimeSpan span = TimeBetween(NetworkTime::ServerTime(), date);
    // duration_cast truncates toward zero.
    int64_t days = duration_cast<duration<int64_t, std::ratio<86400>>>(span).count();
    int64_t hours = duration_cast<duration<int64_t, std::ratio<3600>>>(span).count();
    int64_t minutes = duration_cast<duration<int64_t, std::ratio<60>>>(span).count();

    if (days >= 60) return fmt::format("{0} months ago", days / 30);
    if (days >= 2) return fmt::format("{0} days ago", days);
    if (hours >= 2) return fmt::format("{0} hours ago", hours);
    // Here hours is at most 1, so minutes runs from 60 to 119: 95 gives "an hour and 35 minutes
    // ago".
    if (span > std::chrono::hours(1)) return fmt::format("an hour and {0} minutes ago", minutes - 60);
    if (minutes >= 2) return fmt::format("{0} minutes ago", minutes);
    return "moments ago";
}

}  // namespace oudiro
