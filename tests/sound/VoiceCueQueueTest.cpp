/*
 * Checks how voice cues asked for close together are spread out in time, on a headless engine
 * whose clock moves 0.05 s a frame. The first two tests look at the wait figures alone, the third
 * at the separate rule that keeps a seat from repeating a clip too soon. The last joins both rules
 * with real playback and reads the recorder to see when each clip started. Expected times follow
 * from counted frames, so another frame length would shift them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "appservices/Preferences.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/Scene.h"
#include "runtime/Routine.h"
#include "sound/Speakers.h"
#include "sound/VoiceBundle.h"
#include "sound/VoiceCueQueue.h"

namespace oudiro {
namespace {

// The preferences are reset after the session is built and again before it goes, since members
// outlive the destructor body.
struct QueueFixture {
    HeadlessSession session{0.05};
    QueueFixture() { Preferences::ResetStaticState("test"); }
    ~QueueFixture() { Preferences::ResetStaticState(); }
    const AudioClip& Clip(const std::string& name, float length) {
        return session.engine.Resources().AddClip(AudioClip{name, 44100, 1, {}, length, 0});
    }
};

TEST(VoiceCueQueue, CuesAskedTogetherAreSpacedByTheirSlots) {
    struct Case {
        const char* what;
        std::vector<float> lengths;
        std::optional<float> modifier;
        std::vector<std::optional<float>> waits;
    };
    // The waits fit a slot of the clip's length less 1.2 s, with 0.2 s as the least: 2 s gives 0.8
    // and 3 s gives 1.8, so the third row waits 0.2, then 0.2 + 1.8 = 2.0. A first cue has an
    // empty optional, not a wait of 0.
    const std::vector<Case> cases{
        {"three 2 s cues", {2, 2, 2}, {}, {std::nullopt, 0.8f, 1.6f}},
        {"a 1 s cue keeps the 0.2 s floor", {1, 1}, {}, {std::nullopt, 0.2f}},
        {"a short cue then a long one", {0.5f, 3, 3}, {}, {std::nullopt, 0.2f, 2.0f}},
        {"modifier 0 waits for the whole clip", {2, 2, 2}, 0.0f, {std::nullopt, 2.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        QueueFixture f;
        f.session.engine.StepFrames(3);
        VoiceCueQueue queue(4);
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            const std::optional<float> wait =
                queue.GetQueueWaitDuration(f.Clip("c", c.lengths[i]), c.modifier);
            ASSERT_EQ(wait.has_value(), c.waits[i].has_value()) << c.what << " #" << i;
            if (wait) {
                EXPECT_NEAR(*wait, *c.waits[i], 1e-5) << c.what << " #" << i;
            }
        }
    }
}

TEST(VoiceCueQueue, TheQueueFreesUpAndWaitsShrinkAsTimePasses) {
    QueueFixture f;
    float nextPlayAt = 0;
    f.session.engine.StepFrames(2);  // 0.1 s
    EXPECT_EQ(VoiceCueQueue::CalculateWaitDuration(nextPlayAt, 1), std::nullopt);
    EXPECT_NEAR(nextPlayAt, 1.1f, 1e-5);
    f.session.engine.StepFrames(10);  // 0.6 s
    // The queue is taken until 1.1 s, so at 0.6 s the wait is 0.5 s. The new 1 s slot is added to
    // 1.1, not to the present time, which gives 2.1.
    const auto wait = VoiceCueQueue::CalculateWaitDuration(nextPlayAt, 1);
    ASSERT_TRUE(wait);
    EXPECT_NEAR(*wait, 0.5f, 1e-5);
    EXPECT_NEAR(nextPlayAt, 2.1f, 1e-5);
    f.session.engine.StepFrames(40);  // 2.6 s: free again
    // 2.6 s is past 2.1, so the slot starts now: 2.6 + 0.2 = 2.8.
    EXPECT_EQ(VoiceCueQueue::CalculateWaitDuration(nextPlayAt, 0.2f), std::nullopt);
    EXPECT_NEAR(nextPlayAt, 2.8f, 1e-5);
}

TEST(VoiceCueQueue, EachSeatSpacesRepeatsOfAClip) {
    QueueFixture f;
    const AudioClip& trix = f.Clip("trix", 1);
    const AudioClip& pass = f.Clip("pass", 1);
    VoiceCueQueue queue(4);
    f.session.engine.StepFrames(2);                       // 0.1 s
    // The ask time, the clip's length and the interval add up: 0.1 + 1 + 2 = 3.1 s.
    EXPECT_TRUE(queue.ShouldPlayAtInterval(0, trix, 2));  // free until 3.1 s for seat 0
    EXPECT_FALSE(queue.ShouldPlayAtInterval(0, trix, 2));
    EXPECT_TRUE(queue.ShouldPlayAtInterval(1, trix, 2));   // another seat may
    EXPECT_TRUE(queue.ShouldPlayAtInterval(0, pass, 2));   // another clip may
    EXPECT_FALSE(queue.ShouldPlayAtInterval(4, trix, 2));  // no such seat
    f.session.engine.StepFrames(50);                       // 2.6 s
    // If a refusal counted as a play, the seat would be blocked until 5.6 s and the ask at 3.15 s
    // would fail.
    EXPECT_FALSE(queue.ShouldPlayAtInterval(0, trix, 2));  // refused: nothing moves
    f.session.engine.StepFrames(11);                       // 3.15 s
    EXPECT_TRUE(queue.ShouldPlayAtInterval(0, trix, 2));
    // The interval given here does not shorten the block set by the accepted ask before it, which
    // runs to 6.15 s.
    EXPECT_FALSE(queue.ShouldPlayAtInterval(0, trix, 0));

    VoiceCueQueue::AudioClipIntervalTracker tracker;
    EXPECT_TRUE(tracker.ShouldPlay(pass, -5));  // already past: always again
    EXPECT_TRUE(tracker.ShouldPlay(pass, -5));
}

// The table's road: cues asked for at one moment are played by the speaker after their waits,
// overlapping one another in the recording.
TEST(VoiceCueQueue, QueuedCuesAreHeardAtZeroPointEightAndOnePointSix) {
    QueueFixture f;
    f.session.engine.GetScene().CreateObject("Speakers").AddComponent<Speakers>();
    TrixVoiceBundle& voice =
        f.session.engine.GetScene().CreateObject("Voice").AddComponent<TrixVoiceBundle>();
    for (const char* cue : {"Trix", "Queens", "King"})
        voice.sounds.push_back({cue, "Default", &f.Clip(std::string("v/") + cue, 2)});
    f.session.engine.StepFrames(2);
    VoiceCueQueue queue(4);
    const double asked = f.session.engine.GameTime();
    int seat = 0;
    for (const char* cue : {"Trix", "Queens", "King"}) {
        const AudioClip& clip = *voice.GetCue(cue)->clip;
        ASSERT_TRUE(queue.ShouldPlayAtInterval(static_cast<std::size_t>(seat++), clip, 1));
        // The name is copied because a delayed call runs after its loop turn has ended; the bundle
        // is held by reference and must outlive the wait.
        auto play = [&voice, name = std::string(cue)] { voice.PlayCue(name); };
        if (auto wait = queue.GetQueueWaitDuration(clip))
            Routine::GlobalDelay(*wait, play);
        else
            play();
    }
    f.session.engine.RunUntil(asked + 2);
    const std::vector<AudioRecord>& r = f.session.Platform().Recorder().Records();
    ASSERT_EQ(r.size(), 3u);
    // A delayed cue starts on a frame, so it may be up to one frame of 0.05 s off.
    const double frame = 0.05 + 1e-6;
    EXPECT_EQ(r[0].clip, "v/Trix");
    EXPECT_NEAR(r[0].time - asked, 0.0, 1e-9);
    EXPECT_EQ(r[1].clip, "v/Queens");
    EXPECT_NEAR(r[1].time - asked, 0.8, frame);
    EXPECT_EQ(r[2].clip, "v/King");
    EXPECT_NEAR(r[2].time - asked, 1.6, frame);
    EXPECT_EQ(f.session.Platform().Recorder().StopCount(), 0u);  // they overlap
}

}  // namespace
}  // namespace oudiro
