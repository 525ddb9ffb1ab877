#pragma once

#include <string>
#include <string_view>

namespace oudiro {

class Paths {
public:
    // The persistent data folder joined with a file name.
    static std::string GetFilePath(std::string_view name);
};

}  // namespace oudiro
