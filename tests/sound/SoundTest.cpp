/*
 * Plays sounds through bundles, speakers, the effects configuration and voices in a headless
 * session, then reads what the platform's recorder noted: clip, volume, time and number of stops.
 * Clips are made up from a name and a length, and a test moves game time itself with Tick or
 * RunFor. The loaded bundles, the registered speaker, the preferences and the asset cache are
 * reached through static calls, so each test builds a fresh fixture, which resets the preferences
 * at both ends. Expected volumes are products of the source's volume and the scale of the single
 * play.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "appservices/Configs.h"
#include "appservices/Preferences.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/Scene.h"
#include "engine/assets/AssetCache.h"
#include "sound/SFXConfig.h"
#include "sound/Speakers.h"
#include "sound/VoiceBundle.h"

namespace oudiro {
namespace {

// The volume a speaker's source starts with under freshly reset preferences; the expected volumes
// below are built from it.
constexpr float sfx = 0.35f;

// A session with one registered speaker and helpers to fill bundles. It keeps warnings only, so a
// logged error would not show up in that list.
struct SoundFixture {
    HeadlessSession session{0.05};
    std::vector<std::string> warnings;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning) warnings.push_back(m);
        });
    Speakers* speakers = nullptr;

    // The speaker comes last, once preferences, resource folder and sound types are set, and is
    // registered before a test can play anything.
    SoundFixture() {
        Preferences::ResetStaticState("test");
        session.engine.Resources().SetFolder(session.dataFolder);
        RegisterSoundTypes();
        speakers = &Scene().CreateObject("Speakers").AddComponent<Speakers>();
    }
    ~SoundFixture() { Preferences::ResetStaticState(); }
    // The method hides the type of the same name inside this struct, hence the qualified return
    // type.
    oudiro::Scene& Scene() { return session.engine.GetScene(); }
    // The length is simply stated, so durations can be checked without sound data. Bundles keep
    // the address of the returned clip, which therefore has to stay valid in the resource library.
    const AudioClip& Clip(const std::string& name, float length) {
        return session.engine.Resources().AddClip(AudioClip{name, 44100, 1, {}, length, 0});
    }
    // Each clip is named "bundle/sound", so a record such as "b/Coin" tells which bundle was
    // heard. Sounds keep the order given, and a repeated name makes a second entry with its own
    // length.
    template <class B = SoundBundle>
    B& Bundle(const std::string& name, std::vector<std::pair<std::string, float>> sounds) {
        B& b = Scene().CreateObject(name).template AddComponent<B>();
        for (const auto& [sound, length] : sounds)
            b.sounds.push_back({sound, "Default", &Clip(name + "/" + sound, length)});
        return b;
    }
    const std::vector<AudioRecord>& Records() { return session.Platform().Recorder().Records(); }
    // RunUntil takes an absolute game time, so the span is added to the present one.
    void RunFor(double seconds) { session.engine.RunUntil(session.engine.GameTime() + seconds); }
};

TEST(SoundBundles, LookupGroupsAndAuthoringAids) {
    SoundFixture f;
    SoundBundle& b = f.Bundle("fx", {{"Click", 0.1f}, {"Coin", 0.3f}, {"Click", 0.9f}});
    EXPECT_EQ(b.GetSound("Click"), &b.sounds[0]);  // the first of a name
    EXPECT_TRUE(b.ContainsSound("Coin"));
    EXPECT_FALSE(b.ContainsSound("click"));  // ordinal
    EXPECT_EQ(b.GetSound("Nope"), nullptr);

    b.groupNames = {"Default", "Cards"};
    b.groupVolumes = {0.5f, 0.8f};
    // Only "Cards" changes, from 0.8 to 0.25. Setting an unknown group does nothing, while reading
    // one falls back to the first group's 0.5.
    b.SetGroupVolume("Cards", 0.25f);
    b.SetGroupVolume("Absent", 0.9f);
    EXPECT_EQ(b.groupVolumes, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(b.GetGroupVolume("Cards"), 0.25f);
    EXPECT_EQ(b.GetGroupVolume("Absent"), 0.5f);  // the first group's
    b.CheckGroupArrays();
    EXPECT_EQ(b.groupNames.size(), 2u);  // sound arrays are kept

    struct Case {
        std::vector<std::string> names;
        std::vector<float> volumes;
    };
    // Empty arrays or arrays of different lengths, such as two names with one volume, are replaced
    // as a whole by a single "Default" group at volume 1; nothing of the old contents is kept.
    for (const Case& c : {Case{{}, {}}, Case{{"A"}, {}}, Case{{}, {0.3f}}, Case{{"A", "B"}, {0.3f}}}) {
        b.groupNames = c.names;
        b.groupVolumes = c.volumes;
        b.CheckGroupArrays();
        EXPECT_EQ(b.groupNames, std::vector<std::string>{"Default"});
        EXPECT_EQ(b.groupVolumes, std::vector<float>{1});
    }

    // The fixed seed makes the draws repeatable. Entries are told apart by address, so the two
    // named "Click" count separately and all three must turn up.
    std::mt19937 seeded(7);
    std::set<const SoundAsset*> drawn;
    for (int i = 0; i < 100; ++i) drawn.insert(b.GetRandomSound(&seeded));
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_NE(b.GetRandomSound(), nullptr);
    EXPECT_EQ(f.Bundle("empty", {}).GetRandomSound(), nullptr);

    // Lookups return addresses inside the sounds vector, so growing it can leave earlier results
    // dangling; from here on the test goes by index.
    b.Expand();
    ASSERT_EQ(b.sounds.size(), 4u);
    EXPECT_TRUE(b.sounds[3].name.empty());
    // Removes "Coin" at index 1, which brings the second "Click", 0.9 long, down from index 2.
    b.Collapse(1);
    ASSERT_EQ(b.sounds.size(), 3u);
    EXPECT_EQ(b.sounds[1].clip->length, 0.9f);  // later ones move forward
    b.Collapse(7);                              // past the end: nothing
    EXPECT_EQ(b.sounds.size(), 3u);
}

TEST(SoundBundles, TwoQuickClicksOverlapAndAMissingNameIsLogged) {
    SoundFixture f;
    SoundBundle& b = f.Bundle("fx", {{"Click", 0.2f}});
    f.session.engine.Tick();
    b.PlaySound("Click");
    // One tick is 0.05 s and the clip lasts 0.2 s, so the second click starts while the first is
    // still sounding.
    f.session.engine.Tick();
    b.PlaySound("Click");
    b.PlaySound("Missing");
    // The speaker's source is at the effects volume and each one-shot scales it by the same.
    ASSERT_EQ(f.Records().size(), 2u);
    EXPECT_EQ(f.Records()[0].clip, "fx/Click");
    // 0.35 * 0.35 = 0.1225.
    EXPECT_FLOAT_EQ(f.Records()[0].volume, sfx * sfx);
    EXPECT_NEAR(f.Records()[1].time - f.Records()[0].time, 0.05, 1e-9);  // the first still plays
    EXPECT_EQ(f.session.Platform().Recorder().StopCount(), 0u);
    EXPECT_TRUE(f.speakers->source->IsPlaying());
    EXPECT_EQ(f.warnings, std::vector<std::string>{"SoundBundle could not play sound Missing"});
}

TEST(SoundBundles, GlobalSoundsComeFromTheFirstLoadedBundleThatHoldsThem) {
    SoundFixture f;
    SoundBundle& first = f.Bundle("a", {{"Coin", 0.2f}});
    SoundBundle& second = f.Bundle("b", {{"Coin", 0.2f}, {"Invite", 0.2f}});
    EngineObject& asleep = f.Scene().CreateObject("Template", nullptr, false);
    SoundBundle& unwoken = asleep.AddComponent<SoundBundle>();  // loaded, though it never wakes
    EXPECT_EQ(SoundBundle::globalBundles(), (std::vector<SoundBundle*>{&first, &second, &unwoken}));
    asleep.SetActive(true);  // waking keeps its place
    EXPECT_EQ(SoundBundle::globalBundles(), (std::vector<SoundBundle*>{&first, &second, &unwoken}));
    asleep.Destroy();
    // Both bundles hold "Coin" and the earlier one in the list plays it; "Invite" is found only in
    // the second. "Nowhere" leaves neither a record nor a warning, unlike PlaySound on a bundle.
    SoundBundle::PlayGlobalSound("Coin");
    SoundBundle::PlayGlobalSound("Invite");
    SoundBundle::PlayGlobalSound("Nowhere");
    // Disabling takes the bundle off the list, so "Coin" now comes from "b". Enabling it again
    // puts it at the end, not back in its old place.
    first.SetEnabled(false);
    SoundBundle::PlayGlobalSound("Coin");
    const std::vector<AudioRecord>& r = f.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].clip, "a/Coin");
    EXPECT_FLOAT_EQ(r[0].volume, sfx);  // scale 1 on the source's volume
    EXPECT_EQ(r[1].clip, "b/Invite");
    EXPECT_EQ(r[2].clip, "b/Coin");
    first.SetEnabled(true);
    EXPECT_EQ(SoundBundle::globalBundles().back(), &first);
    second.Object().Destroy();
    f.session.engine.Tick();
    EXPECT_EQ(SoundBundle::globalBundles(), std::vector<SoundBundle*>{&first});
    EXPECT_TRUE(f.warnings.empty());
}

TEST(Speakers, OneRegistersAndASecondIsWarnedAbout) {
    SoundFixture f;
    const AudioClip& clip = f.Clip("blip", 0.5f);
    EXPECT_EQ(Speakers::instance(), f.speakers);
    Speakers& second = f.Scene().CreateObject("More").AddComponent<Speakers>();
    EXPECT_EQ(Speakers::instance(), f.speakers);
    // The second speaker is warned about but not refused: it still gets a source at the effects
    // volume, and the first stays the registered one.
    EXPECT_EQ(f.warnings,
              std::vector<std::string>{"You have multiple instance of Speaker. Please remove one."});
    EXPECT_FLOAT_EQ(second.source->Volume(), sfx);

    Speakers::Play(clip, 0.5f);
    f.speakers->PlayClip(clip, 0.8f);  // a voice preview replaces what the source plays
    f.speakers->PlayClip(clip, 0.8f);
    ASSERT_EQ(f.Records().size(), 3u);
    // 0.35 * 0.5 = 0.175: a one-shot is scaled by the source's volume, whereas PlayClip sets that
    // volume itself, here to 0.8.
    EXPECT_FLOAT_EQ(f.Records()[0].volume, sfx * 0.5f);
    EXPECT_FLOAT_EQ(f.Records()[2].volume, 0.8f);
    EXPECT_EQ(f.session.Platform().Recorder().StopCount(), 1u);
    SoundPlayer& player = f.Scene().CreateObject("Button").AddComponent<SoundPlayer>();
    player.PlayClip(clip);
    player.PlaySFXClip(clip);
    ASSERT_EQ(f.Records().size(), 5u);
    EXPECT_FLOAT_EQ(f.Records()[3].volume, 0.8f);  // the source's volume as the preview left it
    // 0.8 * 0.35 = 0.28, as PlaySFXClip adds the effects volume as a scale on top of the source's.
    EXPECT_FLOAT_EQ(f.Records()[4].volume, 0.8f * sfx);

    // Disabling any speaker clears the registration; then sounds play nowhere.
    second.SetEnabled(false);
    // The first speaker is still enabled, yet it is not registered again, so the static Play that
    // follows adds no record.
    EXPECT_EQ(Speakers::instance(), nullptr);
    Speakers::Play(clip, 1);
    EXPECT_EQ(f.Records().size(), 5u);
}

TEST(Speakers, FadeOutLetsOldSoundsFadeWhileNewOnesStartAtTheEffectsVolume) {
    SoundFixture f;
    const AudioClip& longClip = f.Clip("music", 5);
    const AudioClip& click = f.Clip("click", 0.1f);
    f.session.engine.Tick();
    // FadeOutPlayingSounds puts a new source in the speaker's field, so the old one has to be
    // remembered beforehand.
    AudioSource* old = f.speakers->source;
    Speakers::Play(longClip, 1);
    Speakers::FadeOutPlayingSounds();
    Speakers::Play(click, 1);
    AudioSource* fresh = f.speakers->source;
    ASSERT_NE(fresh, old);
    EXPECT_FLOAT_EQ(fresh->Volume(), sfx);
    ASSERT_EQ(f.Records().size(), 2u);
    EXPECT_EQ(f.Records()[1].clip, "click");
    EXPECT_FLOAT_EQ(f.Records()[1].volume, sfx);
    EXPECT_DOUBLE_EQ(f.Records()[1].time, f.Records()[0].time);  // at once

    // The old source is destroyed during the run; the watch can be asked about it afterwards, when
    // the plain pointer may no longer be used.
    auto watch = old->Watch();
    // At 0.25 s the volume is on its way down from 0.35. By 0.6 s in all the source is gone, long
    // before its 5 s clip would have ended by itself.
    f.RunFor(0.25);
    ASSERT_TRUE(watch.IsAlive());
    EXPECT_GT(old->Volume(), 0.05f);
    EXPECT_LT(old->Volume(), 0.3f);
    f.RunFor(0.35);
    EXPECT_FALSE(watch.IsAlive());  // the faded source is gone, its voice stopped
    EXPECT_GE(f.session.Platform().Recorder().StopCount(), 1u);
    EXPECT_EQ(f.speakers->Object().GetComponents<AudioSource>(), std::vector<AudioSource*>{fresh});
}

TEST(SFXConfigs, EffectsByValueDelayedAndRandomCardPlays) {
    SoundFixture f;
    std::vector<std::pair<std::string, float>> names;
    // Fills the bundle with the names of the effect values alone. "RoundOver1" is not among them,
    // which is why playing it below ends in a warning.
    for (int i = 0; i <= static_cast<int>(SoundEffects::FriendRequest); ++i)
        names.emplace_back(SoundEffectName(static_cast<SoundEffects>(i)), 0.1f);
    SoundBundle& bundle = f.Bundle("fx", names);
    SFXConfig& config = f.Scene().CreateObject("SFX").AddComponent<SFXConfig>();
    config.globalSFXBundle = MakeWeak(&bundle);
    // The cache has to exist before the configuration is added to it, and Configs::SFX() finds the
    // configuration there.
    AssetCache::InitializeIfNull();
    AssetCache::Global()->AddAsset(config);
    EXPECT_EQ(&Configs::SFX(), &config);
    EXPECT_EQ(SoundEffectName(SoundEffects::PlayerReturned), "PlayerReturned");

    Configs::SFX().PlaySound(SoundEffects::MatchFound);
    Configs::SFX().PlaySound("RoundOver1");  // names without a value are played by name
    EXPECT_EQ(f.warnings, std::vector<std::string>{"SoundBundle could not play sound RoundOver1"});
    f.session.engine.Tick();
    config.PlaySoundDelayed(SoundEffects::Coin, 0.5f);
    // No tick has passed since the request, so this is still the moment it was made.
    const double asked = f.session.engine.GameTime();
    f.RunFor(0.4);
    EXPECT_EQ(f.Records().size(), 1u);
    f.RunFor(0.2);
    ASSERT_EQ(f.Records().size(), 2u);
    EXPECT_EQ(f.Records()[0].clip, "fx/MatchFound");
    EXPECT_EQ(f.Records()[1].clip, "fx/Coin");
    // A delayed sound starts on a tick, so it may be off by up to one frame of 0.05 s; the 1e-6
    // leaves room for rounding.
    EXPECT_NEAR(f.Records()[1].time - asked, 0.5, 0.05 + 1e-6);

    std::set<std::string> heard;
    for (int i = 0; i < 200; ++i) config.PlayRandomCardPlay();
    // Skips the first two records, MatchFound and Coin. With 200 draws over five clips, missing
    // one is practically impossible even without a seed.
    for (std::size_t i = 2; i < f.Records().size(); ++i) heard.insert(f.Records()[i].clip);
    EXPECT_EQ(heard, (std::set<std::string>{"fx/CardPlay1", "fx/CardPlay2", "fx/CardPlay3", "fx/CardPlay4",
                                            "fx/CardPlay5"}));
}

TEST(VoiceBundles, CuesPlayAtTheVoicesVolumeAndTauntsAreCounted) {
    SoundFixture f;
    // Voices are scaled by this in place of the effects volume: 0.35 * 0.5 = 0.175. The fixture's
    // destructor resets the preference.
    Preferences::Instance().voicesVolume = 0.5f;
    TrixVoiceBundle& voice = f.Bundle<TrixVoiceBundle>(
        "layla", {{"Trix", 1.5f}, {"Taunt1", 1}, {"Taunt2", 1}, {"Taunt3", 1}, {"Taunt5", 1}});
    voice.PlayCue(VoiceCue::Trix);
    voice.PlayCue("FeedKing");
    voice.PlaySound("Taunt2");  // a voice's sounds play at the voices volume by name too
    ASSERT_EQ(f.Records().size(), 2u);
    EXPECT_EQ(f.Records()[0].clip, "layla/Trix");
    EXPECT_FLOAT_EQ(f.Records()[0].volume, sfx * 0.5f);
    EXPECT_FLOAT_EQ(f.Records()[1].volume, sfx * 0.5f);
    EXPECT_EQ(f.warnings, std::vector<std::string>{"Could not find sound named FeedKing"});
    EXPECT_EQ(voice.GetCueDuration(VoiceCue::Trix), 1.5f);
    EXPECT_TRUE(voice.ContainsCue("Taunt5"));
    EXPECT_EQ(VoiceCueName(VoiceCue::DoubleQH), "DoubleQH");

    EXPECT_EQ(voice.GetTauntCount(8), 3);  // stops at the gap before Taunt5
    // The argument is an upper limit: three taunts follow one another without a gap, but only two
    // are counted.
    EXPECT_EQ(voice.GetTauntCount(2), 2);
    EXPECT_EQ(voice.GetTauntCount(0), 0);
    std::set<std::string> chosen;
    for (int i = 0; i < 100; ++i) chosen.insert(voice.GetRandomTauntName(8));
    EXPECT_EQ(chosen, (std::set<std::string>{"Taunt1", "Taunt2", "Taunt3"}));
    TrixVoiceBundle& silent = f.Bundle<TrixVoiceBundle>("mute", {});
    // With no taunts at all the name still comes back as "Taunt1", so a returned name does not
    // prove that the voice holds such a sound.
    EXPECT_EQ(silent.GetRandomTauntName(8), "Taunt1");
}

TEST(VoiceBundles, AVoiceLoadsFromItsTemplate) {
    SoundFixture f;
    // Added before the template is loaded, because the template names its clip by this path.
    f.Clip("voices/omar/Trix", 0.7f);
    std::filesystem::create_directories(f.session.dataFolder / "voices");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. The type name in it is known through RegisterSoundTypes in the fixture.
    std::ofstream(f.session.dataFolder / "voices/Omar.json") << R"({"name": "Omar", "components": [
        {"type": "oudiro.TrixVoiceBundle, oudiro",
         "sounds": [{"name": "Trix", "volumeGroup": "Default", "clip": "voices/omar/Trix"}]}]})";
    VoiceRef ref{"Omar", "voices/Omar.json"};
    VoiceBundle* voice = ref.LoadVoiceBundle();
    ASSERT_NE(dynamic_cast<TrixVoiceBundle*>(voice), nullptr);
    EXPECT_EQ(voice->GetCueDuration("Trix"), 0.7f);
    EXPECT_TRUE(f.warnings.empty());

    VoiceRef missing{"Nadia", "voices/Nadia.json"};
    EXPECT_EQ(missing.LoadVoiceBundle(), nullptr);
    EXPECT_EQ(f.warnings.back(), "Failed to load voice of 'Nadia' at path 'voices/Nadia.json'");
    // Voices are compared by name alone: the differing path does not matter.
    EXPECT_EQ(ref, (VoiceRef{"Omar", "elsewhere"}));
    EXPECT_FALSE(ref == missing);
}

}  // namespace
}  // namespace oudiro
