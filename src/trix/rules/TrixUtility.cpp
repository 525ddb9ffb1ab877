/*
 * Reads standings, team totals and round facts from the seats' score sheets, and translates
 * contracts and declarations. Both total-score orderings go through one helper that picks seat or
 * team order; finish places are positions in that ordering, so a change to the sort changes the
 * places too. Nothing is cached: each call reads the sheets as they are at that moment. One
 * function changes the sheets, by taking back the last round, and one reorders the list it is
 * given; the other orderings work on copies.
 */
#include "trix/rules/TrixUtility.h"

#include <algorithm>

#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixPlayerScores.h"

namespace oudiro {

namespace {

const TrixPlayerScores& Sheet(const TrixPlayer* p) {
    return p->scores;
}

// The contract a key shows was played in a round; reductions do not count.
std::optional<Domains> PlayedDomainOfKey(ScoreDetails key) {
    // Values 0 to 34 are five groups of seven kinds: four groups for Queens, then one for King.
    // Value 12 is kind 5 of the second group and gives Queens; 33 is kind 5 of the last and gives
    // King; 30 is kind 2 there, a reduction, and gives nothing. Renumbering ScoreDetails breaks
    // this arithmetic.
    auto v = static_cast<int32_t>(key);
    if (v >= 0 && v <= 34) {
        int32_t kind = v % 7;
        bool counts =
            kind == 0 || kind == 1 || kind == 5 || kind == 6;  // Double, Normal, SuperToMe, SuperByMe
        if (!counts) return std::nullopt;
        return v < 28 ? Domains::Queens : Domains::King;
    }
    if (v == 35 || v == 36) return Domains::Diamonds;
    if (v == 37 || v == 38) return Domains::Eats;
    if (v >= 39 && v <= 46) return Domains::Trix;
    return std::nullopt;
}

// The list is taken by value, so the caller's seat order survives. Both branches sort stably,
// which is what leaves equal totals in the order they came in.
std::vector<TrixPlayer*> SortByTotals(std::vector<TrixPlayer*> players, const TrixOptions& options,
                                      const std::function<int32_t(const TrixPlayer*)>& total) {
    if (options.isTeamGame) {
        TrixUtility::SortByTeamScores(players, total);
    } else {
        std::stable_sort(players.begin(), players.end(),
                         [&](const TrixPlayer* a, const TrixPlayer* b) { return total(a) < total(b); });
    }
    return players;
}

}  // namespace

std::vector<Domains> TrixUtility::GetAllDomains() {
    return {Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens, Domains::Trix};
}

OrderedMap<Domains, int32_t> TrixUtility::GetDomainMultipliers(const std::vector<Domains>& domains,
                                                               bool includeEmptyDomains) {
    OrderedMap<Domains, int32_t> out;
    // A repeated contract adds to its count. King, Queens, King gives King 2, Queens 1; with the
    // empty ones included, Diamonds, Eats and Trix follow with 0, and the insert must leave the
    // counts already there alone.
    for (Domains d : domains) out[d] += 1;
    if (includeEmptyDomains)
        for (Domains d : GetAllDomains()) out.insert(d, 0);
    return out;
}

CardRank TrixUtility::GetDeclareRank(Declares declare) {
    switch (declare) {
        case Declares::NormalK:
        case Declares::SuperK:
            return CardRank::King;
        case Declares::NormalSQ:
        case Declares::NormalHQ:
        case Declares::NormalCQ:
        case Declares::NormalDQ:
        case Declares::SuperSQ:
        case Declares::SuperHQ:
        case Declares::SuperCQ:
        case Declares::SuperDQ:
            return CardRank::Queen;
        default:
            return CardRank::NotSet;
    }
}

// Both king declarations give Hearts, because the king of hearts is the one king that can be
// declared.
CardSuit TrixUtility::GetDeclareSuit(Declares declare) {
    switch (declare) {
        case Declares::NormalSQ:
        case Declares::SuperSQ:
            return CardSuit::Spades;
        case Declares::NormalHQ:
        case Declares::SuperHQ:
        case Declares::NormalK:
        case Declares::SuperK:
            return CardSuit::Hearts;
        case Declares::NormalCQ:
        case Declares::SuperCQ:
            return CardSuit::Clubs;
        case Declares::NormalDQ:
        case Declares::SuperDQ:
            return CardSuit::Diamonds;
        default:
            return CardSuit::NotSet;
    }
}

void TrixUtility::RemoveLastScores(const std::vector<TrixPlayer*>& players) {
    // Taking the entry off each sheet in the same pass keeps an index pointing at the same round
    // for every seat.
    for (TrixPlayer* p : players) p->scores.RemoveLastScore();
}

std::vector<Domains> TrixUtility::GetRoundDomains(const std::vector<TrixPlayer*>& players,
                                                  int32_t roundIndex) {
    std::vector<Domains> out;
    for (const TrixPlayer* p : players) {
        const TrixPlayerScores& sheet = Sheet(p);
        if (roundIndex < 0 || roundIndex >= sheet.GetNumScores()) continue;
        for (const auto& [key, value] : sheet.GetScoreDetailAtIndex(roundIndex)) {
            auto d = PlayedDomainOfKey(key);
            // Several seats, and several keys of one seat, can show the same contract, so it is
            // added at its first appearance and skipped after that.
            if (d && std::find(out.begin(), out.end(), *d) == out.end()) out.push_back(*d);
        }
    }
    return out;
}

std::vector<TrixPlayer*> TrixUtility::GetPlayersSortedByTotalScore(const std::vector<TrixPlayer*>& players,
                                                                   const TrixOptions& options) {
    return SortByTotals(players, options, [](const TrixPlayer* p) { return Sheet(p).GetLastScore(); });
}

std::vector<TrixPlayer*> TrixUtility::GetPlayersSortedByTotalScoreAtRound(
    int32_t roundIndex, const std::vector<TrixPlayer*>& players, const TrixOptions& options) {
    // The index must name an entry on the sheets compared; a missing one throws std::out_of_range
    // from the sheet, where GetRoundDomains would skip the seat.
    return SortByTotals(players, options,
                        [roundIndex](const TrixPlayer* p) { return Sheet(p).GetScoreAtIndex(roundIndex); });
}

std::vector<TrixPlayer*> TrixUtility::GetPlayersSortedByRoundScore(const std::vector<TrixPlayer*>& players) {
    auto roundScore = [](const TrixPlayer* p) {
        const ScoreDetailMap* last = Sheet(p).GetLastScoreDetails();
        // A seat with no entry, or with an entry that lacks RoundScore, counts as 0 and so sorts
        // ahead of a seat with penalties.
        if (last == nullptr) return 0;
        const int32_t* v = last->TryGet(ScoreDetails::RoundScore);
        return v ? *v : 0;
    };
    std::vector<TrixPlayer*> out = players;
    std::stable_sort(out.begin(), out.end(), [&](const TrixPlayer* a, const TrixPlayer* b) {
        int32_t ra = roundScore(a), rb = roundScore(b);
        if (ra != rb) return ra < rb;
        return Sheet(a).GetLastScore() < Sheet(b).GetLastScore();
    });
    return out;
}

void TrixUtility::SortByTeamScores(std::vector<TrixPlayer*>& players,
                                   const std::function<int32_t(const TrixPlayer*)>& getScoreFunc) {
    // Team totals are summed once, before the sort starts to move the seats. With totals 10, 40,
    // 30, 20 for seats 0 to 3, the teams have 40 and 60, so the order is 0, 2, 3, 1: seat 3 comes
    // after seat 2 despite its lower total.
    const std::array<int32_t, 2> teams = GetTeamScores(players);
    std::stable_sort(players.begin(), players.end(), [&](const TrixPlayer* a, const TrixPlayer* b) {
        int ta = a->teamIndex(), tb = b->teamIndex();
        if (ta != tb) {
            int32_t sa = teams[static_cast<size_t>(ta)], sb = teams[static_cast<size_t>(tb)];
            if (sa != sb) return sa < sb;
            // Equal team totals fall back to the team number, never to the seats' own scores;
            // otherwise the seats of the two teams would interleave.
            return ta < tb;
        }
        return getScoreFunc(a) < getScoreFunc(b);
    });
}

std::array<int32_t, 2> TrixUtility::GetTeamScores(const std::vector<TrixPlayer*>& players) {
    return {GetTeamScore(players, 0), GetTeamScore(players, 1)};
}

int32_t TrixUtility::GetTeamScore(const std::vector<TrixPlayer*>& players, int32_t teamIndex) {
    int32_t sum = 0;
    for (const TrixPlayer* p : players)
        if (p->teamIndex() == teamIndex) sum += Sheet(p).GetLastScore();
    return sum;
}

int32_t TrixUtility::GetPlayerFinishPlace(const std::vector<TrixPlayer*>& players, const TrixOptions& options,
                                          const TrixPlayer* player) {
    std::vector<TrixPlayer*> standings = GetPlayersSortedByTotalScore(players, options);
    auto it = std::find(standings.begin(), standings.end(), player);
    if (it == standings.end()) return -1;
    // Equal totals do not share a place: two seats tied for the lead get 1 and 2, in the order of
    // the standings.
    return static_cast<int32_t>(it - standings.begin()) + 1;
}

int32_t TrixUtility::GetLocalPlayerFinishPlace(const std::vector<TrixPlayer*>& players,
                                               const TrixOptions& options) {
    for (const TrixPlayer* p : players)
        if (p->isLocal()) return GetPlayerFinishPlace(players, options, p);
    return -1;
}

std::string TrixUtility::GetFinishPlaceString(FinishPlace finishPlace, bool isTeamMode) {
    // In a team game the standings put one whole team ahead of the other, so with two seats a
    // team, places 1 and 2 are the winning pair.
    if (isTeamMode)
        return finishPlace == FinishPlace::First || finishPlace == FinishPlace::Second ? "Win" : "Loss";
    const char* name = ToString(finishPlace);
    // A place without a name is shown as its number.
    return name ? name : std::to_string(static_cast<int32_t>(finishPlace));
}

TrixPlayer* TrixUtility::GetKingPlayerAtRoundIndex(const std::vector<TrixPlayer*>& players,
                                                   const TrixOptions& options, const TrixPlayer* currentKing,
                                                   int32_t roundIndex) {
    if (options.isFastTrixEnabled || currentKing == nullptr) return nullptr;
    const TrixPlayerScores& sheet = Sheet(currentKing);
    if (roundIndex < 0 || roundIndex >= sheet.GetNumScores()) return nullptr;
    // Opening a deal writes the same KingIndex to each seat's sheet, so one sheet is enough to
    // find the king of an earlier round.
    const int32_t* seat = sheet.GetScoreDetailAtIndex(roundIndex).TryGet(ScoreDetails::KingIndex);
    if (seat == nullptr) return nullptr;
    for (TrixPlayer* p : players)
        if (p->seatingIndex == *seat) return p;
    return nullptr;
}

}  // namespace oudiro
