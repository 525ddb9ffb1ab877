/*
 * Carries typed questions from the tool to the server and typed answers back. A client method
 * calls SendPromise with the operation's name; on the server that name leads to a ReceiveSignal_
 * method, which hands the matching handler to Answer, and Answer sends the result back with the
 * promise id it read. Operations without a result travel as plain signals. Each operation's name
 * is repeated in the client call, both binding tables and the Answer call, and all of them must
 * agree.
 */
#pragma once

// Both halves of the administrators' dashboard protocol (scope identifier 9). The tool asks, the
// server answers; the server never sends anything unasked. A promise request carries its promise id
// after the signal id and the reply comes back under the id of "#" + the operation's name.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "gameserver/DashboardRecords.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/VenueCounts.h"
#include "messaging/ClientScope.h"
#include "messaging/ServerScope.h"
#include "messaging/WirefoldDebug.h"

namespace oudiro {

// The work a concrete server scope has to supply. Handlers that return a value may throw a
// std::exception, which Answer turns into an empty reply; the void ones are bound directly and do
// not pass through Answer.
class IServerDashboardScope {
public:
    virtual ~IServerDashboardScope() = default;
    virtual NetworkScopeStats GetNetworkScopeStats() = 0;
    virtual GeneralStats GetGeneralStats() = 0;
    // Receives an empty filter in every call that comes from the wire, so it must cope with no
    // condition being set.
    virtual ServerDashboard::Match FindMatch(FindMatchFilter filter) = 0;
    virtual MatchList GetLatestMatches() = 0;
    virtual ServerDashboard::HostAddress GetRedirectState() = 0;
    virtual void EnableRedirect(ServerDashboard::HostAddress targetAddress) = 0;
    virtual void DisableRedirect() = 0;
    virtual std::string GetGlobalMatchmakerSettings() = 0;
    virtual std::string GetVenues() = 0;
    virtual VenueCounts GetVenueCounts() = 0;
    virtual void RefreshVenues() = 0;
};

// The server sends nothing of its own in this scope.
class ServerDashboardScopeSender : public IScopeSender {};

// Leaves only the IServerDashboardScope operations to a derived class; reading promise ids and
// replying are done here.
class ServerDashboardScope_Abstract : public ServerScope<FeltboxPeer, ServerDashboardScopeSender>,
                                      public ServerDashboardScopeSender,
                                      public IServerDashboardScope {
public:
    ServerDashboardScopeSender& GetScopeSender() override { return *this; }

    OUDIRO_RECEIVER_TABLE(ServerDashboardScope_Abstract)
    static void BindReceivers(ReceiverBinder<ServerDashboardScope_Abstract>& r) {
        using S = ServerDashboardScope_Abstract;
        // Bound raw because the method needs the reader itself: the promise id has to be read
        // before an answer can be sent.
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetNetworkScopeStats>("GetNetworkScopeStats");
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetGeneralStats>("GetGeneralStats");
        r.ReceiveSignalRaw<&S::ReceiveSignal_FindMatch>("FindMatch");
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetLatestMatches>("GetLatestMatches");
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetRedirectState>("GetRedirectState");
        // A plain signal: no promise id is read and no reply goes out, so the tool has to ask
        // GetRedirectState to learn the outcome.
        r.ReceiveSignal<&S::EnableRedirect>("EnableRedirect");
        r.ReceiveSignal<&S::DisableRedirect>("DisableRedirect");
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetGlobalMatchmakerSettings>("GetGlobalMatchmakerSettings");
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetVenues>("GetVenues");
        r.ReceiveSignalRaw<&S::ReceiveSignal_GetVenueCounts>("GetVenueCounts");
        // Also without a reply; ClientDashboardScope_Abstract has no method that sends it.
        r.ReceiveSignal<&S::RefreshVenues>("RefreshVenues");
    }

protected:
    void ReceiveSignal_GetNetworkScopeStats(ISignalReader& r) {
        // The name given here forms the id of the reply, so another operation's name would send
        // the answer to the wrong place. The return type of the lambda decides the type of the
        // reply.
        Answer(r, "GetNetworkScopeStats", [this] { return GetNetworkScopeStats(); });
    }
    void ReceiveSignal_GetGeneralStats(ISignalReader& r) {
        Answer(r, "GetGeneralStats", [this] { return GetGeneralStats(); });
    }
    // The filter's wire form is empty: the handler always gets a new, empty one.
    void ReceiveSignal_FindMatch(ISignalReader& r) {
        // Nothing is read from the reader for the filter. FindMatchFilter::Filter accepts every
        // game when no condition is set.
        Answer(r, "FindMatch", [this] { return FindMatch(FindMatchFilter{}); });
    }
    void ReceiveSignal_GetLatestMatches(ISignalReader& r) {
        Answer(r, "GetLatestMatches", [this] { return GetLatestMatches(); });
    }
    void ReceiveSignal_GetRedirectState(ISignalReader& r) {
        Answer(r, "GetRedirectState", [this] { return GetRedirectState(); });
    }
    void ReceiveSignal_GetGlobalMatchmakerSettings(ISignalReader& r) {
        // The answer is a plain string, so a failed request yields an empty one.
        Answer(r, "GetGlobalMatchmakerSettings", [this] { return GetGlobalMatchmakerSettings(); });
    }
    void ReceiveSignal_GetVenues(ISignalReader& r) {
        Answer(r, "GetVenues", [this] { return GetVenues(); });
    }
    void ReceiveSignal_GetVenueCounts(ISignalReader& r) {
        Answer(r, "GetVenueCounts", [this] { return GetVenueCounts(); });
    }

private:
    // Every request gets its reply: a handler that cannot answer is logged and its answer is the
    // empty record, so the tool's promise never hangs.
    template <class F>
    void Answer(ISignalReader& reader, std::string_view name, F&& handler) {
        // Read before the handler runs, so that the id is at hand even when the handler throws.
        const std::int32_t promiseId = SignalExtensions::ReadPromiseID(reader);
        // The type follows from what the handler returns, so it must be default-constructible and
        // assignable. It starts value-initialised, which is the answer sent on failure.
        std::decay_t<decltype(handler())> reply{};
        try {
            reply = handler();
        } catch (const std::exception& e) {
            WirefoldDebug::LogError("The dashboard could not answer " + std::string(name) + ": " + e.what());
            reply = {};
        }
        // Stands outside the try, so a failure to send is not logged as a failure of the handler.
        // For example, GetGeneralStats asked with promise id 7 is answered with id 7 under
        // "#GetGeneralStats".
        SendPromiseReply(PromiseReplyId(name), promiseId, reply);
    }
};

// What the administrators' tool can ask: the first seven operations (the others have no sender).
class ClientDashboardScopeSender : public IScopeSender {
public:
    // Each question returns a promise instead of a value, because the answer arrives later as a
    // separate message.
    virtual std::shared_ptr<ObjectPromise<NetworkScopeStats>> GetNetworkScopeStats() = 0;
    virtual std::shared_ptr<ObjectPromise<GeneralStats>> GetGeneralStats() = 0;
    // The filter does not travel: the server answers with its first match.
    virtual std::shared_ptr<ObjectPromise<ServerDashboard::Match>> FindMatch(
        const FindMatchFilter& filter) = 0;
    virtual std::shared_ptr<ObjectPromise<MatchList>> GetLatestMatches() = 0;
    virtual std::shared_ptr<ObjectPromise<ServerDashboard::HostAddress>> GetRedirectState() = 0;
    virtual void EnableRedirect(const ServerDashboard::HostAddress& targetAddress) = 0;
    virtual void DisableRedirect() = 0;
};

// The asking half. It holds no state of its own: the promise returned by SendPromise is handed
// straight to the caller.
class ClientDashboardScope_Abstract : public ClientScope<ClientDashboardScopeSender>,
                                      public ClientDashboardScopeSender {
public:
    ClientDashboardScopeSender& GetScopeSender() override { return *this; }

    std::shared_ptr<ObjectPromise<NetworkScopeStats>> GetNetworkScopeStats() override {
        // The template argument must be the type that the server's handler returns, since the
        // reply is read back as that record.
        return SendPromise<NetworkScopeStats>("GetNetworkScopeStats");
    }
    std::shared_ptr<ObjectPromise<GeneralStats>> GetGeneralStats() override {
        return SendPromise<GeneralStats>("GetGeneralStats");
    }
    // The parameter is unnamed because it is dropped; only the question itself is sent.
    std::shared_ptr<ObjectPromise<ServerDashboard::Match>> FindMatch(const FindMatchFilter&) override {
        return SendPromise<ServerDashboard::Match>("FindMatch");
    }
    std::shared_ptr<ObjectPromise<MatchList>> GetLatestMatches() override {
        return SendPromise<MatchList>("GetLatestMatches");
    }
    std::shared_ptr<ObjectPromise<ServerDashboard::HostAddress>> GetRedirectState() override {
        return SendPromise<ServerDashboard::HostAddress>("GetRedirectState");
    }
    void EnableRedirect(const ServerDashboard::HostAddress& targetAddress) override {
        Send("EnableRedirect", targetAddress);
    }
    void DisableRedirect() override { Send("DisableRedirect"); }

    OUDIRO_RECEIVER_TABLE(ClientDashboardScope_Abstract)
    static void BindReceivers(ReceiverBinder<ClientDashboardScope_Abstract>& r) {
        // One entry for each operation sent with SendPromise. The two redirect calls are missing
        // because they get no reply, and a new question needs its line here as well.
        r.ReceivePromise("GetNetworkScopeStats");
        r.ReceivePromise("GetGeneralStats");
        r.ReceivePromise("FindMatch");
        r.ReceivePromise("GetLatestMatches");
        r.ReceivePromise("GetRedirectState");
    }
};

// Adds nothing, because the answers arrive through promises and no signal handler is left for a
// derived class to write.
class ClientDashboardScope : public ClientDashboardScope_Abstract {};

}  // namespace oudiro
