/*
 * Loads the ViewsDemo.json template into a headless engine and works it through button callbacks
 * and an injected Escape key: a tab switch, a list rebuild, then a popup opened and dismissed. The
 * Demo struct clears the view system's static state before loading and again at the end, so one
 * run does not see what another left behind.
 */
#include <gtest/gtest.h>

#include "engine/HeadlessSession.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Button.h"
#include "views/LoomworkEngine.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/PooledListView.h"
#include "views/Popup.h"
#include "views/TabView.h"
#include "views/ViewTypes.h"
#include "views/Views.h"

namespace oudiro::Loomwork {
namespace {

const char* const Data = OUDIRO_TEST_DIR "/../../data";

struct Demo {
    HeadlessSession session{1.0 / 60};
    EngineObject* root = nullptr;
    Demo() {
        Views::Reset();
        View::ResetPopups();
        MobileDeviceShortcuts::Reset();
        FadeView::ResetInstance();
        RegisterViewTypes();
        session.engine.Resources().SetFolder(Data);
        root = session.engine.Templates().Instantiate("ui/views/ViewsDemo.json");
    }
    // This body runs before the session member is destroyed, so the static state is cleared while
    // the engine still exists.
    ~Demo() {
        Views::Reset();
        View::ResetPopups();
        MobileDeviceShortcuts::Reset();
        FadeView::ResetInstance();
    }
};

TEST(DemoTemplateTest, SceneWithTwoTabsAPopupAndAPooledList) {
    Demo d;
    ASSERT_NE(d.root, nullptr);
    d.session.engine.StepFrames(2);
    Scene* scene = Views::currentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Object().Name(), "DemoScene");
    EXPECT_EQ(scene->Object().Parent(), d.root->FindChild("Views"));

    auto* tabs = scene->Object().FindChild("Tabs")->GetComponent<TabView>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->CurrentTabIndex(), 0);
    ASSERT_NE(tabs->tabs[0].loadedTabView.Get(), nullptr);
    EXPECT_EQ(tabs->TabLabel->GetText(), "Friends");
    tabs->tabs[1].tabButton->onClick.Invoke();
    EXPECT_EQ(tabs->CurrentTabIndex(), 1);
    EXPECT_EQ(tabs->TabLabel->GetText(), "Invitations");

    auto* list = scene->Object().FindChild("List")->GetComponent<PooledListView>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Pool().activeObjects().size(), 4u);
    // This is a copy, so the comparison after Rebuild shows that the same four objects return in
    // the same order, not merely the same number.
    std::vector<EngineObject*> before = list->Pool().activeObjects();
    list->Rebuild();
    EXPECT_EQ(list->Pool().activeObjects(), before);
    EXPECT_EQ(before[3]->GetComponentInChildren<Text>()->GetText(), "Item 4");

    scene->Object().FindChild("PopupButton")->GetComponent<Button>()->onClick.Invoke();
    ASSERT_EQ(View::popups().size(), 1u);
    EXPECT_FALSE(scene->isInteractable());
    // Thirty frames at 1/60 s are half a second; the Escape press below then gets one further
    // frame to take effect.
    d.session.engine.StepFrames(30);
    ASSERT_NE(View::popups()[0]->fadeView(), nullptr);
    d.session.Platform().PressKey(KeyCode::Escape);
    d.session.engine.StepFrames(1);
    EXPECT_TRUE(View::popups().empty());
    EXPECT_TRUE(scene->isInteractable());
}

}  // namespace
}  // namespace oudiro::Loomwork
