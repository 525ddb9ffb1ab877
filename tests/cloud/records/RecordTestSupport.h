/*
 * Swaps process-wide record settings and the network clock for values that a test controls while
 * one object lives. The hooks capture that object and read its members at each call, so assigning
 * to a member in mid-test takes effect at once.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "appservices/ILevelConfig.h"
#include "appservices/NetworkTime.h"
#include "cloud/records/RecordSupport.h"

namespace oudiro::test {

// One level per 100 xp, from level 1.
class StepLevels : public ILevelConfig {
public:
    int32_t GetLevel(int32_t xp) const override { return xp / 100 + 1; }
    LevelRangeInfo GetLevelInfo(int32_t) const override { return {}; }
};

// Fixes the language, the level table and the device clock for one test, and restores them.
class RecordEnvironment {
public:
    RecordEnvironment() {
        RecordConfigs::isEnglish = [this] { return english; };
        RecordConfigs::LevelConfig = std::make_shared<StepLevels>();
        NetworkTime::SetDeviceClock([this] { return deviceNow; });
        // Taken from the same value as the device clock, so the two start out equal.
        NetworkTime::SetServerTime(deviceNow);
    }
    ~RecordEnvironment() {
        RecordConfigs::isEnglish = &RecordConfigs::DefaultIsEnglish;
        RecordConfigs::LevelConfig = nullptr;
        // The constructor doesn't set StarRanks; it is cleared for tests that fill it themselves.
        RecordConfigs::StarRanks = nullptr;
        NetworkTime::SetDeviceClock(nullptr);
        NetworkTime::SetServerTime(NetworkTime::LocalTime());
    }
    // The hooks hold this object's address, and a copy's destructor would remove them too early.
    RecordEnvironment(const RecordEnvironment&) = delete;
    RecordEnvironment& operator=(const RecordEnvironment&) = delete;

    bool english = true;
    DateTime deviceNow = DateTime::FromUnixSeconds(1'780'000'000);
};

}  // namespace oudiro::test
