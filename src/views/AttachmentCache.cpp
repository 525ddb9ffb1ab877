/*
 * Keeps downloaded attachments as files in one folder, with an index from web address to path that
 * is saved and loaded as JSON. CacheLocalFile writes the bytes under a fresh random name and then
 * records the path; TryGetCachedLocalFile looks the address up and checks the path again before
 * returning it. That second check matters because from_json takes paths as the JSON gives them.
 */
#include "views/AttachmentCache.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace oudiro::Loomwork {

namespace fs = std::filesystem;

std::string AttachmentCache::CachePath() const {
    return (fs::path(Engine::Current().PersistentDataPath()) / "ticket_attachments").string();
}

bool AttachmentCache::InsideCacheFolder(const std::string& path) const {
    std::error_code ec;
    // Both sides are resolved the same way, so links and ".." are gone before the comparison:
    // "ticket_attachments/../x.png" has the data folder as its parent and is refused. A path that
    // cannot be resolved counts as outside.
    const fs::path folder = fs::weakly_canonical(fs::path(CachePath()), ec);
    if (ec) return false;
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return false;
    // Only a file directly in the folder, as CacheLocalFile makes them.
    return file.parent_path() == folder && file.has_filename();
}

std::optional<std::string> AttachmentCache::TryGetCachedLocalFile(const std::string& attachmentUrl) const {
    auto it = index.find(attachmentUrl);
    if (it == index.end()) return std::nullopt;
    if (!InsideCacheFolder(it->second)) {
        EngineLog::Warning("Attachment cache entry outside the attachment folder was refused: " +
                           attachmentUrl);
        return std::nullopt;
    }
    std::error_code ec;
    // The index can outlive a file; such an entry counts as not cached, and stays in the index.
    if (!fs::is_regular_file(it->second, ec)) return std::nullopt;
    return it->second;
}

std::string AttachmentCache::CacheLocalFile(const std::string& attachmentUrl,
                                            const std::vector<std::uint8_t>& attachmentData) {
    const fs::path folder = CachePath();
    fs::create_directories(folder);
    fs::path path;
    std::error_code ec;
    do {
        path = folder / (NewGuid() + ".png");
    } while (fs::exists(path, ec));
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot write " + path.string());
        out.write(reinterpret_cast<const char*>(attachmentData.data()),
                  static_cast<std::streamsize>(attachmentData.size()));
        // Flushing brings buffered write errors to light here, so a partial file is removed and
        // never indexed.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(path, ec);
            throw std::runtime_error("Cannot write " + path.string());
        }
    }
    // A repeated address points to the new file from now on; the earlier file stays on disk.
    index[attachmentUrl] = path.string();
    return path.string();
}

std::string AttachmentCache::NewGuid() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t v = generator();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    // These two lines set the version 4 and variant bits of a random GUID: 0xFF becomes 0x4F in
    // byte 6 and 0xBF in byte 8.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}

void to_json(nlohmann::json& j, const AttachmentCache& c) {
    j = nlohmann::json::object();
    j["cacheIndex"] = nlohmann::json::object();
    for (const auto& [url, path] : c.index) j["cacheIndex"][url] = path;
}

// Entries are merged into the index already held. A missing or null cacheIndex changes nothing,
// and values that are not strings are skipped.
void from_json(const nlohmann::json& j, AttachmentCache& c) {
    if (!j.is_object()) throw std::runtime_error("the index is not a JSON object");
    auto it = j.find("cacheIndex");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw std::runtime_error("cacheIndex is not a JSON object");
    for (const auto& [url, path] : it->items())
        if (path.is_string()) c.index[url] = path.get<std::string>();
}

}  // namespace oudiro::Loomwork
