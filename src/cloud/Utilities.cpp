/*
 * Stateless helpers for the cloud code and its screens: reading ids out of URLs, making and
 * recognising guest names, formatting short texts, hashing JSON and two small operations on engine
 * objects. They share no data, and apart from a few that build on each other, such as CompareUrls
 * on UrlToID, they can be used in any order.
 */
#include "cloud/Utilities.h"

#include <nettle/md5.h>
#include <sodium.h>

#include <cctype>
#include <limits>
#include <stdexcept>

#include "cloud/records/AccountRecords.h"
#include "cloud/records/VenueRecords.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "runtime/StringFormattingExtensions.h"

namespace oudiro {

namespace {
std::string Md5Hex(std::string_view text) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The high half of each byte comes first and leading zeros are kept, so 10 is written "0a" and
    // the text has 32 digits.
    for (std::uint8_t b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}
}  // namespace

std::int32_t Utilities::UrlToID(std::string_view url) {
    // The scan runs backwards: it skips what follows the last digit, then walks to the start of
    // that run. "/api/user/42/" gives 42, and "/v2/user/" gives 2.
    std::size_t end = url.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(url[end - 1]))) --end;
    if (end == 0) return -1;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(url[begin - 1]))) --begin;
    std::int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        value = value * 10 + (url[i] - '0');
        // Checked after each digit, so the 64-bit value is stopped long before it could overflow
        // itself.
        if (value > std::numeric_limits<std::int32_t>::max())
            throw std::out_of_range("The id is too large for an int32");
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t Utilities::UrlToID(const std::string* url) {
    if (!url) {
        EngineLog::Error("supplied url is null");
        return -1;
    }
    return UrlToID(std::string_view(*url));
}

bool Utilities::CompareUrls(std::string_view url1, std::string_view url2) {
    // Only the ids count, not the rest of the path: "/user/7/" equals "/venue/7/", and two URLs
    // without digits are equal as well, both being -1.
    return UrlToID(url1) == UrlToID(url2);
}

std::vector<std::int32_t> Utilities::AccountsToIDs(const std::vector<const ThinAccount*>& accounts) {
    std::vector<std::int32_t> ids;
    ids.reserve(accounts.size());
    // A null account gives 0, so the ids keep the positions of the accounts.
    for (const ThinAccount* account : accounts) ids.push_back(account ? account->userID : 0);
    return ids;
}

std::string Utilities::NewGuestSecret() {
    // sodium_init answers 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0) throw std::runtime_error("The secure random generator is not available");
    std::uint8_t bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * sizeof bytes);
    for (std::uint8_t b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    // Wipes the raw bytes with a call the compiler may not drop, as it could drop a plain memset
    // before the return.
    sodium_memzero(bytes, sizeof bytes);
    return out;
}

bool Utilities::isGuest(std::string_view userName) {
    const std::size_t n = userName.size();
    // Names of nine to eleven characters are not taken for guests, even when all are hexadecimal.
    if (!(n == 8 || n == 12 || n >= 13)) return false;
    for (unsigned char c : userName)
        if (!std::isxdigit(c)) return false;
    return true;
}

std::string Utilities::MakeGuestName(std::int32_t userId) {
    return "Guest-" + std::to_string(userId);
}

std::string Utilities::MakeFriendlyUserName(std::string_view userName, std::int32_t userId) {
    return isGuest(userName) ? MakeGuestName(userId) : std::string(userName);
}

std::string Utilities::GetTimespanString(TimeSpan span) {
    // Seconds are cut off, not rounded, and hours do not roll over into days: 90 minutes 59
    // seconds gives "1:30" and 25 hours give "25:0".
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(span).count();
    const auto hours = minutes >= 60 ? minutes / 60 : 0;
    const auto rest = minutes >= 60 ? minutes % 60 : minutes;
    return std::to_string(hours) + ":" + std::to_string(rest);
}

std::string Utilities::PrettifyBytesString(std::int32_t bytes) {
    // The limits belong to the smaller unit: 1024 gives "1024 bytes", 1025 gives "1.00 KB" and
    // 1536 gives "1.50 KB".
    if (bytes <= 1024) return StringFormattingExtensions::Format("{0} bytes", bytes);
    double kb = bytes / 1024.0;
    if (kb <= 1024) return fmt::format("{:.2f} KB", kb);
    double mb = kb / 1024.0;
    if (mb <= 1024) return fmt::format("{:.2f} MB", mb);
    return fmt::format("{:.2f} GB", mb / 1024.0);
}

std::string Utilities::GenerateHashFromJsonObject(const CloudJson& value) {
    // Invalid UTF-8 in a string is replaced while dumping; the default handling would throw
    // instead.
    return Md5Hex(value.dump(-1, ' ', false, CloudJson::error_handler_t::replace));
}

std::string Utilities::ColorizeString(std::string_view text) {
    return "<color=blue>" + std::string(text) + "</color>";
}

bool Utilities::DidPassValidation(const StartVenueResponse& response, const ThinAccount& account) {
    for (std::int32_t id : response.failedUserIDs)
        if (id == account.userID) return false;
    return true;
}

void Utilities::FadeOutAndDeactivate(CanvasGroup& group, float seconds) {
    EngineObject& object = group.Object();
    if (!object.ActiveSelf()) return;
    // The object may be destroyed while the fade runs, so the callback asks the watch before it
    // touches the captured reference.
    LivenessWatch watch = object.Watch();
    Tweens::Fade(group, 0, seconds).OnComplete([&object, watch] {
        if (watch.IsAlive()) object.SetActive(false);
    });
}

void Utilities::DestroyAllChildren(RectTransform& transform) {
    // A copy: destroying takes a child out of the list.
    std::vector<EngineObject*> children = transform.Object().Children();
    for (EngineObject* child : children) child->Destroy();
}

}  // namespace oudiro
