/*
 * Shows the advert popup, fills it with a picture and link, and closes it on either button.
 * ShowBanner creates the popup, and SetBanner must follow to supply the content.
 */
#include "clientplatform/InHouseAdBanner.h"

#include "clientplatform/PushNotificationsService.h"
#include "engine/Engine.h"

namespace oudiro {

InHouseAdBanner& InHouseAdBanner::ShowBanner() {
    return Loomwork::View::ShowPopup<InHouseAdBanner>();
}

void InHouseAdBanner::OnCreated() {
    Popup::OnCreated();
    // The handlers hold a weak reference, so a click arriving after the banner is gone does
    // nothing.
    WeakRef<InHouseAdBanner> self = MakeWeak(this);
    if (Button* b = bannerButton.Get())
        bannerClick = b->onClick.Add([self] {
            if (auto* banner = self.Get()) banner->OnClick();
        });
    if (Button* b = closeButton.Get())
        closeClick = b->onClick.Add([self] {
            if (auto* banner = self.Get()) banner->OnClose();
        });
}

void InHouseAdBanner::SetBanner(const Texture& texture, const std::string& adUrl) {
    // The link is stored before the image check, so a tap works even without an image element.
    url = adUrl;
    Image* display = bannerTex.Get();
    if (!display) return;
    ResourceLibrary& resources = Engine::Current().Resources();
    const Texture& kept = resources.AddTexture(texture);
    Sprite sprite;
    sprite.name = "InHouseAd/" + texture.name;
    sprite.resourceName = sprite.name;
    // Points at the library's texture rather than the caller's argument, which may not outlive
    // this call.
    sprite.texture = &kept;
    sprite.rect = Rect{0, 0, static_cast<float>(kept.width), static_cast<float>(kept.height)};
    display->sprite = &resources.AddSprite(std::move(sprite));
    display->preserveAspect = true;
}

void InHouseAdBanner::OnClick() {
    OpenWebLink(url);
    OnClose();
}

void InHouseAdBanner::OnClose() {
    // Set before Close so that the flag is already in place when hiding begins.
    destroyAfterHiding = true;
    Close();
}

}  // namespace oudiro
