/*
 * Carries one seat's declarations between three forms: bytes, this plain record, and the
 * DeclareParams the rules work with. Deserialize checks seats, values and the entry count before
 * it stores anything, so a record it has filled holds two lists of equal length. ToDeclareParams
 * then swaps seat numbers for player pointers out of the caller's list.
 */
#include "trix/rules/DeclareParamsData.h"

#include <stdexcept>
#include <string>

#include "trix/rules/DeclareParams.h"

namespace oudiro {

void DeclareParamsData::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<int16_t>(declarerSeat));
    writer.Write(static_cast<uint8_t>(declareTypes.size()));
    for (size_t i = 0; i < declareTypes.size(); ++i) {
        writer.Write(static_cast<uint8_t>(declareTypes[i]));
        // Both lists are public and may differ in length. A missing target is written as -1, so
        // the reader still finds three bytes an entry: two types with one target send the second
        // entry with -1.
        int32_t target = i < declareSeatTargets.size() ? declareSeatTargets[i] : -1;
        writer.Write(static_cast<int16_t>(target));
    }
}

void DeclareParamsData::Deserialize(ISignalReader& reader) {
    int16_t seat = reader.ReadInt16();
    if (seat < 0 || seat >= MaxSeats)
        throw SignalReadError("declarations: declarer seat " + std::to_string(seat) + " is not a seat");
    uint8_t n = reader.ReadByte();
    if (n == 0) throw SignalReadError("declarations: a record needs at least one entry");
    // Each entry takes three bytes.
    if (static_cast<size_t>(n) > reader.Remaining() / 3)
        throw SignalReadError("declarations: entry count " + std::to_string(n) + " exceeds the data left");
    // Filled aside first: if the third entry is bad, the throw leaves the members with their
    // earlier values.
    std::vector<Declares> types(n);
    std::vector<int32_t> targets(n);
    for (size_t i = 0; i < n; ++i) {
        uint8_t type = reader.ReadByte();
        if (type > MaxDeclaresValue)
            throw SignalReadError("declarations: value " + std::to_string(type) + " is not a declaration");
        int16_t target = reader.ReadInt16();
        if (target < -1 || target >= MaxSeats)
            throw SignalReadError("declarations: target seat " + std::to_string(target) + " is not a seat");
        types[i] = static_cast<Declares>(type);
        targets[i] = target;
    }
    declarerSeat = seat;
    declareTypes = std::move(types);
    declareSeatTargets = std::move(targets);
}

DeclareParams DeclareParamsData::ToDeclareParams(std::span<TrixPlayer* const> players, const TrixOptions&,
                                                 const std::vector<Domains>& domains) const {
    // Checks against the seats really present, not MaxSeats: with three players, seat 3 passes
    // Deserialize and is refused here.
    auto seatOf = [&](int32_t seat) -> TrixPlayer* {
        if (seat < 0 || static_cast<size_t>(seat) >= players.size())
            throw std::out_of_range("declarations name seat " + std::to_string(seat) + " of " +
                                    std::to_string(players.size()));
        return players[static_cast<size_t>(seat)];
    };
    DeclareParams params(seatOf(declarerSeat), domains);
    // Drops whatever the constructor put there, so the result holds just the stored entries in
    // their stored order.
    params.declares.clear();
    for (size_t i = 0; i < declareTypes.size(); ++i) {
        int32_t target = i < declareSeatTargets.size() ? declareSeatTargets[i] : -1;
        params.declares.emplace_back(declareTypes[i], target == -1 ? nullptr : seatOf(target));
    }
    return params;
}

}  // namespace oudiro
