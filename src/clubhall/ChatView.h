#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/social/ClubhallService.h"
#include "clubhall/ChatCells.h"
#include "clubhall/ClubhallRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "views/ObjectPool.h"
#include "views/View.h"

namespace oudiro {

// The Clubhall chat page: the channel's history and live messages and the Clubhall's events on
// one time line (the newest 120, oldest first), the online count, a cover while the channel is
// down, and the field that sends trimmed lines of at most 192 UTF-16 units.
class ChatView : public Loomwork::View, public Loomwork::IObjectPoolProvider<ChatMessageCell*> {
public:
    WeakRef<Button> sendMessageButton;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<Text> clubhallNameLabel;
    WeakRef<Text> onlineMembersLabel;
    WeakRef<EngineObject> chatGrid;
    WeakRef<ScrollRect> scrollRect;
    WeakRef<ChatMessageCell> chatMessagePrefab;
    WeakRef<ChatEventCell> chatEventPrefab;
    WeakRef<InputField> messageInput;
    WeakRef<CanvasGroup> offlineRoot;
    static constexpr const char* OnlineColor = "#7AFF2DFF";
    static constexpr float ScrollDelay = 0.05f;

    IClubhallChannel* currentClubhallChannel = nullptr;
    const std::vector<ClubhallRules::ChatObject>& chatObjects() const { return objects; }
    // The shown cells in display order.
    std::vector<Component*> ShownCells() const;

    void SetCurrentClubhallChannel(IClubhallChannel& channel);
    void UpdateOnlineMemberCount(int32_t onlinePlayers);
    void UpdateChatObjects(const std::vector<ClubhallMessage>* messages, const ChatHistory* history);
    void UpdateCells();
    void OnMessagesUpdated(const std::shared_ptr<ClubhallMessages>& messages);
    void ChatHistoryReceived(const ChatHistory& history);
    void ReceiveClubhallMessage(const ChatMessage& chatMessage);
    void OnSendMessage();
    void OnSubmitInput(const std::string& message);

    ChatMessageCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(ChatMessageCell* cell) override;
    void OnPoolWillPool(ChatMessageCell* cell) override;
    // The event cells' pool (the same three steps for the other kind).
    ChatEventCell* NewEventCell();

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void ViewWillShow() override;
    void ViewWillHide() override;
    void ViewDidHide() override;

private:
    struct EventCells : Loomwork::IObjectPoolProvider<ChatEventCell*> {
        ChatView* view = nullptr;
        ChatEventCell* OnPoolNeedsNewObject() override { return view->NewEventCell(); }
        void OnPoolWillReuse(ChatEventCell* cell) override;
        void OnPoolWillPool(ChatEventCell* cell) override;
    };
    bool CreateChatCell(const ChatMessage& chatMsg);
    void CreateEventCell(const ClubhallMessage& eventMessage);
    void ScrollToBottom(bool animated);
    void ClearUnread();

    Loomwork::MultiObjectPool cellPool{2};
    EventCells eventCells;
    std::vector<ClubhallRules::ChatObject> objects;
    std::vector<ScopedSubscription> subs;
    std::vector<ScopedSubscription> channelSubs;
    CloudCachedObject<ClubhallMessages>::Callback messagesBinding;
};

}  // namespace oudiro
