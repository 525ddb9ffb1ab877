/*
 * Fills a popup with an announcement or an inbox message and marks the record read when the popup
 * goes from shown to hidden. The setters keep the record, since Hide needs it later and OnEnable
 * uses it to load the picture again. Marking goes first to the local record, then to the backend
 * service if there is one.
 */
#include "social/AnnouncementPopup.h"

#include "client/Services.h"
#include "cloud/social/MessagesService.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextExtensions.h"
#include "widgets/RawImageExtensions.h"

namespace oudiro {

namespace {

ICloudService* CloudOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud.get();
}

}  // namespace

void AnnouncementPopup::SetAnnouncement(std::shared_ptr<Announcement> announcement) {
    currentAnnouncement = std::move(announcement);
    // Null clears the record, so Hide has no announcement to mark; the widgets keep their last
    // content.
    if (!currentAnnouncement) return;
    if (Text* t = title.Get())
        TranslateUtility::SetPreTranslatedText(*t, currentAnnouncement->titleLocalized(), true);
    if (FeltboxTextField* m = messageText.Get())
        TextExtensions::SetMultilingualText(*m, currentAnnouncement->messageLocalized(),
                                            AlignmentType::DontChange, true, true);
    const bool picture = HasPicture(*currentAnnouncement);
    // Set both ways: a picture left from an earlier announcement is hidden when this one has none.
    if (Image* image = rawImage.Get()) image->Object().SetActive(picture);
    if (picture) LoadPicture();
}

void AnnouncementPopup::SetMessage(std::shared_ptr<InboxMessage> message) {
    currentMessage = std::move(message);
    if (!currentMessage) return;
    if (FeltboxTextField* m = messageText.Get()) {
        TextExtensions::SetMultilingualText(*m, currentMessage->messageLocalized(), AlignmentType::DontChange,
                                            true, true);
        m->Object().SetActive(true);
    }
    if (Text* t = title.Get()) t->SetText("Message");
    if (Image* image = rawImage.Get()) image->Object().SetActive(false);
}

void AnnouncementPopup::OnEnable() {
    Popup::OnEnable();
    if (currentAnnouncement && HasPicture(*currentAnnouncement)) LoadPicture();
}

void AnnouncementPopup::LoadPicture() {
    Image* image = rawImage.Get();
    if (!image || !currentAnnouncement) return;
    RawImageExtensions::DownloadAndSetImage(*image, currentAnnouncement->linkURL, MAX_IMAGE_HEIGHT, true);
}

void AnnouncementPopup::Hide() {
    // Read before the base call hides the popup; a second Hide then stops below and marks nothing
    // twice.
    const bool wasShown = isVisible();
    Popup::Hide();
    if (!wasShown) return;
    ICloudService* cloud = CloudOrNull();
    if (currentAnnouncement) {
        currentAnnouncement->isRead = true;
        // The answer is ignored; the local flag is already set.
        if (IAnnouncementService* a = cloud ? cloud->Announcements() : nullptr)
            a->MarkAsRead(currentAnnouncement, true, [](TypedAPIResponse<Announcement>&) {});
    }
    if (currentMessage) {
        currentMessage->isRead(true);
        if (IMessagesService* m = cloud ? cloud->Messages() : nullptr) m->MarkAsRead(*currentMessage);
    }
}

}  // namespace oudiro
