#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud/ILoomworkService.h"
#include "cloud/records/ChatRecords.h"
#include "engine/Event.h"

namespace oudiro {

class IAccountService;

// Which member list of a Clubhall changed (one byte on the chat wire).
enum class MemberChangeType : uint8_t { AcceptedMembers = 0, PendingMembers = 1, AllMembers = 2 };
const char* MemberChangeTypeName(MemberChangeType type);

// The answer to an invitation or a join request (one byte on the chat wire).
enum class ClubhallInviteReaction : uint8_t { Accept = 0, Reject = 1, Cancel = 2 };
const char* ClubhallInviteReactionName(ClubhallInviteReaction reaction);

// The face of the Clubhall chat channel that the Clubhall service and the screens use. The chat
// library implements it; each Send operation writes one signal to the chat server.
class IClubhallChannel {
public:
    virtual ~IClubhallChannel() = default;
    virtual bool isChannelActive() const = 0;
    virtual int32_t chatID() const = 0;
    // Null from entering the Clubhall scope until the channel is activated.
    virtual const ChatHistory* history() const = 0;
    virtual int32_t OnlineMemberCount() const = 0;

    virtual Event<IClubhallChannel&>& OnClubhallChannelStatusChanged() = 0;
    virtual Event<>& OnKicked() = 0;
    virtual Event<>& OnClubhallDetailsChanged() = 0;
    virtual Event<MemberChangeType>& OnMembersChanged() = 0;
    virtual Event<const ChatMessage&>& OnChatMessageReceived() = 0;
    virtual Event<int32_t>& OnChatMemberCountChanged() = 0;
    virtual Event<const ChatHistory&>& OnChatHistoryReceived() = 0;
    virtual Event<>& OnProductsChanged() = 0;

    virtual void SendClubhallDetailsChanged() = 0;
    virtual void SendMemberKicked(int32_t userID) = 0;
    virtual void SendMembersChanged(MemberChangeType changeType) = 0;
    virtual void SendJoinRequestReaction(int32_t userID, ClubhallInviteReaction reaction) = 0;
    virtual void SendProductsChanged() = 0;
    virtual void SendChatMessage(const std::string& text) = 0;
    virtual void RelayPlayerInvite(int32_t invitedUserID) = 0;
};

// The general chat channel: invitations and pending-invite changes while outside a Clubhall chat.
class IGeneralChatChannel {
public:
    virtual ~IGeneralChatChannel() = default;
    virtual bool IsActive() const = 0;
    virtual Event<int32_t>& OnClubhallInviteReceived() = 0;
    virtual Event<>& OnPendingInviteChanged() = 0;
    virtual void SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) = 0;
};

// The chat connection as the Clubhall service drives it.
class IChatClientService : public ILoomworkService {
public:
    virtual IClubhallChannel& GetClubhallChannel() = 0;
    virtual IGeneralChatChannel& GetGeneralChannel() = 0;
    virtual void SetConnected(bool connect) = 0;
    virtual void Reconnect() = 0;
    virtual bool IsInClubhallChat(int32_t clubhallID) const = 0;
};

// Makes and registers the chat connection for UseChatService; the chat library provides it and
// the program that composes the libraries installs it.
using ChatClientServiceFactory = std::function<std::shared_ptr<IChatClientService>(
    IAccountService& accountService, const std::string& hostname, int32_t port)>;

}  // namespace oudiro
