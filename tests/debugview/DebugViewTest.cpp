/*
 * Drives the debug panel and the staging markers through simulated fingers, keys and button
 * presses, and checks what they change in the settings, the cloud service and the log. The fixture
 * builds a canvas, a cached menu scene and a cloud service set to staging. The panel's tests show
 * that scene first, because the rows can't be registered before it, and then reach each row by its
 * position. Much of the state is static and outlives a test, so the fixture sets it back before
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alltypes/AllTypes.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/Preferences.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/account/TrixCloudService.h"
#include "debugview/DebugRows.h"
#include "debugview/DebugView.h"
#include "debugview/StagingMarkers.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "support/ScreenTest.h"
#include "views/Scene.h"
#include "views/Views.h"

namespace oudiro {
namespace {

using Strings = std::vector<std::string>;

class DebugViewTest : public testsupport::ScreenTest {
protected:
    DebugViewTest() {
        engine.Resources().SetFolder(OUDIRO_TEST_DIR "/../../data");
        RegisterAllTypes();
        DebugView::ResetForTests();
        FeltboxDebugPreferences::disableSinglePlayerAds = false;
        FeltboxDebugPreferences::enableAutoPlay = false;
        // An empty optional takes back a maintenance state that an earlier test forced through its
        // row.
        FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
        // This Scene is the engine's, which owns the objects; the Loomwork::Scene added below is a
        // component that the view cache shows.
        Scene& s = engine.GetScene();
        canvas = &s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->Transform().Stretch();
        // The holder is created inactive, so the menu under it stays hidden as a template until
        // ShowScene asks the cache for it.
        EngineObject& holder = s.CreateObject("Templates", nullptr, false);
        EngineObject& menu = s.CreateObject("Menu", &holder);
        menu.Transform().Stretch();
        cache.AddScene(menu.AddComponent<Loomwork::Scene>());
        Loomwork::Views::Initialize(&cache, canvas);
        cloud = std::make_shared<TrixCloudService>(std::make_shared<CurlHttpClient>());
        // A stored or overridden endpoint from an earlier run must not decide where a test starts;
        // with both cleared, the staging set below holds.
        engine.Settings().DeleteKey(APIEndpointPreferences::Key);
        APIEndpointPreferences::isOverridden = false;
        cloud->DefaultEndpoint(APIEndpoint::Staging);
        cloud->CurrentEndpoint(APIEndpoint::Staging);
    }
    // Runs before the canvas and the engine of the base class go, so the static panel doesn't
    // outlive the objects it hangs on.
    ~DebugViewTest() override { DebugView::ResetForTests(); }

    void ShowScene() { Loomwork::Views::ShowScene<Loomwork::Scene>(); }
    DebugView& Panel() { return *DebugView::Instance(); }
    // Rows are found by child order under contentParent, so the indices in the tests depend on the
    // order of registration: 0 is the endpoint, 7 the win event.
    EngineObject& Row(int i) { return *Panel().contentParent->GetChild(static_cast<std::size_t>(i)); }
    std::string Label(int i) { return Row(i).FindChild("Label")->GetComponent<Text>()->GetText(); }
    void Press(int row) { Row(row).FindChild("Button")->GetComponent<Button>()->onClick.Invoke(); }
    // Sends the events of all the ids before a single Step, so fingers of one call change in the
    // same frame and fingers of separate calls in different frames. Each id has its own place:
    // finger 1 at x 150, finger 2 at x 200.
    void Fingers(std::initializer_list<int> ids, InputEventType type) {
        for (int id : ids) platform.Finger(type, id, {100.0f + 50 * id, 300});
        Step();
    }

    EngineObject* canvas = nullptr;
    Loomwork::ViewCache cache;
    std::shared_ptr<TrixCloudService> cloud;
    // The access check captures this by reference through the fixture, so a test can withdraw the
    // right without setting a new check.
    bool superUser = true;
};

TEST_F(DebugViewTest, RowsAreRegisteredOnceBesideTheScenesInTheShellsOrder) {
    EXPECT_FALSE(DebugRows::TryInitializeDebugView(*cloud)) << "no current scene yet";
    ShowScene();
    int wins = 0;
    ASSERT_TRUE(DebugRows::TryInitializeDebugView(*cloud, [&] { ++wins; }));
    EXPECT_FALSE(DebugRows::TryInitializeDebugView(*cloud, [&] { ++wins; }))
        << "a second log-in adds nothing";
    EXPECT_EQ(Panel().Object().Parent(), canvas) << "beside the scene, not inside it";
    Step();
    Strings labels;
    for (int i = 0; i < 8; ++i) labels.push_back(Label(i));
    EXPECT_EQ(labels, (Strings{"API Endpoint", "Reset Game Preferences", "Reset Misc. Data", "Quit Game",
                               "Maintenance Mode", "Disable Ads", "Auto Play", "Match Win Event"}));
    EXPECT_EQ(Panel().cells.size(), 8u);
    EXPECT_FALSE(Panel().IsShown()) << "hidden until asked for";
}

TEST_F(DebugViewTest, ExactlyTwoFingersWithOneJustDownToggleThePanelForAnAllowedUserOnly) {
    ShowScene();
    ASSERT_TRUE(DebugRows::TryInitializeDebugView(*cloud));
    DebugView::SetAccessCheck([&] { return superUser; });
    // Both fingers go down in one frame: two are on the screen and at least one is new, which
    // toggles the panel.
    Fingers({1, 2}, InputEventType::PointerDown);
    EXPECT_TRUE(Panel().IsShown()) << "two fingers put down together";
    Step();
    EXPECT_TRUE(Panel().IsShown()) << "two resting fingers toggle nothing";
    Fingers({3}, InputEventType::PointerDown);
    EXPECT_TRUE(Panel().IsShown()) << "a third finger never toggles";
    Fingers({1, 2, 3}, InputEventType::PointerUp);
    // One finger rests for a frame before the second lands. The count reaches two with one just
    // down, so this toggles as well and hides the panel shown above.
    Fingers({1}, InputEventType::PointerDown);
    Fingers({2}, InputEventType::PointerDown);
    EXPECT_FALSE(Panel().IsShown()) << "a second finger added to a resting one";
    Fingers({1, 2}, InputEventType::PointerUp);

    superUser = false;
    Fingers({1, 2}, InputEventType::PointerDown);
    EXPECT_FALSE(Panel().IsShown()) << "the check is asked again at every toggle";
    Fingers({1, 2}, InputEventType::PointerUp);
    superUser = true;
    Key(KeyCode::F12);
    EXPECT_TRUE(Panel().IsShown()) << "the developer key stands in for the fingers";
    Panel().Close();
    EXPECT_FALSE(Panel().IsShown());
}

TEST_F(DebugViewTest, ToggleRowsFollowTheirGettersAndSetTheirSwitches) {
    ShowScene();
    ASSERT_TRUE(DebugRows::TryInitializeDebugView(*cloud));
    Step();
    // Rows 4, 5 and 6 are Maintenance Mode, Disable Ads and Auto Play, in the order the first test
    // fixes.
    Toggle& autoPlay = *Row(6).FindChild("Toggle")->GetComponent<Toggle>();
    EXPECT_FALSE(autoPlay.IsOn());
    FeltboxDebugPreferences::enableAutoPlay = true;
    Step();
    EXPECT_TRUE(autoPlay.IsOn()) << "a value changed elsewhere shows within a frame";
    Toggle& maintenance = *Row(4).FindChild("Toggle")->GetComponent<Toggle>();
    maintenance.SetIsOn(true);
    EXPECT_TRUE(FeltboxRemoteSettings::enableMaintenanceMode());
    Toggle& ads = *Row(5).FindChild("Toggle")->GetComponent<Toggle>();
    ads.SetIsOn(true);
    EXPECT_TRUE(FeltboxDebugPreferences::disableSinglePlayerAds);
    FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
}

TEST_F(DebugViewTest, TheEndpointSwitchesOnHideDropsTheTokenAndApplyBeforeTheWinIsCounted) {
    ShowScene();
    // Both callbacks append to this one list, so comparing it proves their order and not just that
    // each ran.
    Strings order;
    ASSERT_TRUE(DebugRows::TryInitializeDebugView(*cloud, [&] { order.push_back("win counted"); }));
    DebugView::SetAccessCheck([] { return true; });
    auto changed =
        APIEndpointPreferences::OnEndpointChanged().Add([&] { order.push_back("endpoint changed"); });
    Step();
    Text& buttonText = *Row(0).FindChild("Button/Text")->GetComponent<Text>();
    EXPECT_EQ(buttonText.GetText(), "Staging");

    // Staging, Production, Staging again: hiding switches nothing and stores nothing.
    Panel().ToggleShow();
    // A press changes the choice shown on the button; the switch itself waits until the panel
    // hides. Two presses lead back to staging, which equals the current endpoint, so hiding has
    // nothing to apply.
    Press(0);
    EXPECT_EQ(buttonText.GetText(), "Production");
    Press(0);
    EXPECT_EQ(buttonText.GetText(), "Staging");
    Panel().ToggleShow();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(engine.Settings().HasKey(APIEndpointPreferences::Key));

    // Signed-in state for staging, which the switch below has to clear.
    Preferences::Instance().cloudToken = "token-of-staging";
    Preferences::Instance().autoLogin = true;
    Panel().ToggleShow();
    Press(0);
    std::vector<std::string> logged;
    auto sub = EngineLog::OnMessage().Add(
        [&](const std::string& text, const std::string&, LogType) { logged.push_back(text); });
    // Pressing hides the panel, hiding applies the pending Production, and then the win callback
    // runs. The win is therefore counted with the new endpoint already in place.
    Press(7);  // "Trigger Win" hides the panel first
    sub.Remove();
    EXPECT_EQ(order, (Strings{"endpoint changed", "win counted"}));
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_EQ(cloud->CurrentEndpoint(), APIEndpoint::Production);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Switching endpoint from Staging to Production."),
              logged.end());
    EXPECT_FALSE(Preferences::Instance().cloudToken.has_value())
        << "a token is never sent to the other backend";
    EXPECT_FALSE(Preferences::Instance().autoLogin);
    // The handler refers to the local list, while the event is static and lives on, so it is
    // removed before the test returns.
    changed.Remove();
}

TEST_F(DebugViewTest, StagingMarkersFollowTheEndpoint) {
    StagingEndpoint::SetCloud(cloud.get());
    EngineObject& marker = engine.GetScene().CreateObject("Marker", canvas);
    EngineObject& shown = engine.GetScene().CreateObject("Badge", &marker);
    auto& indicator = marker.AddComponent<StagingIndicator>();
    // The indicator switches a child and not its own object, so the marker stays active while the
    // badge is hidden. The reference is weak and carries the child's watch.
    indicator.root = WeakRef<EngineObject>(&shown, shown.Watch());
    EngineObject& textObject = engine.GetScene().CreateObject("Text", canvas);
    auto& text = textObject.AddComponent<Text>();
    textObject.AddComponent<IsStagingText>().isStagingText = MakeWeak(&text);
    indicator.Refresh();
    Step();
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_TRUE(text.Enabled());
    cloud->CurrentEndpoint(APIEndpoint::Production);
    // The markers follow this event, raised here by hand after the endpoint is set, so that they
    // read the new value.
    APIEndpointPreferences::OnEndpointChanged().Invoke();
    Step();
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_FALSE(text.Enabled());
    // The markers were given a raw pointer; it is cleared while the fixture still holds the
    // service.
    StagingEndpoint::SetCloud(nullptr);
}

}  // namespace
}  // namespace oudiro
