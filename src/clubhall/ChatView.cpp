/*
 * Runs the chat page by merging chat lines and Clubhall events into one list and drawing it with
 * two pools of cells under the same grid. Showing the page connects the callbacks of the channel
 * and the service, and hiding it drops them again. New events and received history rebuild the
 * list and the cells, while a single live message is appended to what is there. A change of
 * channel status replaces the list without redrawing the cells. OnCreated has to run before the
 * page is shown, because it creates the pools and the callback that ViewWillShow binds.
 */
#include "clubhall/ChatView.h"

#include "appservices/Preferences.h"
#include "chat/ChatClient.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "clubhall/ClubhallServices.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"
#include "runtime/TranslateUtility.h"
#include "widgets/ScrollRectExtensions.h"

namespace oudiro {

namespace {

// Under a right-to-left language nameAR is used if it is filled in; an empty one falls back to
// nameEN.
std::string RoleName(const ClubhallRole& role) {
    return TranslateUtility::IsRight2Left() && !role.nameAR.empty() ? role.nameAR : role.nameEN;
}

std::shared_ptr<Clubhall> CurrentClubhall() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    return service ? service->currentClubhall() : nullptr;
}

}  // namespace

void ChatView::OnCreated() {
    View::OnCreated();
    if (Button* b = sendMessageButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnSendMessage(); }));
    if (InputField* f = messageInput.Get())
        subs.emplace_back(f->onEndEdit.Add([this](const std::string& text) { OnSubmitInput(text); }));
    // The nested provider makes its cells through this pointer, so it is set before the pool that
    // uses the provider is created.
    eventCells.view = this;
    cellPool.CreatePool<ChatMessageCell*>(*this, 64);
    cellPool.CreatePool<ChatEventCell*>(eventCells, 24);
    UpdateOnlineMemberCount(0);
    // The callback is kept in a field because ViewWillHide has to hand the same one to
    // UnbindObject. The watch stops a call that arrives after the page is gone from touching it.
    LivenessWatch alive = Watch();
    messagesBinding = [this, alive](const std::shared_ptr<ClubhallMessages>& messages) {
        if (alive.IsAlive()) OnMessagesUpdated(messages);
    };
}

void ChatView::OnDisabled() {
    // Asked of the service again: at shutdown the channel may be gone before the page.
    IClubhallChannel* channel = ClubhallServices::ClubhallChannel();
    // The stored pointer is compared but not followed until it matches the service's channel, so a
    // channel that has already gone is not touched.
    if (channel && channel == currentClubhallChannel && channel->history())
        channel->history()->Save(channel->chatID());
    View::OnDisabled();
}

void ChatView::ViewWillShow() {
    // A hidden page is switched off, so the page shown beside it in the dashboard is not drawn over.
    Object().SetActive(true);
    auto clubhall = CurrentClubhall();
    if (clubhall) {
        if (Text* t = clubhallNameLabel.Get()) ClubhallServices::SetPlayerText(*t, clubhall->name);
        if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(clubhall.get());
    }
    // Old subscriptions go first, so showing the page twice without a hide in between does not
    // deliver each message twice.
    channelSubs.clear();
    if (IClubhallChannel* channel = ClubhallServices::ClubhallChannel()) {
        // Called directly as well as on status changes, so that the cover, the count and the list
        // match the channel's present state at once.
        SetCurrentClubhallChannel(*channel);
        channelSubs.emplace_back(channel->OnClubhallChannelStatusChanged().Add(
            [this](IClubhallChannel& c) { SetCurrentClubhallChannel(c); }));
        channelSubs.emplace_back(channel->OnChatMessageReceived().Add(
            [this](const ChatMessage& m) { ReceiveClubhallMessage(m); }));
        channelSubs.emplace_back(
            channel->OnChatMemberCountChanged().Add([this](int32_t n) { UpdateOnlineMemberCount(n); }));
        channelSubs.emplace_back(
            channel->OnChatHistoryReceived().Add([this](const ChatHistory& h) { ChatHistoryReceived(h); }));
    } else if (CanvasGroup* cover = offlineRoot.Get()) {
        // Without a chat service the page stays covered.
        cover->Object().SetActive(true);
    }
    // Bound after the channel is set, because OnMessagesUpdated merges in the history of
    // currentClubhallChannel.
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        service->Messages().BindObject(messagesBinding, true);
    View::ViewWillShow();
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView("Clubhall - Chat");
}

