/*
 * Checks how option values are read from the command line: as integers, as text, and from
 * arguments added at run time. The argument lists are static, so the fixture replaces them before
 * a lookup and clears the custom ones afterwards. Integer lookups tell a missing value, which
 * gives the default, from an unreadable one, which gives 0.
 */
#include "runtime/CommandLineParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "runtime/CommandLineInjector.h"

namespace oudiro {
namespace {

using Args = std::vector<std::string>;

class CommandLineParserTest : public ::testing::Test {
protected:
    void Use(Args args) {
        // Custom arguments are appended to the process arguments, so any left from an earlier list
        // would turn up in the next lookup.
        CommandLineParser::customCommandLineArgs.reset();
        CommandLineParser::SetProcessArgs(std::move(args));
    }
    void TearDown() override { CommandLineParser::customCommandLineArgs.reset(); }
};

TEST_F(CommandLineParserTest, IntegerArgumentTable) {
    struct Case {
        Args args;
        int expected;
    };
    // An unreadable value does not end the search: "word" is passed over and the later 7777 is
    // used. With no readable value the result is 0, also for 2147483648, one past the 32-bit
    // maximum. Names are matched by case, so "-Port" leaves the default of 9000.
    const std::vector<Case> cases = {
        {{"/bin/server", "-port", "word", "-port", "7777"}, 7777},
        {{"/bin/server", "-port", "word"}, 0},
        {{"/bin/server", "-port"}, 9000},
        {{"/bin/server"}, 9000},
        {{"/bin/server", "-port", " -42 "}, -42},
        {{"/bin/server", "-port", "+8"}, 8},
        {{"/bin/server", "-port", "2147483647"}, 2147483647},
        {{"/bin/server", "-port", "-2147483648"}, -2147483648},
        {{"/bin/server", "-port", "2147483648"}, 0},
        {{"/bin/server", "-port", "12a"}, 0},
        {{"/bin/server", "-port", "-"}, 0},
        {{"/bin/server", "-Port", "5"}, 9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Use(c.args);
        EXPECT_EQ(CommandLineParser::TryGetArgument("-port", 9000), c.expected);
    }
    // An option counts as present even when its value is missing or unreadable.
    for (const Args& args : {Args{"/bin/server", "-port", "word", "-port", "7777"},
                             Args{"/bin/server", "-port", "word"}, Args{"/bin/server", "-port"}}) {
        Use(args);
        EXPECT_TRUE(CommandLineParser::ArgumentExists("-port"));
        EXPECT_FALSE(CommandLineParser::ArgumentExists("-PORT"));
    }
}

TEST_F(CommandLineParserTest, TextArgument) {
    Use({"/bin/server", "-hostname"});
    EXPECT_EQ(CommandLineParser::TryGetArgument("-hostname", "localhost"), "localhost");
    // The following argument is taken as the text even if it looks like an option itself.
    Use({"/bin/server", "-hostname", "-port"});
    EXPECT_EQ(CommandLineParser::TryGetArgument("-hostname", "localhost"), "-port");
    Use({"/bin/server", "-hostname", "a", "-hostname", "b"});
    EXPECT_EQ(CommandLineParser::TryGetArgument("-hostname", "localhost"), "a");
}

TEST_F(CommandLineParserTest, InjectedArgumentsAppendAfterTheProcessArguments) {
    Use({"/bin/server", "-staging"});
    CommandLineParser::SetCustomCommandLineArgs({"-port", "1"});
    // A second call adds to the custom arguments instead of replacing them.
    CommandLineParser::SetCustomCommandLineArgs({"-shard", "eu"});
    EXPECT_EQ(CommandLineParser::CommandLineArgs(),
              (Args{"/bin/server", "-staging", "-port", "1", "-shard", "eu"}));

    Use({"/bin/server"});
    HeadlessSession session;
    session.engine.GetScene()
        .CreateObject("injector")
        .AddComponent<CommandLineInjector>(Args{"-heartbeat-only"});
    // No frame has been ticked: adding the component is enough to inject its arguments.
    EXPECT_TRUE(CommandLineParser::ArgumentExists("-heartbeat-only"));
}

}  // namespace
}  // namespace oudiro
