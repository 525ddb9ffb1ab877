#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "appservices/TimeSpan.h"
#include "cloud/CloudJson.h"

namespace oudiro {

class CanvasGroup;
class RectTransform;
class ThinAccount;
struct StartVenueResponse;

// Helpers of the cloud client: ids from resource URLs, guest names and passwords, small texts.
class Utilities {
public:
    // The value of the last run of decimal digits; -1 without a digit; an absent url logs
    // "supplied url is null" and gives -1. A run too long for an int32 throws std::out_of_range.
    static std::int32_t UrlToID(std::string_view url);
    static std::int32_t UrlToID(const std::string* url);
    static bool CompareUrls(std::string_view url1, std::string_view url2);
    // The accounts' user ids, in order.
    static std::vector<std::int32_t> AccountsToIDs(const std::vector<const ThinAccount*>& accounts);
    // A new guest password: 32 random bytes from the system's secure generator, as 64 lower-case
    // hexadecimal digits. Made once per device and kept in the encrypted preferences; nothing
    // about it can be derived from the guest's name.
    static std::string NewGuestSecret();
    // 8 or 12 characters, or 13 and more, all hexadecimal digits.
    static bool isGuest(std::string_view userName);
    static std::string MakeGuestName(std::int32_t userId);
    static std::string MakeFriendlyUserName(std::string_view userName, std::int32_t userId);
    // "1:30" for 90 minutes; minutes without leading zeros ("0:5").
    static std::string GetTimespanString(TimeSpan span);
    static std::string PrettifyBytesString(std::int32_t bytes);
    // The lower-case hex MD5 of the value's compact JSON text.
    static std::string GenerateHashFromJsonObject(const CloudJson& value);
    static std::string ColorizeString(std::string_view text);
    // False when the venue-start check failed the account's user.
    static bool DidPassValidation(const StartVenueResponse& response, const ThinAccount& account);
    // When the group's object is itself active: fades the group out over the seconds, then
    // deactivates the object; otherwise nothing.
    static void FadeOutAndDeactivate(CanvasGroup& group, float seconds);
    // Destroys the object of every direct child of the transform.
    static void DestroyAllChildren(RectTransform& transform);
    template <class T, class F>
    static auto ExtractArray(const std::vector<T>& items, F function) {
        std::vector<decltype(function(items.front()))> out;
        out.reserve(items.size());
        for (const auto& item : items) out.push_back(function(item));
        return out;
    }
};

}  // namespace oudiro
