#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chat/ChatProtocol.h"
#include "messaging/NetworkClient.h"

namespace oudiro {

class IAccountService;

// The client half of the Auth scope: adds nothing to its generated base.
class ChatAuthClientScope : public ChatAuthClientScope_Abstract {};

// The Clubhall chat channel: the live chat of the player's Clubhall, its history (the newest 32
// messages, also kept in the client file) and the members' pushes.
class ChatClubhallClientScope : public ChatClubhallClientScope_Abstract, public IClubhallChannel {
public:
    bool isChannelActive() const override { return channelActive; }
    int32_t chatID() const override { return _chatID; }
    const ChatHistory* history() const override { return _history ? &*_history : nullptr; }
    int32_t OnlineMemberCount() const override { return _onlineMemberCount; }

    Event<IClubhallChannel&>& OnClubhallChannelStatusChanged() override { return onStatusChanged; }
    Event<>& OnKicked() override { return onKicked; }
    Event<>& OnClubhallDetailsChanged() override { return onDetailsChanged; }
    Event<MemberChangeType>& OnMembersChanged() override { return onMembersChanged; }
    Event<const ChatMessage&>& OnChatMessageReceived() override { return onChatMessage; }
    Event<int32_t>& OnChatMemberCountChanged() override { return onMemberCount; }
    Event<const ChatHistory&>& OnChatHistoryReceived() override { return onHistory; }
    Event<>& OnProductsChanged() override { return onProductsChanged; }

    void SendClubhallDetailsChanged() override { RelayClubhallDetailsChanged(); }
    void SendMemberKicked(int32_t userID) override { RelayMemberKicked(userID); }
    void SendMembersChanged(MemberChangeType changeType) override { RelayMembersChanged(changeType); }
    void SendJoinRequestReaction(int32_t userID, ClubhallInviteReaction reaction) override {
        RelayJoinReaction(userID, reaction);
    }
    void SendProductsChanged() override { RelayProductsChanged(); }
    void SendChatMessage(const std::string& text) override {
        ChatClubhallClientScope_Abstract::SendChatMessage(text);
    }
    void RelayPlayerInvite(int32_t invitedUserID) override {
        ChatClubhallClientScope_Abstract::RelayPlayerInvite(invitedUserID);
    }

protected:
    void OnEnterScope() override;
    void OnExitScope() override;
    void ActivateChannel(int32_t chatID) override;
    void ReceiveClubhallDetailsChanged() override;
    void ReceiveMembersChanged(MemberChangeType changeType) override;
    void ReceiveKicked() override;
    void ReceiveProductsChanged() override;
    void ReceiveChatMessage(ChatMessage message) override;
    void ReceiveChatHistory(ChatHistory received) override;
    void ReceiveChatMemberCount(int32_t numOnlineMembers) override;

private:
    void SetOnlineMemberCount(int32_t count);
    // Appends what is not held yet (by id; unstored messages, id 0, always), then trims.
    void Append(std::vector<ChatMessage> received);

    bool channelActive = false;
    int32_t _chatID = 0;
    std::optional<ChatHistory> _history;
    int32_t _onlineMemberCount = 0;
    Event<IClubhallChannel&> onStatusChanged;
    Event<> onKicked;
    Event<> onDetailsChanged;
    Event<MemberChangeType> onMembersChanged;
    Event<const ChatMessage&> onChatMessage;
    Event<int32_t> onMemberCount;
    Event<const ChatHistory&> onHistory;
    Event<> onProductsChanged;
};

// The general chat channel: invitations and pending-invite changes.
class ChatGeneralClientScope : public ChatGeneralClientScope_Abstract, public IGeneralChatChannel {
public:
    bool IsActive() const override { return ChatGeneralClientScope_Abstract::IsActive(); }
    Event<int32_t>& OnClubhallInviteReceived() override { return onInvite; }
    Event<>& OnPendingInviteChanged() override { return onPendingInviteChanged; }
    void SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) override {
        ChatGeneralClientScope_Abstract::SendJoinReaction(clubhallID, joinReaction);
    }

protected:
    void ReceiveClubhallInvite(int32_t clubhallID) override { onInvite.Invoke(clubhallID); }
    void ReceivePendingInviteChanged() override { onPendingInviteChanged.Invoke(); }

private:
    Event<int32_t> onInvite;
    Event<> onPendingInviteChanged;
};

// The connection to the chat server with its three scopes.
class ChatClient : public NetworkClient {
public:
    static constexpr int32_t Version = 2;
    static inline float ReconnectAfterSeconds = 30;

    ChatClient();

    std::shared_ptr<ChatAuthClientScope> ChatAuthScope;
    std::shared_ptr<ChatClubhallClientScope> ChatClubhallScope;
    std::shared_ptr<ChatGeneralClientScope> ChatGeneralScope;

    // While false, connecting (the transport's own retry included) does nothing: a wish to be
    // offline outlasts every retry scheduled before it.
    bool connectAllowed = true;
    void Connect(const std::string& hostOrIP, int port) override;
};

// A counter that tells every set, also one that keeps the value.
class EventCounter {
public:
    int32_t Counter() const { return _counter; }
    void Counter(int32_t value) {
        _counter = value;
        OnCounterChanged.Invoke(value);
    }
    Event<int32_t> OnCounterChanged;

private:
    int32_t _counter = 0;
};

// The player's long-lived chat connection: the Clubhall service decides when it is wanted; it
// authenticates with the current account when the server puts it into the Auth scope, and comes
// back 30 seconds after a lost connection while still wanted.
//
//   auto chat = std::make_shared<ChatClientService>(account, "chat.example.org", 26020, key);
//   chat->OnEnableService();
//   chat->SetConnected(true);
class ChatClientService : public IChatClientService {
public:
    static constexpr int32_t maxChatMessages = 32;
    // The default UDP connection key of a chat client and server; both take it from a setting.
    static constexpr const char* DefaultConnectionKey = "oudiro-chat-local";

    ChatClientService(IAccountService& accountService, std::string hostname, int32_t port,
                      const std::string& connectionKey = DefaultConnectionKey);
    ~ChatClientService() override;

    bool enableLogging = true;

    void OnEnableService() override;
    void OnDisableService() override;
    void OnPauseService(bool) override {}

    IClubhallChannel& GetClubhallChannel() override { return *chatClient->ChatClubhallScope; }
    IGeneralChatChannel& GetGeneralChannel() override { return *chatClient->ChatGeneralScope; }
    void SetConnected(bool connect) override;
    void Reconnect() override;
    bool IsInClubhallChat(int32_t clubhallID) const override;

    bool desiredConnectionStatus() const { return desired; }
    ChatClient& Client() { return *chatClient; }
    EventCounter& chatMessageCounter() { return counter; }

    // Makes the service for a Clubhall service's UseChatService and registers it with the view
    // framework's registry.
    static ChatClientServiceFactory Factory(std::string connectionKey = DefaultConnectionKey);

private:
    void OnDisconnected(uint8_t reason);
    void OnEnterAuthScope();

    std::unique_ptr<ChatClient> chatClient;
    EventCounter counter;
    IAccountService& _accountService;
    std::string serverHostname;
    int32_t serverPort;
    bool desired = false;
    // Bumped by every SetConnected(false): a delayed reconnect of an older generation does nothing.
    std::shared_ptr<uint64_t> generation = std::make_shared<uint64_t>(0);
    ScopedSubscription disconnectedSub;
    ScopedSubscription enterAuthSub;
};

}  // namespace oudiro
