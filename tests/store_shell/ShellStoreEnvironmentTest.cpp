#include "../client/ClientTestSupport.h"
#include "client/MainMenuScene.h"
#include "store/ShellStoreEnvironment.h"

namespace oudiro::clienttest {
namespace {

// The store's popups shown as the shell's message popups.
class ShellStoreEnvironmentTest : public ClientFixture {
protected:
    ShellStoreEnvironment shell;
    ShellStoreEnvironmentTest() {
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    PopupView* Open() {
        auto popups = Loomwork::Popup::popups();
        return popups.empty() ? nullptr : dynamic_cast<PopupView*>(popups.back());
    }
};

TEST_F(ShellStoreEnvironmentTest, PopupsKeepHeaderMessageAndButtonOrder) {
    int opened = 0;
    StorePopup shortfall;
    shortfall.headerKey = "Store";
    shortfall.messageKey = "OneTime/YouNeedXToBuyY";
    shortfall.args = {"50", "P3"};
    shortfall.buttons.push_back({"OpenStore", [&] { ++opened; }});
    shortfall.buttons.push_back({"Cancel", {}, true});
    shell.ShowPopup(shortfall);
    Step();
    PopupView* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderKey(), std::optional<std::string>("Store"));
    EXPECT_EQ(popup->MessageKey(), "OneTime/YouNeedXToBuyY");
    EXPECT_EQ(popup->ButtonCaptions(), (std::vector<std::string>{"OpenStore", "Cancel"}));
    Click(*popup, "OpenStore");
    ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
    EXPECT_EQ(opened, 1);

    shell.ShowPopup({StorePopup::Kind::TranslatedError, "", "PurchaseFailed", {}, {}});
    Step();
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderKey(), std::optional<std::string>("Error"));
    EXPECT_EQ(popup->MessageKey(), "PurchaseFailed");
}

}  // namespace
}  // namespace oudiro::clienttest
