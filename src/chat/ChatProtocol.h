/*
 * Defines what chat client and chat server can say to each other. Calling a sender method passes
 * its name and arguments to Send; on the other end BindReceivers ties the same name to a protected
 * pure virtual, which the concrete scope implements. A signal therefore lives in four places that
 * must agree: the sender interface, the Send call, the ReceiveSignal line and the receiver's
 * declaration. The name strings are not checked against each other by the compiler, and neither
 * are the argument lists of the two ends.
 */
#pragma once

// Both halves of the three chat scope pairs, written the way every generated pair is written: for
// each pair one sender interface per direction, the client half and the server half. Signal ids are
// the consistent hashes of the names below.

#include <cstdint>
#include <string>

#include "chat/ChatPeer.h"
#include "cloud/records/ChatRecords.h"
#include "cloud/social/ClubhallChat.h"
#include "messaging/ClientScope.h"
#include "messaging/ServerScope.h"

namespace oudiro {

// ChatClient registers its scopes under these numbers, so both ends need the same values. 2 is not
// assigned here, and General stays at 3.
enum class ChatScopeIdentifier : uint8_t { Auth = 0, Clubhall = 1, General = 3 };

// The chat server's disconnect reasons (one byte).
enum class ChatDisconnectReason : uint8_t {
    ConnectionLost = 0,
    // A client states its version in Authenticate; ChatClientService passes ChatClient::Version,
    // which is 2.
    IncompatibleVersion = 1,
    AuthenticationFailed = 2,
};

// ---- Auth scope (0): the client sends, the server sends nothing.

class IChatAuthServerScope : public IScopeSender {
public:
    // Carries no client version, unlike Authenticate, which is the one ChatClientService sends.
    virtual void AuthenticateClient(int32_t userID, const std::string& authToken) = 0;
    virtual void Authenticate(int32_t userID, const std::string& authToken, int32_t chatClientVersion) = 0;
};

// Has no methods of its own, but is still needed as the type argument of the server half's
// ServerScope.
class IChatAuthClientScope : public IScopeSender {};

// The half that sends implements the other side's interface itself, which is why GetScopeSender
// can return the scope. The same pattern holds for the other pairs below.
class ChatAuthClientScope_Abstract : public ClientScope<IChatAuthServerScope>, public IChatAuthServerScope {
public:
    IChatAuthServerScope& GetScopeSender() override { return *this; }
    void AuthenticateClient(int32_t userID, const std::string& authToken) override {
        Send("AuthenticateClient", userID, authToken);
    }
    void Authenticate(int32_t userID, const std::string& authToken, int32_t chatClientVersion) override {
        Send("Authenticate", userID, authToken, chatClientVersion);
    }

