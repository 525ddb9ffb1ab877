/*
 * Loads textures, sprites, atlases, audio clips and fonts by name, and reads WAVE files into
 * single-channel samples. A getter looks in its cache, resolves the name to a path in the search
 * folders and has the platform decode the file; atlases may also come from SpriteAtlasManager. A
 * failed request logs a warning, returns null and is not cached, so the next one tries again.
 * Callers get plain pointers, so the Add methods move a replaced object to the retired list
 * instead of destroying it.
 */
#include "engine/ResourceLibrary.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/EngineLog.h"
#include "engine/IPlatform.h"
#include "engine/SpriteAtlasManager.h"

namespace oudiro {

namespace fs = std::filesystem;

namespace {
// A folder's "slices.json" gives its pictures' nine-patch borders by sprite name:
// {"ui/panel_dark": [left, bottom, right, top], ...}.
void ApplySliceBorders(Sprite& s, const std::optional<fs::path>& table) {
    if (!table) return;
    // Shared by all calls and keyed by path, so each table is parsed once and later edits to it
    // are not seen. A missing or malformed file is remembered too, as a value that is not an
    // object, and gives no borders.
    static std::map<std::string, nlohmann::json> read;
    auto [it, fresh] = read.try_emplace(table->string());
    if (fresh) {
        std::ifstream in(*table);
        it->second = nlohmann::json::parse(in, nullptr, false);
    }
    const nlohmann::json& j = it->second;
    if (!j.is_object()) return;
    auto entry = j.find(s.name);
    if (entry == j.end() || !entry->is_array() || entry->size() != 4 ||
        !std::all_of(entry->begin(), entry->end(), [](const auto& v) { return v.is_number(); }))
        return;
    const float w = s.rect.width, h = s.rect.height;
    // Each border is limited on its own: in a picture 32 wide, 40 becomes 32, while a left and a
    // right of 20 both stay.
    s.borderLeft = std::clamp((*entry)[0].get<float>(), 0.0f, w);
    s.borderBottom = std::clamp((*entry)[1].get<float>(), 0.0f, h);
    s.borderRight = std::clamp((*entry)[2].get<float>(), 0.0f, w);
    s.borderTop = std::clamp((*entry)[3].get<float>(), 0.0f, h);
}
}  // namespace

ResourceLibrary::ResourceLibrary(IPlatform& platform, fs::path folder)
    : platform(platform), folders{std::move(folder)} {}

ResourceLibrary::ResourceLibrary(IPlatform& platform, std::vector<fs::path> searchPath)
    : platform(platform), folders(std::move(searchPath)) {
    // The list must never be empty, since Resolve falls back to its first folder.
    if (folders.empty()) folders.emplace_back("data");
}

void ResourceLibrary::SetSearchPath(std::vector<fs::path> value) {
    if (value.empty()) value.emplace_back("data");
    // Assets already cached stay as they are; the new folders matter only for names not loaded
    // yet.
    folders = std::move(value);
}

std::optional<fs::path> ResourceLibrary::Resolve(std::string_view relative,
                                                 std::string_view extension) const {
    // Names must stay below the search folders, so empty, absolute and parent-relative ones are
    // refused. The ".." test compares whole path parts, so "a..b" is accepted.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path p = fs::path(std::string(relative));
    if (p.is_absolute()) return std::nullopt;
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    // Appends text without a separator and keeps existing dots: "ui/v1.2" with ".png" becomes
    // "ui/v1.2.png".
    if (!extension.empty()) p += std::string(extension);
    std::error_code ec;
    // The first folder that has the file wins, so earlier folders override later ones.
    for (const fs::path& folder : folders)
        if (fs::exists(folder / p, ec)) return folder / p;
    // Where it would be: callers that test for the file find it missing.
    return folders.front() / p;
}

std::optional<fs::path> ResourceLibrary::Find(std::string_view relative) const {
    // Resolve also returns paths that do not exist, hence the second check.
    auto full = Resolve(relative);
    std::error_code ec;
    if (!full || !fs::exists(*full, ec)) return std::nullopt;
    return full;
}

const Texture* ResourceLibrary::GetTexture(std::string_view path) {
    if (auto it = textures.find(path); it != textures.end()) return it->second.get();
    auto full = Resolve(path);
    std::optional<Texture> t = full ? platform.LoadTexture(full->string()) : std::nullopt;
    if (!t) {
        EngineLog::Warning("Texture not found: " + std::string(path));
        return nullptr;
    }
    // AddTexture uses the name as the cache key, so it must be the requested path or the next
    // lookup would miss.
    t->name = std::string(path);
    return &AddTexture(std::move(*t));
}

const SpriteAtlas* ResourceLibrary::GetAtlas(std::string_view name) {
    if (auto it = atlases.find(name); it != atlases.end()) return it->second.get();
    // An atlas supplied here takes precedence over a file and is not put in the cache, so the
    // manager is asked again each time.
    if (const SpriteAtlas* bound = SpriteAtlasManager::RequestAtlas(std::string(name))) return bound;
    auto full = Resolve(name, ".atlas.json");
    std::ifstream in(full ? *full : fs::path());
    if (!full || !in) {
        EngineLog::Warning("Sprite atlas not found: " + std::string(name));
        return nullptr;
    }
    // Parsing without exceptions turns bad JSON into a value that is not an object, which the next
    // test catches.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string() || !j.contains("sprites") ||
        !j["sprites"].is_object()) {
        EngineLog::Warning("Sprite atlas is not readable: " + std::string(name));
        return nullptr;
    }
    // The texture is named relative to the atlas: "ui/main" with "main.png" gives "ui/main.png".
    // The generic form uses forward slashes, so the cache key matches on every platform.
    const fs::path texturePath = fs::path(std::string(name)).parent_path() / j["texture"].get<std::string>();
    const Texture* texture = GetTexture(texturePath.generic_string());
    if (!texture) return nullptr;
    SpriteAtlas atlas;
    atlas.name = std::string(name);
    for (const auto& [spriteName, r] : j["sprites"].items()) {
        // [x, y, width, height] from the top-left, then optionally the nine-patch borders [left,
        // bottom, right, top].
        if (!r.is_array() || (r.size() != 4 && r.size() != 8) ||
            !std::all_of(r.begin(), r.end(), [](const auto& v) { return v.is_number(); }))
            continue;
        const float x = r[0], y = r[1], w = r[2], h = r[3];
        Sprite s;
        if (r.size() == 8) {
            s.borderLeft = std::clamp(r[4].get<float>(), 0.0f, w);
            s.borderBottom = std::clamp(r[5].get<float>(), 0.0f, h);
            s.borderRight = std::clamp(r[6].get<float>(), 0.0f, w);
            s.borderTop = std::clamp(r[7].get<float>(), 0.0f, h);
        }
        s.name = spriteName;
        s.resourceName = std::string(name) + "/" + spriteName;
        s.texture = texture;
        // The file measures y from the top, while rect measures from the bottom: in a texture 256
        // high, y 10 with height 20 becomes 226.
        s.rect = {x, static_cast<float>(texture->height) - y - h, w, h};
        atlas.sprites.emplace(spriteName, std::move(s));
    }
    return &AddAtlas(std::move(atlas));
}

