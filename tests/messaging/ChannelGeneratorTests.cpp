/*
 * Checks how 16-bit channel numbers are handed out: upward from the low end of a range, around the
 * six values 90 to 95 that count as system channels, and round again once the top is reached. A
 * freed value is handed out again, but only when the search comes past it, and a range with
 * nothing free throws.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "messaging/ChannelGenerator.h"
#include "messaging/ScopeChannel.h"
#include "messaging/ScopeIdentifier.h"

namespace oudiro {
namespace {

TEST(ScopeChannelTest, SystemRangeAndTextForms) {
    EXPECT_FALSE(ScopeChannel::IsSystemScope(89));
    EXPECT_TRUE(ScopeChannel::IsSystemScope(90));
    EXPECT_TRUE(ScopeChannel::IsSystemScope(95));
    EXPECT_FALSE(ScopeChannel(96).IsSystemChannel());
    EXPECT_EQ(ScopeChannel(-32768).ToString(), "[Channel -32768]");
    EXPECT_EQ(ScopeIdentifier(2).ToString(), "[Scope 2]");
}

TEST(ChannelGeneratorTest, FullRangeStartsAtMinimumAndSkipsSystemChannels) {
    ChannelGenerator generator(-32768, 32767);
    EXPECT_EQ(generator.AllocateValue(), -32768);
    EXPECT_EQ(generator.AllocateValue(), -32767);

    std::set<int> seen{-32768, -32767};
    // The range holds 65536 values, and less the six system ones that leaves 65530. Two are
    // already taken, so the loop takes the remaining 65528 and the next call must throw.
    for (int i = 2; i < 65530; ++i) {
        int16_t v = generator.AllocateValue();
        ASSERT_FALSE(ScopeChannel::IsSystemScope(v)) << v;
        ASSERT_TRUE(seen.insert(v).second) << v;
    }
    try {
        generator.AllocateValue();
        FAIL() << "an exhausted range must refuse";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to allocate short value because all values are used.");
    }
    generator.DeallocateValue(1234);
    EXPECT_EQ(generator.AllocateValue(), 1234);
    EXPECT_THROW(generator.AllocateValue(), std::runtime_error);
}

TEST(ChannelGeneratorTest, RoundRobinDoesNotReuseAFreedValueAtOnce) {
    ChannelGenerator generator(88, 97);  // 88, 89, 96, 97 are the only usable values
    EXPECT_EQ(generator.AllocateValue(), 88);
    EXPECT_EQ(generator.AllocateValue(), 89);
    generator.DeallocateValue(88);
    EXPECT_EQ(generator.AllocateValue(), 96);
    EXPECT_EQ(generator.AllocateValue(), 97);
    EXPECT_EQ(generator.AllocateValue(), 88);  // came round again
    generator.DeallocateValue(88);
    generator.DeallocateValue(88);  // freeing a free value changes nothing
    // With 89, 96 and 97 still taken, 88 is the single free value, so the search has to wrap to
    // it.
    EXPECT_EQ(generator.AllocateValue(), 88);
}

}  // namespace
}  // namespace oudiro
