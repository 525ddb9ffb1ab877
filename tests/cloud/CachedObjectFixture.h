/*
 * Support for tests of cached cloud objects: a fetch routine that the test completes by hand, a
 * small constants type, and a fixture with its own data folder and a movable clock. A test passes
 * the routine's delegate to a cached object, moves time with Advance, completes the fetch and
 * inspects the cache files.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestRecords.h"
#include "appservices/NetworkTime.h"
#include "cloud/CloudCachedObject.h"
#include "engine/HeadlessSession.h"

namespace oudiro::test {

// A fetch routine whose completions the test gives by hand.
template <class T>
struct ManualRoutine {
    using Completion = typename CloudCachedObject<T>::Completion;
    int calls = 0;
    // Oldest first; Complete answers them in that order.
    std::vector<Completion> waiting;

    // Captures this, so the routine must outlive whatever holds the delegate.
    typename CloudCachedObject<T>::FetchObjectDelegate Delegate() {
        return [this](Completion done) {
            ++calls;
            waiting.push_back(std::move(done));
        };
    }
    void Complete(bool success, std::shared_ptr<T> value) {
        ASSERT_FALSE(waiting.empty());
        auto done = waiting.front();
        // Removed before it is called, so a completion that starts another fetch can add to the
        // list.
        waiting.erase(waiting.begin());
        done(success, std::move(value));
    }
};

using Constants = std::map<std::string, int>;

inline std::int32_t ReadVersion(const Constants& constants, std::string_view key) {
    auto it = constants.find(std::string(key));
    // An absent key reads as version 0.
    return it == constants.end() ? 0 : it->second;
}

// A headless engine with its own data folder and a device clock the test moves.
class CachedObjectFixture : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    DateTime now = DateTime::FromUnixSeconds(1'800'000'000);

    CachedObjectFixture() {
        NetworkTime::SetDeviceClock([this] { return now; });
    }
    // The clock callback captures this fixture, so it is replaced before the fixture is gone.
    ~CachedObjectFixture() override { NetworkTime::SetDeviceClock({}); }

    void Advance(std::int64_t seconds) { now.ticks += seconds * DateTime::TicksPerSecond; }
    std::filesystem::path DataFile(const std::string& name) const { return session.dataFolder / name; }
    // A file that cannot be opened reads as empty text.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(DataFile(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(DataFile(name)) << text;
    }
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(session.dataFolder)) {
            auto n = e.path().filename().string();
            if (n.rfind("Cache_", 0) == 0) names.push_back(n);
        }
        // Directory iteration has no fixed order, so sorting keeps comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace oudiro::test
