#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oudiro {

// The byte form shared by the server's binary logs (match logs and peer histories): little-endian
// integers and floats, one byte per bool, strings with a 7-bit length prefix.
namespace HistoryBytes {

void AppendInt(std::vector<std::uint8_t>& bytes, std::int32_t value);
void AppendFloat(std::vector<std::uint8_t>& bytes, float value);
void AppendString(std::vector<std::uint8_t>& bytes, const std::string& text);
// Replaces the file with the bytes; throws std::runtime_error when it cannot.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace HistoryBytes

// Reads that form from the front. Every read checks the bytes left first; a cut or malformed
// stream throws std::runtime_error naming the kind of log ("Unexpected end of match history").
//
//   HistoryByteReader r(bytes, "peer history");
//   std::int32_t version = r.Int();
class HistoryByteReader {
public:
    // Strings longer than this are refused: no log holds one.
    static constexpr std::uint32_t MaxStringBytes = 1 << 20;

    HistoryByteReader(const std::vector<std::uint8_t>& data, std::string what);

    bool AtEnd() const { return at >= data.size(); }
    std::uint8_t Byte();
    bool Bool() { return Byte() != 0; }
    std::int16_t Short();
    std::int32_t Int();
    float Float();
    std::string String();

private:
    void Need(std::size_t n) const;

    const std::vector<std::uint8_t>& data;
    std::string what;
    std::size_t at = 0;
};

}  // namespace oudiro
