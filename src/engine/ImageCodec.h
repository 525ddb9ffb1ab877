#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oudiro {

// A decoded picture: rows top to bottom, four bytes (red, green, blue, alpha) a pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes PNG, JPEG, GIF (first frame) and BMP files and writes PNG, with no window or device.
// Bytes to decode come from outside: the size the header gives is checked against the caller's
// pixel bound before anything is allocated.
//
//   std::string why;
//   if (auto png = ImageCodec::ToPng(fileBytes, ImageCodec::MaxPixels, &why)) Send(*png);
namespace ImageCodec {

// 4096 by 4096: a phone camera's picture fits, a decoded one takes at most 64 MiB.
constexpr std::uint64_t MaxPixels = 4096ull * 4096ull;

// Nothing, with the reason in `why`, for bytes that are no picture of those kinds, a damaged one,
// or one of more than `maxPixels` pixels.
std::optional<DecodedImage> Decode(std::string_view bytes, std::uint64_t maxPixels,
                                   std::string* why = nullptr);
// The PNG file of the picture; empty for a picture with no pixels.
std::string EncodePng(const DecodedImage& image);
// Decode then EncodePng.
std::optional<std::string> ToPng(std::string_view bytes, std::uint64_t maxPixels, std::string* why = nullptr);

}  // namespace ImageCodec

}  // namespace oudiro
