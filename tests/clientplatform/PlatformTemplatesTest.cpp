/*
 * Loads a root template naming the platform popups, then opens the consent form and the in-house
 * banner through their own show functions. The root is instantiated and stepped first, because it
 * brings the scene and the view cache that the popups are opened from.
 */
#include <gtest/gtest.h>

#include <string>

#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "clientplatform/AdConsentForm.h"
#include "clientplatform/InHouseAdBanner.h"
#include "engine/assets/TemplateIO.h"
#include "support/ScreenTest.h"
#include "views/Popup.h"
#include "views/Views.h"

namespace oudiro {
namespace {

// A root template whose view cache names the platform popups by their own files, as the client's
// root does.
class PlatformTemplatesTest : public testsupport::ScreenTest {};

TEST_F(PlatformTemplatesTest, TheRootsViewCacheOpensThePopupsFromTheirOwnFiles) {
    RegisterAllTypes();
    engine.Resources().SetSearchPath({OUDIRO_TEST_DIR "/data", OUDIRO_TEST_DIR "/../../data"});
    LocalizationManager::LoadTermTables(OUDIRO_TEST_DIR "/../../data/localization");
    ASSERT_NE(engine.Templates().Instantiate("ui/PlatformRoot.json"), nullptr);
    // Every problem recorded while loading fails the test with its own text, even if the root
    // object itself was created.
    for (const auto& report : engine.Templates().Reports()) ADD_FAILURE() << report.ToString();
    Step(3);
    ASSERT_NE(Loomwork::Views::currentScene(), nullptr);

    AdConsentForm& form = AdConsentForm::Show(nullptr);
    Step(2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.agreeButton.Get(), nullptr);
    EXPECT_NE(form.declineButton.Get(), nullptr);
    EXPECT_NE(form.learnMoreButton.Get(), nullptr);
    form.OnDecline();
    // Declining may take some frames to close the form, so the banner waits until no popup is
    // left.
    ASSERT_TRUE(StepUntil([] { return Loomwork::View::popups().empty(); }, 2));

    InHouseAdBanner& banner = InHouseAdBanner::ShowBanner();
    Step(2);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_NE(banner.bannerTex.Get(), nullptr);
    EXPECT_NE(banner.closeButton.Get(), nullptr);
}

}  // namespace
}  // namespace oudiro
