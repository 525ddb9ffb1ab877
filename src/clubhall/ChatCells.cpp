/*
 * Fills the two kinds of line in the chat list from a record and works out what each label shows.
 * Both Set methods copy the record into the cell first, and the cell's timestamp and the chat
 * line's later age refresh read that copy. Every widget is reached through a weak reference and
 * skipped when absent, so a template may leave parts out.
 */
#include "clubhall/ChatCells.h"

#include <chrono>

#include "appservices/DateTimeUtility.h"
#include "appservices/NetworkTime.h"
#include "cloud/progression/LevelService.h"
#include "clubhall/ClubhallRules.h"
#include "clubhall/ClubhallServices.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextCounterExtensions.h"
#include "translation/TextExtensions.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// Read back from the layout's toggle, which Set turns on for another sender; a cell without the
// layout counts as not mirrored.
bool ChatMessageCell::isMirrored() const {
    const LocalizedLayout* l = chatBoxLayout.Get();
    return l && l->isToggled();
}

void ChatMessageCell::Set(const ChatMessage& chatMessage, const ISuperThinProfile& sender,
                          const std::string& roleName) {
    message = chatMessage;
    if (Text* t = nameLabel.Get()) PlayerPanelSources::SetName(*t, sender.friendlyUserName());
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, sender.avatarID());
    if (Text* t = messageLabel.Get())
        TextExtensions::SetMultilingualText(*t, chatMessage.messageText, AlignmentType::AutoSet, true, true);
    if (Text* t = roleLabel.Get()) TranslateUtility::SetPreTranslatedText(*t, roleName, true);
    if (Text* t = levelLabel.Get()) {
        // Without a cloud or level service the label shows 0, so a reused cell does not keep the
        // last sender's level.
        ICloudService* cloud = ClubhallServices::Cloud();
        ILevelService* levels = cloud ? cloud->LevelService() : nullptr;
        t->SetText(std::to_string(levels ? levels->GetLevelRecord(sender.xp()).level : 0));
    }
    UpdateTimeAgo();
    // The flag is passed both ways, so a cell reused for the player's own line flips back.
    const bool other = chatMessage.senderUserID != ClubhallServices::CurrentUserID();
    if (LocalizedLayout* l = chatBoxLayout.Get()) l->ToggleComponentAndChildren(other);
    if (LocalizedLayout* l = avatarLayout.Get()) l->ToggleComponentAndChildren(other);
}

void ChatMessageCell::UpdateTimeAgo() {
    Text* t = messageAge.Get();
    if (!t) return;
    // Both times are taken to UTC before the ticks are subtracted. A message 90 seconds old gives
    // 90; one stamped 2 seconds ahead of the server clock gives -2 and is shown as 0.
    const double seconds = static_cast<double>(NetworkTime::ServerTime().ToUniversalTime().ticks -
                                               message.timestamp.ToUniversalTime().ticks) /
                           DateTime::TicksPerSecond;
    TextCounterExtensions::SetTimerLabel(*t, seconds < 0 ? 0 : seconds, CountdownFormat::Words, "ago");
}

void ChatEventCell::Set(const ClubhallMessage& eventMessage) {
    message = eventMessage;
    if (PlayerBadge* b = clubhallBadge.Get()) b->Object().SetActive(false);
    if (StaticAvatar* a = playerAvatar.Get()) a->Object().SetActive(false);
    if (Text* t = text.Get()) {
        IClubhallService* service = ClubhallServices::Clubhalls();
        auto clubhall = service ? service->currentClubhall() : nullptr;
        ClubhallServices::SetPlayerText(*t, ClubhallRules::EventText(eventMessage, clubhall.get()));
    }
    // The age is written once, at fill time; the chat cell's can be renewed through UpdateTimeAgo.
    if (Text* t = messageAge.Get()) t->SetText(DateTimeUtility::ToRelativeStringDate(eventMessage.timestamp));
}

}  // namespace oudiro
