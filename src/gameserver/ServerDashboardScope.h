#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameserver/DashboardProtocol.h"
#include "gameserver/IServerMatchScope.h"

namespace oudiro {

class IFeltboxServer;
class ServerMatchmakerScope;

// The server half of the administrators' dashboard: counts, matches, settings and venues read from
// the live matchmaker, the venues reloaded, the process-wide redirect switched. Peers get here only
// by handover from the authentication scope with the server's own token. Registered in every
// server style; on a server without a matchmaker the answers that need one are empty records.
class ServerDashboardScope : public ServerDashboardScope_Abstract {
public:
    using MatchmakerLookup = std::function<ServerMatchmakerScope*()>;

    // `matchmaker` finds the matchmaker scope when a request needs it (the server's own by default).
    explicit ServerDashboardScope(IFeltboxServer& server, MatchmakerLookup matchmaker = {});

    static constexpr std::size_t LatestMatchCount = 10;

    NetworkScopeStats GetNetworkScopeStats() override;
    GeneralStats GetGeneralStats() override;
    ServerDashboard::Match FindMatch(FindMatchFilter filter) override;
    MatchList GetLatestMatches() override;
    ServerDashboard::HostAddress GetRedirectState() override;
    void EnableRedirect(ServerDashboard::HostAddress targetAddress) override;
    void DisableRedirect() override;
    std::string GetGlobalMatchmakerSettings() override;
    std::string GetVenues() override;
    VenueCounts GetVenueCounts() override;
    void RefreshVenues() override;

    // The record of one match.
    static ServerDashboard::Match MatchRecord(const IServerMatchScope& match);

private:
    // Throws when this server has no matchmaker.
    ServerMatchmakerScope& RequireMatchmaker() const;
    // Every match of every venue matchmaker, standard ones first, each list in its order.
    std::vector<std::shared_ptr<IServerMatchScope>> AllMatches() const;

    IFeltboxServer& feltboxServer;
    MatchmakerLookup matchmakerLookup;
    // Refilled for every request.
    NetworkScopeStats scopeStats;
    GeneralStats generalStats;
    MatchList matchList;
};

}  // namespace oudiro
