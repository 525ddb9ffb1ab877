/*
 * Holds the waiting groups of one matchmaking type in a sorted list and turns them into matches.
 * Groups enter through AddGroup or InsertGroup; each ranked tick first tops up a running match,
 * then starts new ones from the groups that waited longest. A chosen group leaves the list before
 * the sender receives it, so one group is not placed twice. Followed matches report joins, leaves
 * and destruction back through events, which keep the player count, the status cache and the match
 * list current. Settings are the server's global values overlaid with the main venue's own.
 */
#include "gameserver/matchmaking/VenueMatchmaker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "gameserver/FeltboxServer.h"
#include "gameserver/matchmaking/PlayerStatusCache.h"
#include "messaging/WirefoldDebug.h"
#include "runtime/ListExtensions.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
bool GroupComesBefore(const VenueMatchmaker::GroupPtr& a, const VenueMatchmaker::GroupPtr& b) {
    return a->CompareTo(*b) < 0;
}
}  // namespace

PeerMatchmakingState::PeerMatchmakingState(std::shared_ptr<RankedVenueMatchmaker> venueMatchmaker,
                                           std::shared_ptr<IVenue> venue,
                                           const std::shared_ptr<FeltboxPeer>& owner)
    : VenueMatchmaker(std::move(venueMatchmaker)) {
    // Read before venue is moved into AddPeer below. Without a venue the group gets 4 seats.
    const std::int32_t seats = venue ? venue->MaxPlayers() : 4;
    // VenueMatchmaker here is the member set in the initializer list, not the class. It must not
    // be null, since its settings are read at once.
    currentGroup = std::make_shared<VenueMatchmakerGroup>(VenueMatchmaker->matchmakerSettings, seats);
    currentGroup->AddPeer(owner, std::move(venue), TeamPreference::None);
}

// Having a group is not enough: the state counts as matchmaking while that very group object
// stands in the waiting list.
bool PeerMatchmakingState::IsMatchmaking() const {
    return VenueMatchmaker && currentGroup && VenueMatchmaker->ContainsGroup(*currentGroup);
}

VenueMatchmaker::VenueMatchmaker(IFeltboxServer& feltboxServer, PlayerStatusCache& statuses,
                                 std::shared_ptr<IServerVenue> venue)
    : MainVenue(std::move(venue)), server(feltboxServer), statusCache(statuses) {
    Venues.reserve(6);
    // Needs MainVenue and server already set, because it reads the venue's override and the global
    // settings.
    ApplyMatchmakerSettings();
    TeamMatchmakingEnabled = MainVenue && MainVenue->teamSelectionEnabled();
}

std::int32_t VenueMatchmaker::TotalMatchmakingPlayers() const {
    std::int32_t n = 0;
    for (const GroupPtr& g : groups) n += g->PeerCount();
    return n;
}

// Builds a fresh settings object and swaps it in at the end, so an exception from converting the
// global settings leaves the previous object in place and reaches the caller.
void VenueMatchmaker::ApplyMatchmakerSettings() {
    nlohmann::json copy = server.GlobalMatchmakerSettings();
    auto settings = std::make_shared<MatchmakerSettings>(copy.get<MatchmakerSettings>());
    if (MainVenue) {
        const CloudJson& token = MainVenue->settingsToken();
        auto it = token.is_object() ? token.find("matchmakerSettings") : token.end();
        if (it != token.end() && it->is_object()) {
            try {
                nlohmann::json merged = copy;
                // Overrides replace whole top-level fields. With global {a: 1, b: 2} and a venue
                // override {b: 5}, the result is {a: 1, b: 5}; a nested object is replaced, not
                // merged.
                for (auto field = it->begin(); field != it->end(); ++field)
                    merged[field.key()] = field.value();
                *settings = merged.get<MatchmakerSettings>();
            } catch (const std::exception&) {
                *settings = copy.get<MatchmakerSettings>();  // a malformed override leaves the copy
            }
        }
    }
    matchmakerSettings = std::move(settings);
}