    // The binder stays empty because no signal of this scope travels towards the client.
    OUDIRO_RECEIVER_TABLE(ChatAuthClientScope_Abstract)
    static void BindReceivers(ReceiverBinder<ChatAuthClientScope_Abstract>&) {}
};

class ChatAuthServerScope_Abstract : public ServerScope<ChatPeer, IChatAuthClientScope>,
                                     public IChatAuthClientScope {
public:
    IChatAuthClientScope& GetScopeSender() override { return *this; }

    OUDIRO_RECEIVER_TABLE(ChatAuthServerScope_Abstract)
    static void BindReceivers(ReceiverBinder<ChatAuthServerScope_Abstract>& r) {
        // The string must match the one in the client half's Send exactly, since the signal id is
        // derived from it. Renaming the C++ method alone does not change the signal; changing the
        // string at one end separates the two.
        r.ReceiveSignal<&ChatAuthServerScope_Abstract::AuthenticateClient>("AuthenticateClient");
        r.ReceiveSignal<&ChatAuthServerScope_Abstract::Authenticate>("Authenticate");
    }

protected:
    // Receivers take strings by value where senders take a const reference: the sender only reads
    // the caller's text, while the receiver owns what was decoded and may move it on.
    virtual void AuthenticateClient(int32_t userID, std::string authToken) = 0;
    virtual void Authenticate(int32_t userID, std::string authToken, int32_t chatClientVersion) = 0;
};

// ---- Clubhall scope (1).

class IChatClubhallServerScope : public IScopeSender {
public:
    // ChatClubhallClientScope passes the id of the last message it holds, or -1 when it holds
    // none, so the value is a position in the history.
    virtual void GetChatHistory(int32_t channelId) = 0;
    virtual void RelayClubhallDetailsChanged() = 0;
    virtual void RelayMembersChanged(MemberChangeType changeType) = 0;
    // Has the same parameters as RelayJoinReaction but is a signal of its own.
    // IClubhallChannel::SendJoinRequestReaction goes out as RelayJoinReaction, so a handler for
    // one does not see the other.
    virtual void RelayPlayerRequestReaction(int32_t userID, ClubhallInviteReaction reaction) = 0;
    virtual void RelayMemberKicked(int32_t userID) = 0;
    virtual void RelayPlayerInvite(int32_t invitedUserID) = 0;
    virtual void RelayJoinReaction(int32_t userID, ClubhallInviteReaction reaction) = 0;
    virtual void RelayProductsChanged() = 0;
    // Carries the bare text; id and timestamp are part of the ChatMessage that comes back through
    // ReceiveChatMessage.
    virtual void SendChatMessage(const std::string& messageText) = 0;
};

class IChatClubhallClientScope : public IScopeSender {
public:
    // Starts the channel on the client, which loads its stored history for this id and answers
    // with GetChatHistory. Until it arrives, isChannelActive stays false after a fresh entry.
    virtual void ActivateChannel(int32_t chatID) = 0;
    virtual void ReceiveClubhallDetailsChanged() = 0;
    virtual void ReceiveMembersChanged(MemberChangeType changeType) = 0;
    // Names no user, unlike RelayMemberKicked: it concerns the client that receives it.
    virtual void ReceiveKicked() = 0;
    virtual void ReceiveProductsChanged() = 0;
    // The timestamp travels in server time; the client converts it on arrival.
    virtual void ReceiveChatMessage(const ChatMessage& message) = 0;
    // May overlap with what the client holds, as messages with a known nonzero id are skipped
    // there.
    virtual void ReceiveChatHistory(const ChatHistory& history) = 0;
    // An absolute number, not a difference; the client raises its event only when the number
    // changes.
    virtual void ReceiveChatMemberCount(int32_t numOnlineMembers) = 0;
};

class ChatClubhallClientScope_Abstract : public ClientScope<IChatClubhallServerScope>,
                                         public IChatClubhallServerScope {
public:
    IChatClubhallServerScope& GetScopeSender() override { return *this; }
    void GetChatHistory(int32_t channelId) override { Send("GetChatHistory", channelId); }
    void RelayClubhallDetailsChanged() override { Send("RelayClubhallDetailsChanged"); }
    void RelayMembersChanged(MemberChangeType changeType) override {
        Send("RelayMembersChanged", changeType);
    }
    void RelayPlayerRequestReaction(int32_t userID, ClubhallInviteReaction reaction) override {
        Send("RelayPlayerRequestReaction", userID, reaction);
    }
    void RelayMemberKicked(int32_t userID) override { Send("RelayMemberKicked", userID); }
    // ChatClubhallClientScope overrides this, because IClubhallChannel declares the same
    // signature, and calls this body by its qualified name. An unqualified call there would
    // recurse without end. SendChatMessage below works the same way.
    void RelayPlayerInvite(int32_t invitedUserID) override { Send("RelayPlayerInvite", invitedUserID); }
    void RelayJoinReaction(int32_t userID, ClubhallInviteReaction reaction) override {
        Send("RelayJoinReaction", userID, reaction);
    }
    void RelayProductsChanged() override { Send("RelayProductsChanged"); }
    void SendChatMessage(const std::string& messageText) override { Send("SendChatMessage", messageText); }

    OUDIRO_RECEIVER_TABLE(ChatClubhallClientScope_Abstract)
    static void BindReceivers(ReceiverBinder<ChatClubhallClientScope_Abstract>& r) {
        using S = ChatClubhallClientScope_Abstract;
        // Sending and receiving methods have different names within a scope, so each &S::Name
        // denotes a single function. A new receiver that shares its name with a sender method
        // would make this ambiguous or bind the wrong one.
        r.ReceiveSignal<&S::ActivateChannel>("ActivateChannel");
        r.ReceiveSignal<&S::ReceiveClubhallDetailsChanged>("ReceiveClubhallDetailsChanged");
        r.ReceiveSignal<&S::ReceiveMembersChanged>("ReceiveMembersChanged");
        r.ReceiveSignal<&S::ReceiveKicked>("ReceiveKicked");
        r.ReceiveSignal<&S::ReceiveProductsChanged>("ReceiveProductsChanged");
        r.ReceiveSignal<&S::ReceiveChatMessage>("ReceiveChatMessage");
        r.ReceiveSignal<&S::ReceiveChatHistory>("ReceiveChatHistory");
        r.ReceiveSignal<&S::ReceiveChatMemberCount>("ReceiveChatMemberCount");
    }

protected:
    // Called through the member pointers bound above; as these are virtual, the call lands in the
    // derived scope's override. A signal added to the binder needs its declaration here too.
    virtual void ActivateChannel(int32_t chatID) = 0;
    virtual void ReceiveClubhallDetailsChanged() = 0;
    virtual void ReceiveMembersChanged(MemberChangeType changeType) = 0;
    virtual void ReceiveKicked() = 0;
    virtual void ReceiveProductsChanged() = 0;
    // By value, so the client can convert the timestamp in place before it stores the message.
    virtual void ReceiveChatMessage(ChatMessage message) = 0;
    virtual void ReceiveChatHistory(ChatHistory history) = 0;
    virtual void ReceiveChatMemberCount(int32_t numOnlineMembers) = 0;
};

// Mirror image of the client half: what is sent there is received here, and the reverse.
// ServerScope is given ChatPeer, the type that holds the connection's account and profile.
class ChatClubhallServerScope_Abstract : public ServerScope<ChatPeer, IChatClubhallClientScope>,
                                         public IChatClubhallClientScope {
public:
    IChatClubhallClientScope& GetScopeSender() override { return *this; }
    void ActivateChannel(int32_t chatID) override { Send("ActivateChannel", chatID); }
    void ReceiveClubhallDetailsChanged() override { Send("ReceiveClubhallDetailsChanged"); }
    void ReceiveMembersChanged(MemberChangeType changeType) override {
        Send("ReceiveMembersChanged", changeType);
    }
    void ReceiveKicked() override { Send("ReceiveKicked"); }
    void ReceiveProductsChanged() override { Send("ReceiveProductsChanged"); }
    // Message and history are passed by const reference, so one object can be sent to several
    // peers without a copy for each call.
    void ReceiveChatMessage(const ChatMessage& message) override { Send("ReceiveChatMessage", message); }
    void ReceiveChatHistory(const ChatHistory& history) override { Send("ReceiveChatHistory", history); }
    void ReceiveChatMemberCount(int32_t numOnlineMembers) override {
        Send("ReceiveChatMemberCount", numOnlineMembers);
    }

    OUDIRO_RECEIVER_TABLE(ChatClubhallServerScope_Abstract)
    static void BindReceivers(ReceiverBinder<ChatClubhallServerScope_Abstract>& r) {
        using S = ChatClubhallServerScope_Abstract;
        // This list has to cover the methods of IChatClubhallServerScope one for one; the compiler
        // does not report a signal left out here.
        r.ReceiveSignal<&S::GetChatHistory>("GetChatHistory");
        r.ReceiveSignal<&S::RelayClubhallDetailsChanged>("RelayClubhallDetailsChanged");
        r.ReceiveSignal<&S::RelayMembersChanged>("RelayMembersChanged");
        r.ReceiveSignal<&S::RelayPlayerRequestReaction>("RelayPlayerRequestReaction");
        r.ReceiveSignal<&S::RelayMemberKicked>("RelayMemberKicked");
        r.ReceiveSignal<&S::RelayPlayerInvite>("RelayPlayerInvite");
        r.ReceiveSignal<&S::RelayJoinReaction>("RelayJoinReaction");
        r.ReceiveSignal<&S::RelayProductsChanged>("RelayProductsChanged");
        r.ReceiveSignal<&S::SendChatMessage>("SendChatMessage");
    }

protected:
    // None of these signatures says which peer sent the signal. The user ids and the channel value
    // are arguments chosen by the client, so they do not identify the sender.
    virtual void GetChatHistory(int32_t channelId) = 0;
    virtual void RelayClubhallDetailsChanged() = 0;
    virtual void RelayMembersChanged(MemberChangeType changeType) = 0;
    virtual void RelayPlayerRequestReaction(int32_t userID, ClubhallInviteReaction reaction) = 0;
    virtual void RelayMemberKicked(int32_t userID) = 0;
    virtual void RelayPlayerInvite(int32_t invitedUserID) = 0;
    virtual void RelayJoinReaction(int32_t userID, ClubhallInviteReaction reaction) = 0;
    virtual void RelayProductsChanged() = 0;
    virtual void SendChatMessage(std::string messageText) = 0;
};

// ---- General scope (3).

class IChatGeneralServerScope : public IScopeSender {
public:
    // Keyed by Clubhall, for a player answering an invitation; RelayJoinReaction in the Clubhall
    // scope is keyed by user instead.
    virtual void SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) = 0;
};

