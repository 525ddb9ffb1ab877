#pragma once

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace oudiro {

// The names of an enumeration's values, so templates may name them ("MiddleCenter").
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
};

// The registered names of an enumeration, or null.
const EnumInfo* FindEnumInfo(std::type_index type);

}  // namespace oudiro
