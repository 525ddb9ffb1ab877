/*
 * Checks sprites swapped for their atlas copies, avatars built from face, mouth and extra layers
 * with a mouth that follows the voice, and groups of particle systems played as one effect.
 * Fixture points the engine at the real asset folder and, unless told otherwise, adds an atlas
 * manager. Much of the behaviour unfolds over frames, so tests tick the engine between checks.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessPlatform.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/Scene.h"
#include "visuals/ParticleSystemGroup.h"
#include "visuals/StaticAvatar.h"
#include "visuals/TrixAtlasManager.h"

namespace oudiro {
namespace {

struct Fixture {
    HeadlessSession session;
    TrixAtlasManager* manager = nullptr;
    explicit Fixture(bool withManager = true) {
        session.engine.Resources().SetFolder(OUDIRO_ASSETS_DIR);
        if (withManager) {
            manager = &Scene().CreateObject("Atlases").AddComponent<TrixAtlasManager>();
            // The main menu atlas stays unset, which a test below uses as its case of a missing
            // atlas.
            manager->gameSceneAtlas = session.engine.Resources().GetAtlas("cards");
        }
    }
    oudiro::Scene& Scene() { return session.engine.GetScene(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session.engine.Tick();
    }
};

// The copy is found by the last part of the name, so "loose/back" gives "cards/back". A sprite
// that is not in the atlas, or a source without an atlas, gives back the sprite passed in, and
// null gives null.
TEST(AtlasSprites, CopiesComeFromTheAtlasOfTheirSource) {
    Fixture f;
    const Sprite& elsewhere = f.session.engine.Resources().AddSprite(Sprite{"loose/back", "loose/back"});
    const Sprite& unknown = f.session.engine.Resources().AddSprite(Sprite{"loose/joker", "loose/joker"});
    const Sprite* copy = TrixAtlasManager::GetSprite(&elsewhere, AtlasSource::GameScene);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->resourceName, "cards/back");
    EXPECT_EQ(TrixAtlasManager::GetSprite(&unknown, AtlasSource::GameScene), &unknown);
    EXPECT_EQ(TrixAtlasManager::GetSprite(&elsewhere, AtlasSource::MainMenu), &elsewhere);  // no atlas set
    EXPECT_EQ(TrixAtlasManager::GetSprite(nullptr, AtlasSource::GameScene), nullptr);

    // Created inactive so that the source and sprite can be set before the image wakes, which is
    // when the swap happens.
    EngineObject& o = f.Scene().CreateObject("Card", nullptr, false);
    auto& image = o.AddComponent<AtlasImage>();
    image.atlasSource = AtlasSource::GameScene;
    image.sprite = &elsewhere;
    EXPECT_EQ(image.sprite, &elsewhere);  // replaced when it wakes up
    o.SetActive(true);
    EXPECT_EQ(image.sprite, copy);

    Image plain;
    // The extension swaps at once and needs no object or waking, unlike the component above.
    AtlasImageExtensions::SetAtlasSprite(plain, &elsewhere, AtlasSource::GameScene);
    EXPECT_EQ(plain.sprite, copy);
}

TEST(AtlasSprites, WithoutAManagerTheLookupFails) {
    Fixture f(false);
    const Sprite& s = f.session.engine.Resources().AddSprite(Sprite{"loose/back", "loose/back"});
    EXPECT_EQ(TrixAtlasManager::Instance(), nullptr);
    // Null even for a valid sprite: with no manager there is no fallback to the sprite passed in.
    EXPECT_EQ(TrixAtlasManager::GetSprite(&s, AtlasSource::GameScene), nullptr);
}

// Layers are spread at x 10, 20, 30 and so on, all at y 100, so that each can be told apart by its
// position.
AvatarRef Avatar(std::size_t layers) {
    AvatarRef a;
    a.avatarIdentifier = 1;
    a.faceSprite = "avatars/face_1";
    a.sayRestSprite = "avatars/mouth_rest";
    a.saySmallSprite = "avatars/mouth_small";
    a.sayMediumSprite = "avatars/mouth_medium";
    a.sayLargeSprite = "avatars/mouth_large";
    for (std::size_t i = 0; i < layers; ++i)
        a.extraSpriteLayers.push_back({"hat", "icons/settings", {10.0f * static_cast<float>(i + 1), 100}});
    return a;
}

// Destruction takes effect later, so layers already marked for it are still children and have to
// be left out of the count.
int LiveLayers(const EngineObject& o) {
    int n = 0;
    for (EngineObject* c : o.Children()) n += c->Name() == "Layer" && !c->IsDestroyRequested();
    return n;
}

// The template parameter hides the Avatar function above within this body. The avatar goes on
// last, once the image, the audio source and the mouth child it works with exist.
template <class Avatar>
EngineObject& MakeAvatar(Fixture& f) {
    EngineObject& o = f.Scene().CreateObject("Avatar");
    o.AddComponent<Image>();
    o.AddComponent<AudioSource>();
    f.Scene().CreateObject("Mouth", &o).AddComponent<Image>();
    o.AddComponent<Avatar>();
    return o;
}

TEST(Avatars, ShowFaceMouthAndOneLayerPerExtraSprite) {
    Fixture f;
    EngineObject& o = MakeAvatar<StaticAvatar>(f);
    auto& avatar = *o.GetComponent<StaticAvatar>();
    avatar.SetAvatar(Avatar(3));
    EXPECT_EQ(LiveLayers(o), 3);
    EXPECT_EQ(avatar.CurrentAvatar().faceSprite, "avatars/face_1");
    ASSERT_NE(avatar.faceImage->overrideSprite, nullptr);
    // Native sizes and offsets are scaled by 0.31: a face 256 wide becomes 79.36, and the third
    // layer's x of 30 becomes 9.3.
    EXPECT_FLOAT_EQ(avatar.faceImage->Transform().sizeDelta.x, 256 * 0.31f);
    EXPECT_FLOAT_EQ(avatar.mouthImage->Transform().sizeDelta.y, 40 * 0.31f);
    EXPECT_FLOAT_EQ(avatar.extraSprites[2]->Transform().anchoredPosition.x, 30 * 0.31f);
    EXPECT_FLOAT_EQ(avatar.extraSprites[2]->Transform().sizeDelta.x, 64 * 0.31f);

    // Going from three layers to one and then to none checks that surplus layers are removed and
    // not just hidden.
    avatar.SetAvatar(Avatar(1));
    EXPECT_EQ(LiveLayers(o), 1);
    EXPECT_EQ(avatar.extraSprites.size(), 1u);
    avatar.SetAvatar(Avatar(0));
    EXPECT_EQ(LiveLayers(o), 0);
    // The marked layers leave the child list once a frame has passed.
    f.Frames(1);
    EXPECT_EQ(o.ChildCount(), 1u);  // only the mouth is left
}

TEST(Avatars, TheMouthFollowsALoudVoiceAndOneAnimationRuns) {
    Fixture f;
    EngineObject& o = MakeAvatar<AnimatedAvatar>(f);
    auto& avatar = *o.GetComponent<AnimatedAvatar>();
    avatar.SetAvatar(Avatar(0));
    // A loud passage: a full-scale square wave of half a second.
    AudioClip loud{"loud", 44100, 1, std::vector<float>(22050), 0.5f};
    // The sign flips every 50 samples, so a full wave takes 100 of them, 441 waves a second.
    for (std::size_t i = 0; i < loud.samples.size(); ++i) loud.samples[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    // The clip moves into the library, which owns it from here on; the local is not to be read
    // again.
    const AudioClip* voice = &f.session.engine.Resources().AddClip(std::move(loud));
    avatar.PlayOneShot(*voice, 1);
    EXPECT_TRUE(avatar.IsAnimating());
    int largest = 0;
    for (int i = 0; i < 6; ++i) {
        f.Frames(1);
        // The index may change from frame to frame, so the highest one seen is kept; 3 is the
        // large mouth.
        largest = std::max(largest, avatar.sayIndex);
    }
    EXPECT_EQ(largest, 3);
    EXPECT_GE(avatar.average, 0.0055);
    EXPECT_EQ(avatar.mouthImage->sprite, avatar.sayLargeSprite);
    avatar.PlayOneShot(*voice, 0.5f);  // restarts the clip, keeps the running animation
    EXPECT_EQ(f.session.Platform().Recorder().Records().size(), 2u);
    // Sixty frames outlast the half-second clip, after which the animation has to end by itself.
    f.Frames(60);
    EXPECT_FALSE(avatar.IsAnimating());
}

ParticleSystem& AddSystem(Fixture& f, EngineObject& parent, float delay, float duration) {
    auto& p = f.Scene().CreateObject("System", &parent).AddComponent<ParticleSystem>();
    p.startDelay = delay;
    p.duration = duration;
    return p;
}

// A system's length is its delay plus its duration: 0.5 + 2 = 2.5 s against 0 + 1 = 1 s, so the
// effect runs for 2.5 s. In ToggleObject mode playing activates the object and stopping
// deactivates it, which is how the test sees the end.
TEST(ParticleGroups, PlayEffectStopsAfterTheLongestSystemInRealTime) {
    Fixture f;
    EngineObject& o = f.Scene().CreateObject("Effect", nullptr, false);
    auto& group = o.AddComponent<ParticleSystemGroup>();
    group.switchType = ParticleSystemSwitch::ToggleObject;
    group.particleSystems = {&AddSystem(f, o, 0.5f, 2), &AddSystem(f, o, 0, 1)};
    const double start = f.session.engine.RealTimeSinceStartup();
    group.PlayEffect();
    EXPECT_TRUE(o.ActiveSelf());
    while (o.ActiveSelf() && f.session.engine.RealTimeSinceStartup() - start < 5) f.Frames(1);
    // The end is noticed on a frame, so a frame and a half of 1/60 s is allowed; the limit of 5 s
    // above keeps an effect that does not stop from hanging the test.
    EXPECT_NEAR(f.session.engine.RealTimeSinceStartup() - start, 2.5, 1.5 / 60);
    EXPECT_FALSE(o.ActiveSelf());
}

TEST(ParticleGroups, ConfettiTakesTheTeamColoursOnlyWithTwoSystems) {
    Fixture f;
    const Gradient blue{{{0, Color{0, 0, 1, 1}}}}, red{{{0, Color{1, 0, 0, 1}}}};
    for (int systems : {2, 3}) {
        EngineObject& o = f.Scene().CreateObject("Confetti");
        auto& confetti = o.AddComponent<ConfettiParticles>();
        // In both lists index 0 is for blue and index 1 for red. With blue off, the first system
        // takes red from the confetti list and the second blue from the streamer list.
        confetti.teamConfettiColors = {blue, red};
        confetti.teamStreamerColors = {red, blue};
        for (int i = 0; i < systems; ++i) confetti.particleSystems.push_back(&AddSystem(f, o, 0, 1));
        confetti.SetIsBlueConfetti(false);
        // One system is confetti and the other streamers; with three that pairing does not hold,
        // and the colours are left alone.
        EXPECT_EQ(confetti[0]->useStartGradient, systems == 2) << systems;
        if (systems == 2) {
            EXPECT_EQ(confetti[0]->startGradient.keys[0].second, red.keys[0].second);
            EXPECT_EQ(confetti[1]->startGradient.keys[0].second, blue.keys[0].second);
            EXPECT_TRUE(confetti[0]->IsPlaying());
        }
    }
}

}  // namespace
}  // namespace oudiro
