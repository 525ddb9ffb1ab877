/*
 * Exercises TranslateUtility over small term tables held in memory: a key is looked up for the
 * current language, arranged for the side of the text, filled with arguments and, in some tests,
 * put into a Text. Tables, language and installed package are shared by the whole process, so the
 * fixture sets them up before each test and resets them afterwards. Malformed formats are reported
 * as log warnings instead of exceptions, which is why the fixture collects warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appservices/LocalizationManager.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"
#include "text/RTLSupport.h"

namespace oudiro {
namespace {

// A package that counts its look-ups.
class CountingPackage : public ILocalizationPackage {
public:
    std::optional<std::string> GetTermTranslation(std::string_view term, bool) const override {
        ++calls;
        // Answers with the key itself, which TranslateWithDefault must treat like no translation
        // at all.
        if (term == "Same") return std::string("Same");
        return std::nullopt;
    }
    bool IsRight2Left() const override { return false; }
    // Mutable because the look-up it counts is a const method.
    mutable int calls = 0;
};

class TranslateUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Terms left by an earlier test would otherwise hide a failed look-up.
        LocalizationManager::ClearTermTables();
        LocalizationManager::SetCurrentLanguage("English");
        ASSERT_TRUE(LocalizationManager::LoadTermTable("English", R"({
            "Greeting": "Hello {0}, you have {1:D2} coins",
            "Two": "{0} and {1}",
            "Plain": "Plain",
            "Bad/Open": "Broken {0",
            "Bad/Close": "Broken }",
            "Bad/Index": "Broken {x}",
            "Bad/Spec": "Broken {0:Q}"})"));
        ASSERT_TRUE(LocalizationManager::LoadTermTable("Arabic", R"({
            "Greeting": "مرحبا {0}",
            "Plain": "نص"})"));
        // Subscribed after the tables are loaded, so the list holds only warnings from the test
        // itself.
        logs =
            EngineLog::OnMessage().Add([this](const std::string& message, const std::string&, LogType type) {
                if (type == LogType::Warning) warnings.push_back(message);
            });
    }
    void TearDown() override {
        LocalizationManager::ClearTermTables();
        LocalizationManager::SetCurrentLanguage("English");
        // A test may have installed a package that lives on its own stack, and that object is gone
        // by now.
        TranslateUtility::SetLocalizationPackage(nullptr);
    }

    HeadlessSession session;
    ScopedSubscription logs;
    std::vector<std::string> warnings;
};

TEST_F(TranslateUtilityTest, TranslateAndDefaults) {
    CountingPackage package;
    TranslateUtility::SetLocalizationPackage(&package);
    EXPECT_EQ(TranslateUtility::Translate(""), "");
    EXPECT_EQ(package.calls, 0) << "an empty key never reaches the package";
    EXPECT_EQ(TranslateUtility::Translate("Missing"), "Missing");
    EXPECT_EQ(TranslateUtility::TranslateWithDefault("Same", "Fallback"), "Fallback");
    EXPECT_EQ(TranslateUtility::TranslateWithDefault("Missing", "Fallback"), "Fallback");

    // Replaces the counting package, so the look-ups from here on reach the term tables.
    LocalizationManager::Install();
    EXPECT_EQ(TranslateUtility::TranslateWithDefault("Plain", "Fallback"), "Fallback")
        << "identical to its key";
    EXPECT_EQ(TranslateUtility::TranslateWithDefault("Two", "Fallback"), "{0} and {1}");
    LocalizationManager::SetCurrentLanguage("Arabic");
    // Fixed for a right-to-left component unless asked not to; Arabic keeps its reading order.
    EXPECT_EQ(TranslateUtility::Translate("Plain", false), "نص");
    EXPECT_EQ(TranslateUtility::Translate("Plain"), RTLSupport::FixRTL("نص"));
    EXPECT_EQ(TranslateUtility::Translate("Untranslated"), "Untranslated");
}

TEST_F(TranslateUtilityTest, FormatArgumentsAreFixedForTheSideOfTheText) {
    // English text: a Latin argument stays, an Arabic one is put in visual order on its own.
    EXPECT_EQ(TranslateUtility::TranslateFormat("Greeting", {"Ali", 7}), "Hello Ali, you have 07 coins");
    EXPECT_EQ(TranslateUtility::TranslateFormat("Greeting", {"علي", -3}),
              "Hello " + RTLSupport::FixForLTRField("علي") + ", you have -03 coins");
    // Arabic text: the placeholder survives the fixing and a Latin name is pre-reversed, so the
    // right-to-left component shows it reading left to right.
    LocalizationManager::SetCurrentLanguage("Arabic");
    const std::string filled = TranslateUtility::TranslateFormat("Greeting", {"Ali"});
    // The translated part and the argument are arranged separately and then joined, so the
    // expected value is built from two pieces.
    EXPECT_EQ(filled, RTLSupport::FixRTL("مرحبا ") + "ilA");
    EXPECT_EQ(TranslateUtility::TranslateFormat("Greeting", {"علي"}),
              RTLSupport::FixRTL("مرحبا ") + RTLSupport::FixRTL("علي"));
    EXPECT_TRUE(warnings.empty());
}

// Outside text is only ever an argument, and no format text can make the call throw.
TEST_F(TranslateUtilityTest, MalformedFormatsAndNullArgumentsGiveTheUnformattedText) {
    // Arguments are inserted as they are and not scanned again: the "{1}" passed for the first
    // placeholder stays visible instead of pulling in the second argument.
    EXPECT_EQ(TranslateUtility::TranslateFormat("Two", {"{1}", "{0:D9}"}), "{1} and {0:D9}");
    EXPECT_EQ(TranslateUtility::TranslateFormat("{0}{1}", {"a", "b"}), "ab")
        << "an untranslated key is its own format";

    struct Case {
        std::string key;
        std::vector<TranslateArgument> args;
        std::string shown;
    };
    // The rows cover an unclosed and a stray brace, a bad index, an unknown specifier, too few
    // arguments, a null string, and an index and a width that are too large. The format comes back
    // whole, not half filled: "Two" with one argument gives "{0} and {1}", not "only one and {1}".
    const std::vector<Case> cases = {
        {"Bad/Open", {"x"}, "Broken {0"},
        {"Bad/Close", {"x"}, "Broken }"},
        {"Bad/Index", {"x"}, "Broken {x}"},
        {"Bad/Spec", {5}, "Broken {0:Q}"},
        {"Two", {"only one"}, "{0} and {1}"},
        {"Two", {"a", static_cast<const char*>(nullptr)}, "{0} and {1}"},
        {"{99999999999}", {"x"}, "{99999999999}"},
        {"{0,99999}", {"x"}, "{0,99999}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared per row, so that exactly one warning can be demanded of each.
        warnings.clear();
        // Declared outside the macro, which wraps its statement in a scope of its own.
        std::string shown;
        EXPECT_NO_THROW(shown = TranslateUtility::TranslateFormat(c.key, c.args));
        EXPECT_EQ(shown, c.shown);
        ASSERT_EQ(warnings.size(), 1u);
        // The warning quotes the format text that was shown, not the key that was looked up.
        EXPECT_NE(warnings[0].find(" Null argument for key " + c.shown), std::string::npos) << warnings[0];
    }
    std::string error;
    // Doubled braces give single ones, so "{{{0,4}}}" is a brace, "ab" padded on the left to four,
    // and a brace. A negative width pads on the right, and F1 rounds 2.26 to 2.3.
    EXPECT_EQ(TranslateUtility::FormatPlaceholders("{{{0,4}}}|{0,-3}|{1:F1}", {"ab", 2.26}, error),
              "{  ab}|ab |2.3");
}

TEST_F(TranslateUtilityTest, PreTranslatedTextSetsTheSide) {
    Text& text = session.engine.GetScene().CreateObject("Label").AddComponent<Text>();
    // Forcing the side reverses even plain Latin text, because the component will lay it out from
    // right to left.
    TranslateUtility::SetPreTranslatedText(text, "ab", TranslateUtility::RTLDetection::ForceRTL);
    EXPECT_TRUE(text.isRightToLeftText);
    EXPECT_EQ(text.GetText(), "ba");
    // The flag left by the forced call must be cleared, not just left alone, when the text turns
    // out to be Latin.
    TranslateUtility::SetPreTranslatedText(text, "ab", TranslateUtility::RTLDetection::AutoDetectRTL);
    EXPECT_FALSE(text.isRightToLeftText);
    EXPECT_EQ(text.GetText(), "ab");
    TranslateUtility::SetPreTranslatedText(text, "نص a", true);
    EXPECT_TRUE(text.isRightToLeftText);
    EXPECT_EQ(text.GetText(), RTLSupport::FixRTL("نص a"));
    // With false the same mixed string goes in untouched, Arabic letters included.
    TranslateUtility::SetPreTranslatedText(text, "نص a", false);
    EXPECT_EQ(text.GetText(), "نص a");

    LocalizationManager::SetCurrentLanguage("Arabic");
    // Joins the steps tested separately above: look-up, filling and setting the flag on the
    // component.
    TranslateUtility::SetTranslationTerm(text, "Greeting", {"Ali"});
    EXPECT_TRUE(text.isRightToLeftText);
    EXPECT_EQ(text.GetText(), RTLSupport::FixRTL("مرحبا ") + "ilA");
}

TEST_F(TranslateUtilityTest, BadTermTablesAreRefused) {
    // Three ways to be refused: valid JSON that is not an object, a value that is not a string,
    // and text that ends too early.
    EXPECT_FALSE(LocalizationManager::LoadTermTable("English", "[1, 2]"));
    EXPECT_FALSE(LocalizationManager::LoadTermTable("English", R"({"a": 1})"));
    EXPECT_FALSE(LocalizationManager::LoadTermTable("English", "{"));
    EXPECT_EQ(TranslateUtility::Translate("Plain"), "Plain") << "the old table stays";
    EXPECT_FALSE(LocalizationManager::LoadTermTables("/nonexistent"));
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace oudiro
