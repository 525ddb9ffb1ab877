/*
 * Chooses a link for the platform the code is built for and passes it on only if
 * IPlatform::IsOpenableUrl accepts it. Awake applies the same choice to hide an object without a
 * link.
 */
#include "widgets/OpenURL.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/IPlatform.h"

namespace oudiro {
namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace ends here, so the length below is computed only when both
    // ends exist.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A refused address is logged, but never with characters that could forge a log line.
std::string Printable(const std::string& s) {
    std::string out = s.substr(0, 512);
    // The unsigned cast matters where char is signed: UTF-8 bytes above 0x7F would otherwise be
    // negative and be replaced too.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

std::string OpenURL::GetUrl() const {
#if defined(__ANDROID__)
    const std::string& platformUrl = androidUrl;
#else
    const std::string& platformUrl = iOSUrl;
#endif
    return Trimmed(platformUrl.empty() ? defaultUrl : platformUrl);
}

bool OpenURL::Open(const std::string& url) {
    if (!IPlatform::IsOpenableUrl(url)) {
        EngineLog::Error("Invalid url: " + Printable(url));
        return false;
    }
    return Engine::Current().Platform().OpenUrl(url);
}

void OpenURL::Awake() {
    if (hideIfNoUrl && GetUrl().empty()) Object().SetActive(false);
}

}  // namespace oudiro
