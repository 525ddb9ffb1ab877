#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "chat/ChatProtocol.h"
#include "chat/LocalChatDatabase.h"
#include "engine/Event.h"
#include "messaging/udp/UdpNetworkServer.h"

namespace oudiro {

class AccountService;
class APIRequestProvider;
class ChatAuthServerScope;
class ChatClubhallServerScope;
class ChatGeneralServerScope;

// What the chat server's scopes reach of each other.
class IChatScopes {
public:
    virtual ~IChatScopes() = default;
    virtual ChatAuthServerScope& AuthScope() = 0;
    virtual ChatGeneralServerScope& GeneralScope() = 0;
    // The scope of a Clubhall, made (and registered) on first need.
    virtual ChatClubhallServerScope& GetClubhallScope(int32_t clubhallID) = 0;
    // The scope of a Clubhall while it has one; null otherwise (nothing is made).
    virtual ChatClubhallServerScope* FindClubhallScope(int32_t clubhallID) = 0;
};

// What the scopes ask of the backend, always with the peer's own token.
struct ChatBackend {
    AccountService& accounts;
    APIRequestProvider& provider;
};

// Limits on what one peer can make the server do or hold.
struct ChatServerLimits {
    // Longest chat text kept, in characters (code points) of valid UTF-8.
    size_t maxMessageCharacters = 192;
    // Chat texts one peer may send within rateWindowSeconds; the rest are dropped.
    size_t messagesPerWindow = 5;
    double rateWindowSeconds = 5.0;
    // History requests, relays and join reactions one peer may send within rateWindowSeconds.
    size_t relaysPerWindow = 20;
    // A connection that has not authenticated by then is closed (reason 2).
    double authTimeoutSeconds = 20.0;
    // Relays of one peer waiting for the backend at one time.
    int maxPendingChecks = 2;
    // Messages kept per chat in the store.
    int32_t maxStoredMessages = 1000;
};

// Every new connection enters it and proves its token: the backend's current-user answer must be
// the claimed user. A peer that passes is placed in its Clubhall's scope (the Clubhall of the
// profile the backend gave for its token) or in the General scope.
class ChatAuthServerScope : public ChatAuthServerScope_Abstract {
public:
    ChatAuthServerScope(ChatBackend backend, IChatScopes& scopes, const ChatServerLimits& limits);
    ~ChatAuthServerScope() override;

    ChatBackend cloud;
    IChatScopes& chatScopes;

    // 1 to 512 printable ASCII characters without blanks (it goes into a request header).
    static bool IsWellFormedToken(const std::string& token);

    void ProcessAuthenticationRequest(const PeerPtr& peer, std::shared_ptr<Account> account,
                                      std::shared_ptr<Profile> profile, int32_t chatClientVersion,
                                      bool isAdmin);
    // Closes the connections that stayed in this scope past the time-out.
    void CloseLateConnections();

protected:
    void OnPeerEntered(const PeerPtr& peer) override;
    void AuthenticateClient(int32_t userID, std::string authToken) override;
    void Authenticate(int32_t userID, std::string authToken, int32_t chatClientVersion) override;

private:
    void Check(int32_t userID, const std::string& authToken, int32_t chatClientVersion);
    const ChatServerLimits& limits;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The live chat of one Clubhall: its online members, their relays, and the chat texts, stamped,
// stored and sent to all.
class ChatClubhallServerScope : public ChatClubhallServerScope_Abstract {
public:
    ChatClubhallServerScope(int32_t clubhallID, IChatScopes& scopes, ChatBackend backend, IChatDatabase& db,
                            const ChatServerLimits& limits);
    ~ChatClubhallServerScope() override;

    const int32_t clubhallID;
    IChatScopes& chatScopes;

    // Keeps at most maxMessageCharacters code points; none for an empty text.
    static std::string CapText(const std::string& text, size_t maxCharacters);

protected:
    void OnPeerEntered(const PeerPtr& peer) override;
    void OnPeerExited(const PeerPtr& peer) override;

