#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace oudiro {

// Engine-clock seconds since the start, as the server's logs and counters stamp them; 0 without an
// engine.
float EngineSeconds();

// Hands out the values of [minimum, maximum], each once, going round from where it last stopped.
class ShortGenerator {
public:
    ShortGenerator(std::int32_t minimum, std::int32_t maximum);
    // The next free value, or -1 when all are taken.
    std::int32_t AllocatePort();
    void AllocateManualPort(std::int32_t value);
    void DeallocatePort(std::int32_t value);

private:
    std::int16_t minimum;
    std::vector<bool> taken;
    std::size_t position = 0;
};

// The mean of the values added within the last interval of engine-clock seconds.
class AverageCounter {
public:
    explicit AverageCounter(float intervalInSeconds) : interval(intervalInSeconds) {}
    void AddValue(float v);
    float Value();

private:
    float interval;
    std::vector<std::pair<float, float>> values;  // value, time stamp
};

// A set of join codes: random 32-hex-digit texts.
class JoinCodeGenerator {
public:
    std::string GenerateNew();
    void AddManual(const std::string& code);
    bool IsValid(const std::string& code) const;
    bool EnsureExists(const std::string& code);
    void DeleteJoinCode(const std::string& code);

private:
    std::vector<std::string> codes;
};

}  // namespace oudiro
