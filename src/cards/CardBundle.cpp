#include "cards/CardBundle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>

namespace oudiro {
namespace {

// Reads a run of short forms as the cards they stand for. A forward iterator, so that a vector
// appends the run as one block instead of one card at a time.
struct CardsOfShorts {
    using iterator_category = std::forward_iterator_tag;
    using value_type = Card;
    using difference_type = std::ptrdiff_t;
    using pointer = const Card*;
    using reference = Card;

    const int16_t* at;

    Card operator*() const { return Card::FromShort(*at); }
    CardsOfShorts& operator++() {
        ++at;
        return *this;
    }
    CardsOfShorts operator++(int) { return {at++}; }
    friend bool operator==(CardsOfShorts a, CardsOfShorts b) { return a.at == b.at; }
};

}  // namespace

void CardBundle::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(size() & 0xFF));
    // The short forms go out in runs, one writer call per run rather than one per card.
    std::array<int16_t, 64> run;  // filled before each write
    for (size_t first = 0; first < size(); first += run.size()) {
        const size_t n = std::min(run.size(), size() - first);
        for (size_t i = 0; i < n; ++i) run[i] = (*this)[first + i].ToShort();
        writer.WriteInt16s(std::span<const int16_t>(run.data(), n));
    }
}

void CardBundle::Deserialize(ISignalReader& reader) {
    uint8_t n = reader.ReadByte();
    if (static_cast<size_t>(n) * 2 > reader.Remaining())
        throw SignalReadError("card bundle of " + std::to_string(n) + " cards exceeds the data left");
    reserve(size() + n);
    // Read in one call, as they were written.
    int16_t shorts[255];  // the reader fills the first n
    reader.ReadInt16s(std::span<int16_t>(shorts, n));
    // Appended in one pass into the room reserved: no capacity check per card, and no default
    // cards written first.
    insert(end(), CardsOfShorts{shorts}, CardsOfShorts{shorts + n});
}

}  // namespace oudiro
