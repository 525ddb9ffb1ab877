#include "MenuSceneFixture.h"
#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Preferences.h"
#include "sound/Speakers.h"
#include "sound/VoiceBundle.h"
#include "trix/catalogue/CharacterCatalog.h"

namespace oudiro::menutest {
namespace {

class SplashVoiceTest : public MenuFixture {};

// The splash speaks the game's name once as it starts, through the client's one speaker, with the
// default announcer (avatar 1) having the "Trix" cue.
TEST_F(SplashVoiceTest, TheSplashVoicesTheGameNameWithTheDefaultAnnouncer) {
    EXPECT_EQ(Preferences::Instance().splashTrixAnnouncerAvatar, 1);
    auto catalog = TrixSharedConfig::SharedCharacterCatalog();
    ASSERT_NE(catalog, nullptr);
    auto announcer = catalog->GetCharacter(1, true);
    ASSERT_NE(announcer, nullptr);
    ASSERT_FALSE(announcer->voiceBundleName.empty());
    Speakers* speakers = Speakers::instance();
    ASSERT_NE(speakers, nullptr);
    ASSERT_NE(speakers->source, nullptr);
    EXPECT_FALSE(speakers->source->IsPlaying());
    Views::ShowScene<SplashScene>();
    Step(2);
    EXPECT_TRUE(speakers->source->IsPlaying());
}

}  // namespace
}  // namespace oudiro::menutest
