#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "cloud/records/SocialRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "translation/FeltboxTextField.h"
#include "views/Popup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// A gift of coins or gems from another player, with its claim button.
class InboxGiftCell : public Component {
public:
    PlayerPanelWithClubhall playerPanel;
    WeakRef<Text> timeAgo;
    WeakRef<Text> messageText;
    WeakRef<EngineObject> coinsPanel;
    WeakRef<EngineObject> gemsPanel;
    WeakRef<Text> coinsValue;
    WeakRef<Text> gemsValue;
    WeakRef<Button> claimButton;

    std::optional<InboxMessageAction> claimAction;

    void SetMessage(std::shared_ptr<InboxMessage> message);
    void Claim();
    const std::shared_ptr<InboxMessage>& message() const { return _message; }

protected:
    void Awake() override;

private:
    std::shared_ptr<InboxMessage> _message;
    ScopedSubscription claimClick;
};

// The moderators' warnings and punishments of one day, kind and sub kind in one cell: each
// message only adds its parts.
class InboxWarningPunishmentCell : public Component {
public:
    WeakRef<Image> messageImage;
    WeakRef<Text> timeAgo;
    WeakRef<Text> messageText;
    WeakRef<EngineObject> gemsPanel;
    WeakRef<EngineObject> xpPanel;
    WeakRef<EngineObject> coinPanel;
    WeakRef<EngineObject> blockPanel;
    WeakRef<Text> xpValue;
    WeakRef<Text> coinValue;
    WeakRef<Text> gemsValue;
    WeakRef<Text> blockTime;
    WeakRef<Text> blockLabel;
    const Sprite* warningSprite = nullptr;
    const Sprite* punishmentSprite = nullptr;

    void SetMessage(const InboxMessage& message);
    void AddWarningPunishment(const InboxMessage& message);
};

// A direct message of the administrators.
class InboxAdminMessageCell : public Component {
public:
    WeakRef<Text> timeAgo;
    WeakRef<FeltboxTextField> messageText;

    void SetMessage(const InboxMessage& message);
};

// The player's inbox: gifts (with a claim), warnings and punishments grouped per day and kind,
// and direct messages, newest first, under three filters. Opening it marks its messages read
// (not for a super user); a refund cell sits on top while refundable products are owned.
class InboxPopup : public Loomwork::Popup {
public:
    WeakRef<EngineObject> cellsGrid;
    WeakRef<EngineObject> noMessagesCell;
    WeakRef<EngineObject> loadingMessagesCell;
    WeakRef<oudiro::Toggle> filterAllToggle;
    WeakRef<oudiro::Toggle> filterFriendsToggle;
    WeakRef<oudiro::Toggle> filterAdminToggle;
    WeakRef<EngineObject> inboxRefundCell;
    WeakRef<Button> inboxRefundButton;
    WeakRef<InboxGiftCell> giftCellTemplate;
    WeakRef<InboxWarningPunishmentCell> warningPunishmentCellTemplate;
    WeakRef<InboxAdminMessageCell> adminMessageCellTemplate;

    std::vector<EngineObject*> adminCells;
    std::vector<EngineObject*> friendsCells;
    std::size_t initialNumberOfChildren = 0;

    void PopulateCells(const std::vector<std::shared_ptr<InboxMessage>>& messages);
    void onFilterToggleChanged(bool value);
    static void ActivateCells(bool active, const std::vector<EngineObject*>& cells);

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> subs;
    ScopedSubscription refundClick;
};

}  // namespace oudiro
