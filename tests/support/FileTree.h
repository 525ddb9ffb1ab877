#pragma once

// Generated folders compared byte for byte: two runs of a generator, and the build's own output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace oudiro::testsupport {

// Every regular file below root by its path relative to root, with its bytes; the build's
// ".stamp" is left out.
inline std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().filename() == ".stamp") continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// Each file of the first run is in the second run and in the build, with the same bytes.
inline void ExpectSameBytes(const std::map<std::string, std::string>& a,
                            const std::map<std::string, std::string>& b,
                            const std::map<std::string, std::string>& built) {
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(b.at(name) == bytes) << name << " differs between two runs";
        ASSERT_TRUE(built.count(name)) << name;
        EXPECT_TRUE(built.at(name) == bytes) << name << " differs from the build's";
    }
}

}  // namespace oudiro::testsupport
