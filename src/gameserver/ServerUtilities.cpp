/*
 * Small helpers for the game server: the engine clock, a pool of numbers in a fixed range, a mean
 * over a time window and a set of join codes. The pool and the code set remember what is in use
 * until it is given back, after which it can be handed out again. The mean stamps its samples with
 * EngineSeconds and drops old ones when it is read. Nothing here locks, so calls on one object
 * must not overlap between threads.
 */
#include "gameserver/ServerUtilities.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"

namespace oudiro {

float EngineSeconds() {
    Engine* engine = Engine::TryCurrent();
    return engine ? static_cast<float>(engine->GameTime()) : 0.0f;
}

ShortGenerator::ShortGenerator(std::int32_t min, std::int32_t max)
    : minimum(static_cast<std::int16_t>(min)),
      taken(max >= min ? static_cast<std::size_t>(max - min + 1) : 0) {}

std::int32_t ShortGenerator::AllocatePort() {
    // For the range 10 to 12, position is 3 once 12 is handed out, and the next search starts at 3
    // % 3 = 0, which is 10. An empty range skips the loop, so the modulo never divides by zero.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        std::size_t at = (position + i) % taken.size();
        if (!taken[at]) {
            taken[at] = true;
            position = at + 1;
            return minimum + static_cast<std::int32_t>(at);
        }
    }
    return -1;
}

void ShortGenerator::AllocateManualPort(std::int32_t value) {
    std::int64_t at = std::int64_t(value) - minimum;
    if (at >= 0 && at < static_cast<std::int64_t>(taken.size())) taken[static_cast<std::size_t>(at)] = true;
}

void ShortGenerator::DeallocatePort(std::int32_t value) {
    std::int64_t at = std::int64_t(value) - minimum;
    if (at >= 0 && at < static_cast<std::int64_t>(taken.size())) taken[static_cast<std::size_t>(at)] = false;
}

void AverageCounter::AddValue(float v) {
    values.emplace_back(v, EngineSeconds());
}

float AverageCounter::Value() {
    if (values.empty()) return 0;
    float oldest = EngineSeconds() - interval;
    // A sample stamped exactly at the limit still counts.
    values.erase(
        std::remove_if(values.begin(), values.end(), [&](const auto& e) { return e.second < oldest; }),
        values.end());
    if (values.empty()) return 0;
    float sum = 0;
    for (const auto& e : values) sum += e.first;
    return sum / static_cast<float>(values.size());
}

std::string JoinCodeGenerator::GenerateNew() {
    static std::random_device device;
    static const char* digits = "0123456789abcdef";
    std::string code;
    // Draws again while the code is already in the set, so a new code never doubles a manual one.
    do {
        code.clear();
        for (int i = 0; i < 32; ++i) code.push_back(digits[device() % 16]);
    } while (IsValid(code));
    codes.push_back(code);
    return code;
}

void JoinCodeGenerator::AddManual(const std::string& code) {
    if (!IsValid(code)) codes.push_back(code);
}

bool JoinCodeGenerator::IsValid(const std::string& code) const {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Tells whether the code was there before the call; false means it has just been added.
bool JoinCodeGenerator::EnsureExists(const std::string& code) {
    if (IsValid(code)) return true;
    codes.push_back(code);
    return false;
}

void JoinCodeGenerator::DeleteJoinCode(const std::string& code) {
    codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
}

}  // namespace oudiro
