/*
 * FakeClubhallChat owns the two channels and hands them out by reference; Install makes the
 * service's factory return it. A test drives the channel through methods that first update the
 * plain fields and then raise the matching event, so listeners that read back see the new state.
 * What the client sends is recorded or ignored, never echoed.
 */
#pragma once

// The Clubhall chat as a test scripts it: a channel whose state, history and member count the test
// sets and whose events it raises, recording every line sent; installed through the Clubhall
// service's chat factory.
//
//   auto chat = FakeClubhallChat::Install();        // before UseChatService
//   cloud->UseChatService("chat.test", 1);
//   chat->channel.Activate(7);
//   chat->channel.Receive(message);

#include <memory>
#include <string>
#include <vector>

#include "cloud/social/ClubhallChat.h"
#include "cloud/social/ClubhallService.h"

namespace oudiro::testsupport {

// Setting a public field directly raises nothing; Activate, Deactivate, Receive, SetOnline and
// DeliverHistory change state and notify together.
class FakeClubhallChannel final : public IClubhallChannel {
public:
    bool active = false;
    int32_t id = 0;
    // Without a value, as before the first Activate or DeliverHistory, history() returns null.
    std::optional<ChatHistory> stored;
    int32_t online = 0;
    std::vector<std::string> sent;
    std::vector<MemberChangeType> membersChanged;

    // The default `h` is an empty history, not a missing one, so history() is non-null after any
    // Activate.
    void Activate(int32_t chatID, ChatHistory h = {}) {
        active = true;
        id = chatID;
        stored = std::move(h);
        onStatus.Invoke(*this);
    }
    void Deactivate() {
        active = false;
        onStatus.Invoke(*this);
    }
    // The message joins the history before the event, so a listener that redraws from history()
    // already finds it. With no history stored, only the event is raised.
    void Receive(const ChatMessage& m) {
        if (stored) stored->messages.push_back(m);
        onMessage.Invoke(m);
    }
    void SetOnline(int32_t count) {
        online = count;
        onCount.Invoke(count);
    }
    void DeliverHistory(const ChatHistory& h) {
        stored = h;
        onHistory.Invoke(h);
    }

    bool isChannelActive() const override { return active; }
    int32_t chatID() const override { return id; }
    // Points into `stored`, so messages appended by Receive show through it.
    const ChatHistory* history() const override { return stored ? &*stored : nullptr; }
    int32_t OnlineMemberCount() const override { return online; }
    Event<IClubhallChannel&>& OnClubhallChannelStatusChanged() override { return onStatus; }
    // No method here raises this one; a test invokes it through the returned reference, as with
    // details, members and products.
    Event<>& OnKicked() override { return onKicked; }
    Event<>& OnClubhallDetailsChanged() override { return onDetails; }
    Event<MemberChangeType>& OnMembersChanged() override { return onMembers; }
    Event<const ChatMessage&>& OnChatMessageReceived() override { return onMessage; }
    Event<int32_t>& OnChatMemberCountChanged() override { return onCount; }
    Event<const ChatHistory&>& OnChatHistoryReceived() override { return onHistory; }
    Event<>& OnProductsChanged() override { return onProducts; }
    void SendClubhallDetailsChanged() override {}
    void SendMemberKicked(int32_t) override {}
    void SendMembersChanged(MemberChangeType changeType) override { membersChanged.push_back(changeType); }
    void SendJoinRequestReaction(int32_t, ClubhallInviteReaction) override {}
    void SendProductsChanged() override {}
    // Only noted: for the line to come back as a message, the test calls Receive itself.
    void SendChatMessage(const std::string& text) override { sent.push_back(text); }
    void RelayPlayerInvite(int32_t) override {}

private:
    Event<IClubhallChannel&> onStatus;
    Event<> onKicked, onDetails, onProducts;
    Event<MemberChangeType> onMembers;
    Event<const ChatMessage&> onMessage;
    Event<int32_t> onCount;
    Event<const ChatHistory&> onHistory;
};

// Reports itself active at all times; its events fire only when invoked through the accessors.
class FakeGeneralChannel final : public IGeneralChatChannel {
public:
    bool IsActive() const override { return true; }
    Event<int32_t>& OnClubhallInviteReceived() override { return onInvite; }
    Event<>& OnPendingInviteChanged() override { return onPending; }
    void SendJoinReaction(int32_t, ClubhallInviteReaction) override {}

private:
    Event<int32_t> onInvite;
    Event<> onPending;
};

class FakeClubhallChat final : public IChatClientService {
public:
    FakeClubhallChannel channel;
    FakeGeneralChannel general;
    bool connected = false;

    // The service the next UseChatService makes; the factory is removed with Uninstall.
    static std::shared_ptr<FakeClubhallChat> Install() {
        auto chat = std::make_shared<FakeClubhallChat>();
        // The factory holds a shared pointer, so the fake lives at least until Uninstall or the
        // next Install replaces it. Each call returns the same fake, whatever the arguments.
        ClubhallService::MakeChatService = [chat](IAccountService&, const std::string&, int32_t) {
            return chat;
        };
        return chat;
    }
    static void Uninstall() { ClubhallService::MakeChatService = nullptr; }

    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool) override {}
    IClubhallChannel& GetClubhallChannel() override { return channel; }
    IGeneralChatChannel& GetGeneralChannel() override { return general; }
    void SetConnected(bool connect) override { connected = connect; }
    void Reconnect() override {}
    bool IsInClubhallChat(int32_t clubhallID) const override {
        // The id alone isn't enough, as Deactivate leaves it set.
        return channel.active && channel.id == clubhallID;
    }
};

}  // namespace oudiro::testsupport
