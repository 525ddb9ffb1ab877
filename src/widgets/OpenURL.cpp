#include "widgets/OpenURL.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"

namespace oudiro {

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string OpenURL::GetUrl() const {
    const std::string& own = runningOnAndroid ? androidUrl : iOSUrl;
    return Trimmed(own.empty() ? defaultUrl : own);
}

void OpenURL::Awake() {
    if (hideIfNoUrl && GetUrl().empty()) Object().SetActive(false);
}

bool OpenURL::Open(const std::string& url) {
    if (!IPlatform::IsOpenableUrl(url)) {
        EngineLog::Error("Invalid url: " + url);
        return false;
    }
    return Engine::Current().Platform().OpenUrl(url);
}

}  // namespace oudiro
