/*
 * Tests which client versions are accepted against a list of versions marked as required or not,
 * and the decimal parsing and ordering beneath that decision. A version is one decimal number
 * here, not a series of dotted parts, so 1.10 equals 1.1.
 */
#include "appservices/VersionControl.h"

#include <gtest/gtest.h>

namespace oudiro {
namespace {

VersionControl MakeVersions() {
    VersionControl control;
    control.versions = {{"1.0", true}, {"1.1", false}, {"1.2", true}, {"1.3", false}};
    return control;
}

struct CompatibilityCase {
    const char* client;
    int skip;
    bool compatible;
};

TEST(VersionControlTest, AcceptsOrRefusesClientsByRequiredVersions) {
    // The client must reach the newest required version, 1.2 here. The skip count passes over that
    // many required versions, newest first: with 1 the bar drops to 1.0, so 1.1 passes and 0.9
    // fails; with 2 no bar is left and 0.9 passes. A trailing letter is tolerated (1.2b), but text
    // without a number, a second dot or a comma is refused.
    const CompatibilityCase cases[] = {
        {"1.3", 0, true},    {"1.4", 0, true},   {"1.2", 0, true},  {"1.2b", 0, true},  {"1.1", 0, false},
        {"1.0", 0, false},   {"0.9", 0, false},  {"1.1", 1, true},  {"0.9", 1, false},  {"0.9", 2, true},
        {"1.30", 0, true},   {"1.10", 0, false}, {"abc", 0, false}, {"", 0, false},     {"b", 0, false},
        {"1.2.3", 0, false}, {"1,2", 0, false},  {"-1", 5, true},   {"01.20", 0, true},
    };
    VersionControl control = MakeVersions();
    for (const auto& c : cases) {
        EXPECT_EQ(control.IsCompatible(c.client, c.skip), c.compatible) << c.client << " skip " << c.skip;
    }
    EXPECT_FALSE(control.IsCompatible("1.1"));
    EXPECT_TRUE(control.IsCompatible("1.2"));
}

TEST(VersionControlTest, ComparesAsExactDecimals) {
    VersionControl control;
    control.versions = {{"1.1", false}, {"1.9", true}};
    // 1.10 is 1.1, older than the required 1.9.
    EXPECT_FALSE(control.IsCompatible("1.10"));
    EXPECT_TRUE(control.IsCompatible("1.9"));
    EXPECT_EQ(*VersionNumber::Parse("1.10"), *VersionNumber::Parse("1.1"));
    EXPECT_LT(*VersionNumber::Parse("1.1"), *VersionNumber::Parse("1.9"));
    EXPECT_LT(*VersionNumber::Parse("-2"), *VersionNumber::Parse("-1.5"));
    // Leading and trailing zeros do not survive parsing.
    EXPECT_EQ(VersionNumber::Parse("007.500")->ToString(), "7.5");
}

TEST(VersionControlTest, LatestVersionAndEmptyList) {
    VersionControl control = MakeVersions();
    ASSERT_NE(control.LatestVersion(), nullptr);
    EXPECT_EQ(control.LatestVersionString(), "1.3");

    VersionControl empty;
    EXPECT_EQ(empty.LatestVersion(), nullptr);
    EXPECT_EQ(empty.LatestVersionString(), "");
    // With no required version any readable number passes, but an empty client version is still
    // refused.
    EXPECT_TRUE(empty.IsCompatible("1.0"));
    EXPECT_FALSE(empty.IsCompatible(""));
}

}  // namespace
}  // namespace oudiro
