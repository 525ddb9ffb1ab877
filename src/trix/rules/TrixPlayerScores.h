#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "encoding/ISerializable.h"
#include "runtime/OrderedMap.h"
#include "trix/rules/Domains.h"
#include "trix/rules/ScoreDetails.h"

namespace oudiro {

class Player;

// A score-detail record: keys in insertion order, which is also their wire order. A round of the
// classic game gives fewer than 16 keys; they stay inside the record, so that the record opened for
// each seat each deal, and the copies made of it trick by trick, cost no allocation.
using ScoreDetailMap =
    OrderedMap<ScoreDetails, int32_t, std::hash<ScoreDetails>, std::equal_to<ScoreDetails>, 16>;
// Contracts to multipliers (or counts), in insertion order.
using DomainMultiplierMap = OrderedMap<Domains, int32_t>;

// A seat's score sheet: one entry per round (a deal with its contract or contracts), each with the
// running total after it and the round's breakdown by ScoreDetails key. Scores are penalties.
//   sheet.setKing(king);                                   // opens an entry {KingIndex: seat}
//   sheet.AppendToLastScore(ScoreDetails::RoundScore, 0);
//   sheet.AppendToLastScore(details);                       // each scored trick merges its map
// Wire form: [int16 n][n x int16 total][n x ([int16 k][k x (uint8 key, int16 value)])].
// Operations that name a missing entry or key throw std::out_of_range and leave the sheet unchanged.
class TrixPlayerScores : public ISerializable {
public:
    // Entry i's breakdown; always as long as `scores`.
    std::vector<ScoreDetailMap> scoreDetails;
    // What the last amendment changed; not part of the wire form.
    ScoreDetailMap scoreDetailsDelta;
    // Entry i's running total.
    std::vector<int32_t> scores;

    TrixPlayerScores();

    // A new game: both lists emptied; the delta is left as it is.
    void Flush();
    int32_t GetNumScores() const { return static_cast<int32_t>(scores.size()); }
    // 0 without an entry.
    int32_t GetLastScore() const { return scores.empty() ? 0 : scores.back(); }
    int32_t GetScoreAtIndex(int32_t scoreIndex) const;
    int32_t GetRoundScoreAtIndex(int32_t scoreIndex) const;
    // The entry's map itself, not a copy.
    ScoreDetailMap& GetScoreDetailAtIndex(int32_t scoreDetailIndex);
    const ScoreDetailMap& GetScoreDetailAtIndex(int32_t scoreDetailIndex) const;
    // nullptr without an entry.
    const ScoreDetailMap* GetLastScoreDetails() const;
    const ScoreDetailMap& GetLastScoreDelta() const { return scoreDetailsDelta; }

    // Appends a running total: the last total + scr. Always paired with AddToScoreDetails.
    void AddToScore(int32_t scr);
    // Appends an entry's breakdown; the delta becomes a copy of it.
    void AddToScoreDetails(const ScoreDetailMap& scrDtl);
    // Appends scoreAmount as the running total itself, then the breakdown.
    void AddProcessedScores(int32_t scoreAmount, const ScoreDetailMap& details);
    // AddToScore(score) and a breakdown {details: score}, or an empty one without a key.
    void AddProcessedScore(int32_t score, std::optional<ScoreDetails> details);
    // Opens an entry {KingIndex: the king's seat} with the total carried over.
    void setKing(const Player& king);
    // setKing(king), AppendToLastScore(RoundScore, 0) and setDomains(domainMultipliers) in one
    // step, as every seat's sheet opens every deal.
    void OpenRound(const Player& king, const DomainMultiplierMap& domainMultipliers);
    void AppendToLastScore(ScoreDetails detail, int32_t score);
    // The map must hold RoundScore: that is what it adds to the running total.
    void AppendToLastScore(const ScoreDetailMap& details);
    void MultiplyLastScore(ScoreDetails det, int32_t multiplier);
    // Multipliers below 2 change nothing.
    void ApplyLastScoreMultiplier(Domains domain, int32_t multiplier);
    void RemoveLastScore();
    // Sets the last entry's Domain keys to each contract's number of occurrences.
    void setDomains(const std::vector<Domains>& domains);
    void setDomains(const DomainMultiplierMap& domainMultipliers);
    static void clearDomainKeys(ScoreDetailMap& lastScore);
    // In the order King, Queens, Eats, Diamonds, Trix.
    std::vector<Domains> getDomainsAtIndex(int32_t index) const;
    DomainMultiplierMap getDomainMultipliersAtIndex(int32_t index) const;
    // All five contracts (Diamonds, Eats, King, Queens, Trix) to the sum of their keys over all entries.
    OrderedMap<Domains, int32_t> GetDomainScores() const;

    // The contract a key's points belong to; none for counts and bookkeeping keys.
    static std::optional<Domains> DomainOfKey(ScoreDetails key);
    static ScoreDetails DomainKey(Domains domain);

    void Serialize(ISignalWriter& writer) const override;
    // Appends to what the sheet holds; a count that cannot fit in the bytes left is refused
    // (SignalReadError) before anything is appended.
    void Deserialize(ISignalReader& reader) override;

private:
    ScoreDetailMap& LastEntry();
};

}  // namespace oudiro