    void GetChatHistory(int32_t channelId) override;
    void RelayClubhallDetailsChanged() override;
    void RelayMembersChanged(MemberChangeType changeType) override;
    void RelayPlayerRequestReaction(int32_t userID, ClubhallInviteReaction reaction) override;
    void RelayMemberKicked(int32_t userID) override;
    void RelayPlayerInvite(int32_t invitedUserID) override;
    void RelayJoinReaction(int32_t userID, ClubhallInviteReaction reaction) override;
    void RelayProductsChanged() override;
    void SendChatMessage(std::string messageText) override;

private:
    void Kick(int32_t userID);
    bool TakeMessageAllowance(ChatPeer& peer);
    bool TakeRelayAllowance();

    ChatBackend cloud;
    IChatDatabase& db;
    const ChatServerLimits& limits;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Players online outside a Clubhall chat, by user id, for invitations and pending-invite changes.
class ChatGeneralServerScope : public ChatGeneralServerScope_Abstract {
public:
    ChatGeneralServerScope(IChatScopes& scopes, ChatBackend backend, const ChatServerLimits& serverLimits)
        : chatScopes(scopes), cloud(backend), limits(serverLimits) {}
    ~ChatGeneralServerScope() override;

    IChatScopes& chatScopes;
    std::unordered_map<int32_t, PeerPtr> peersByUserID;

    PeerPtr FindPeer(int32_t userID) const;
    // Notes that the Clubhall has an open invitation or request with the peer.
    static void NotePending(ChatPeer& peer, int32_t clubhallID);

protected:
    void OnPeerEntered(const PeerPtr& peer) override;
    void OnPeerExited(const PeerPtr& peer) override;
    // A reaction is relayed only to the Clubhall it concerns and only when that Clubhall had an
    // open invitation or request with the sender (an acceptance once the sender is placed in it
    // as a member); an outsider's reaction relays nothing.
    void SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) override;

private:
    // Asks the backend, with the peer's own token, which Clubhalls it has open memberships with.
    void LearnPending(const PeerPtr& peer);

    ChatBackend cloud;
    const ChatServerLimits& limits;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The chat server: reliable UDP, the Auth (0) and General (3) scopes, and one scope (1) per
// Clubhall that has members online; a Clubhall scope is removed again in the frame after its
// last member left, so its channel is freed.
//
//   ChatServer server({accounts, provider}, key, Paths::GetFilePath(LocalChatDatabase::FolderName));
//   server.StartListening(26020);
class ChatServer : public UdpNetworkServer<ChatPeer>, public IChatScopes {
public:
    static constexpr int DefaultPort = 26020;

    ChatServer(ChatBackend backend, const std::string& connectionKey, std::string chatDataRoot,
               ChatServerLimits limits = {});
    ~ChatServer() override;

    ChatAuthServerScope& AuthScope() override { return *authScope; }
    ChatGeneralServerScope& GeneralScope() override { return *generalScope; }
    ChatClubhallServerScope& GetClubhallScope(int32_t clubhallID) override;
    ChatClubhallServerScope* FindClubhallScope(int32_t clubhallID) override;
    size_t ClubhallScopeCount() const { return clubhallScopes.size(); }
    IChatDatabase& Database() { return *db; }
    // The limits the scopes read (they may be tuned while running).
    ChatServerLimits& Limits() { return limits; }

    // "{0} peers online\tAuth\t{1}\tGen\t{2}\tClubhalls\t{3}".
    std::string StatusLine() const;

private:
    // Once per frame: empty Clubhall scopes go, late connections are closed.
    void Sweep();

    ChatBackend cloud;
    ChatServerLimits limits;
    std::unique_ptr<LocalChatDatabase> db;
    std::shared_ptr<ChatAuthServerScope> authScope;
    std::shared_ptr<ChatGeneralServerScope> generalScope;
    std::map<int32_t, std::shared_ptr<ChatClubhallServerScope>> clubhallScopes;
    ScopedSubscription sweep;
};

}  // namespace oudiro
