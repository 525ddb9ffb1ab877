#include "cards/CardBundle.h"

namespace oudiro {

void CardBundle::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(size() & 0xFF));
    for (const Card& c : *this) c.Serialize(writer);
}

void CardBundle::Deserialize(ISignalReader& reader) {
    uint8_t n = reader.ReadByte();
    if (static_cast<size_t>(n) * 2 > reader.Remaining())
        throw SignalReadError("card bundle of " + std::to_string(n) + " cards exceeds the data left");
    reserve(size() + n);
    for (uint8_t i = 0; i < n; ++i) {
        Card c;
        c.Deserialize(reader);
        push_back(c);
    }
}

}  // namespace oudiro
