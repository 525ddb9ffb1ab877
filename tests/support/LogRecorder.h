/*
 * Subscribes to the engine's log event on construction and appends each message with its kind to a
 * public vector, which the queries scan from the front.
 */
#pragma once

// Every engine log line while a recorder lives, for tests that check what was logged.

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/Event.h"

namespace oudiro::testsupport {

class LogRecorder {
public:
    LogRecorder() {
        sub = EngineLog::OnMessage().Add([this](const std::string& text, const std::string&, LogType kind) {
            lines.push_back({text, kind});
        });
    }
    struct Line {
        std::string text;
        LogType kind;
    };
    bool Has(const std::string& text) const {
        for (auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    bool HasPrefix(const std::string& prefix) const {
        // Searching backwards from position 0 can match only there, so this is a starts-with test.
        for (auto& l : lines)
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    int Count(LogType kind) const {
        int n = 0;
        for (auto& l : lines) n += l.kind == kind;
        return n;
    }
    std::vector<Line> lines;

private:
    // Declared after lines and so destroyed first: no callback can append to a vector already
    // gone.
    ScopedSubscription sub;
};

}  // namespace oudiro::testsupport
