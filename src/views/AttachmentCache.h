#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "views/PersistentObject.h"

namespace oudiro::Loomwork {

// Local copies of downloaded ticket attachments: web address -> file in "ticket_attachments" of
// the persistent data folder, indexed in the file "AttachmentCache". An indexed path outside the
// attachment folder is never handed out.
//
//   if (auto path = AttachmentCache::Instance().TryGetCachedLocalFile(url)) Load("file://" + *path);
//   AttachmentCache::Instance().CacheLocalFile(url, bytes); AttachmentCache::Save();
class AttachmentCache : public PersistentObject<AttachmentCache> {
public:
    const std::map<std::string, std::string>& cacheIndex() const { return index; }
    std::string CachePath() const;

    std::optional<std::string> TryGetCachedLocalFile(const std::string& attachmentUrl) const;
    std::string CacheLocalFile(const std::string& attachmentUrl,
                               const std::vector<std::uint8_t>& attachmentData);

    // A new random GUID, 36 characters in lower-case hexadecimal.
    static std::string NewGuid();

    friend void to_json(nlohmann::json& j, const AttachmentCache& c);
    friend void from_json(const nlohmann::json& j, AttachmentCache& c);

private:
    bool InsideCacheFolder(const std::string& path) const;
    std::map<std::string, std::string> index;
};

}  // namespace oudiro::Loomwork
