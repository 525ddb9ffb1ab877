/*
 * Turns picture bytes into RGBA pixels and back into PNG through the stb libraries, entirely in
 * memory. Decode passes a series of checks before and after the pixels are produced, and ToPng
 * chains it with EncodePng. Failures come back as empty results, with a reason where the caller
 * supplied a string for one.
 */
#include "engine/ImageCodec.h"

#include <climits>
#include <cstring>

// The decoders and the PNG writer stay private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
// Must be defined before the include to take effect; stb then refuses a side longer than 65536
// pixels, whatever maxPixels allows.
#define STBI_MAX_DIMENSIONS (1 << 16)
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace oudiro::ImageCodec {

namespace {

std::optional<DecodedImage> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<DecodedImage> Decode(std::string_view bytes, std::uint64_t maxPixels, std::string* why) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return Refuse(why, "the file is empty or too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header's size is checked before the pixels are allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0)
        return Refuse(why, "the file is not a picture");
    // Both factors are widened before multiplying, because 65536 by 65536 would already overflow
    // an int.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels)
        return Refuse(why, "the picture has too many pixels");
    int w = 0, h = 0;
    // The final 4 requests RGBA whatever the file holds; channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels)
        return Refuse(why, std::string("the picture could not be decoded: ") + stbi_failure_reason());
    DecodedImage image;
    // Only pixels matching the size checked above are copied. On a mismatch rgba stays empty,
    // which is tested after the single free that serves both outcomes.
    if (w == width && h == height) {
        image.width = w;
        image.height = h;
        image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    }
    stbi_image_free(pixels);
    if (image.rgba.empty()) return Refuse(why, "the picture's size changed while it was decoded");
    return image;
}

std::string EncodePng(const DecodedImage& image) {
    // The width limit keeps the row stride, width * 4, within an int. The writer gets no buffer
    // length, so rgba must match exactly: 2 by 2 needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 || image.width > INT_MAX / 4 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return {};
    }
    std::string png;
    // The lambda captures nothing so that it converts to the plain function pointer stb expects;
    // the string travels through context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        return {};
    }
    return png;
}

std::optional<std::string> ToPng(std::string_view bytes, std::uint64_t maxPixels, std::string* why) {
    // Decode fills why itself on failure, so only an encoding failure needs a reason here.
    auto image = Decode(bytes, maxPixels, why);
    if (!image) return std::nullopt;
    std::string png = EncodePng(*image);
    if (png.empty()) {
        if (why) *why = "the picture could not be written as PNG";
        return std::nullopt;
    }
    return png;
}

}  // namespace oudiro::ImageCodec
