#include "text/TextConvert.h"

#include <unicode/ustring.h>

#include <limits>

namespace oudiro {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string result;
    if (utf8.empty() || utf8.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return result;
    // A UTF-8 byte never yields more than one UTF-16 unit.
    result.resize(utf8.size());
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), kReplacement, nullptr, &error);
    result.resize(U_FAILURE(error) ? 0 : static_cast<size_t>(length));
    return result;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string result;
    if (utf16.empty() || utf16.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 3))
        return result;
    // A UTF-16 unit never yields more than three UTF-8 bytes (a pair yields four for two units).
    result.resize(utf16.size() * 3);
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length,
                       reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
                       kReplacement, nullptr, &error);
    result.resize(U_FAILURE(error) ? 0 : static_cast<size_t>(length));
    return result;
}

}  // namespace oudiro
