#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../client/ClientTestSupport.h"
#include "../localbackend/BackendTestClient.h"
#include "MissionFixtures.h"
#include "appservices/NetworkTime.h"
#include "cloud/CurlHttpClient.h"
#include "support/RealTimeFrames.h"
#include "tabmenu/MissionCells.h"
#include "tabmenu/MissionSetPopups.h"
#include "widgets/LoadingView.h"

namespace oudiro::clienttest {
namespace {

using localbackend::test::AdminToken;
using localbackend::test::Json;
using localbackend::test::Reply;
using localbackend::test::TestBackend;

// The client shell over the stand-in: a player of its own, logged in on both account faces.
class MissionsStandInTest : public ClientFixture {
protected:
    std::filesystem::path fixtures = FixturesWithThreeSets(localbackend::test::FixturesDir());
    // The idle limit is ten years, 315,360,000,000 ms. That does not fit in 32 bits, so the
    // product starts with 10LL to be computed in 64.
    TestBackend stand{":memory:", 64 * 1024, [this](localbackend::BackendOptions& o) {
                          o.fixturesDir = fixtures.string();
                          o.tokenIdleMs = 10LL * 365 * 24 * 3600 * 1000;
                      }};
    int64_t me = 0;

    std::string token;

    MissionsStandInTest() {
        cloud = std::make_shared<ScriptedCloud>(std::make_shared<CurlHttpClient>());
        cloud->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        cloud->CurrentAPIServerUrl = stand.backend->BaseUrl();
        cloud->ForceHttps = false;
        cloud->CurrentApp = CloudUrls::App::Trix;
        NetworkTime::SetServerTime(DateTime::FromUnixSeconds(stand.now / 1000));
        token = stand.NewPlayer("mira", &me);
        Start();
        // The shell's start names the configured backend: the stand-in replaces it.
        cloud->CurrentAPIServerUrl = stand.backend->BaseUrl();
        cloud->ForceHttps = false;
        // The shell's account and the cloud's account service each keep a login of their own, so
        // the same id and token go to both.
        account().userID = static_cast<int32_t>(me);
        account().token = token;
        account().MakeAccount();
        // Has to come before the next line, which reaches into the current account to set its id.
        cloud->AccountService()->AuthenticateLocally(token);
        cloud->AccountService()->currentAccount()->userID = static_cast<int32_t>(me);
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    ~MissionsStandInTest() override {
        NetworkTime::SetServerTime(NetworkTime::LocalTime());
        std::filesystem::remove_all(fixtures);
    }
    // Replies arrive in real time, so the tests wait on a condition instead of a number of frames.
    // The result is false when it was not met, and callers assert on it.
    bool Until(const std::function<bool()>& done) { return testsupport::FramesUntil(engine, done); }
    // Gives the first open popup that is a T, or null. The cast also matches derived types, so
    // asking for a base type finds every kind of popup built on it.
    template <class T>
    T* Shown() const {
        for (auto* p : View::popups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
};

TEST_F(MissionsStandInTest, ASetChosenAMissionCompletedAndItsRewardClaimedFromThePanel) {
    ASSERT_TRUE(stand.started) << stand.error;
    ASSERT_FALSE(token.empty());
    MissionService& missions = *MissionScreens::Service();
    EngineObject* made =
        engine.Templates().Instantiate("ui/tabmenu/MissionsPanel.json", &Views::currentScene()->Object());
    ASSERT_NE(made, nullptr);
    auto& panel = *made->GetComponent<MissionsPanel>();
    // The test asks for no fetch itself; instantiating the panel is enough to bring the state in.
    ASSERT_TRUE(Until([&] { return missions.UserMissionStateObject.hasValue(); })) << "bound with a fetch";
    EXPECT_TRUE(panel.HighlightRunning()) << "no set chosen yet";

    // The three offered sets, the paid one moved to the middle of the state's own list.
    panel.missionsButton.Button()->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return Shown<MissionSetSelectorPopup>() != nullptr; }));
    auto& offered = missions.UserMissionStateObject.value()->availableSets;
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].name, "Daily set");
    EXPECT_EQ(offered[1].name, "Premium set");
    EXPECT_EQ(offered[2].name, "Quick set");
    MissionSetSelectorPopup& selector = *Shown<MissionSetSelectorPopup>();
    EXPECT_TRUE(selector.missionSetPanels[1].purchaseSetButton.Get()->Object().ActiveSelf());
    // The quick set's fixture has a duration of 90, and the panel shows the whole hour without the
    // remainder.
    EXPECT_EQ(selector.missionSetPanels[2].timeValue.Get()->GetText(), "1h");

    // The daily set chosen: the flow runs again and opens it.
    selector.missionSetPanels[0].selectSetButton.Get()->onClick.Invoke();
    ASSERT_TRUE(Until([&] { return Shown<MissionSetPopup>() != nullptr; }));
    EXPECT_EQ(Shown<MissionSetSelectorPopup>(), nullptr);
    MissionSetPopup& popup = *Shown<MissionSetPopup>();
    EXPECT_EQ(popup.userMissionSet().name, "Daily set");
    EXPECT_FALSE(panel.HighlightRunning()) << "a set is chosen";
    ASSERT_EQ(popup.userMissionSet().missions.size(), 2u);
    // Chosen by its goal of 1, so the order of the two missions does not matter. It is a copy,
    // which keeps the id usable after the state is fetched again.
    const SelectedUserMission win = popup.userMissionSet().missions[0].maxProgress == 1
                                        ? popup.userMissionSet().missions[0]
                                        : popup.userMissionSet().missions[1];
    EXPECT_EQ(win.descriptionEN, "Win a game");

    // The game server reports the win; the next state fetch shows the mission complete.
    Reply progress = stand.Post(
        "api/trix/mission-progress/.json",
        {{"user_id", me}, {"user_mission_id", win.id}, {"current_progress_increment", 1}}, AdminToken);
    ASSERT_EQ(progress.status, 200) << progress.body;
    // The post above went past the client, so its state is marked dirty to have the new progress
    // fetched.
    missions.UserMissionStateObject.SetDirty(true);
    CurrentMissionCell* claimable = nullptr;
    ASSERT_TRUE(Until([&] {
        // The popup is already open and its cells are updated in place; the collect button becomes
        // active on the completed mission's cell, and that marks the one to claim.
        for (auto& c : popup.missionSetPanel.missionCells)
            if (c.collectRewardButton.Get()->Object().ActiveSelf()) claimable = &c;
        return claimable != nullptr;
    }));
    EXPECT_EQ(claimable->progressText.Get()->GetText(), "1/1");

    // Claimed from the popup the panel opened: coins credited, the row shows it claimed.
    const int64_t coins = stand.Coins(me);
    claimable->collectRewardButton.Get()->onClick.Invoke();
    // The button's disappearance is the sign that the claim went through, so the balance is
    // compared only after it.
    ASSERT_TRUE(Until([&] { return !claimable->collectRewardButton.Get()->Object().ActiveSelf(); }));
    EXPECT_EQ(stand.Coins(me), coins + 100);
    EXPECT_EQ(claimable->cellImage.Get()->color, popup.missionSetPanel.cellClaimedColor);
    // Waits until no loading view covers the screen, so that the check for a popup below is made
    // after the claim has settled.
    ASSERT_TRUE(Until([] { return !LoadingView::instance() || !LoadingView::instance()->isShown(); }));
    EXPECT_EQ(Shown<PopupView>(), nullptr) << "no error";
}

}  // namespace
}  // namespace oudiro::clienttest
