/*
 * Runs the language toggle against a live screen built from a template and checks that texts,
 * alignments, child order and positions follow it. The faded toggle needs frames to reach its
 * switching point, so that test steps the engine and looks before, after and at the end of the
 * fade; the immediate toggle acts within the call. Language, term tables, preferences, fade view
 * and installed switch are static state, which the fixture resets around each test so that no test
 * inherits another's language or switch.
 */
#include <gtest/gtest.h>

#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"
#include "text/RTLSupport.h"
#include "translation/LanguageSwitch.h"
#include "translation/Localize.h"
#include "translation/LocalizedLayout.h"
#include "translation/TranslationTypes.h"
#include "views/View.h"
#include "views/ViewTypes.h"

namespace oudiro {
namespace {

const char* const Data = OUDIRO_TEST_DIR "/../../data";

class LanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::ResetStaticState();
        LocalizationManager::SetCurrentLanguage("English");
        ASSERT_TRUE(LocalizationManager::LoadTermTables(std::string(Data) + "/localization"));
        Loomwork::FadeView::ResetInstance();
        Loomwork::RegisterViewTypes();
        RegisterTranslationTypes(TypeRegistry::Instance());
        session.engine.Resources().SetFolder(Data);
        // Comes after the type registrations and the resource folder, since the template path is
        // relative to that folder and its components are looked up by registered type.
        root = session.engine.Templates().Instantiate("ui/text/LanguageDemo.json");
        ASSERT_NE(root, nullptr);
        session.engine.StepFrames(1);
    }
    void TearDown() override {
        // A test may have left an empty switch, or one whose lambdas refer to its own local
        // variables, so the regular one goes back in.
        InstallLanguageSwitch();
        Loomwork::FadeView::ResetInstance();
        Preferences::ResetStaticState();
        LocalizationManager::ClearTermTables();
        LocalizationManager::SetCurrentLanguage("English");
    }
    Text& Label(const char* path) { return *root->FindChild(path)->GetComponent<Text>(); }

    HeadlessSession session;
    EngineObject* root = nullptr;
};

TEST_F(LanguageSwitchTest, TheFadedSwitchMirrorsLayoutsAndRetranslatesLiveComponents) {
    EXPECT_EQ(Label("Title").GetText(), "Trix table");
    EXPECT_EQ(Label("Title").alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(root->FindChild("Buttons")->GetChild(0)->Name(), "Start");
    EngineObject& badge = *root->FindChild("Badge");
    const Rect englishBadge = badge.Transform().WorldRect();
    // Created inactive, so the switch below passes it by and its text has to catch up on
    // activation.
    EngineObject& hidden = session.engine.GetScene().CreateObject("Hidden", root, false);
    hidden.AddComponent<Text>();
    hidden.AddComponent<Localize>().term = "Demo/Start";

    TranslateUtility::ToggleLanguage();
    session.engine.StepFrames(6);  // 0.1 s: still fading in, nothing switched
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    // 26 frames have now run, about 0.43 s, which is past the moment the language changes but not
    // yet checked for the end of the fade.
    session.engine.StepFrames(20);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_EQ(Preferences::LoadFrom(Preferences::Path()).Language(), Language::AR) << "the switch is saved";

    // The label holds text already prepared for display, so the expected string has to go through
    // FixRTL too.
    EXPECT_EQ(Label("Title").GetText(), RTLSupport::FixRTL("طاولة تريكس"));
    EXPECT_TRUE(Label("Title").isRightToLeftText);
    EXPECT_EQ(Label("Title").alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(Label("Buttons/Start/Label").GetText(), RTLSupport::FixRTL("ابدأ"));
    EXPECT_EQ(root->FindChild("Buttons")->GetChild(0)->Name(), "Players");
    const Rect arabicBadge = badge.Transform().WorldRect();
    const Rect screen = root->Transform().WorldRect();
    // The gap on the left must equal the former gap on the right: on a screen 1000 wide, a badge
    // that ended at 950 now starts at 50.
    EXPECT_NEAR(arabicBadge.x - screen.x, screen.xMax() - englishBadge.xMax(), 0.01f);
    EXPECT_FLOAT_EQ(arabicBadge.y, englishBadge.y);

    // An inactive component follows when it is shown.
    hidden.SetActive(true);
    EXPECT_EQ(hidden.GetComponent<Text>()->GetText(), RTLSupport::FixRTL("ابدأ"));

    session.engine.StepFrames(30);
    Image* fade = Loomwork::FadeView::instance() ? Loomwork::FadeView::instance()->FadeImage() : nullptr;
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(fade->color.a, 0, 0.01f) << "faded out again";

    TranslateUtility::ToggleLanguageImmediately();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(Label("Title").GetText(), "Trix table");
    EXPECT_EQ(Label("Title").alignment, TextAnchor::MiddleLeft);
    const Rect back = badge.Transform().WorldRect();
    EXPECT_NEAR(back.x, englishBadge.x, 0.01f);
    EXPECT_NEAR(back.width, englishBadge.width, 0.01f);
    EXPECT_EQ(root->FindChild("Buttons")->GetChild(0)->Name(), "Start");
}

TEST_F(LanguageSwitchTest, WithoutAnInstalledSwitchBothCallsLogAndChangeNothing) {
    std::vector<std::string> warnings;
    // Declared after the vector it writes to, so the subscription ends before the vector is
    // destroyed.
    ScopedSubscription logs =
        EngineLog::OnMessage().Add([&](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(message);
        });
    TranslateUtility::SetLanguageSwitch({});
    TranslateUtility::ToggleLanguageImmediately();
    TranslateUtility::ToggleLanguage();
    // Longer than the 26 frames after which the other test sees the new language, so a delayed
    // change would show up here.
    session.engine.StepFrames(40);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(Label("Title").GetText(), "Trix table");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("No language switch is installed"), std::string::npos);

    // A switch installed later is the one the calls reach.
    int calls = 0;
    // The different amounts tell the two functions apart: 11 means each ran once, while one of
    // them running twice would give 20 or 2.
    TranslateUtility::SetLanguageSwitch({[&] { calls += 10; }, [&] { calls += 1; }});
    TranslateUtility::ToggleLanguageImmediately();
    TranslateUtility::ToggleLanguage();
    EXPECT_EQ(calls, 11);
    InstallLanguageSwitch();
    TranslateUtility::ToggleLanguageImmediately();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
}

}  // namespace
}  // namespace oudiro
