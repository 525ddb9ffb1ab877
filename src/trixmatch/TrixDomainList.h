#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoding/ISignalReader.h"
#include "encoding/ISignalWriter.h"
#include "encoding/SignalReadError.h"
#include "trix/rules/Domains.h"

namespace oudiro {

// A list of contracts as the match signals carry it: [int32 n][n x uint8 Domains]. Read from the
// wire, so the count is checked against the bytes left and every value against the five contracts.
struct TrixDomainList {
    std::vector<Domains> domains;

    void Serialize(ISignalWriter& writer) const {
        writer.Write(static_cast<int32_t>(domains.size()));
        for (Domains d : domains) writer.Write(static_cast<uint8_t>(d));
    }
    void Deserialize(ISignalReader& reader) {
        const int32_t n = reader.ReadInt32();
        if (n < 0 || static_cast<size_t>(n) > reader.Remaining())
            throw SignalReadError("contracts: count " + std::to_string(n) + " does not fit the data left");
        std::vector<Domains> read;
        read.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t value = reader.ReadByte();
            if (value > static_cast<uint8_t>(Domains::Trix))
                throw SignalReadError("contracts: " + std::to_string(value) + " is not a contract");
            read.push_back(static_cast<Domains>(value));
        }
        domains = std::move(read);
    }
};

}  // namespace oudiro
