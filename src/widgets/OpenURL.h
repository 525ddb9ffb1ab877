#pragma once

#include <string>

#include "engine/Component.h"

namespace oudiro {

// A link: opens its address outside the application. Only http, https and mailto addresses are
// opened; anything else is logged as "Invalid url: " with the text.
class OpenURL : public Component {
public:
    std::string iOSUrl;
    std::string androidUrl;
    std::string defaultUrl;
    bool hideIfNoUrl = false;

    // The address for the running platform (the Android one on Android, the other one elsewhere),
    // else the default one, trimmed.
    std::string GetUrl() const;
    void Open() const { Open(GetUrl()); }
    static void Open(const std::string& url);

protected:
    void Awake() override;
};

}  // namespace oudiro
