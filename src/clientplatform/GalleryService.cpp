/*
 * Recognises PNG, JPEG, GIF and BMP files from their header bytes and runs a pick that waits for a
 * file dropped on the window. PickImage stores the callback and hooks the global update; the first
 * dropped path goes to OnFileDropped, which ends the pick, checks the header against the limits
 * and only then has the platform decode the picture. The callback runs after a successful decode;
 * a refusal is only logged. The fake adapter hands its answer to the routine system when an engine
 * runs.
 */
#include "clientplatform/GalleryService.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

constexpr const char* prefix = "[Gallery] ";

// Bytes are widened to 32 bits before shifting, because a byte of 0x80 or more shifted by 24 would
// not fit a signed int. The bytes 00 00 03 20 give 800.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t BigEndian16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
std::uint16_t LittleEndian16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// The final cast keeps the sign: 20 FE FF FF becomes 0xFFFFFE20, which is -480.
std::int32_t LittleEndian32(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                     (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}

// Walks the JPEG segments up to the first start-of-frame; bounded by the file's own length.
std::optional<std::pair<int, int>> JpegSize(std::ifstream& in) {
    // Skips the two-byte start marker that the caller has already matched.
    in.seekg(2);
    for (int segments = 0; segments < 1000; ++segments) {
        unsigned char marker[4];
        if (!in.read(reinterpret_cast<char*>(marker), 2)) return std::nullopt;
        if (marker[0] != 0xFF) return std::nullopt;
        std::uint8_t type = marker[1];
        while (type == 0xFF) {  // fill bytes
            char c;
            if (!in.get(c)) return std::nullopt;
            type = static_cast<std::uint8_t>(c);
        }
        // These markers stand alone without a length field, so reading one here would take the
        // next marker for a length.
        if (type == 0xD8 || (type >= 0xD0 && type <= 0xD7) || type == 0x01) continue;
        if (type == 0xD9 || type == 0xDA) return std::nullopt;  // no frame before the picture data
        if (!in.read(reinterpret_cast<char*>(marker), 2)) return std::nullopt;
        const std::uint16_t length = BigEndian16(marker);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie inside the frame range but mark tables or a reserved segment, which
        // carry no picture size.
        const bool frame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (frame) {
            unsigned char sof[5];
            // The length counts its own two bytes, so the five bytes needed here require at least
            // 7.
            if (length < 7 || !in.read(reinterpret_cast<char*>(sof), 5)) return std::nullopt;
            // After the precision byte comes the height, then the width, and the pair is returned
            // width first. The bytes 08 02 58 03 20 give 800 by 600.
            return std::make_pair(static_cast<int>(BigEndian16(sof + 3)),
                                  static_cast<int>(BigEndian16(sof + 1)));
        }
        // The two length bytes are already consumed. A jump past the end of the file is caught by
        // the next read, which fails.
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

// The first 32 bytes are enough for PNG, GIF and BMP; a JPEG is walked further because its size
// can lie behind other segments. Each branch first checks that enough bytes were read for the
// fields it uses.
std::optional<ImageFileInfo> ReadImageFileInfo(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 32> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    // A file shorter than 32 bytes leaves the stream in a failed state, in which the seek and
    // reads of JpegSize would fail too.
    in.clear();
    ImageFileInfo info;
    info.fileBytes = bytes;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 24 && std::equal(png, png + 8, h.begin()) &&
        std::equal(h.begin() + 12, h.begin() + 16, "IHDR")) {
        info.format = ImageFileInfo::Format::Png;
        const std::uint32_t w = BigEndian32(h.data() + 16), hgt = BigEndian32(h.data() + 20);
        // The fields are unsigned 32-bit values; anything above 0x7FFFFFFF would not fit the int
        // members.
        if (w == 0 || hgt == 0 || w > 0x7FFFFFFF || hgt > 0x7FFFFFFF) return std::nullopt;
        info.width = static_cast<int>(w);
        info.height = static_cast<int>(hgt);
        return info;
    }
    if (got >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) {
        info.format = ImageFileInfo::Format::Jpeg;
        auto size = JpegSize(in);
        if (!size || size->first <= 0 || size->second <= 0) return std::nullopt;
        info.width = size->first;
        info.height = size->second;
        return info;
    }
    if (got >= 10 &&
        (std::equal(h.begin(), h.begin() + 6, "GIF87a") || std::equal(h.begin(), h.begin() + 6, "GIF89a"))) {
        info.format = ImageFileInfo::Format::Gif;
        info.width = LittleEndian16(h.data() + 6);
        info.height = LittleEndian16(h.data() + 8);
        if (info.width <= 0 || info.height <= 0) return std::nullopt;
        return info;
    }
    if (got >= 26 && h[0] == 'B' && h[1] == 'M') {
        info.format = ImageFileInfo::Format::Bmp;
        const std::int32_t w = LittleEndian32(h.data() + 18), hgt = LittleEndian32(h.data() + 22);
        // INT32_MIN is refused because its negation does not fit 32 bits. Other negative heights
        // mark rows stored from the top down, so -480 is reported as 480.
        if (w <= 0 || hgt == 0 || hgt == INT32_MIN) return std::nullopt;
        info.width = w;
        info.height = hgt < 0 ? -hgt : hgt;
        return info;
    }
    return std::nullopt;
}

// The file size is tested before the header is read. The limits are inclusive: with the default of
// 4096 a side of 4096 passes and 4097 is refused.
std::string CheckImageFile(const std::string& path, const ImageLimits& limits) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return "no such file";
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return "no such file";
    if (bytes > limits.maxFileBytes) return "the file is too large";
    auto info = ReadImageFileInfo(path);
    if (!info) return "the file is not a picture";
    if (info->width > limits.maxDimension || info->height > limits.maxDimension)
        return "the picture is too wide or too high";
    return {};
}

PlatformGalleryAdapter::~PlatformGalleryAdapter() {
    StopWatching();
}

// A second pick replaces the callback of one still waiting, and the replaced callback is not
// called.
void PlatformGalleryAdapter::PickImage(ImagePickedDelegate callback) {
    onImagePicked = std::move(callback);
    EngineLog::Log(std::string(prefix) + "Drop an image file on the window to pick it.");
    Watch();
}

void PlatformGalleryAdapter::Watch() {
    // An active hook is kept, so repeated picks do not stack handlers. Without an engine nothing
    // is hooked, though OnFileDropped can still be called directly.
    if (frameHook.IsActive() || !Engine::TryCurrent()) return;
    frameHook = Routine::OnGlobalUpdate().Add([this] {
        Engine* engine = Engine::TryCurrent();
        if (!engine || !onImagePicked) return;
        // Only the first of several files dropped together is used.
        const auto& dropped = engine->GetInput().DroppedFiles();
        if (!dropped.empty()) OnFileDropped(dropped.front());
    });
}

void PlatformGalleryAdapter::StopWatching() {
    frameHook.Remove();
}

void PlatformGalleryAdapter::OnFileDropped(const std::string& path) {
    if (!onImagePicked) return;
    // The pick is ended before the checks and before the callback runs, so the callback may start
    // a new pick without it being cleared afterwards. A moved-from std::function has an
    // unspecified state, hence the explicit reset.
    auto callback = std::move(onImagePicked);
    onImagePicked = nullptr;
    StopWatching();
    const std::string refusal = CheckImageFile(path, limits);
    if (!refusal.empty()) {
        EngineLog::Log(std::string(prefix) + "Image picked has invalid path: " + path + " (" + refusal + ")");
        return;
    }
    Engine* engine = Engine::TryCurrent();
    auto texture = engine ? engine->Platform().LoadTexture(path) : std::nullopt;
    if (!texture) {
        EngineLog::Log(std::string(prefix) + "Image picked has invalid path: " + path +
                       " (it could not be decoded)");
        return;
    }
    EngineLog::Log(std::string(prefix) + "Image picked at " + path);
    callback(*texture, path);
}

bool FakeGalleryAdapter::Answer(const Texture& texture, const std::string& path) {
    if (!pending) return false;
    auto callback = std::move(pending);
    pending = nullptr;
    // The texture and path are captured by value, since delivery may happen after the arguments
    // are gone.
    auto deliver = [callback, texture, path] { callback(texture, path); };
    if (Engine::TryCurrent()) {
        Routine::GlobalInstance().CallImmediately(deliver);
    } else {
        deliver();
    }
    return true;
}

}  // namespace oudiro