std::shared_ptr<IServerVenue> VenueMatchmaker::GetVenue(std::int32_t venueID) const {
    for (const auto& v : Venues)
        if (v && v->id() == venueID) return v;
    return nullptr;
}

// Compares matchmaking ids rather than venue ids, so different venues can share one matchmaker.
bool VenueMatchmaker::CheckVenue(const IVenue& venue) const {
    return MainVenue && venue.UniqueMatchmakingID() == MainVenue->UniqueMatchmakingID();
}

void VenueMatchmaker::AddGroup(const GroupPtr& group) {
    if (!group) return;
    if (ContainsGroup(*group)) {
        WirefoldDebug::LogRaw("[ERROR] Matchmaker group already exists", WirefoldDebug::LogType::Error);
        return;
    }
    // A new arrival starts its own wait and also restarts the quiet period that DidTimeout and the
    // ranked tick measure from lastJoinTime.
    const float now = Routine::currentTime();
    group->startMatchmakingTime = now;
    lastJoinTime = now;
    ListExtensions::AddSorted(groups, group, GroupComesBefore);
}

// Unlike AddGroup, leaves startMatchmakingTime and lastJoinTime alone, so a group put back keeps
// the wait it has built up.
void VenueMatchmaker::InsertGroup(const GroupPtr& group) {
    if (!group || ContainsGroup(*group)) return;
    ListExtensions::AddSorted(groups, group, GroupComesBefore);
}

// Matches by object identity. Erasing drops the list's shared reference, so a caller that goes on
// using the group must hold its own GroupPtr.
bool VenueMatchmaker::RemoveGroup(const VenueMatchmakerGroup& group) {
    auto it =
        std::find_if(groups.begin(), groups.end(), [&](const GroupPtr& g) { return g.get() == &group; });
    if (it == groups.end()) return false;
    groups.erase(it);
    return true;
}

bool VenueMatchmaker::ContainsGroup(const VenueMatchmakerGroup& group) const {
    return std::any_of(groups.begin(), groups.end(), [&](const GroupPtr& g) { return g.get() == &group; });
}

bool VenueMatchmaker::DidTimeout(float timeout) const {
    return Routine::currentTime() > lastJoinTime + timeout;
}

VenueMatchmaker::MatchPtr VenueMatchmaker::CreateMatch() {
    MatchPtr match = server.RegisterNewMatchScope();
    if (!match) return nullptr;
    // Initialization comes before Follow, so events raised during it do not reach the handlers
    // here.
    match->InitializeMatch(MainVenue, matchmakerSettings->maximumPlayersPerMatch, std::string());
    Follow(match);
    return match;
}

void VenueMatchmaker::AdoptMatch(const MatchPtr& match) {
    // A second Follow would list the match twice, so one already followed is left as it is.
    if (match && !following.count(match.get())) Follow(match);
}

std::vector<VenueMatchmaker::MatchPtr> VenueMatchmaker::ReleaseMatches() {
    // Entries go first because their handlers capture this; the caller then takes over the matches
    // and this list is left empty.
    following.clear();
    return std::exchange(matches, {});
}

void VenueMatchmaker::Follow(const MatchPtr& match) {
    Following& f = following[match.get()];
    f.joined = match->OnPlayerJoined().Add([this](IServerMatchScope&, const FeltboxUser& user) {
        ++NumberOfPlayers;
        statusCache.SetPlayerStatus(user.userID(), PlayerOnlineStatus::InGame);
    });
    f.left = match->OnPlayerLeft().Add([this](IServerMatchScope&, const FeltboxUser& user, bool) {
        --NumberOfPlayers;
        // Only the match's own status: a player already handed back is in the matchmaker again.
        statusCache.ClearSpecificPlayerStatus(user.userID(), PlayerOnlineStatus::InGame);
    });
    f.destroyedSub = match->OnMatchDestroyed().Add([this](IServerMatchScope& m) {
        auto it =
            std::find_if(matches.begin(), matches.end(), [&](const MatchPtr& p) { return p.get() == &m; });
        if (it == matches.end()) return;
        // Must precede the erase: it keeps a reference to the match, which is still raising this
        // event, after the list has let go of it.
        destroyed.push_back(*it);
        matches.erase(it);
        following.erase(&m);
        // Raised inside the match's own destruction: nothing may escape into it.
        try {
            server.UnregisterMatchScope(m);
        } catch (const std::exception& e) {
            WirefoldDebug::LogException(e);
        }
    });
    matches.push_back(match);
}

