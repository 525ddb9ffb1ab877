/*
 * Keeps a seat's score history as two lists matched by position: scores holds the running total
 * after an entry, scoreDetails the keyed breakdown behind it. An entry is opened at zero or added
 * with its score, and appending or multiplying then changes the last breakdown and the last total
 * together. The breakdown also carries the king's seat and the contract multipliers, under keys of
 * their own. AddToScore and AddToScoreDetails each grow just one list, so they must be paired to
 * keep the positions matched. scoreDetailsDelta describes a recent change and is not part of the
 * serialized form.
 */
#include "trix/rules/TrixPlayerScores.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "cards/Player.h"

namespace oudiro {

namespace {

constexpr Domains DomainKeyOrder[] = {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats,
                                      Domains::Trix};
// The order in which the getters list an entry's contracts; Eats comes before Diamonds here,
// unlike in DomainKeyOrder.
constexpr Domains DomainReadOrder[] = {Domains::King, Domains::Queens, Domains::Eats, Domains::Diamonds,
                                       Domains::Trix};
constexpr Domains AllDomainsOrder[] = {Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens,
                                       Domains::Trix};

size_t CheckedIndex(int32_t index, size_t size) {
    if (index < 0 || static_cast<size_t>(index) >= size)
        throw std::out_of_range("score sheet has no entry " + std::to_string(index));
    return static_cast<size_t>(index);
}

int32_t ValueOf(const ScoreDetailMap& map, ScoreDetails key) {
    // Uses find, not operator[], so that reading a missing key throws instead of adding it.
    auto it = map.find(key);
    if (it == map.end()) throw std::out_of_range(std::string("score entry has no key ") + ToString(key));
    return it->second;
}

// A classic game's rounds. A sheet takes this room at its first entry rather than when made:
// some sheets are made only to be replaced by a seat's (the detailed state's own).
template <class List>
void MakeRoom(List& list) {
    if (list.capacity() == 0) list.reserve(20);
}

void AddTo(ScoreDetailMap& map, ScoreDetails key, int32_t value) {
    map[key] += value;
}

}  // namespace

TrixPlayerScores::TrixPlayerScores() = default;

void TrixPlayerScores::Flush() {
    scoreDetails.clear();
    scores.clear();
}

int32_t TrixPlayerScores::GetScoreAtIndex(int32_t scoreIndex) const {
    return scores[CheckedIndex(scoreIndex, scores.size())];
}

// Throws std::out_of_range for a bad index and also for an entry without a RoundScore key, such as
// one setKing has just opened.
int32_t TrixPlayerScores::GetRoundScoreAtIndex(int32_t scoreIndex) const {
    return ValueOf(GetScoreDetailAtIndex(scoreIndex), ScoreDetails::RoundScore);
}

// Writing through this reference changes the breakdown alone; the total at the same index does not
// follow.
ScoreDetailMap& TrixPlayerScores::GetScoreDetailAtIndex(int32_t scoreDetailIndex) {
    return scoreDetails[CheckedIndex(scoreDetailIndex, scoreDetails.size())];
}

const ScoreDetailMap& TrixPlayerScores::GetScoreDetailAtIndex(int32_t scoreDetailIndex) const {
    return scoreDetails[CheckedIndex(scoreDetailIndex, scoreDetails.size())];
}

// The pointer refers into the list, so use it before entries are added or removed.
const ScoreDetailMap* TrixPlayerScores::GetLastScoreDetails() const {
    return scoreDetails.empty() ? nullptr : &scoreDetails.back();
}

ScoreDetailMap& TrixPlayerScores::LastEntry() {
    if (scoreDetails.empty() || scores.empty()) throw std::out_of_range("score sheet has no entry");
    return scoreDetails.back();
}

void TrixPlayerScores::AddToScore(int32_t scr) {
    MakeRoom(scores);
    // Stores a running total, not the round's score: after a total of 100, adding -75 stores 25.
    scores.push_back(GetLastScore() + scr);
}

void TrixPlayerScores::AddToScoreDetails(const ScoreDetailMap& scrDtl) {
    MakeRoom(scoreDetails);
    scoreDetails.push_back(scrDtl);
    scoreDetailsDelta = scrDtl;
}

// Stores scoreAmount as the new total as it stands, whereas AddProcessedScore adds its score to
// the previous total.
void TrixPlayerScores::AddProcessedScores(int32_t scoreAmount, const ScoreDetailMap& details) {
    MakeRoom(scores);
    scores.push_back(scoreAmount);
    AddToScoreDetails(details);
}

void TrixPlayerScores::AddProcessedScore(int32_t score, std::optional<ScoreDetails> details) {
    AddToScore(score);
    ScoreDetailMap map;
    if (details) map[*details] = score;
    AddToScoreDetails(map);
}

void TrixPlayerScores::setKing(const Player& king) {
    // AddToScoreDetails({KingIndex: seat}) without a map in between.
    MakeRoom(scoreDetails);
    ScoreDetailMap& entry = scoreDetails.emplace_back();
    entry.insert(ScoreDetails::KingIndex, king.seatingIndex);
    scoreDetailsDelta = entry;
    // Repeats the previous total, so the new breakdown has a partner in scores.
    AddToScore(0);
}

// Opens an entry with king, contracts and a zero RoundScore in one step. The delta reports just
// the zero RoundScore, not the king or the contracts.
void TrixPlayerScores::OpenRound(const Player& king, const DomainMultiplierMap& domainMultipliers) {
    MakeRoom(scoreDetails);
    ScoreDetailMap& entry = scoreDetails.emplace_back();
    entry.insert(ScoreDetails::KingIndex, king.seatingIndex);
    entry.insert(ScoreDetails::RoundScore, 0);
    AddToScore(0);
    // A new entry holds no contract key to clear.
    for (const auto& [domain, multiplier] : domainMultipliers) entry[DomainKey(domain)] = multiplier;
    scoreDetailsDelta.clear();
    scoreDetailsDelta.insert(ScoreDetails::RoundScore, 0);
}

void TrixPlayerScores::AppendToLastScore(ScoreDetails detail, int32_t score) {
    if (scores.empty()) {
        AddProcessedScore(score, detail);
        return;
    }
    // Fetched before the total is touched, so a throw here leaves the sheet unchanged.
    ScoreDetailMap& last = LastEntry();
    scores.back() += score;
    AddTo(last, detail, score);
    // When the detail is RoundScore itself, the line above has already counted the score; adding
    // it again would double it.
    if (detail != ScoreDetails::RoundScore) AddTo(last, ScoreDetails::RoundScore, score);
    scoreDetailsDelta.clear();
    scoreDetailsDelta[detail] = score;
    // The delta pairs the change of the detail with the round's new sum. With RoundScore at -20,
    // appending Diamonds -10 lowers the total by 10 and gives a delta of Diamonds -10 and
    // RoundScore -30.
    scoreDetailsDelta[ScoreDetails::RoundScore] = last[ScoreDetails::RoundScore];
}

void TrixPlayerScores::AppendToLastScore(const ScoreDetailMap& details) {
    // Read first, so details without a RoundScore are refused before anything changes. This value
    // alone moves the total; the other keys count as already included in it, so Diamonds -30, Eats
    // -15 and RoundScore -45 move the total by -45.
    int32_t round = ValueOf(details, ScoreDetails::RoundScore);
    if (scores.empty()) {
        AddProcessedScores(round, details);
        return;
    }
    ScoreDetailMap& last = LastEntry();
    scores.back() += round;
    for (const auto& [key, value] : details) AddTo(last, key, value);
    scoreDetailsDelta = details;
}

void TrixPlayerScores::MultiplyLastScore(ScoreDetails det, int32_t multiplier) {
    ScoreDetailMap& last = LastEntry();
    int32_t oldValue = ValueOf(last, det);
    int32_t newValue = oldValue * multiplier;
    last[det] = newValue;
    // RoundScore and the total take just the difference: doubling a detail of -75 makes it -150
    // and lowers both by a further 75.
    AddTo(last, ScoreDetails::RoundScore, newValue - oldValue);
    scores.back() += newValue - oldValue;
}

void TrixPlayerScores::ApplyLastScoreMultiplier(Domains domain, int32_t multiplier) {
    // A multiplier of 1 or less changes nothing, and then even an empty sheet does not throw.
    if (multiplier < 2) return;
    // The keys are gathered first because MultiplyLastScore writes to the very map being walked
    // and may add a RoundScore key to it.
    std::vector<ScoreDetails> keys;
    for (const auto& [key, value] : LastEntry())
        if (DomainOfKey(key) == domain) keys.push_back(key);
    for (ScoreDetails key : keys) MultiplyLastScore(key, multiplier);
}

void TrixPlayerScores::RemoveLastScore() {
    if (scores.empty() || scoreDetails.empty()) return;
    // Both lists shrink together, which keeps totals and breakdowns matched by position.
    scores.pop_back();
    scoreDetails.pop_back();
    scoreDetailsDelta = ScoreDetailMap();
}

void TrixPlayerScores::setDomains(const std::vector<Domains>& domains) {
    ScoreDetailMap& last = LastEntry();
    clearDomainKeys(last);
    for (Domains d : DomainKeyOrder) {
        // How often a contract is named becomes its multiplier: Queens, Diamonds, Queens stores 2
        // for Queens and 1 for Diamonds.
        int32_t count = 0;
        for (Domains x : domains) count += x == d ? 1 : 0;
        if (count > 0) last[DomainKey(d)] = count;
    }
}

void TrixPlayerScores::setDomains(const DomainMultiplierMap& domainMultipliers) {
    ScoreDetailMap& last = LastEntry();
    clearDomainKeys(last);
    for (const auto& [domain, multiplier] : domainMultipliers) last[DomainKey(domain)] = multiplier;
}

void TrixPlayerScores::clearDomainKeys(ScoreDetailMap& lastScore) {
    // A new entry holds none: one look at its few keys spares a search for each contract's key.
    const bool any = std::any_of(lastScore.begin(), lastScore.end(), [](const auto& entry) {
        return std::any_of(std::begin(DomainKeyOrder), std::end(DomainKeyOrder),
                           [&entry](Domains d) { return DomainKey(d) == entry.first; });
    });
    if (!any) return;
    for (Domains d : DomainKeyOrder) lastScore.erase(DomainKey(d));
}

std::vector<Domains> TrixPlayerScores::getDomainsAtIndex(int32_t index) const {
    const ScoreDetailMap& entry = GetScoreDetailAtIndex(index);
    std::vector<Domains> out;
    // Reports presence only, so a contract stored with multiplier 2 is listed once;
    // getDomainMultipliersAtIndex keeps the number.
    for (Domains d : DomainReadOrder)
        if (entry.contains(DomainKey(d))) out.push_back(d);
    return out;
}

DomainMultiplierMap TrixPlayerScores::getDomainMultipliersAtIndex(int32_t index) const {
    const ScoreDetailMap& entry = GetScoreDetailAtIndex(index);
    DomainMultiplierMap out;
    for (Domains d : DomainReadOrder) {
        auto it = entry.find(DomainKey(d));
        if (it != entry.end()) out[d] = it->second;
    }
    return out;
}

OrderedMap<Domains, int32_t> TrixPlayerScores::GetDomainScores() const {
    OrderedMap<Domains, int32_t> out;
    // Seeds each contract with 0, so one that has not been scored still appears in the result.
    for (Domains d : AllDomainsOrder) out[d] = 0;
    for (const ScoreDetailMap& entry : scoreDetails)
        for (const auto& [key, value] : entry)
            if (auto d = DomainOfKey(key)) out[*d] += value;
    return out;
}

// Sorts keys by their numeric value with both ends included: 27 belongs to Queens, 28 to King.
// Renumbering ScoreDetails therefore means revising these ranges. Keys outside them give none and
// are left out of GetDomainScores.
std::optional<Domains> TrixPlayerScores::DomainOfKey(ScoreDetails key) {
    auto v = static_cast<int32_t>(key);
    if (v >= 0 && v <= 27) return Domains::Queens;
    if (v >= 28 && v <= 34) return Domains::King;
    if (key == ScoreDetails::Diamonds) return Domains::Diamonds;
    if (key == ScoreDetails::Eats) return Domains::Eats;
    if (v >= 39 && v <= 46) return Domains::Trix;
    return std::nullopt;
}

// Gives the key under which an entry stores the contract's multiplier; it is not the inverse of
// DomainOfKey, which maps many keys to one contract.
ScoreDetails TrixPlayerScores::DomainKey(Domains domain) {
    switch (domain) {
        case Domains::King:
            return ScoreDetails::DomainK;
        case Domains::Queens:
            return ScoreDetails::DomainQ;
        case Domains::Diamonds:
            return ScoreDetails::DomainD;
        case Domains::Eats:
            return ScoreDetails::DomainE;
        case Domains::Trix:
            return ScoreDetails::DomainT;
    }
    return ScoreDetails::Unknown;
}

void TrixPlayerScores::Serialize(ISignalWriter& writer) const {
    // One count serves both lists, so they must be equally long or the reader loses its place. An
    // entry with two keys takes 2 bytes of total, 2 of key count and 2 * 3 of pairs.
    writer.Write(static_cast<int16_t>(scores.size()));
    for (int32_t total : scores) writer.Write(static_cast<int16_t>(total));
    for (const ScoreDetailMap& map : scoreDetails) {
        writer.Write(static_cast<int16_t>(map.size()));
        for (const auto& [key, value] : map) {
            writer.Write(static_cast<uint8_t>(static_cast<int32_t>(key)));
            writer.Write(static_cast<int16_t>(value));
        }
    }
}

// Appends to the entries already present, so call Flush first to replace them. A count below 1
// leaves the sheet as it is.
void TrixPlayerScores::Deserialize(ISignalReader& reader) {
    int16_t n = reader.ReadInt16();
    if (n < 1) return;
    // Checked before reserving, so a false count cannot claim a large allocation: 40 bytes left
    // allow at most 10 entries.
    auto count = static_cast<size_t>(n);
    // Each entry takes at least a two-byte total and a two-byte key count.
    if (count > reader.Remaining() / 4)
        throw SignalReadError("score sheet: entry count " + std::to_string(n) + " exceeds the data left");
    std::vector<int32_t> totals;
    totals.reserve(count);
    for (size_t i = 0; i < count; ++i) totals.push_back(reader.ReadInt16());
    std::vector<ScoreDetailMap> maps;
    maps.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        int16_t k = reader.ReadInt16();
        // A pair takes three bytes, one for the key and two for the value, so 10 bytes left allow
        // at most 3 pairs.
        if (k < 0 || static_cast<size_t>(k) > reader.Remaining() / 3)
            throw SignalReadError("score sheet: key count " + std::to_string(k) +
                                  " does not fit the data left");
        ScoreDetailMap map;
        for (int16_t j = 0; j < k; ++j) {
            // The key is read in its own statement because an assignment evaluates its right side
            // first, which would take the value's bytes before the key. A repeated key keeps its
            // last value.
            auto key = static_cast<ScoreDetails>(reader.ReadByte());
            map[key] = reader.ReadInt16();
        }
        maps.push_back(std::move(map));
    }
    // The sheet is touched only after everything has been decoded, so a read error midway leaves
    // it unchanged.
    scores.insert(scores.end(), totals.begin(), totals.end());
    for (ScoreDetailMap& m : maps) scoreDetails.push_back(std::move(m));
}

}  // namespace oudiro
