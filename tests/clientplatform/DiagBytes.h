/*
 * Plain file and byte helpers that let tests compare what ended up on disk, field by field,
 * without using the writer's own code.
 */
#pragma once

// Reading "diag.data" back in tests: the whole file, and little-endian fields at an offset.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace oudiro::testsupport {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty; no error is raised.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `size` may be at most 8, since a shift of 64 bits or more is undefined, and at() throws when the
// field runs past the end. Bytes F8 01 00 00 give 0xF8 + (0x01 << 8) = 504.
inline std::uint64_t ReadLE(const Bytes& b, std::size_t at, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{b.at(at + i)} << (8 * i);
    return v;
}

inline float ReadFloatLE(const Bytes& b, std::size_t at) {
    const auto bits = static_cast<std::uint32_t>(ReadLE(b, at, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline bool Contains(const Bytes& haystack, const std::string& needle) {
    // Without this check an empty needle would match at offset 0, because memcmp over zero bytes
    // reports equality.
    if (needle.empty() || haystack.size() < needle.size()) return false;
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i)
        if (std::memcmp(haystack.data() + i, needle.data(), needle.size()) == 0) return true;
    return false;
}

}  // namespace oudiro::testsupport
