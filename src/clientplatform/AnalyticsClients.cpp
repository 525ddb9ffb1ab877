/*
 * Turns analytics calls into one-line JSON objects and either appends them to a file or keeps them
 * in memory. Both clients build their text with the same helpers, so the recorded lines match what
 * the file client writes for the same calls, apart from the line break. The file client opens its
 * stream once in the constructor and sends its calls through WriteLine, which drops them when the
 * stream is not usable.
 */
#include <nlohmann/json.hpp>

#include "clientplatform/IAnalyticsClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {

// Starting from an explicit object makes an empty list come out as {} and not null. Keys keep the
// order of the list; a repeated key keeps its first position but takes the last value.
nlohmann::ordered_json ParametersJson(const AnalyticsParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& p : parameters) std::visit([&](const auto& v) { object[p.key] = v; }, p.value);
    return object;
}

// Indent -1 keeps the output on one line, and line breaks inside strings are escaped, so one call
// stays one line. Bytes that are not valid UTF-8 become the replacement character; the default
// handler would throw instead.
std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string EventLine(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = ParametersJson(parameters);
    return Dump(line);
}

// The value converts to JSON at the call, so a bool or number stays unquoted: PairLine("reset",
// true) gives {"reset":true}.
std::string PairLine(const char* key, const nlohmann::ordered_json& value) {
    nlohmann::ordered_json line;
    line[key] = value;
    return Dump(line);
}

std::string PropertyLine(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["userProperty"] = name;
    line["value"] = value;
    return Dump(line);
}

}  // namespace

std::string AnalyticsParametersToJson(const AnalyticsParameters& parameters) {
    return Dump(ParametersJson(parameters));
}

JsonLinesAnalyticsClient::JsonLinesAnalyticsClient(std::filesystem::path file) : path(std::move(file)) {
    if (path.empty()) {
        Engine* engine = Engine::TryCurrent();
        path = std::filesystem::path(engine ? engine->PersistentDataPath()
                                            : Engine::DefaultDataFolder().string()) /
               FileName;
    }
    // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' a single byte on
    // Windows too.
    out.open(path, std::ios::binary | std::ios::app);
    if (!out) EngineLog::Warning("The analytics file could not be opened.");
}

void JsonLinesAnalyticsClient::WriteLine(const std::string& line) {
    // The failed state is not cleared here, so after a failed open or write the later lines are
    // dropped silently.
    if (!out) return;
    out << line << '\n';
    // Flushing after each line hands it to the system at once, so a crash of the program does not
    // lose it.
    out.flush();
}

void JsonLinesAnalyticsClient::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    WriteLine(EventLine(name, parameters));
}
void JsonLinesAnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    WriteLine(PropertyLine(name, value));
}
void JsonLinesAnalyticsClient::SetUserId(const std::string& userId) {
    WriteLine(PairLine("userId", userId));
}
void JsonLinesAnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    WriteLine(PairLine("collectionEnabled", enabled));
}
void JsonLinesAnalyticsClient::SetSessionTimeoutDuration(std::int64_t seconds) {
    WriteLine(PairLine("sessionTimeout", seconds));
}
void JsonLinesAnalyticsClient::ResetAnalyticsData() {
    WriteLine(PairLine("reset", true));
}

// Keeps the typed values for direct checks and the JSON text in lines, which also shows the order
// of calls of different kinds.
void RecordingAnalyticsClient::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    events.push_back({name, parameters});
    lines.push_back(EventLine(name, parameters));
}
void RecordingAnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties.emplace_back(name, value);
    lines.push_back(PropertyLine(name, value));
}
void RecordingAnalyticsClient::SetUserId(const std::string& userId) {
    userIds.push_back(userId);
    lines.push_back(PairLine("userId", userId));
}
void RecordingAnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionSwitches.push_back(enabled);
    lines.push_back(PairLine("collectionEnabled", enabled));
}
void RecordingAnalyticsClient::SetSessionTimeoutDuration(std::int64_t seconds) {
    sessionTimeouts.push_back(seconds);
    lines.push_back(PairLine("sessionTimeout", seconds));
}
// Only counts the reset; what was recorded before it stays in the lists.
void RecordingAnalyticsClient::ResetAnalyticsData() {
    ++resets;
    lines.push_back(PairLine("reset", true));
}

}  // namespace oudiro