// Tries the sprite cache, an atlas file named by the part before the last slash, a single picture,
// and last an atlas from SpriteAtlasManager. For "ui/icons/star" the atlas is "ui/icons" and the
// sprite "star".
const Sprite* ResourceLibrary::GetSprite(std::string_view name) {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second.get();
    const auto slash = name.rfind('/');
    if (slash != std::string_view::npos) {
        const std::string_view atlasName = name.substr(0, slash);
        // Checking for the file first avoids GetAtlas's warning when the prefix is just a folder.
        // Once the atlas file exists it decides the outcome: a sprite missing from it is not
        // searched for elsewhere.
        if (auto a = Resolve(atlasName, ".atlas.json"); a && fs::exists(*a)) {
            const SpriteAtlas* atlas = GetAtlas(atlasName);
            const Sprite* s = atlas ? atlas->GetSprite(name.substr(slash + 1)) : nullptr;
            if (!s) EngineLog::Warning("Sprite not found: " + std::string(name));
            return s;
        }
    }
    for (const char* ext : {".png", ".svg"}) {
        auto full = Resolve(name, ext);
        if (!full || !fs::exists(*full)) continue;
        const Texture* t = GetTexture(std::string(name) + ext);
        // A picture that exists but fails to load ends the search, so a broken .png does not fall
        // back to the .svg.
        if (!t) break;
        Sprite s;
        s.name = std::string(name);
        s.resourceName = s.name;
        s.texture = t;
        s.rect = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
        // The prefix keeps its slash because Resolve only appends text: "ui/" becomes
        // "ui/slices.json". The table is looked up by the full sprite name.
        if (slash != std::string_view::npos)
            ApplySliceBorders(s, Resolve(name.substr(0, slash + 1), "slices.json"));
        return &AddSprite(std::move(s));
    }
    if (slash != std::string_view::npos)
        if (const SpriteAtlas* bound = SpriteAtlasManager::RequestAtlas(std::string(name.substr(0, slash))))
            if (const Sprite* s = bound->GetSprite(name.substr(slash + 1))) return s;
    EngineLog::Warning("Sprite not found: " + std::string(name));
    return nullptr;
}

