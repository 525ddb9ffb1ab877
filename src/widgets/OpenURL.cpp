#include "widgets/OpenURL.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"

namespace oudiro {

namespace {
std::string Trimmed(const std::string& s) {
    const auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t b = 0, e = s.size();
    while (b < e && space(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && space(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The refused text as it is logged: control characters would forge lines of the log.
std::string Printable(const std::string& s) {
    std::string out = s.substr(0, 512);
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

void OpenURL::Open(const std::string& url) {
    if (!IPlatform::IsOpenableUrl(url)) {
        EngineLog::Error("Invalid url: " + Printable(url));
        return;
    }
    Engine::Current().Platform().OpenUrl(url);
}

void OpenURL::Awake() {
    if (hideIfNoUrl && GetUrl().empty()) Object().SetActive(false);
}

}  // namespace oudiro
