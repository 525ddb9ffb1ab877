#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "runtime/OrderedMap.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"
#include "trix/rules/FinishPlace.h"

namespace oudiro {

class TrixOptions;
class TrixPlayer;

// Standings and small lookups over a game's seats and their score sheets. Lower totals are better
// throughout: standings sort upward, equal totals in seat order; the win condition is not consulted.
// The game-wide forms take the game's seats in seat order and its options.
//   auto standings = TrixUtility::GetPlayersSortedByTotalScore(players, options);
class TrixUtility {
public:
    // Diamonds, Eats, King, Queens, Trix.
    static std::vector<Domains> GetAllDomains();
    // Contract -> occurrences, keys in order of first occurrence; with includeEmptyDomains every other
    // contract follows with 0 in the order of GetAllDomains.
    static OrderedMap<Domains, int32_t> GetDomainMultipliers(const std::vector<Domains>& domains,
                                                             bool includeEmptyDomains);
    // The card a declaration concerns; NotSet for Nothing and any other value.
    static CardRank GetDeclareRank(Declares declare);
    static CardSuit GetDeclareSuit(Declares declare);

    // Takes back the round just opened on every seat's sheet (a redeal).
    static void RemoveLastScores(const std::vector<TrixPlayer*>& players);
    // The contracts scored in entry roundIndex of any seat, in order of first appearance over the
    // seats and their keys (reduction keys do not count). Seats without that entry are skipped.
    static std::vector<Domains> GetRoundDomains(const std::vector<TrixPlayer*>& players, int32_t roundIndex);

    static std::vector<TrixPlayer*> GetPlayersSortedByTotalScore(const std::vector<TrixPlayer*>& players,
                                                                 const TrixOptions& options);
    // The standings after entry roundIndex. In a team game the teams are still ordered by their
    // current totals; the totals after the entry order the seats within a team.
    static std::vector<TrixPlayer*> GetPlayersSortedByTotalScoreAtRound(
        int32_t roundIndex, const std::vector<TrixPlayer*>& players, const TrixOptions& options);
    // By the round score of the last entry, then by running total; lower first.
    static std::vector<TrixPlayer*> GetPlayersSortedByRoundScore(const std::vector<TrixPlayer*>& players);
    // Lower team total first (team 0 on equal totals), then within a team by getScoreFunc, lower first.
    static void SortByTeamScores(std::vector<TrixPlayer*>& players,
                                 const std::function<int32_t(const TrixPlayer*)>& getScoreFunc);
    // The current totals of team 0 and team 1.
    static std::array<int32_t, 2> GetTeamScores(const std::vector<TrixPlayer*>& players);
    static int32_t GetTeamScore(const std::vector<TrixPlayer*>& players, int32_t teamIndex);

    // 1-based place in the standings; -1 for a player who is not one of the seats.
    static int32_t GetPlayerFinishPlace(const std::vector<TrixPlayer*>& players, const TrixOptions& options,
                                        const TrixPlayer* player);
    // The same for the first seat of type Local; -1 when there is none.
    static int32_t GetLocalPlayerFinishPlace(const std::vector<TrixPlayer*>& players,
                                             const TrixOptions& options);
    // Team mode: "Win" for the first two places, "Loss" otherwise; else the place's name.
    static std::string GetFinishPlaceString(FinishPlace finishPlace, bool isTeamMode);
    // The king of entry roundIndex, from the KingIndex of the current king's sheet; nullptr in the
    // fast-Trix style, without a king, or when the entry names no seat.
    static TrixPlayer* GetKingPlayerAtRoundIndex(const std::vector<TrixPlayer*>& players,
                                                 const TrixOptions& options, const TrixPlayer* currentKing,
                                                 int32_t roundIndex);
};

}  // namespace oudiro