const AudioClip* ResourceLibrary::GetClip(std::string_view path) {
    if (auto it = clips.find(path); it != clips.end()) return it->second.get();
    auto full = Resolve(path);
    std::optional<AudioClip> c = full ? platform.Audio().LoadClip(full->string()) : std::nullopt;
    if (!c) {
        EngineLog::Warning("Audio clip not found: " + std::string(path));
        return nullptr;
    }
    c->name = std::string(path);
    return &AddClip(std::move(*c));
}

const Font* ResourceLibrary::GetFont(std::string_view name) {
    if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
    std::vector<fs::path> candidates;
    // Files in the search folders come before system fonts. Resolve may return paths that do not
    // exist; the loop below skips them.
    for (const char* ext : {".ttf", ".otf"})
        if (auto p = Resolve(std::string("fonts/") + std::string(name), ext)) candidates.push_back(*p);
    // These paths bypass Resolve and its checks, so only a bare file name may be joined to the
    // system folders.
    if (name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos) {
        for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/noto/"})
            for (const char* ext : {".ttf", ".otf"})
                candidates.push_back(fs::path(dir) / (std::string(name) + ext));
    }
    for (const auto& c : candidates) {
        if (!fs::exists(c)) continue;
        // A file that cannot be loaded is passed over for the next candidate.
        if (auto f = platform.LoadFont(std::string(name), c.string())) {
            auto owned = std::make_unique<Font>(std::move(*f));
            const Font* out = owned.get();
            fonts.emplace(std::string(name), std::move(owned));
            return out;
        }
    }
    EngineLog::Warning("Font not found: " + std::string(name));
    return nullptr;
}

const Texture& ResourceLibrary::AddTexture(Texture texture) {
    auto owned = std::make_unique<Texture>(std::move(texture));
    // A new name creates an empty slot, while a known one yields the object to replace.
    auto& slot = textures[owned->name];
    // Sprites hold plain pointers to their texture, so the old one must outlive its replacement. A
    // shared_ptr remembers how to delete its object, which lets one list own every kind of asset.
    if (slot) retired.push_back(std::shared_ptr<Texture>(std::move(slot)));
    slot = std::move(owned);
    return *slot;
}

const Sprite& ResourceLibrary::AddSprite(Sprite sprite) {
    // The cache key is resourceName, so sprites that share a name can coexist if their resource
    // names differ.
    if (sprite.resourceName.empty()) sprite.resourceName = sprite.name;
    auto owned = std::make_unique<Sprite>(std::move(sprite));
    auto& slot = sprites[owned->resourceName];
    if (slot) retired.push_back(std::shared_ptr<Sprite>(std::move(slot)));
    slot = std::move(owned);
    return *slot;
}

