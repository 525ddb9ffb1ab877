/*
 * Answers the administrators' dashboard from the live state of the server, read again for each
 * request. Whatever concerns matches or venues goes through RequireMatchmaker, which throws when
 * there is none, and then walks the venue matchmakers to build records, totals or JSON. Redirect
 * and global settings requests do not take that path and work without a matchmaker. The redirect
 * state is static in FeltboxServer, so a change made here holds for the whole process.
 */
#include "gameserver/ServerDashboardScope.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "gameserver/FeltboxServer.h"
#include "gameserver/ServerConfigs.h"
#include "gameserver/matchmaking/ServerMatchmakerScope.h"
#include "runtime/DiffSaveable.h"
#include "runtime/JsonHelper.h"

namespace oudiro {

ServerDashboardScope::ServerDashboardScope(IFeltboxServer& server, MatchmakerLookup matchmaker)
    : feltboxServer(server), matchmakerLookup(std::move(matchmaker)) {
    // An empty lookup would throw when called, so it gets a default. It runs at each request and
    // not here, so a matchmaker created after this scope is still found.
    if (!matchmakerLookup) matchmakerLookup = [] { return FeltboxServer::Matchmaker(); };
}

ServerMatchmakerScope& ServerDashboardScope::RequireMatchmaker() const {
    ServerMatchmakerScope* scope = matchmakerLookup();
    // A scope may exist without its matchmaker, so both are tested before callers dereference
    // them.
    if (!scope || !scope->matchmaker) throw std::runtime_error("this server has no matchmaker");
    return *scope;
}

std::vector<std::shared_ptr<IServerMatchScope>> ServerDashboardScope::AllMatches() const {
    // The list holds shared pointers, so its matches stay alive while a caller works through it,
    // even if a matchmaker drops one.
    std::vector<std::shared_ptr<IServerMatchScope>> all;
    for (const auto& vm : RequireMatchmaker().matchmaker->GetAllMatchmakers())
        all.insert(all.end(), vm->Matches().begin(), vm->Matches().end());
    return all;
}

ServerDashboard::Match ServerDashboardScope::MatchRecord(const IServerMatchScope& match) {
    ServerDashboard::Match record;
    record.seed = match.GameSeed();
    record.startedAt = match.StartTime();
    // The length of the list carries the number of players, and each place holds -1: three players
    // give -1, -1, -1. The lower bound of 0 matters because a negative count cast to size_t would
    // become a huge length.
    record.playerIDs.assign(
        static_cast<std::size_t>(std::max(0, match.NumberOfConnectedAndAbandonedPlayers())), -1);
    record.progress = 0;
    return record;
}

NetworkScopeStats ServerDashboardScope::GetNetworkScopeStats() {
    scopeStats.numUsedScopes = server ? server->RegisteredScopeCount() : 0;
    return scopeStats;
}

GeneralStats ServerDashboardScope::GetGeneralStats() {
    // The loop below adds to these fields, so without the reset each request would add to the
    // totals of the one before.
    generalStats = {};
    generalStats.totalPeers = static_cast<std::uint16_t>(server ? server->Peers().size() : 0);
    for (const auto& vm : RequireMatchmaker().matchmaker->GetAllMatchmakers()) {
        // The addition is done in int or wider, so each sum is cast back to the 16-bit field.
        generalStats.inGamePeers = static_cast<std::uint16_t>(generalStats.inGamePeers + vm->NumberOfPlayers);
        generalStats.matchmakingPeers =
            static_cast<std::uint16_t>(generalStats.matchmakingPeers + vm->TotalMatchmakingPlayers());
        generalStats.runningMatches =
            static_cast<std::uint16_t>(generalStats.runningMatches + vm->NumberOfMatches());
    }
    return generalStats;
}

ServerDashboard::Match ServerDashboardScope::FindMatch(FindMatchFilter filter) {
    // The first match in AllMatches order that passes is returned, even if others would pass too.
    for (const auto& match : AllMatches())
        if (filter.Filter(match->GameSeed(), match->NumberOfConnectedAndAbandonedPlayers()))
            return MatchRecord(*match);
    // The return type has no form for "none found", so that outcome is an exception.
    throw std::runtime_error("no match passes the filter");
}

MatchList ServerDashboardScope::GetLatestMatches() {
    auto all = AllMatches();
    // Matches not yet started carry the zero date and so come first.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a->StartTime().ToUniversalTime().ticks < b->StartTime().ToUniversalTime().ticks;
    });
    // The list is a member kept between requests, so the records of the last answer are removed
    // first.
    matchList.matches.clear();
    for (std::size_t i = 0; i < all.size() && i < LatestMatchCount; ++i)
        matchList.matches.push_back(MatchRecord(*all[i]));
    return matchList;
}

ServerDashboard::HostAddress ServerDashboardScope::GetRedirectState() {
    // The address may be set while the redirect is off, so both are tested; the address is read
    // only once it is known to exist.
    if (!FeltboxServer::isRedirectEnabled || !FeltboxServer::redirectAddress)
        return ServerDashboard::HostAddress::Unset();
    return {FeltboxServer::redirectAddress->hostName, FeltboxServer::redirectAddress->port};
}

void ServerDashboardScope::EnableRedirect(ServerDashboard::HostAddress targetAddress) {
    FeltboxServer::RedirectTraffic(targetAddress.hostName, targetAddress.port);
}

void ServerDashboardScope::DisableRedirect() {
    FeltboxServer::StopRedirection();
}

std::string ServerDashboardScope::GetGlobalMatchmakerSettings() {
    // These settings come from the server object and not from a venue matchmaker.
    return JsonHelper::ToRawJson(feltboxServer.GlobalMatchmakerSettings());
}

std::string ServerDashboardScope::GetVenues() {
    nlohmann::json venues = nlohmann::json::array();
    for (const auto& vm : RequireMatchmaker().matchmaker->GetAllMatchmakers())
        for (const auto& venue : vm->Venues) {
            const auto* record = dynamic_cast<const DiffSaveable*>(venue.get());
            // A venue that is not a DiffSaveable has no JSON form and is entered as null, so the
            // array keeps one entry for each venue listed, in matchmaker order.
            venues.push_back(record ? record->ToJsonForm() : nlohmann::json());
        }
    return venues.dump(2);
}

VenueCounts ServerDashboardScope::GetVenueCounts() {
    VenueCounts counts;
    // Each match adds its players to the same record, which starts fresh on every call.
    for (const auto& match : AllMatches()) match->IncrementVenuePlayerCounts(counts);
    return counts;
}

void ServerDashboardScope::RefreshVenues() {
    // Without a matchmaker this throws before anything is reloaded.
    RequireMatchmaker().matchmaker->ReloadMatchmakerVenues();
}

}  // namespace oudiro
