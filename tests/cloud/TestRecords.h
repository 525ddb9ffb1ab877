/*
 * Supplies a small record with JSON conversions, so typed reads and pages can be tested without a
 * real backend type.
 */
#pragma once

#include <string>
#include <vector>

#include "cloud/CloudJson.h"

namespace oudiro::test {

// A small backend record for the tests: keys written in declaration order.
struct Venue {
    int id = 0;
    std::string name;
    int cost = 0;
    friend bool operator==(const Venue&, const Venue&) = default;
};

inline void to_json(CloudJson& j, const Venue& v) {
    j = CloudJson::object();
    j["id"] = v.id;
    j["name"] = v.name;
    j["cost"] = v.cost;
}

inline void from_json(const CloudJson& j, Venue& v) {
    // Makes a list such as [7] fail its read.
    if (!j.is_object()) throw std::invalid_argument("not a venue");
    CloudJsonUtility::ReadField(j, "id", v.id);
    CloudJsonUtility::ReadField(j, "name", v.name);
    // May be missing: {"id":5,"name":"Cairo"} still reads.
    CloudJsonUtility::ReadField(j, "cost", v.cost);
}

using VenueList = std::vector<Venue>;

}  // namespace oudiro::test
