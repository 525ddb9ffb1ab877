/*
 * Checks that log messages reach subscribers in the order of subscription, and how their
 * placeholders are filled in. Messages sent through Log are formatted first and then passed on,
 * while those sent straight to EngineLog arrive at the same subscribers. A format that cannot be
 * applied throws from the formatter itself, but Log catches this and passes the raw text on.
 */
#include "runtime/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/StringFormattingExtensions.h"

namespace oudiro {
namespace {

struct Entry {
    std::string text;
    LogType type;
    bool operator==(const Entry&) const = default;
};

TEST(LogTest, HubPassesEngineMessagesToSubscribersInOrder) {
    std::vector<std::string> order;
    std::vector<Entry> seen;
    auto a = Log::AddOnLogCallback([&](const std::string& text, const std::string&, LogType type) {
        order.push_back("a");
        seen.push_back({text, type});
    });
    auto b =
        Log::AddOnLogCallback([&](const std::string&, const std::string&, LogType) { order.push_back("b"); });
    EXPECT_TRUE(Log::isRegistered());
    Log::Warning("Seat {0} of {1} timed out ({2})", 2, "table", true);
    Log::Error("plain");
    EngineLog::Assert("engine");
    // A callback can be removed by handing its subscription back, as here, or through the
    // subscription itself, as with a below.
    Log::RemoveOnLogCallback(b);
    Log::Error("after");
    a.Remove();
    EXPECT_EQ(seen, (std::vector<Entry>{{"Seat 2 of table timed out (True)", LogType::Warning},
                                        {"plain", LogType::Error},
                                        {"engine", LogType::Assert},
                                        {"after", LogType::Error}}));
    // Both callbacks see the first three messages; b is gone before the fourth, which leaves a
    // lone "a" at the end.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "a"}));
}

TEST(LogTest, MalformedFormatIsLoggedRawInsteadOfThrowing) {
    std::vector<std::string> seen;
    ScopedSubscription sub = Log::AddOnLogCallback(
        [&](const std::string& text, const std::string&, LogType) { seen.push_back(text); });
    // Two faults in one text: a placeholder with a name and one that is not closed. The next call
    // is well formed but asks for argument 3 when there is only argument 0.
    EXPECT_NO_THROW(Log::Warning("player typed {name} and {0", 1));
    EXPECT_NO_THROW(Log::Error("missing {3}", 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"player typed {name} and {0", "missing {3}"}));
}

enum class Kind { Zero, One };

TEST(LogTest, FormatPlaceholders) {
    EXPECT_EQ(StringFormattingExtensions::Format("{1}-{0}-{1}", 'x', 2.5), "2.5-x-2.5");
    // An enum is written as its number, and doubled braces come out as single ones.
    EXPECT_EQ(StringFormattingExtensions::Format("{0} {1} {{0}}", Kind::One, std::string("s")), "1 s {0}");
    // The float is formatted in its own precision; widened to double it would show as
    // 0.10000000149.
    EXPECT_EQ(StringFormattingExtensions::Format("{0}", 0.1f), "0.1");
    EXPECT_THROW(StringFormattingExtensions::Format("{1}", 0), fmt::format_error);
}

}  // namespace
}  // namespace oudiro