void ChatView::ViewWillHide() {
    View::ViewWillHide();
    channelSubs.clear();
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        service->Messages().UnbindObject(messagesBinding);
    Preferences::Instance().Save();
}

void ChatView::ViewDidHide() {
    View::ViewDidHide();
    // An object already on its way to destruction is left alone; otherwise ViewWillShow switches
    // the page on again.
    if (!Object().IsDestroyRequested()) Object().SetActive(false);
}

void ChatView::SetCurrentClubhallChannel(IClubhallChannel& channel) {
    if (CanvasGroup* cover = offlineRoot.Get()) cover->Object().SetActive(!channel.isChannelActive());
    currentClubhallChannel = &channel;
    UpdateOnlineMemberCount(channel.OnlineMemberCount());
    // The events may not have arrived yet, so hasValue is asked before value, and null is merged
    // in their place.
    IClubhallService* service = ClubhallServices::Clubhalls();
    std::shared_ptr<ClubhallMessages> messages =
        service && service->Messages().hasValue() ? service->Messages().value() : nullptr;
    UpdateChatObjects(messages.get(), channel.history());
}

// Without a current Clubhall the label keeps its text, since the member total comes from there.
// OnCreated passes 0 as a starting count before any channel is set.
void ChatView::UpdateOnlineMemberCount(int32_t onlinePlayers) {
    auto clubhall = CurrentClubhall();
    if (!clubhall) return;
    if (Text* t = onlineMembersLabel.Get())
        t->SetText(ClubhallRules::OnlineMembersText(OnlineColor, onlinePlayers, clubhall->memberCount()));
}

void ChatView::UpdateChatObjects(const std::vector<ClubhallMessage>* messages, const ChatHistory* history) {
    objects = ClubhallRules::MergeChatObjects(messages, history);
}

void ChatView::UpdateCells() {
    EngineObject* grid = chatGrid.Get();
    // The grid is off while the cells are refilled, so a half-built list is not shown.
    if (grid) grid->SetActive(false);
    // Handing every active cell back first lets the loop take them again in list order. Each
    // reused cell is moved behind its siblings, so the order on screen follows the order of the
    // list.
    cellPool.PoolAllActiveObjects();
    for (const ClubhallRules::ChatObject& o : objects) {
        if (const auto* chat = std::get_if<ChatMessage>(&o))
            CreateChatCell(*chat);
        else
            CreateEventCell(std::get<ClubhallMessage>(o));
    }
    if (grid) grid->SetActive(true);
    // The scroll waits for ScrollDelay so that the refilled cells can be laid out first; the page
    // may be destroyed in that time, hence the watch.
    LivenessWatch alive = Watch();
    Routine::GlobalDelay(ScrollDelay, [this, alive] {
        if (alive.IsAlive()) ScrollToBottom(false);
    });
    ClearUnread();
}

// The list is built afresh from the new events and the channel's history, not added to. Before a
// channel is set the history is null and the events stand alone.
void ChatView::OnMessagesUpdated(const std::shared_ptr<ClubhallMessages>& messages) {
    UpdateChatObjects(messages.get(), currentClubhallChannel ? currentClubhallChannel->history() : nullptr);
    UpdateCells();
}

void ChatView::ChatHistoryReceived(const ChatHistory& history) {
    // Pooled cells stay children of the grid: only a page that never made a cell takes the history.
    EngineObject* grid = chatGrid.Get();
    if (!grid || grid->ChildCount() != 0) return;
    UpdateChatObjects(nullptr, &history);
    UpdateCells();
}

