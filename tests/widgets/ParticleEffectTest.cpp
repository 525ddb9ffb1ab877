/*
 * Plays one effect at a seat and follows it frame by frame: the effect moves under the seat, its
 * sounds go to the platform's recorder at their offsets, and the object switches itself off when
 * the particles are done. A second run checks the start delay.
 */
#include "widgets/ParticleEffect.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "engine/HeadlessPlatform.h"
#include "sound/Speakers.h"

namespace oudiro::testsupport {
namespace {

TEST_F(WidgetTest, AParticleEffectPlaysUnderItsParentItsSoundsOnTimeThenSwitchesOff) {
    Make("Speakers").AddComponent<Speakers>();
    // The effect keeps the clip's address, so the clip must stay alive while sounds can still
    // play.
    AudioClip pop;
    pop.name = "pop";
    pop.length = 0.2f;
    EngineObject& seat = Make("Seat");
    seat.Transform().anchoredPosition = {200, 100};
    EngineObject& effectObject = Make("Burst");
    effectObject.Transform().anchoredPosition = {-50, -50};
    ParticleEffect& effect = effectObject.AddComponent<ParticleEffect>();
    ParticleSystem& particles = Make("Particles", &effectObject).AddComponent<ParticleSystem>();
    particles.duration = 1;
    effect.particleSystems.push_back(MakeWeak(&particles));
    // The same clip twice, at once with volume 0.8 and after half a second with 0.5.
    effect.soundEffects = {{&pop, 0.8f, 0}, {&pop, 0.5f, 0.5f}};
    EXPECT_FALSE(effectObject.ActiveSelf());  // off from its creation

    auto& audio = platform.Recorder();
    audio.ClearRecords();
    effect.Play(seat);
    EXPECT_TRUE(effectObject.ActiveSelf());
    EXPECT_EQ(effectObject.Parent(), &seat);
    EXPECT_EQ(effectObject.Transform().LocalPosition(), (Vector2{0, 0}));
    Step();
    ASSERT_EQ(audio.Records().size(), 1u);
    StepSeconds(0.45);
    EXPECT_EQ(audio.Records().size(), 1u);
    StepSeconds(0.1);
    ASSERT_EQ(audio.Records().size(), 2u);
    EXPECT_NEAR(audio.Records()[1].time - audio.Records()[0].time, 0.5, 0.04);
    EXPECT_NEAR(audio.Records()[1].volume / audio.Records()[0].volume, 0.5f / 0.8f,
                1e-4);  // the effects volume scales both
    // About 0.95 s have passed, just short of the particles' one second; the next 0.1 s crosses
    // it.
    StepSeconds(0.4);
    EXPECT_TRUE(effectObject.ActiveSelf());
    StepSeconds(0.1);
    EXPECT_FALSE(effectObject.ActiveSelf());

    effect.effectDelay = 0.3f;
    effect.soundEffects.clear();
    effect.Play(seat);
    // With a delay, Play leaves the object off until the 0.3 s are over.
    EXPECT_FALSE(effectObject.ActiveSelf());
    StepSeconds(0.35);
    EXPECT_TRUE(effectObject.ActiveSelf());
}

}  // namespace
}  // namespace oudiro::testsupport