std::int32_t VenueMatchmaker::MaximumPlayersPerMatch() const {
    // Zero without a main venue, which makes FindExistingMatch reject each match, as no count is
    // below zero.
    return MainVenue ? matchmakerSettings->CalculateMaximumPlayersPerMatch(*MainVenue) : 0;
}

VenueMatchmaker::MatchPtr VenueMatchmaker::FindExistingMatch(std::int32_t minimumNumberOfSeats) const {
    const std::int32_t maximum = MaximumPlayersPerMatch();
    for (const MatchPtr& m : matches) {
        // Abandoned players still take up room: with a maximum of 4, a match with 3 connected and
        // 1 abandoned is passed over. The first match that fits wins, not the fullest.
        if (m->IsGameFresh() && m->NumberOfConnectedAndAbandonedPlayers() < maximum &&
            m->NumberOfEmptySeats() >= minimumNumberOfSeats)
            return m;
    }
    return nullptr;
}

void RankedVenueMatchmaker::ProcessMatchmakerTick(IMatchmakerSender& sender) {
    if (groups.empty()) return;
    if (MatchPtr match = FindExistingMatch(1)) FillMatchWithPlayers(sender, *match);
    const MatchmakerSettings& settings = *matchmakerSettings;
    // A group past maxPlayerWaitTime is served first, without waiting for minimumMatchmakerPlayers
    // or the timeout below.
    if (SendLongestWaitingPlayersToNewMatch(sender, settings.maxPlayerWaitTime))
        lastJoinTime = Routine::currentTime();
    // Holds back while players are few and arrivals recent. With a minimum of 4, 2 players
    // waiting, lastJoinTime 100 and a timeout of 20, nothing more starts until the clock passes
    // 120.
    if (TotalMatchmakingPlayers() < settings.minimumMatchmakerPlayers &&
        Routine::currentTime() <= lastJoinTime + settings.matchmakerTimeout)
        return;
    if (SendLongestWaitingPlayersToNewMatch(sender, 0)) lastJoinTime = Routine::currentTime();
}

void RankedVenueMatchmaker::FillMatchWithPlayers(IMatchmakerSender& sender, IServerMatchScope& match) {
    // Taken once, so later picks are measured against the match as it stood before this fill.
    const MatchmakingSortData target = match.GetMatchmakingSortData();
    const std::int32_t maximum = MaximumPlayersPerMatch();
    // Each pass takes a group out of the waiting list or stops, so the loop is bounded by it.
    while (match.NumberOfEmptySeats() > 0 && match.NumberOfConnectedAndAbandonedPlayers() < maximum) {
        GroupPtr group;
        if (MainVenue->isRanked()) {
            // The tighter limit counts: 3 empty seats, a maximum of 6 and 5 players present leave
            // room for a group of 1.
            const std::int32_t room =
                std::min(match.NumberOfEmptySeats(), maximum - match.NumberOfConnectedAndAbandonedPlayers());
            group = FindBestRankedGroup(target, room);
        } else {
            group = FindBestFriendlyGroupForMatch(match);
        }
        if (!group) return;
        RemoveGroup(*group);
        sender.SendPlayersToExistingMatch(*group, match);
    }
}

