#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "widgets/SoundTicker.h"

namespace oudiro::testsupport {
namespace {

class SoundTickerTest : public WidgetTest {};

// Each tick restarts the shared source from its beginning at the tick's pitch.
TEST_F(SoundTickerTest, EachTickRestartsTheSoundAtItsPitch) {
    AudioClip tick;
    tick.name = "tick.wav";
    tick.length = 1;
    tick.samples.assign(44100, 0.0f);
    EngineObject& o = Make("Ticker");
    auto& source = o.AddComponent<AudioSource>();
    source.clip = &tick;
    auto& ticker = o.AddComponent<SoundTicker>();
    ticker.source = MakeWeak(&source);
    Step();
    ASSERT_EQ(SoundTicker::Instance(), &ticker);
    platform.Recorder().ClearRecords();
    for (float pitch : {1.0f, 1.25f, 1.5f}) SoundTicker::PlayTick(pitch);
    const auto& played = platform.Recorder().Records();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[1].pitch, 1.25f);
    EXPECT_FLOAT_EQ(played[2].pitch, 1.5f);
    EXPECT_EQ(platform.Recorder().StopCount(), 2u) << "a playing tick is restarted";
    EXPECT_FLOAT_EQ(ticker.LastPitch(), 1.5f);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
}

}  // namespace
}  // namespace oudiro::testsupport
