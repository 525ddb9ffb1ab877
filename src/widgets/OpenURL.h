#pragma once

#include <string>

#include "engine/Component.h"

namespace oudiro {

// A link: opens the address for the running platform outside the application.
class OpenURL : public Component {
public:
    std::string iOSUrl;
    std::string androidUrl;
    std::string defaultUrl;
    bool hideIfNoUrl = false;
    // Whether the platform's address is the Android one; every other platform takes the iOS one.
    static inline bool runningOnAndroid = false;

    std::string GetUrl() const;
    void Open() { Open(GetUrl()); }
    // Only http, https and mailto addresses leave the application; anything else is logged as
    // "Invalid url: " and opened nowhere.
    static bool Open(const std::string& url);

protected:
    void Awake() override;
};

}  // namespace oudiro
