#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace oudiro {

// Dates in JSON are ISO 8601 texts. Written in universal time as "2024-03-05T14:07:09Z", with up
// to seven fraction digits when the time has them. Read: a date, optionally a time with seconds
// and fraction, and an offset ("Z", "+03:00", "-0130"); a text without an offset is universal time.
class IsoDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static std::string Format(TimePoint when);
    // Throws std::invalid_argument for a text that is not such a date.
    static TimePoint Parse(std::string_view text);
};

}  // namespace oudiro

namespace nlohmann {
template <class Duration>
struct adl_serializer<std::chrono::time_point<std::chrono::system_clock, Duration>> {
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;
    static void to_json(json& j, const TimePoint& t) {
        j = oudiro::IsoDate::Format(std::chrono::time_point_cast<std::chrono::system_clock::duration>(t));
    }
    static void from_json(const json& j, TimePoint& t) {
        t = std::chrono::time_point_cast<Duration>(oudiro::IsoDate::Parse(j.get<std::string>()));
    }
};
}  // namespace nlohmann
