/*
 * Fills a display format with the build's version, number and date, and puts the result into a
 * label once, at start.
 */
#include "widgets/BuildInfoText.h"

#include <chrono>

namespace oudiro {

namespace {

// The search resumes after the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty, since an empty one would match forever.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Day, month and year of a date stored as 100 ns ticks since 0001-01-01.
std::string DateOf(std::int64_t ticks) {
    using namespace std::chrono;
    constexpr std::int64_t TicksToUnixEpoch = 621355968000000000;
    // One second is 10,000,000 ticks. A value one day past the epoch constant gives "2-1-1970",
    // without zero padding.
    const sys_days day = floor<days>(sys_seconds(seconds((ticks - TicksToUnixEpoch) / 10000000)));
    const year_month_day ymd(day);
    return std::to_string(static_cast<unsigned>(ymd.day())) + "-" +
           std::to_string(static_cast<unsigned>(ymd.month())) + "-" +
           std::to_string(static_cast<int>(ymd.year()));
}

}  // namespace

std::shared_ptr<const VersionControl>& BuildInfoText::Versions() {
    static std::shared_ptr<const VersionControl> versions;
    return versions;
}

std::string BuildInfoText::Format(const std::string& displayFormat, const VersionControl& versions) {
    std::string s = displayFormat;
    ReplaceAll(s, "$version", versions.LatestVersionString());
    ReplaceAll(s, "$build", std::to_string(versions.BuildNumber));
    ReplaceAll(s, "$date", DateOf(versions.LastBuildTime));
    return s;
}

// The version table must be set before this runs; otherwise the label keeps its text.
void BuildInfoText::Start() {
    Text* t = textField.Get();
    const auto& v = Versions();
    if (t && v) t->SetText(Format(displayFormat, *v));
}

}  // namespace oudiro
