/*
 * Keeps the text of engine log messages, without their type, so a test can search them for a part
 * after the code has run.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/EngineLog.h"

namespace oudiro::test {

// Every engine log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        sub = EngineLog::OnMessage().Add(
            [this](const std::string& text, const std::string&, LogType) { lines.push_back(text); });
    }
    bool Contains(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;

private:
    // Declared after lines and so destroyed first: the subscription ends before the vector goes.
    ScopedSubscription sub;
};

}  // namespace oudiro::test
