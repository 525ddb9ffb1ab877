#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appservices/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "runtime/TranslateUtility.h"
#include "support/ScreenTest.h"
#include "widgets/SelectorToggle.h"

namespace oudiro::testsupport {
namespace {

class SelectorToggleTest : public ScreenTest {
protected:
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    SelectorToggle selector;

    SelectorToggleTest() {
        canvas.AddComponent<Canvas>();
        selector.nextButton = MakeWeak(&ButtonAt("Next", 300));
        selector.prevButton = MakeWeak(&ButtonAt("Prev", -300));
        EngineObject& label = engine.GetScene().CreateObject("Label", &canvas);
        selector.typeLabel = MakeWeak(&label.AddComponent<InputField>());
        Step();
    }
    Button& ButtonAt(const char* name, float x) {
        EngineObject& o = engine.GetScene().CreateObject(name, &canvas);
        o.Transform().anchoredPosition = {x, 0};
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
};

TEST_F(SelectorToggleTest, IndexWrapsAtBothEnds) {
    selector.shouldTranslate = false;
    selector.init(std::vector<std::string>{"A", "B", "C"});
    EXPECT_FALSE(selector.typeLabel.Get()->interactable);
    EXPECT_EQ(selector.typeText(), "A");
    struct Case {
        int from;
        int set;
        int expected;
    };
    for (const Case& c : {Case{2, 3, 0}, Case{0, -1, 2}, Case{0, 7, 0}, Case{1, -5, 2}, Case{0, 1, 1}}) {
        selector.index(c.from);
        selector.index(c.set);
        EXPECT_EQ(selector.index(), c.expected) << c.set;
        EXPECT_EQ(selector.typeText(), std::string(1, static_cast<char>('A' + c.expected)));
    }
    selector.index(2);
    selector.OnNextButton();
    EXPECT_EQ(selector.index(), 0);
    selector.OnPrevButton();
    EXPECT_EQ(selector.index(), 2);
}

TEST_F(SelectorToggleTest, ButtonsStepTranslatedEntriesAndCanBeSwitchedOff) {
    LocalizationManager::LoadTermTable("English", R"({"Easy": "Easy", "Hard": "Hard"})");
    LocalizationManager::LoadTermTable("Arabic", R"({"Easy": "سهل", "Hard": "صعب"})");
    LocalizationManager::SetCurrentLanguage("Arabic");
    std::vector<std::string> shown;
    selector.init(std::vector<std::string>{"Easy", "Hard"});
    selector.onTypeLabelChanged()->Add([&](const std::string& v) { shown.push_back(v); });
    EXPECT_EQ(selector.typeText(), TranslateUtility::Translate("Easy"));
    Tap("Canvas/Next");
    EXPECT_EQ(selector.index(), 1);
    EXPECT_EQ(selector.typeText(), TranslateUtility::Translate("Hard"));
    Tap("Canvas/Next");
    EXPECT_EQ(selector.index(), 0);
    Tap("Canvas/Prev");
    EXPECT_EQ(selector.index(), 1);
    EXPECT_EQ(shown.size(), 3u);
    selector.SetInteractable(false);
    Tap("Canvas/Next");
    EXPECT_EQ(selector.index(), 1);

    SelectorToggle numbers;
    numbers.shouldTranslate = false;
    numbers.typeLabel = selector.typeLabel;
    numbers.init(std::vector<int>{5, 10, 15});
    numbers.index(-1);
    EXPECT_EQ(numbers.typeText(), "15");
}

}  // namespace
}  // namespace oudiro::testsupport
