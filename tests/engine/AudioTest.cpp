#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace oudiro {
namespace {

// A mono 16-bit WAVE file of a sine at `hz`.
void WriteSine(const std::filesystem::path& path, int rate, float seconds, float hz) {
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(20000 * std::sin(2 * std::numbers::pi * hz * i / rate))));
}

struct AudioFixture {
    HeadlessSession session{0.25};
    AudioFixture() {
        session.engine.Resources().SetFolder(session.dataFolder);
        WriteSine(session.dataFolder / "tone.wav", 8000, 1.0f, 1000);
        WriteSine(session.dataFolder / "blip.wav", 8000, 0.5f, 500);
    }
};

TEST(AudioTest, HeadlessBackendRecordsClipVolumeAndTime) {
    AudioFixture f;
    Engine& e = f.session.engine;
    const AudioClip* tone = e.Resources().GetClip("tone.wav");
    const AudioClip* blip = e.Resources().GetClip("blip.wav");
    ASSERT_TRUE(tone && blip);
    EXPECT_FLOAT_EQ(tone->length, 1.0f);
    EXPECT_FLOAT_EQ(blip->length, 0.5f);
    EXPECT_EQ(e.Resources().GetClip("missing.wav"), nullptr);
    EXPECT_EQ(e.Resources().GetClip("../outside.wav"), nullptr);

    EngineObject& speaker = e.GetScene().CreateObject("speaker");
    auto& music = speaker.AddComponent<AudioSource>();
    auto& effects = speaker.AddComponent<AudioSource>();  // several sources on one object
    music.clip = tone;
    music.SetVolume(0.5f);
    effects.SetVolume(0.8f);
    e.Tick();
    music.Play();
    e.Tick();
    effects.PlayOneShot(*blip, 0.5f);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Time(), 0.25f);
    e.StepFrames(2);
    EXPECT_FALSE(effects.IsPlaying());  // the half-second blip is over
    EXPECT_TRUE(music.IsPlaying());
    e.Tick();
    EXPECT_FALSE(music.IsPlaying());
    const std::vector<AudioRecord> expected = {{"tone.wav", 0.5f, 0.25, false},
                                               {"blip.wav", 0.4f, 0.5, false}};
    EXPECT_EQ(f.session.Platform().Recorder().Records(), expected);

    Tweens::Volume(music, 0, 1).SetEase(Ease::Linear);
    e.StepFrames(2);
    EXPECT_FLOAT_EQ(music.Volume(), 0.25f);
}

TEST(AudioTest, SpectrumOfWhatPlays) {
    AudioFixture f;
    Engine& e = f.session.engine;
    auto& source = e.GetScene().CreateObject("voice").AddComponent<AudioSource>();
    std::vector<float> bins(64);
    source.GetSpectrumData(bins, 0, FFTWindow::BlackmanHarris);
    EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](float v) { return v == 0; }));  // silence
    source.PlayOneShot(*e.Resources().GetClip("tone.wav"));
    e.Tick();
    source.GetSpectrumData(bins, 0, FFTWindow::BlackmanHarris);
    // 128 samples at 8000 Hz: 62.5 Hz a bin, so 1000 Hz peaks in bin 16.
    EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 16);
    EXPECT_GT(bins[16], 0.1f);
    e.StepFrames(4);
    source.GetSpectrumData(bins, 0, FFTWindow::BlackmanHarris);
    EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
}

// A pitched voice plays faster or slower: the recorder keeps its pitch, its length and position
// follow it, its spectrum moves with it; pitches out of range are held to the range.
TEST(AudioTest, APitchedVoiceIsRecordedAndEndsAndSoundsAtItsPitch) {
    AudioFixture f;
    Engine& e = f.session.engine;
    auto& source = e.GetScene().CreateObject("ticker").AddComponent<AudioSource>();
    source.clip = e.Resources().GetClip("tone.wav");
    const struct {
        float asked, played;
    } pitches[] = {{2, 2},  {0.5f, 0.5f}, {9, AudioSource::MaxPitch}, {0.1f, AudioSource::MinPitch}, {0, 1},
                   {-2, 1}, {NAN, 1}};
    for (const auto& p : pitches) {
        SCOPED_TRACE(p.asked);
        f.session.Platform().Recorder().ClearRecords();
        source.pitch = p.asked;
        source.Play();
        ASSERT_EQ(f.session.Platform().Recorder().Records().size(), 1u);
        EXPECT_FLOAT_EQ(f.session.Platform().Recorder().Records()[0].pitch, p.played);
    }

    // At 2 the one-second tone is over after half a second, a quarter second in at half its way.
    source.pitch = 2;
    source.Play();
    e.Tick();
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    std::vector<float> bins(64);
    source.GetSpectrumData(bins, 0, FFTWindow::BlackmanHarris);
    // 1000 Hz played twice as fast sounds at 2000 Hz: bin 32 at 62.5 Hz a bin.
    EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 32);
    EXPECT_TRUE(source.IsPlaying());
    e.Tick();
    EXPECT_FALSE(source.IsPlaying());
    // At 0.5 it lasts two seconds.
    source.pitch = 0.5f;
    source.Play();
    e.StepFrames(7);
    EXPECT_TRUE(source.IsPlaying());
    e.Tick();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace oudiro
