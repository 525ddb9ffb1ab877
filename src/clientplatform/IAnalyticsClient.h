#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clientplatform/IAnalyticsAdapter.h"

namespace oudiro {

// The platform's analytics client: events with integer, floating and text parameters, user
// properties, a user id, a collection switch and a session time-out.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(std::int64_t seconds) = 0;
    virtual void ResetAnalyticsData() = 0;
};

// The desktop's client: one JSON object a line, appended to "analytics.jsonl" in the data folder.
//   {"event":"login","params":{}}   {"userProperty":"Avatar","value":"Character-Sami"}
//   {"userId":"12"}   {"collectionEnabled":true}   {"sessionTimeout":1800}   {"reset":true}
class JsonLinesAnalyticsClient : public IAnalyticsClient {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    // The file in the running engine's data folder when no path is given.
    explicit JsonLinesAnalyticsClient(std::filesystem::path file = {});

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& userId) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutDuration(std::int64_t seconds) override;
    void ResetAnalyticsData() override;

    const std::filesystem::path& File() const { return path; }

private:
    void WriteLine(const std::string& line);
    std::filesystem::path path;
    std::ofstream out;
};

// Keeps every call, in order, as the JSON line the desktop client would write; for tests.
class RecordingAnalyticsClient : public IAnalyticsClient {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& userId) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutDuration(std::int64_t seconds) override;
    void ResetAnalyticsData() override;

    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::vector<std::string> userIds;
    std::vector<bool> collectionSwitches;
    std::vector<std::int64_t> sessionTimeouts;
    int resets = 0;
    // Every call as a line, in order.
    std::vector<std::string> lines;
};

// The JSON text of a parameter list, as an object in the given order.
std::string AnalyticsParametersToJson(const AnalyticsParameters& parameters);

}  // namespace oudiro