// Looks for the sender among the current members first, then among the profiles the service can
// still find, whose role reads "-". If neither knows the user, it logs a warning, makes no cell
// and returns false.
bool ChatView::CreateChatCell(const ChatMessage& chatMsg) {
    auto clubhall = CurrentClubhall();
    const ClubhallMember* sender = nullptr;
    if (clubhall && clubhall->members)
        for (const ClubhallMember& m : *clubhall->members)
            if (m.userID == chatMsg.senderUserID) {
                sender = &m;
                break;
            }
    if (sender) {
        const ClubhallRole* role = ClubhallRules::RoleOf(sender);
        cellPool.RequestObject<ChatMessageCell*>()->Set(chatMsg, *sender,
                                                        role ? RoleName(*role) : std::string("-"));
        return true;
    }
    IClubhallService* service = ClubhallServices::Clubhalls();
    std::shared_ptr<SuperThinProfile> former =
        service ? service->FindMessageSenderOrReceiver(chatMsg.senderUserID) : nullptr;
    if (!former) {
        EngineLog::Warning("Ignoring chat message sent by user " + std::to_string(chatMsg.senderUserID) +
                           " because they're not a member of the Clubhall.");
        return false;
    }
    cellPool.RequestObject<ChatMessageCell*>()->Set(chatMsg, *former, "-");
    return true;
}

void ChatView::CreateEventCell(const ClubhallMessage& eventMessage) {
    cellPool.RequestObject<ChatEventCell*>()->Set(eventMessage);
}

// Adds one cell and one list entry instead of rebuilding the page. The message joins the list even
// when its sender is unknown and no cell was made.
void ChatView::ReceiveClubhallMessage(const ChatMessage& chatMessage) {
    CreateChatCell(chatMessage);
    ScrollToBottom(true);
    objects.emplace_back(chatMessage);
    ClearUnread();
}

// Sends nothing itself: the text goes out through the field's onEndEdit and OnSubmitInput. This
// selects the field again for the next line.
void ChatView::OnSendMessage() {
    if (InputField* f = messageInput.Get()) Engine::Current().Events().SetSelected(&f->Object());
}

void ChatView::OnSubmitInput(const std::string& message) {
    // Emptied ahead of the checks, so blank input or a missing channel clears the field too.
    if (InputField* f = messageInput.Get()) f->SetText("");
    const std::string text = ClubhallRules::ChatTextToSend(message);
    if (text.empty() || !currentClubhallChannel) return;
    currentClubhallChannel->SendChatMessage(text);
}

// Pooled cells stay in the grid as inactive children, so being active is what marks a cell as
// shown.
std::vector<Component*> ChatView::ShownCells() const {
    std::vector<Component*> out;
    EngineObject* grid = chatGrid.Get();
    if (!grid) return out;
    for (EngineObject* c : grid->Children()) {
        if (!c->ActiveSelf()) continue;
        if (auto* m = c->GetComponent<ChatMessageCell>())
            out.push_back(m);
        else if (auto* e = c->GetComponent<ChatEventCell>())
            out.push_back(e);
    }
    return out;
}

void ChatView::ScrollToBottom(bool animated) {
    if (ScrollRect* s = scrollRect.Get()) ScrollRectExtensions::ScrollToBottom(*s, animated);
}

// Follows both a rebuild and a live message, since either puts the newest lines on the page.
void ChatView::ClearUnread() {
    if (EventCounter* counter = ClubhallServices::UnreadCounter()) counter->Counter(0);
}

// The copy is created directly under the grid, where it stays for life, shown or pooled. A missing
// template throws, as there would be no cell to hand back.
ChatMessageCell* ChatView::OnPoolNeedsNewObject() {
    ChatMessageCell* templ = chatMessagePrefab.Get();
    if (!templ) throw std::runtime_error("ChatView: no message cell template");
    return &Instantiate(*templ, chatGrid.Get());
}

void ChatView::OnPoolWillReuse(ChatMessageCell* cell) {
    cell->Object().SetActive(true);
    cell->Object().SetAsLastSibling();
}

// Switched off but not detached, which is why ChatHistoryReceived can tell from the child count
// whether a cell was ever made.
void ChatView::OnPoolWillPool(ChatMessageCell* cell) {
    cell->Object().SetActive(false);
}

ChatEventCell* ChatView::NewEventCell() {
    ChatEventCell* templ = chatEventPrefab.Get();
    if (!templ) throw std::runtime_error("ChatView: no event cell template");
    return &Instantiate(*templ, chatGrid.Get());
}

// Both kinds of cell share one grid, so this move to the end is what lets events and chat lines
// alternate in time order.
void ChatView::EventCells::OnPoolWillReuse(ChatEventCell* cell) {
    cell->Object().SetActive(true);
    cell->Object().SetAsLastSibling();
}

void ChatView::EventCells::OnPoolWillPool(ChatEventCell* cell) {
    cell->Object().SetActive(false);
}

}  // namespace oudiro