class IChatGeneralClientScope : public IScopeSender {
public:
    virtual void ReceiveClubhallInvite(int32_t clubhallID) = 0;
    // Carries no data, so a listener learns that the pending invites changed but not which.
    virtual void ReceivePendingInviteChanged() = 0;
};

class ChatGeneralClientScope_Abstract : public ClientScope<IChatGeneralServerScope>,
                                        public IChatGeneralServerScope {
public:
    IChatGeneralServerScope& GetScopeSender() override { return *this; }
    // ChatGeneralClientScope overrides this for IGeneralChatChannel as well and calls this body by
    // qualified name, for the same reason as RelayPlayerInvite.
    void SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) override {
        Send("SendJoinReaction", clubhallID, joinReaction);
    }

    OUDIRO_RECEIVER_TABLE(ChatGeneralClientScope_Abstract)
    static void BindReceivers(ReceiverBinder<ChatGeneralClientScope_Abstract>& r) {
        using S = ChatGeneralClientScope_Abstract;
        // The client half passes this id straight to OnClubhallInviteReceived and keeps no copy,
        // so an invitation that arrives before anyone has subscribed is not told again.
        r.ReceiveSignal<&S::ReceiveClubhallInvite>("ReceiveClubhallInvite");
        r.ReceiveSignal<&S::ReceivePendingInviteChanged>("ReceivePendingInviteChanged");
    }

protected:
    virtual void ReceiveClubhallInvite(int32_t clubhallID) = 0;
    virtual void ReceivePendingInviteChanged() = 0;
};

class ChatGeneralServerScope_Abstract : public ServerScope<ChatPeer, IChatGeneralClientScope>,
                                        public IChatGeneralClientScope {
public:
    IChatGeneralClientScope& GetScopeSender() override { return *this; }
    void ReceiveClubhallInvite(int32_t clubhallID) override { Send("ReceiveClubhallInvite", clubhallID); }
    void ReceivePendingInviteChanged() override { Send("ReceivePendingInviteChanged"); }

    OUDIRO_RECEIVER_TABLE(ChatGeneralServerScope_Abstract)
    static void BindReceivers(ReceiverBinder<ChatGeneralServerScope_Abstract>& r) {
        // The only signal the server accepts in this scope; the two others go from server to
        // client.
        r.ReceiveSignal<&ChatGeneralServerScope_Abstract::SendJoinReaction>("SendJoinReaction");
    }

protected:
    virtual void SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) = 0;
};

}  // namespace oudiro
