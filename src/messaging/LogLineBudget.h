#pragma once

#include <algorithm>
#include <chrono>
#include <string>

namespace oudiro {

// Bounds the lines that outside ends can make a transport write: a burst of lines at once, then one
// more every refill interval of real time. A refused line is counted, and the next line written says
// how many went before it.
//
//   LogLineBudget budget(20, std::chrono::seconds(1));
//   if (budget.Take()) WirefoldDebug::LogError(budget.WithUnwritten(line));
class LogLineBudget {
public:
    using Clock = std::chrono::steady_clock;

    LogLineBudget(int burst, Clock::duration refill) : burst(burst), refill(refill), lines(burst) {}

    // True when a line may be written now; otherwise it is counted as unwritten.
    bool Take() {
        Clock::time_point now = Clock::now();
        if (lines < burst) {
            auto earned = (now - refilledAt) / refill;
            if (earned > 0) {
                lines = std::min<long long>(burst, lines + earned);
                refilledAt += earned * refill;
            }
        } else {
            refilledAt = now;
        }
        if (lines == 0) {
            ++unwritten;
            return false;
        }
        --lines;
        return true;
    }

    // The line, followed by how many were not written before it (and that count starts again).
    std::string WithUnwritten(std::string line) {
        if (unwritten > 0) line += " (" + std::to_string(unwritten) + " lines before it were not logged.)";
        unwritten = 0;
        return line;
    }

private:
    long long burst;
    Clock::duration refill;
    long long lines;
    long long unwritten = 0;
    Clock::time_point refilledAt = Clock::now();
};

}  // namespace oudiro
