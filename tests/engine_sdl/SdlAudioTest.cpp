#include <gtest/gtest.h>

#include <filesystem>

#include "WindowedEngine.h"
#include "engine/sdl/SdlPlatform.h"

namespace oudiro {
namespace {

// The mixer under SDL's dummy driver: a pitched voice plays a resampled copy of its clip, made
// once per pitch and kept; pitch 1 plays the clip itself.
TEST(SdlAudioTest, APitchedCopyIsMadeOncePerPitch) {
    WindowedEngine w;
    auto& audio = dynamic_cast<SdlAudio&>(w.platform->Audio());
    if (!audio.IsOpen()) GTEST_SKIP() << "no mixer on this machine";
    const auto coin = std::filesystem::path(OUDIRO_ASSETS_DIR) / "sounds" / "coin.wav";
    auto clip = audio.LoadClip(coin.string());
    ASSERT_TRUE(clip.has_value());
    const struct {
        float pitch;
        std::size_t copies;
    } plays[] = {{1, 0}, {2, 1}, {2, 1}, {2.004f, 1}, {0.5f, 2}, {1.2f, 3}, {40, 4}, {4, 4}};
    for (const auto& p : plays) {
        SCOPED_TRACE(p.pitch);
        const std::uint64_t voice = audio.PlayAtPitch(*clip, 0.5f, false, 0, p.pitch);
        EXPECT_NE(voice, 0u);
        EXPECT_EQ(audio.PitchedCopies(), p.copies);
        audio.Stop(voice);
    }
}

}  // namespace
}  // namespace oudiro
