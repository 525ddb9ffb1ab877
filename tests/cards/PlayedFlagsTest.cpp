#include <gtest/gtest.h>

#include <vector>

#include "cards/PlayedFlags.h"

namespace oudiro {
namespace {

// The flags against a vector<bool> given the same writes, across a word boundary.
TEST(PlayedFlags, ActsAsAVectorOfBoolsAcrossWords) {
    PlayedFlags flags;
    std::vector<bool> model;
    EXPECT_TRUE(flags.empty());
    for (size_t i = 0; i < 70; ++i) {
        flags.push_back(i % 3 == 0);
        model.push_back(i % 3 == 0);
    }
    flags[64] = true;
    model[64] = true;
    flags[63] = flags[64];
    model[63] = model[64];
    flags[0] = !flags[0];
    model[0] = !model[0];
    ASSERT_EQ(flags.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(static_cast<bool>(flags[i]), model[i]) << i;
    size_t set = 0;
    for (const bool flag : model) set += flag ? 1 : 0;
    EXPECT_EQ(flags.Count(true), set);
    EXPECT_EQ(flags.Count(false), model.size() - set);
    EXPECT_EQ(flags.FirstWord() >> 63, 1u);
    EXPECT_EQ(flags.FirstWord() & 1, model[0] ? 1u : 0u);
    EXPECT_EQ(static_cast<const std::vector<bool>&>(flags), model);
}

// Flags set by assign never reach past the end, where FirstWord and Count would see them.
TEST(PlayedFlags, AssignKeepsThePastEndClear) {
    PlayedFlags flags;
    flags.assign(13, true);
    EXPECT_EQ(flags.FirstWord(), (uint64_t{1} << 13) - 1);
    EXPECT_EQ(flags.Count(true), 13u);
    flags.push_back(false);
    EXPECT_EQ(flags.Count(false), 1u);
    flags.assign(64, true);
    EXPECT_EQ(flags.FirstWord(), ~uint64_t{0});
    EXPECT_EQ(flags.Count(false), 0u);
    flags.assign(3, false);
    EXPECT_EQ(flags.FirstWord(), 0u);
    EXPECT_EQ(flags.size(), 3u);
    flags.clear();
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(flags.Count(false), 0u);
}

// Writes taken by the word show in the vector form also after a growth, in a copy, and when the
// view was taken before them; AllSet agrees with Count(false) == 0 on both sides of the word.
TEST(PlayedFlags, VectorFormAndAllSetFollowTheWrites) {
    PlayedFlags flags;
    EXPECT_TRUE(flags.AllSet());
    flags.assign(13, false);
    const std::vector<bool>& view = flags;
    flags[2] = true;
    flags.push_back(true);
    EXPECT_EQ(static_cast<const std::vector<bool>&>(flags),
              std::vector<bool>({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(view[2]);
    const PlayedFlags copy = flags;
    flags[2] = false;
    EXPECT_TRUE(static_cast<const std::vector<bool>&>(copy)[2]);
    EXPECT_FALSE(static_cast<const std::vector<bool>&>(flags)[2]);

    for (const size_t n : {size_t{1}, size_t{13}, size_t{64}, size_t{70}}) {
        flags.assign(n, true);
        EXPECT_TRUE(flags.AllSet()) << n;
        flags[n - 1] = false;
        EXPECT_FALSE(flags.AllSet()) << n;
        EXPECT_EQ(flags.Count(false), 1u) << n;
        flags[n - 1] = true;
        flags[0] = false;
        EXPECT_FALSE(flags.AllSet()) << n;
        flags[0] = true;
        EXPECT_TRUE(flags.AllSet()) << n;
    }
}

}  // namespace
}  // namespace oudiro
