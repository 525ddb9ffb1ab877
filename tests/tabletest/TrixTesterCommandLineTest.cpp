/*
 * Checks how arguments become settings and how those settings become game options. Parse gives
 * either options or an error text, so each test asserts the options before reading them, and
 * refused input must come with a message.
 */
#include "tabletest/TrixTesterCommandLine.h"

#include <gtest/gtest.h>

namespace oudiro {
namespace {

TEST(TrixTesterCommandLineTest, ReadsEveryOption) {
    // The values differ from the defaults tested below, so an option that was ignored would show.
    // The -3 also has to be taken as a value although it starts with a dash.
    const auto result =
        TrixTesterCommandLine::Parse({"--ai", "stub", "--games", "1000", "--master-seed", "-3", "--style",
                                      "super", "--no-declaring", "--team", "--json"});
    ASSERT_TRUE(result.options) << result.error;
    const auto& o = *result.options;
    EXPECT_EQ(o.ai, "stub");
    EXPECT_EQ(o.games, 1000);
    EXPECT_EQ(o.masterSeed, -3);
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.style, TrixGameStyle::Super);
    EXPECT_TRUE(o.json);

    const TrixOptions options = o.GameOptions();
    EXPECT_TRUE(options.isFastTrixEnabled);
    EXPECT_FALSE(options.isComplexEnabled);
    EXPECT_FALSE(options.isDeclaringEnabled);
    EXPECT_TRUE(options.isTeamGame);
}

TEST(TrixTesterCommandLineTest, DefaultsAndStyles) {
    const auto none = TrixTesterCommandLine::Parse({});
    ASSERT_TRUE(none.options);
    EXPECT_EQ(none.options->games, 1);
    EXPECT_EQ(none.options->style, TrixGameStyle::Mixed);
    EXPECT_EQ(none.options->GameOptions().GetGameStyle(), TrixGameStyle::Mixed);
    EXPECT_TRUE(none.options->GameOptions().isDeclaringEnabled);

    // A round trip: the style's name is parsed, turned into game options and read back as the same
    // style.
    for (auto style :
         {TrixGameStyle::Classic, TrixGameStyle::Mixed, TrixGameStyle::Complex, TrixGameStyle::Super}) {
        const auto r = TrixTesterCommandLine::Parse({"--style", TrixTesterCommandLine::StyleName(style)});
        ASSERT_TRUE(r.options);
        EXPECT_EQ(r.options->GameOptions().GetGameStyle(), style);
    }
    // The largest 32-bit value is accepted; one more is refused below.
    const auto one = TrixTesterCommandLine::Parse({"--seed", "2147483647"});
    ASSERT_TRUE(one.options);
    EXPECT_EQ(one.options->seed, 2147483647);
}

TEST(TrixTesterCommandLineTest, RefusesWhatItCannotRun) {
    // Numbers must be positive where they count games, be read to the last character (12x fails)
    // and fit 32 bits. A fixed seed cannot be combined with several games or a master seed.
    const std::vector<std::vector<std::string>> cases = {
        {"--games"},
        {"--games", "0"},
        {"--games", "ten"},
        {"--games", "12x"},
        {"--master-seed", "2147483648"},
        {"--style", "fast"},
        {"--ai"},
        {"--frobnicate"},
        {"--seed", "5", "--games", "3"},
        {"--seed", "5", "--master-seed", "1"},
    };
    for (const auto& args : cases) {
        const auto r = TrixTesterCommandLine::Parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace oudiro
