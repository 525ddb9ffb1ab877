/*
 * Maps typed calls to named signals and back for two scopes. On each side an abstract class is its
 * own sender: its overrides pass a signal name and arguments to Send, and BindReceivers ties the
 * names sent by the other side to pure virtual handlers that a concrete scope fills in. The name,
 * the argument order and the argument types must therefore agree between a Send here and the
 * matching handler in the opposite class.
 */
#pragma once

// Both halves of the authentication and command protocols (scope identifiers 0 and 3), written the
// way every generated pair is written. The client halves are here too so that every end of ours
// (the client network service, tools, tests) speaks them the same way.

#include <cstdint>
#include <string>

#include "gameserver/FeltboxPeer.h"
#include "messaging/ClientScope.h"
#include "messaging/ServerScope.h"

namespace oudiro {

// The numbers are written out so that adding or reordering entries does not renumber the scopes,
// on which both ends must agree.
enum class FeltboxScopeIdentifier : std::uint8_t {
    Authentication = 0,
    Matchmaker = 1,
    Match = 2,
    Commands = 3,
    Dashboard = 9,
};

// The game server's disconnect reasons (one byte).
enum class DisconnectReason : std::uint8_t {
    // Zero is the lost connection, so a value-initialised reason reads as that one.
    ConnectionLost = 0,
    IncompatibleVersion = 1,
    InvalidCredentials = 2,
    LoginFromAnotherDevice = 3,
};

class IServerAuthScope {
public:
    virtual ~IServerAuthScope() = default;
    // The strings come by value, so the handler owns them and may keep or move them. The order
    // matches the arguments ClientAuthScope_Abstract::Authenticate sends.
    virtual void Authenticate(std::int32_t userID, std::string cloudToken, std::string appVersion) = 0;
    virtual void AuthenticateAdminDashboard(std::string cloudToken) = 0;
};

// What the server can tell a client in this scope. ClientAuthScope_Abstract declares a handler for
// each of these calls.
class ServerAuthScopeSender : public IScopeSender {
public:
    virtual void SetServerTime(std::int64_t serverTime) = 0;
    virtual void OnAuthenticationFailed(const std::string& reason) = 0;
};

class ServerAuthScope_Abstract : public ServerScope<FeltboxPeer, ServerAuthScopeSender>,
                                 public ServerAuthScopeSender,
                                 public IServerAuthScope {
public:
    // The scope implements the sender interface itself, so a call through the returned reference
    // ends in the Send overrides below.
    ServerAuthScopeSender& GetScopeSender() override { return *this; }
    void SetServerTime(std::int64_t serverTime) override { Send("SetServerTime", serverTime); }
    void OnAuthenticationFailed(const std::string& reason) override {
        Send("OnAuthenticationFailed", reason);
    }

    OUDIRO_RECEIVER_TABLE(ServerAuthScope_Abstract)
    static void BindReceivers(ReceiverBinder<ServerAuthScope_Abstract>& r) {
        // The handler is pure virtual here; the member pointer dispatches virtually, so the
        // override in the concrete scope runs.
        r.ReceiveSignal<&ServerAuthScope_Abstract::Authenticate>("Authenticate");
        r.ReceiveSignal<&ServerAuthScope_Abstract::AuthenticateAdminDashboard>("AuthenticateAdminDashboard");
    }
};

// The client's outgoing calls, with the same names as in IServerAuthScope. They take references
// because they only pass the strings on to Send.
class ClientAuthScopeSender : public IScopeSender {
public:
    virtual void Authenticate(std::int32_t userID, const std::string& cloudToken,
                              const std::string& appVersion) = 0;
    virtual void AuthenticateAdminDashboard(const std::string& cloudToken) = 0;
};

class ClientAuthScope_Abstract : public ClientScope<ClientAuthScopeSender>, public ClientAuthScopeSender {
public:
    ClientAuthScopeSender& GetScopeSender() override { return *this; }
    void Authenticate(std::int32_t userID, const std::string& cloudToken,
                      const std::string& appVersion) override {
        Send("Authenticate", userID, cloudToken, appVersion);
    }
    void AuthenticateAdminDashboard(const std::string& cloudToken) override {
        Send("AuthenticateAdminDashboard", cloudToken);
    }

    OUDIRO_RECEIVER_TABLE(ClientAuthScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClientAuthScope_Abstract>& r) {
        // These names must equal the ones ServerAuthScope_Abstract sends.
        r.ReceiveSignal<&ClientAuthScope_Abstract::SetServerTime>("SetServerTime");
        r.ReceiveSignal<&ClientAuthScope_Abstract::OnAuthenticationFailed>("OnAuthenticationFailed");
    }

protected:
    // Incoming handlers are protected, unlike the outgoing calls: code that holds the scope can
    // send but not fake an arrival. BindReceivers may still name them as a member of the class.
    virtual void SetServerTime(std::int64_t serverTime) = 0;
    virtual void OnAuthenticationFailed(std::string reason) = 0;
};

// One sender interface serves both ends, because the same signal travels in both directions.
class CommandScopeSender : public IScopeSender {
public:
    virtual void VerifyConstantsHash(std::int32_t constantsHash) = 0;
};

class ServerCommandScope_Abstract : public ServerScope<FeltboxPeer, CommandScopeSender>,
                                    public CommandScopeSender {
public:
    CommandScopeSender& GetScopeSender() override { return *this; }
    void VerifyConstantsHash(std::int32_t constantsHash) override {
        Send("VerifyConstantsHash", constantsHash);
    }

    OUDIRO_RECEIVER_TABLE(ServerCommandScope_Abstract)
    static void BindReceivers(ReceiverBinder<ServerCommandScope_Abstract>& r) {
        // The wire name has no "On". Binding VerifyConstantsHash itself would send each received
        // hash back instead of handling it.
        r.ReceiveSignal<&ServerCommandScope_Abstract::OnVerifyConstantsHash>("VerifyConstantsHash");
    }

protected:
    // The handler of the incoming VerifyConstantsHash (the sender of the same name is outgoing).
    virtual void OnVerifyConstantsHash(std::int32_t constantsHash) = 0;
};

// Mirrors the server class, with ClientScope as the base.
class ClientCommandScope_Abstract : public ClientScope<CommandScopeSender>, public CommandScopeSender {
public:
    CommandScopeSender& GetScopeSender() override { return *this; }
    void VerifyConstantsHash(std::int32_t constantsHash) override {
        Send("VerifyConstantsHash", constantsHash);
    }

    OUDIRO_RECEIVER_TABLE(ClientCommandScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClientCommandScope_Abstract>& r) {
        r.ReceiveSignal<&ClientCommandScope_Abstract::OnVerifyConstantsHash>("VerifyConstantsHash");
    }

protected:
    // Named apart from the sender, which has the same signature and would otherwise be the same
    // function.
    virtual void OnVerifyConstantsHash(std::int32_t constantsHash) = 0;
};

}  // namespace oudiro
