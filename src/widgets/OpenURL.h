#pragma once

#include <string>

#include "engine/Component.h"

namespace oudiro {

// A link: opens the address for the running platform outside the game. Only http, https and
// mailto addresses are opened; anything else is logged as "Invalid url: " and ignored.
class OpenURL : public Component {
public:
    std::string iOSUrl;
    std::string androidUrl;
    std::string defaultUrl;
    bool hideIfNoUrl = false;

    // This platform's address (a desktop is not Android), else the default, trimmed.
    std::string GetUrl() const;
    void Open() { Open(GetUrl()); }
    // False when the address was refused.
    static bool Open(const std::string& url);

protected:
    void Awake() override;
};

}  // namespace oudiro
