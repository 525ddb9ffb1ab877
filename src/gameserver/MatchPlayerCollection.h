#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "gameserver/AbandonedPlayer.h"
#include "gameserver/MatchPlayer.h"

namespace oudiro {

// The seated players of one match (in the order they were seated, not seat order) and the records
// of players who left the running game. T is the game's player object; it is compared by identity
// and must give its seat as `seatingIndex`. Iterating yields each seated player's peer.
//
//   MatchPlayerCollection<TrixPlayer*> seats(4);
//   seats.SetPlayer(player, peer, venue);
//   for (const auto& peer : seats) ...
template <class T>
class MatchPlayerCollection {
public:
    using Entry = MatchPlayer<T>;

    explicit MatchPlayerCollection(std::int32_t maxCapacity) : _maxCapacity(maxCapacity) {
        _players.reserve(static_cast<std::size_t>(std::max(maxCapacity, 0)));
        abandonedPlayers.reserve(static_cast<std::size_t>(std::max(maxCapacity, 0)));
    }

    std::int32_t CurrentPlayerCount() const { return static_cast<std::int32_t>(_players.size()); }
    // Open and closed abandoner records both keep their seat taken.
    std::int32_t EmptySeats() const {
        return _maxCapacity - CurrentPlayerCount() - static_cast<std::int32_t>(abandonedPlayers.size());
    }
    std::int32_t MaxCapacity() const { return _maxCapacity; }

    Entry& operator[](std::int32_t index) { return *_players.at(static_cast<std::size_t>(index)); }
    const std::vector<std::unique_ptr<Entry>>& AllMatchPlayers() const { return _players; }
    const std::unordered_map<std::int32_t, AbandonedPlayer>& AbandonedPlayers() const {
        return abandonedPlayers;
    }
    std::unordered_map<std::int32_t, AbandonedPlayer>& AbandonedPlayers() { return abandonedPlayers; }

    Entry& SetPlayer(T player, std::shared_ptr<FeltboxPeer> peer, std::shared_ptr<IVenue> venue) {
        if (FindPlayer(player)) throw std::logic_error("Player is already seated");
        _players.push_back(std::make_unique<Entry>(std::move(player), std::move(peer), std::move(venue)));
        return *_players.back();
    }

    // Stops the entry's kick countdown, then removes it; false when it was not in the list.
    bool ClearPlayer(Entry& matchPlayer) {
        matchPlayer.StopKickCountdown();
        auto it = std::find_if(_players.begin(), _players.end(),
                               [&](const std::unique_ptr<Entry>& e) { return e.get() == &matchPlayer; });
        if (it == _players.end()) return false;
        _players.erase(it);
        return true;
    }

    // The check that a request comes from the owner of that seat.
    bool IsPeerMatchingPlayer(const FeltboxPeer& peer, const T& player) const {
        const Entry* entry = FindPlayer(peer);
        return entry && entry->player == player;
    }

    // The peer must be seated; a record the user already had is replaced.
    void SetAbandonedPeer(std::int32_t userID, const FeltboxPeer& peer) {
        const Entry* entry = FindPlayer(peer);
        if (!entry) throw std::logic_error("Abandoned peer is not seated");
        abandonedPlayers.insert_or_assign(
            userID, AbandonedPlayer(entry->player->seatingIndex, entry->venue, peer.profile));
    }

    Entry* FindPlayer(const T& player) const {
        for (const auto& e : _players)
            if (e->player == player) return e.get();
        return nullptr;
    }
    Entry* FindPlayer(const FeltboxPeer& peer) const {
        for (const auto& e : _players)
            if (e->peer.get() == &peer) return e.get();
        return nullptr;
    }
    Entry* FindPlayerDataBySeat(std::int32_t seatIndex) const {
        for (const auto& e : _players)
            if (e->player->seatingIndex == seatIndex) return e.get();
        return nullptr;
    }

    AbandonedPlayer* GetAbandonedPlayer(std::int32_t userID) {
        auto it = abandonedPlayers.find(userID);
        return it == abandonedPlayers.end() ? nullptr : &it->second;
    }
    void ClearAbandonedState(std::int32_t userID) { abandonedPlayers.erase(userID); }

    // Iteration over the seated players' peers, in list order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<FeltboxPeer>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        explicit const_iterator(typename std::vector<std::unique_ptr<Entry>>::const_iterator i) : it(i) {}
        reference operator*() const { return (*it)->peer; }
        pointer operator->() const { return &(*it)->peer; }
        const_iterator& operator++() {
            ++it;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++it;
            return old;
        }
        bool operator==(const const_iterator& o) const { return it == o.it; }

    private:
        typename std::vector<std::unique_ptr<Entry>>::const_iterator it;
    };
    const_iterator begin() const { return const_iterator(_players.begin()); }
    const_iterator end() const { return const_iterator(_players.end()); }

    // The seated peers as a list (a snapshot: safe to keep while the collection changes).
    std::vector<std::shared_ptr<FeltboxPeer>> Peers() const { return {begin(), end()}; }

private:
    std::int32_t _maxCapacity;
    std::vector<std::unique_ptr<Entry>> _players;
    std::unordered_map<std::int32_t, AbandonedPlayer> abandonedPlayers;
};

}  // namespace oudiro
