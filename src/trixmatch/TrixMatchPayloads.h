#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cards/Card.h"
#include "encoding/ISerializable.h"
#include "runtime/OrderedMap.h"
#include "trix/rules/Domains.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/TrixPlayerScores.h"

namespace oudiro {

class TrixPlayer;

// The cards that void a deal, by seat and contract, as GameWillRedeal carries them:
// [uint8 s] then per seat [uint8 seat][uint8 c] then per contract [uint8 Domains][uint8 n][n x int16 card].
// Read from the wire, so seats and contracts are range-checked and counts checked against the bytes left.
class RedealReasonsData : public ISerializable {
public:
    using Reasons = OrderedMap<int32_t, OrderedMap<Domains, std::vector<Card>>>;
    Reasons reasons;

    RedealReasonsData() = default;
    explicit RedealReasonsData(const RedealCriteria& criteria);
    // The map keyed by players[seat] again.
    RedealCriteria toRedealReasons(std::span<TrixPlayer* const> players) const;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;
};

// The score change of one trick or one finished Trix layout, by seat and score key:
// [uint8 s] then per seat [uint8 seat][uint8 k][k x (uint8 ScoreDetails, int32 value)].
class TrixScoreDelta : public ISerializable {
public:
    OrderedMap<int32_t, ScoreDetailMap> deltas;

    TrixScoreDelta() = default;
    // Each player's last change (its sheet's delta).
    explicit TrixScoreDelta(const TrixPlayer& player);
    explicit TrixScoreDelta(std::span<TrixPlayer* const> players);
    explicit TrixScoreDelta(const OrderedMap<TrixPlayer*, ScoreDetailMap>& changes);

    // Adds every entry to the last round of players[seat]'s sheet; an entry without RoundScore
    // throws at that entry (those before it stay applied).
    void appendPlayerSocres(std::span<TrixPlayer* const> players) const;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;
};

// Each seat's scores of one or more rounds, as RoundWillEnd carries them:
// [uint8 s] then per seat [uint8 r] then per round [int32 total][uint8 k][k x (uint8 ScoreDetails, int32
// value)].
class TrixRoundScores : public ISerializable {
public:
    struct PlayerScores {
        std::vector<int32_t> score;
        std::vector<ScoreDetailMap> scoreDetails;
    };
    std::vector<PlayerScores> playerScoresArr;

    // One round per player: the last running total and the last details (empty for an empty sheet).
    static TrixRoundScores CreateLastScores(std::span<TrixPlayer* const> players);
    static TrixRoundScores CreateAllScores(std::span<TrixPlayer* const> players);
    // Appends every carried round to players[i]'s sheet as it was carried.
    void AppendPlayerScores(std::span<TrixPlayer* const> players) const;

    void Serialize(ISignalWriter& writer) const override;
    // A key repeated within one round's map fails the read.
    void Deserialize(ISignalReader& reader) override;
};

}  // namespace oudiro