const AudioClip& ResourceLibrary::AddClip(AudioClip clip) {
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    auto& slot = clips[owned->name];
    if (slot) retired.push_back(std::shared_ptr<AudioClip>(std::move(slot)));
    slot = std::move(owned);
    return *slot;
}

const SpriteAtlas& ResourceLibrary::AddAtlas(SpriteAtlas atlas) {
    auto owned = std::make_unique<SpriteAtlas>(std::move(atlas));
    auto& slot = atlases[owned->name];
    // Sprites handed out from the old atlas belong to it, so it is kept as well.
    if (slot) retired.push_back(std::shared_ptr<SpriteAtlas>(std::move(slot)));
    slot = std::move(owned);
    return *slot;
}

namespace {
std::uint32_t U32(const unsigned char* p) {
    // Reads little-endian whatever the host's byte order. The top byte is widened to unsigned
    // first, since a value of 128 or more would not fit a signed int after the shift.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

// Walks the chunks after the 12-byte header, takes the layout from "fmt " and returns at the first
// "data" chunk. Truncated files, unsupported formats and files without sample data give no clip.
std::optional<AudioClip> ReadWaveFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint32_t size = U32(&b[pos + 4]);
        const std::size_t body = pos + 8;
        // Comparing with the bytes left, instead of adding size to body, cannot overflow; the loop
        // condition ensures body is within the file.
        if (size > b.size() - body) return std::nullopt;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
            format = U16(&b[body]);
            channels = U16(&b[body + 2]);
            rate = static_cast<int>(U32(&b[body + 4]));
            bits = U16(&b[body + 14]);
            // 0xFFFE marks the extensible layout, where the actual format code sits at offset 24
            // of the chunk.
            if (format == 0xFFFE && size >= 26) format = U16(&b[body + 24]);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            // Channels and rate are still zero if no "fmt " chunk came first, so that order is
            // required. Format 1 is integer PCM and 3 is floating point.
            if (channels <= 0 || rate <= 0 || (format != 1 && format != 3)) return std::nullopt;
            const int bytes = bits / 8;
            if (bytes < 1 || bytes > 4 || (format == 3 && bytes != 4)) return std::nullopt;
            // A trailing partial frame is dropped: 10 bytes of 16-bit stereo hold 2 frames of 4
            // bytes.
            const std::size_t frames = size / static_cast<std::size_t>(bytes * channels);
            AudioClip clip;
            clip.frequency = rate;
            clip.channels = channels;
            clip.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* s = &b[body + (f * channels + c) * bytes];
                    float v = 0;
                    if (format == 3) {
                        std::uint32_t u = U32(s);
                        std::memcpy(&v, &u, 4);
                    } else if (bytes == 1) {
                        // 8-bit samples are unsigned with silence at 128, so 0 maps to -1 and 255
                        // to about 0.99.
                        v = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
                    } else if (bytes == 2) {
                        v = static_cast<float>(static_cast<std::int16_t>(U16(s))) / 32768.0f;
                    } else if (bytes == 3) {
                        // The three bytes fill the top of a 32-bit integer, and the shift back
                        // down copies the sign: FF FF FF becomes -1, not 16777215.
                        const std::int32_t x =
                            static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) | (s[2] << 24)) >> 8;
                        v = static_cast<float>(x) / 8388608.0f;
                    } else {
                        v = static_cast<float>(static_cast<std::int32_t>(U32(s))) / 2147483648.0f;
                    }
                    sum += v;
                }
                // Channels are averaged into one value per frame, which keeps the mix within the
                // range of its inputs; clip.channels still records the source's count.
                clip.samples[f] = sum / static_cast<float>(channels);
            }
            // Length is in seconds: 22050 frames at 44100 per second give 0.5.
            clip.length = static_cast<float>(frames) / static_cast<float>(rate);
            return clip;
        }
        // Chunks are padded to an even length, so a size of 5 takes up 6 bytes; without this step
        // the next header would be read one byte early.
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace oudiro
