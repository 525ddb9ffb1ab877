#pragma once

#include <memory>

#include "cloud/records/SocialRecords.h"
#include "engine/ui/Graphic.h"
#include "translation/FeltboxTextField.h"
#include "views/Popup.h"

namespace oudiro {

// One announcement of the backend (title, text in the interface language and a picture when it
// has a link of more than two characters), or an inbox message under the title "Message". Any
// hiding marks what it shows read.
//
//   View::ShowPopup<AnnouncementPopup>().SetAnnouncement(announcement);
class AnnouncementPopup : public Loomwork::Popup {
public:
    static constexpr float MAX_IMAGE_HEIGHT = 640.0f;

    WeakRef<Text> title;
    WeakRef<FeltboxTextField> messageText;
    WeakRef<Image> rawImage;

    std::shared_ptr<Announcement> currentAnnouncement;
    std::shared_ptr<InboxMessage> currentMessage;

    void SetAnnouncement(std::shared_ptr<Announcement> announcement);
    void SetMessage(std::shared_ptr<InboxMessage> message);
    void Hide() override;

    static bool HasPicture(const Announcement& announcement) { return announcement.linkURL.size() > 2; }

protected:
    // Each activation asks for the picture again (from the cache once downloaded).
    void OnEnable() override;

private:
    void LoadPicture();
};

}  // namespace oudiro
