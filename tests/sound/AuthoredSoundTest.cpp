/*
 * Loads the authored sound templates over the generated clips and checks that effects and voice
 * cues lead to clips of a usable length. The first two tests use a fixture that links the data and
 * asset trees into one resource folder and gathers whatever the engine logs beyond plain messages;
 * both end by requiring that nothing was gathered. The last test needs no engine: it runs the
 * clip-making CMake script twice and compares both outputs with the built assets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/FileTree.h"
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

#include <unistd.h>

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadTree;

// The authored templates of data/ui/sound over the generated clips, in one resource folder.
struct AuthoredFixture {
    HeadlessSession session{0.05};
    std::vector<std::string> warnings;
    // Declared after warnings and so destroyed before it: the vector outlives the subscription
    // that fills it. The handler holds this, so the fixture must stay where it was built.
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) warnings.push_back(m);
        });
    AuthoredFixture() {
        Preferences::ResetStaticState("test");
        const fs::path folder = session.dataFolder / "resources";
        fs::create_directories(folder);
        // Template paths and the clip paths inside them both start at the one resource folder, so
        // the trees are linked side by side. Linking throws if the name is already taken there.
        fs::create_directory_symlink(fs::path(OUDIRO_DATA_DIR) / "ui", folder / "ui");
        fs::create_directory_symlink(fs::path(OUDIRO_ASSETS_DIR) / "sounds", folder / "sounds");
        fs::create_directory_symlink(fs::path(OUDIRO_ASSETS_DIR) / "voice", folder / "voice");
        session.engine.Resources().SetFolder(folder);
        RegisterSoundTypes();
    }
    ~AuthoredFixture() { Preferences::ResetStaticState(); }
};

TEST(AuthoredSound, EveryEffectHasAClipAndPlaysThroughTheConfiguration) {
    AuthoredFixture f;
    EngineObject* root = f.session.engine.Templates().Load("ui/sound/Effects.json");
    ASSERT_NE(root, nullptr);
    SFXConfig* config = root->GetComponent<SFXConfig>();
    ASSERT_NE(config, nullptr);
    SoundBundle* bundle = config->globalSFXBundle.Get();
    ASSERT_NE(bundle, nullptr);
    // Counts on FriendRequest being the last value; an effect added after it would go unchecked.
    for (int i = 0; i <= static_cast<int>(SoundEffects::FriendRequest); ++i) {
        const std::string name = SoundEffectName(static_cast<SoundEffects>(i));
        const SoundAsset* s = bundle->GetSound(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_NE(s->clip, nullptr) << name;
        EXPECT_GT(s->clip->length, 0.02f) << name;
    }
    for (int place = 1; place <= 4; ++place)
        EXPECT_TRUE(bundle->ContainsSound("RoundOver" + std::to_string(place)));

    f.session.engine.GetScene().CreateObject("Speakers").AddComponent<Speakers>();
    AssetCache::InitializeIfNull();
    AssetCache::Global()->AddAsset(*config);
    Configs::SFX().PlaySound(SoundEffects::Click);
    // A reference to the live list, so the later size check sees the second play as well.
    const auto& records = f.session.Platform().Recorder().Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].clip, "sounds/button_click.wav");
    SoundBundle::PlayGlobalSound("Coin");  // a bundle read from its template counts as loaded
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].clip, "sounds/coin.wav");
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();
}

TEST(AuthoredSound, BothVoicesSpeakEveryCueAndFiveTaunts) {
    AuthoredFixture f;
    for (const char* language : {"English", "Arabic"}) {
        VoiceRef ref{language, std::string("ui/sound/voices/") + language + ".json"};
        VoiceBundle* voice = ref.LoadVoiceBundle();
        ASSERT_NE(dynamic_cast<TrixVoiceBundle*>(voice), nullptr) << language;
        for (int i = 0; i <= static_cast<int>(VoiceCue::Pass); ++i) {
            const auto cue = static_cast<VoiceCue>(i);
            EXPECT_GT(voice->GetCueDuration(cue), 0.2f) << language << " " << VoiceCueName(cue);
        }
        // Asked for up to 8, the count ends at the first missing number: 5 means Taunt1 to Taunt5
        // are there and Taunt6 is not.
        EXPECT_EQ(voice->GetTauntCount(8), 5) << language;
    }
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front();
}

TEST(AuthoredSound, TheBundlesOwnClipsAreTheSameOnEveryRun) {
    const fs::path tmp = fs::temp_directory_path() / ("oudiro-bundle-sounds-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    for (const char* run : {"a", "b"}) {
        const std::string command = std::string("\"") + OUDIRO_CMAKE + "\" -DOUT=\"" + (tmp / run).string() +
                                    "\" -DSOX=\"" + OUDIRO_SOX + "\" -DESPEAK=\"" + OUDIRO_ESPEAK +
                                    "\" -P \"" + OUDIRO_BUNDLE_SOUNDS_SCRIPT + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << run;
    }
    const auto a = ReadTree(tmp / "a"), b = ReadTree(tmp / "b"), built = ReadTree(OUDIRO_ASSETS_DIR);
    fs::remove_all(tmp);
    // Two runs that wrote nothing would match each other, so the number of files is pinned too; a
    // clip added to the script changes it.
    EXPECT_EQ(a.size(), 38u);
    testsupport::ExpectSameBytes(a, b, built);
}

}  // namespace
}  // namespace oudiro