bool RankedVenueMatchmaker::SendLongestWaitingPlayersToNewMatch(IMatchmakerSender& sender,
                                                                float minimumWaitTime) {
    // Counts the players of all waiting groups, so the group finally sent may hold fewer than this
    // minimum.
    if (TotalMatchmakingPlayers() < matchmakerSettings->minimumPlayersPerMatch) return false;
    GroupPtr group = GetLongestWaitingGroup(minimumWaitTime);
    if (!group) return false;
    // Must come before the fill, since the ranked search does not exclude the group being filled
    // and could pick it again.
    RemoveGroup(*group);
    FillGroupWithPlayers(*group);
    sender.SendPlayersToNewMatch(*group, *this);
    return true;
}

VenueMatchmaker::GroupPtr RankedVenueMatchmaker::GetLongestWaitingGroup(float minimumWaitTime) const {
    GroupPtr longest;
    for (const GroupPtr& g : groups) {
        if (g->WaitTime() < minimumWaitTime) continue;
        // The strict comparison lets the earlier group in list order win a tie.
        if (!longest || g->WaitTime() > longest->WaitTime()) longest = g;
    }
    return longest;
}

void RankedVenueMatchmaker::FillGroupWithPlayers(VenueMatchmakerGroup& group) {
    const MatchmakingSortData target = group.GetMatchmakingSortData();
    const std::int32_t maximum = MaximumPlayersPerMatch();
    while (!group.IsFull() && group.PeerCount() < maximum) {
        GroupPtr chosen;
        if (MainVenue->isRanked())
            chosen = FindBestRankedGroup(target, std::min(group.EmptySeats(), maximum - group.PeerCount()));
        else
            chosen = FindBestFriendlyGroup(group);
        if (!chosen) break;
        group.AddGroupWithObjects(*chosen);
        RemoveGroup(*chosen);
    }
    // Ranked teams are evened out after the last merge; friendly groups keep the sides their
    // compatibility check settled.
    if (MainVenue->isRanked()) group.AutoBalanceTeams();
}

VenueMatchmaker::GroupPtr RankedVenueMatchmaker::FindBestRankedGroup(const MatchmakingSortData& targetScore,
                                                                     std::int32_t maxPlayersInGroup) const {
    const std::vector<MatchmakerSortFilter> filters = matchmakerSettings->MatchmakingSortOrder();
    GroupPtr best;
    MatchmakingSortDistance bestDistance;
    for (const GroupPtr& g : groups) {
        if (g->PeerCount() > maxPlayersInGroup) continue;
        if (g->LowestLevel() < matchmakerSettings->minimumPlayerLevel) continue;
        const MatchmakingSortDistance d = g->GetMatchmakingSortDistance(targetScore, filters);
        // Greater depth wins, then smaller distance: depth 2 at distance 50 beats depth 1 at
        // distance 5, and loses to depth 2 at distance 30. On a full tie the earlier group stays.
        if (!best || d.depth > bestDistance.depth ||
            (d.depth == bestDistance.depth && d.distance < bestDistance.distance)) {
            best = g;
            bestDistance = d;
        }
    }
    return best;
}

VenueMatchmaker::GroupPtr RankedVenueMatchmaker::FindBestFriendlyGroup(
    const VenueMatchmakerGroup& mainGroup) const {
    for (const GroupPtr& g : groups) {
        if (g.get() == &mainGroup) continue;
        GroupCompatibility fit = mainGroup.GetGroupCompatibility(*g, true);
        if (fit == GroupCompatibility::Incompatible) continue;
        // Changes the waiting group itself although the method is const, so the returned group is
        // ready to merge as it stands.
        if (fit == GroupCompatibility::NeedsSwap) g->SwapTeams();
        return g;
    }
    return nullptr;
}

VenueMatchmaker::GroupPtr RankedVenueMatchmaker::FindBestFriendlyGroupForMatch(
    IServerMatchScope& existingMatch) const {
    // The match decides the fit, and the first group it can seat is taken; no teams are swapped
    // here.
    for (const GroupPtr& g : groups)
        if (existingMatch.CanSeatGroup(*g)) return g;
    return nullptr;
}

}  // namespace oudiro
