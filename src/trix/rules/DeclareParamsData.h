#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "encoding/ISerializable.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"

namespace oudiro {

class TrixPlayer;
class TrixOptions;
class DeclareParams;

// The wire and stored form of one seat's declarations:
// [int16 seat][uint8 n][n x (uint8 Declares, int16 target seat or -1)], little-endian.
// It arrives from the network and from files, so reading refuses (SignalReadError) a seat outside
// 0..3, a target outside -1..3, a declaration value above 10 and a record without entries,
// before anything can index the seats with it.
class DeclareParamsData : public ISerializable {
public:
    static constexpr int32_t MaxSeats = 4;

    int32_t declarerSeat = 0;
    std::vector<int32_t> declareSeatTargets;
    std::vector<Declares> declareTypes;

    DeclareParamsData() = default;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;

    // A DeclareParams for players[declarerSeat] over `domains` (kept by reference), with the entries
    // appended as they are, without the checks of AddDeclare. Throws std::out_of_range when a seat
    // does not name one of `players`. `options` is not used.
    DeclareParams ToDeclareParams(std::span<TrixPlayer* const> players, const TrixOptions& options,
                                  const std::vector<Domains>& domains) const;
    DeclareParams ToDeclareParams(std::span<TrixPlayer* const> players, const TrixOptions& options,
                                  std::vector<Domains>&& domains) const = delete;
};

}  // namespace oudiro
