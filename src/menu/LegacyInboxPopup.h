#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/social/MessagesService.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/LoadingView.h"

namespace oudiro {

// One inbox row: an announcement or a message (exactly one), its text and age, read or unread.
class LegacyInboxCell : public Component {
public:
    WeakRef<Button> button;
    WeakRef<Text> messageText;
    WeakRef<Text> ageText;
    WeakRef<EngineObject> divider;
    Color readColor{1, 1, 1, 1};
    Color unreadColor{1, 1, 1, 1};
    WeakRef<EngineObject> readIcon, unreadIcon;
    WeakRef<EngineObject> readGiftIcon, unreadGiftIcon;

    void Initialize(std::shared_ptr<Announcement> announcement);
    void Initialize(std::shared_ptr<InboxMessage> message);
    void SetTextAndDate(const std::string& text, DateTime createdAt, bool fixRTLString);
    void SetIsReadStatus(bool isRead);
    void ShowDivider(bool shown);
    void SetColor(Color color);

    DateTime CreatedAt() const;
    const std::shared_ptr<Announcement>& announcement() const { return _announcement; }
    const std::shared_ptr<InboxMessage>& message() const { return _message; }

    // The row's tap, set by the popup.
    std::function<void(LegacyInboxCell&)> onSelected;

protected:
    void Awake() override;

private:
    std::shared_ptr<Announcement> _announcement;
    std::shared_ptr<InboxMessage> _message;
    ScopedSubscription click;
};

// The menu's inbox: announcements and the gifts and direct messages this inbox handles, in one
// column, newest first (rows of equal dates keep their pool order). A tap opens an announcement,
// claims a gift or shows a direct message.
class LegacyInboxPopup : public Loomwork::Popup, public Loomwork::IObjectPoolProvider<LegacyInboxCell*> {
public:
    WeakRef<LegacyInboxCell> cellPrefab;
    WeakRef<EngineObject> grid;
    WeakRef<LoadingPanel> loading;

    // The rows as shown, top first.
    std::vector<LegacyInboxCell*> Rows() const;
    void OnMessageOrAnnouncementSelected(LegacyInboxCell& cell);

    LegacyInboxCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(LegacyInboxCell* obj) override;
    void OnPoolWillPool(LegacyInboxCell* obj) override;

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void OnAnnouncementsLoaded(const std::shared_ptr<AnnouncementList>& announcements);
    void OnMessagesLoaded(const std::shared_ptr<InboxMessageList>& messages);
    void SortAllCells();
    // Shows a message's rows as it now stands (a claim just made), whether or not the list is held.
    void RefreshMessageRows(const std::shared_ptr<InboxMessage>& message);
    void ProcessMessageAction(const std::shared_ptr<InboxMessage>& message, const InboxMessageAction& action);

    std::unique_ptr<Loomwork::ObjectPool<LegacyInboxCell*>> cellPool;
    std::vector<LegacyInboxCell*> announcementCells;
    std::vector<LegacyInboxCell*> messageCells;
    CloudCachedObject<AnnouncementList>::Callback announcementsBound;
    CloudCachedObject<InboxMessageList>::Callback messagesBound;
    IAnnouncementService* announcementService = nullptr;  // services live as long as the application
    IMessagesService* messagesService = nullptr;
};

}  // namespace oudiro
