#pragma once

#include <string>

#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/Popup.h"

namespace oudiro {

// The in-house advert popup: the campaign's picture; a tap opens the campaign's link (http(s)
// only) and closes it, the close button closes it without opening anything.
class InHouseAdBanner : public Loomwork::Popup {
public:
    WeakRef<Image> bannerTex;
    WeakRef<Button> bannerButton;
    WeakRef<Button> closeButton;
    std::string url;

    static InHouseAdBanner& ShowBanner();
    void SetBanner(const Texture& texture, const std::string& adUrl);
    void OnClick();
    void OnClose();

protected:
    void OnCreated() override;

private:
    ScopedSubscription bannerClick, closeClick;
};

}  // namespace oudiro
