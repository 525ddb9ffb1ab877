/*
 * Runs the mission rows, the set popup, the set selector and the two missions buttons against the
 * mission service, with backend replies scripted per route. Mission, Offered and Selected build
 * the data; Hold places a state in the service's cache and OpenSet hands a set directly to a
 * popup. Tests that skip or claim do both with the same set, because the open popup is refilled
 * from the service's events. Replies are awaited by stepping frames until the loading overlay is
 * gone or the opener's action has run. The server clock is shared by the process, so the fixture
 * sets it first and resets it last.
 */
#include <gtest/gtest.h>

#include "../menu/menu_popup_support.h"
#include "account/FeltboxAppRating.h"
#include "appservices/TextUtility.h"
#include "engine/tween/Tweens.h"
#include "store/ShellStoreEnvironment.h"
#include "store/StoreEnvironment.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/MissionCells.h"
#include "tabmenu/MissionSetPopups.h"
#include "tabmenu/PlayView.h"
#include "views/LoomworkEngine.h"
#include "widgets/LoadingView.h"
#include "widgets/ShineAnimation.h"

namespace oudiro::menutest {
namespace {

// Mission(1, 3, 5, 20) is mission 1 at 3 of 5 with a skip price of 20 gems. The id goes into both
// descriptions so that a row can be matched to its mission, and the Arabic one lacks the word
// "Mission", which the language check relies on.
SelectedUserMission Mission(int id, int progress, int max, int skipCost = 0, bool collected = false,
                            int coins = 10) {
    SelectedUserMission m;
    m.id = id;
    m.maxProgress = max;
    m.OverrideProgress(progress);
    m.gemSkipCost = skipCost;
    m.isCollected = collected;
    m.coinReward = coins;
    m.descriptionEN = "Mission " + std::to_string(id);
    m.descriptionAR = "مهمة " + std::to_string(id);
    return m;
}

// The numbers follow from the id so that a panel's text tells which set it shows: set 2 has a
// reward of 200 and missions 20, 21 and 22, each at 0 of 3.
UserMissionSet Offered(int id, bool paid, int gemCost = 0, int minutes = 90) {
    UserMissionSet s;
    s.id = id;
    s.isPaid = paid;
    s.gemCost = gemCost;
    s.durationInMinutes = minutes;
    s.coinReward = 100 * id;
    for (int i = 0; i < 3; ++i) s.missions.push_back(Mission(id * 10 + i, 0, 3));
    return s;
}

// The mission screens over the real mission service on the scripted backend, a logged-in player
// whose gems the test sets, and the server clock the fixture's device clock drives.
class MissionScreensTest : public MenuPopupFixture {
protected:
    // The same service the screens use, so a state cached here is the one they read.
    MissionService& missions = *MissionScreens::Service();

    MissionScreensTest() {
        NetworkTime::SetServerTime(clock);
        Gems(50);
    }
    // Sets the server time equal to the local time, so that no offset from this test's clock
    // reaches the next one.
    ~MissionScreensTest() override { NetworkTime::SetServerTime(NetworkTime::LocalTime()); }

    // Writes into the current profile in place, creating the balance if there is none. Tests call
    // it between filling a popup and tapping a button to tell apart what is decided at each
    // moment.
    void Gems(int gems) {
        auto profile = account().currentProfile();
        if (!profile->balance) profile->balance = std::make_shared<Balance>();
        profile->balance->gems = gems;
    }
    // Counts from the server clock at the time of the call; negative seconds give a moment already
    // past. The cast makes the multiplication run in 64 bits.
    DateTime In(int seconds) const {
        DateTime t = NetworkTime::ServerTime();
        t.ticks += static_cast<int64_t>(seconds) * DateTime::TicksPerSecond;
        return t;
    }
    // The whole condition is one bool, so a request adds 0 or 1 even when its address contains
    // both words.
    std::size_t MissionRequests() const {
        std::size_t n = 0;
        for (const auto& r : backend->SentRequests())
            n += r.url.find("mission") != std::string::npos || r.url.find("userset") != std::string::npos;
        return n;
    }
    // The expiry is fixed when the set is built, so a later Advance brings it nearer. Passing -10
    // gives a set that ran out ten seconds ago. Id 7 and the reward of 300 are the same for all
    // sets made here.
    UserMissionSet Selected(std::vector<SelectedUserMission> list, int expiresInSeconds = 3600) {
        UserMissionSet s;
        s.id = 7;
        s.coinReward = 300;
        s.durationInMinutes = 60;
        s.expiryTime = In(expiresInSeconds);
        s.missions = std::move(list);
        return s;
    }
    // Caches the state as though it had been fetched. The service and the caller share one object,
    // so a change made through either is seen by both.
    std::shared_ptr<UserMissionState> Hold(std::shared_ptr<UserMissionState> state) {
        missions.UserMissionStateObject.SetCachedObject(state, false);
        return state;
    }
    // Gives the first popup in the list that is a T or derived from it, or null when there is
    // none.
    template <class T>
    T* Shown() const {
        for (auto* p : View::popups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // Fills the popup only and leaves the service's state alone. A test that expects a refill
    // after a skip or a claim must call Hold with the same set beforehand.
    MissionSetPopup& OpenSet(const UserMissionSet& set, bool showButtons = true,
                             std::function<void()> action = {}) {
        auto& popup = View::ShowPopup<MissionSetPopup>();
        popup.SetUserMissionSet(set, std::move(action), showButtons);
        return popup;
    }
    // For a WeakRef<EngineObject> both overloads match and the non-template one wins; the template
    // below serves components by going to the object they sit on.
    static bool Active(const WeakRef<EngineObject>& o) { return o.Get()->ActiveSelf(); }
    template <class C>
    static bool Active(const WeakRef<C>& c) {
        return c.Get()->Object().ActiveSelf();
    }
    // The overlay may not have been created yet; a null instance counts as not loading.
    static bool Loading() { return LoadingView::instance() && LoadingView::instance()->isShown(); }
    // The condition is never met, so StepUntil runs frames for the full time and its result is of
    // no interest. Countdown tests call Advance as well, to move the device clock.
    void Wait(double seconds) {
        StepUntil([] { return false; }, seconds);
    }
};

// The rules behind the table: skip needs an unfinished, unexpired mission with a price above 0,
// and claim needs a complete, uncollected one. Both also need showButtons, which has no effect on
// the icons. Expiry swaps the unfinished icon for the expired one and leaves a completed mission
// as it was.
TEST_F(MissionScreensTest, TheCellFlagTable) {
    struct Case {
        const char* name;
        SelectedUserMission mission;
        bool expired, showButtons;
        // skip, claim, unfinished, expired, finished
        std::array<bool, 5> shown;
    };
    const std::vector<Case> cases = {
        {"in progress, skippable", Mission(1, 3, 5, 20), false, true, {true, false, true, false, false}},
        {"skip cost 0", Mission(1, 3, 5, 0), false, true, {false, false, true, false, false}},
        {"negative skip cost", Mission(1, 3, 5, -1), false, true, {false, false, true, false, false}},
        {"completed, uncollected", Mission(1, 5, 5, 20), false, true, {false, true, false, false, true}},
        {"above the target", Mission(1, 7, 5, 20), false, true, {false, true, false, false, true}},
        {"collected", Mission(1, 5, 5, 20, true), false, true, {false, false, false, false, true}},
        {"expired, unfinished", Mission(1, 3, 5, 20), true, true, {false, false, false, true, false}},
        {"expired, completed: still claimable",
         Mission(1, 5, 5, 20),
         true,
         true,
         {false, true, false, false, true}},
        {"no buttons, skippable", Mission(1, 3, 5, 20), false, false, {false, false, true, false, false}},
        {"no buttons, claimable", Mission(1, 5, 5, 20), false, false, {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MissionCellFlags f = MissionCellFlags::Of(c.mission, c.expired, c.showButtons);
        // The extra parentheses are needed because the preprocessor would otherwise take the
        // commas inside the braces as separators between macro arguments.
        EXPECT_EQ((std::array<bool, 5>{f.skipButton, f.claimButton, f.unfinishedIcon, f.expiredIcon,
                                       f.finishedIcon}),
                  c.shown);
        // The same on a row of the popup.
        MissionSetPopup& popup = OpenSet(Selected({c.mission}, c.expired ? -10 : 3600), c.showButtons);
        // With one mission in the set the first row is certain to show it, whatever the sorting
        // does.
        CurrentMissionCell& cell = popup.missionSetPanel.missionCells[0];
        EXPECT_EQ((std::array<bool, 5>{Active(cell.completeMissionButton), Active(cell.collectRewardButton),
                                       Active(cell.unfinishedMissionIcon), Active(cell.expiredMissionIcon),
                                       Active(cell.finishedMissionIcon)}),
                  c.shown);
        View::HideAllPopups();
        Step(30);
    }
}

// Takes three missions in three states, in progress, completed and claimed, so that the colours of
// the rows can be compared with each other and with the panel's own settings.
TEST_F(MissionScreensTest, ARowShowsProgressPriceAndTheColoursOfItsState) {
    MissionSetPopup& popup = OpenSet(
        Selected({Mission(1, 3, 5, 20), Mission(2, 2, 2, 0, false, 40), Mission(3, 4, 4, 0, true, 60)}));
    auto& cells = popup.missionSetPanel.missionCells;
    // The popup has four rows and the set three missions, so one row is left over.
    ASSERT_EQ(cells.size(), 4u);
    // Sorted by skip cost, then coins, then id: 2 (0, 40), 3 (0, 60), 1 (20).
    EXPECT_EQ(cells[0].missionDescLabel.Get()->GetText(), "Mission 2");
    EXPECT_EQ(cells[1].missionDescLabel.Get()->GetText(), "Mission 3");
    EXPECT_EQ(cells[2].missionDescLabel.Get()->GetText(), "Mission 1");
    EXPECT_EQ(cells[3].missionDescLabel.Get()->GetText(), "Mission 1") << "the last mission repeats";
    EXPECT_EQ(cells[2].progressText.Get()->GetText(), "3/5");
    EXPECT_FLOAT_EQ(cells[2].progressSlider.Get()->maxValue, 5);
    EXPECT_FLOAT_EQ(cells[2].progressSlider.Get()->Value(), 3);
    EXPECT_EQ(cells[2].completeCostValue.Get()->GetText(), TextUtility::MakeGemAmount(20));
    EXPECT_EQ(cells[2].coinRewardValue.Get()->GetText(), TextUtility::MakeCoinAmount(10));
    const Color completed = popup.missionSetPanel.cellCompletedColor;
    const Color claimed = popup.missionSetPanel.cellClaimedColor;
    // Were the two colours equal, the checks below could not tell a completed row from a claimed
    // one.
    ASSERT_NE(completed, claimed);
    EXPECT_EQ(cells[0].cellImage.Get()->color, completed);
    EXPECT_EQ(cells[1].cellImage.Get()->color, claimed);
    // A claimed row shows its reward at half opacity; a completed but unclaimed one keeps it full.
    EXPECT_FLOAT_EQ(cells[1].coinRewardValue.Get()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(cells[0].coinRewardValue.Get()->color.a, 1.0f);
    // Mission 1 is in progress, so its row still has the colour it was authored with. It is kept
    // here as the reference for the refill, where row 1 must lose the claimed colour.
    const Color authored = cells[2].cellImage.Get()->color;
    EXPECT_NE(authored, completed);

    // Refilled with other missions: a row that showed a claimed one goes back to its own looks.
    popup.SetUserMissionSet(Selected({Mission(4, 0, 2, 5), Mission(5, 0, 2, 6)}), {}, true);
    EXPECT_EQ(cells[1].cellImage.Get()->color, authored);
    EXPECT_FLOAT_EQ(cells[1].coinRewardValue.Get()->color.a, 1.0f);

    // Arabic descriptions under the Arabic interface.
    Preferences::Instance().Language(Language::AR);
    popup.SetUserMissionSet(Selected({Mission(4, 0, 2, 5)}), {}, true);
    // The displayed string is not compared letter by letter; it must be non-empty and free of the
    // English word.
    const std::string arabic = cells[0].missionDescLabel.Get()->GetText();
    EXPECT_FALSE(arabic.empty());
    EXPECT_EQ(arabic.find("Mission"), std::string::npos) << arabic;
}

// Filling a row compares the balance with the price and fixes what a tap will do: 15 gems against
// 20 gives the store offer, 50 gives the confirmation. The amount in the store offer is worked out
// at the tap, so 20 - 15 = 5 becomes 20 - 12 = 8 after the balance drops.
TEST_F(MissionScreensTest, TheSkipHandlerIsChosenAtFillAndItsShortfallTakenAtTheTap) {
    const UserMissionSet set = Selected({Mission(1, 3, 5, 20)});
    Hold(UserMissionState::CreateCurrentSet(set));

    // 15 gems: the gem store is offered for the 5 missing, with the translated "Skip".
    Gems(15);
    MissionSetPopup* popup = &OpenSet(set);
    // This pointer is used again after the refill further down, which works because a refill
    // reuses the row's button and replaces what it does.
    Button* skip = popup->missionSetPanel.missionCells[0].completeMissionButton.Get();
    skip->onClick.Invoke();
    EXPECT_EQ(LastMessage(), "Store: OneTime/YouNeedXTo(" + TextUtility::MakeGemAmount(5) + ", Skip)");
    EXPECT_EQ(MessagePopups().back()->ButtonCaptions(), (std::vector<std::string>{"OpenStore", "Cancel"}));
    Click(*MessagePopups().back(), "Cancel");
    Step(30);
    // Fewer gems since the fill: the shortfall grows; more gems do not change the handler.
    Gems(12);
    skip->onClick.Invoke();
    EXPECT_EQ(LastMessage(), "Store: OneTime/YouNeedXTo(" + TextUtility::MakeGemAmount(8) + ", Skip)");
    Click(*MessagePopups().back(), "Cancel");
    Step(30);
    EXPECT_EQ(MissionRequests(), 0u) << "nothing is sent";

    // 50 gems at the fill: a confirmation, whatever the balance at the tap.
    Gems(50);
    popup->SetUserMissionSet(set, {}, true);
    // The fill has already chosen the confirmation, so an empty balance at the tap does not bring
    // the store offer back. Whether the player can pay is then left to the backend's answer.
    Gems(0);
    skip->onClick.Invoke();
    EXPECT_EQ(LastMessage(), "Missions: Confirmation/skipMission");
    EXPECT_EQ(MessagePopups().back()->ButtonCaptions(), (std::vector<std::string>{"Yes", "Cancel"}));

    // A refusal: the reason as a key under "Error", the row unchanged.
    backend->Route(HttpMethod::Post, "skip-mission", 400, R"({"detail":"NotEnoughGems"})");
    // Holds the reply back so that the overlay can be seen before the refusal arrives.
    backend->answers.AnswerLater(3);
    Click(*MessagePopups().back(), "Yes");
    EXPECT_TRUE(Loading());
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
    EXPECT_EQ(LastMessage(), "Error: NotEnoughGems");
    EXPECT_TRUE(Active(popup->missionSetPanel.missionCells[0].completeMissionButton));
    Click(*MessagePopups().back(), "OK");
    Step(30);

    // Accepted: the service marks the mission done and the open popup refills from its event.
    backend->Route(HttpMethod::Post, "skip-mission", 200, R"({"status":"OK"})");
    // The balance is still 0, yet the next line finds a "Yes": the refusal did not refill the row,
    // so the handler chosen at 50 gems is still in place.
    popup->missionSetPanel.missionCells[0].completeMissionButton.Get()->onClick.Invoke();
    Click(*MessagePopups().back(), "Yes");
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
    // A skipped mission counts as collected as well as complete. Its row therefore has no claim
    // button, takes the claimed colour and reads 5/5, and as it is the set's one mission, the
    // set's own reward can now be claimed.
    CurrentMissionCell& cell = popup->missionSetPanel.missionCells[0];
    EXPECT_FALSE(Active(cell.completeMissionButton));
    EXPECT_FALSE(Active(cell.collectRewardButton));
    EXPECT_TRUE(Active(cell.finishedMissionIcon));
    EXPECT_EQ(cell.cellImage.Get()->color, popup->missionSetPanel.cellClaimedColor);
    EXPECT_EQ(cell.progressText.Get()->GetText(), "5/5");
    EXPECT_TRUE(Active(popup->claimSetRewardButton)) << "every mission complete now";
}

TEST_F(MissionScreensTest, AClaimRefillsThePopupFromTheServiceEvent) {
    const UserMissionSet set = Selected({Mission(1, 5, 5, 0, false, 40), Mission(2, 1, 5, 3)});
    Hold(UserMissionState::CreateCurrentSet(set));
    MissionSetPopup& popup = OpenSet(set);
    // Looks the row up by its button instead of by position. Mission 1 is the one claimable
    // mission; the unfinished Mission 2 fills the remaining rows, so a single row matches. The
    // pointer outlives the claim because rows are refilled in place.
    CurrentMissionCell* claimable = nullptr;
    for (auto& c : popup.missionSetPanel.missionCells)
        if (Active(c.collectRewardButton)) claimable = &c;
    ASSERT_NE(claimable, nullptr);
    EXPECT_EQ(claimable->cellImage.Get()->color, popup.missionSetPanel.cellCompletedColor);
    backend->Route(HttpMethod::Post, "collect-mission-rewards", 200, R"({"status":"OK"})");
    claimable->collectRewardButton.Get()->onClick.Invoke();
    EXPECT_TRUE(Loading());
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
    EXPECT_EQ(claimable->cellImage.Get()->color, popup.missionSetPanel.cellClaimedColor);
    EXPECT_FLOAT_EQ(claimable->coinRewardValue.Get()->color.a, 0.5f);
    EXPECT_FALSE(Active(claimable->collectRewardButton));
    EXPECT_FALSE(Active(claimable->completeMissionButton));
    // Checks the service's own state too, so that the new look of the row is known to come from a
    // recorded claim.
    EXPECT_TRUE(missions.UserMissionStateObject.value()->currentSet->missions[0].isCollected);
}

// From 60 minutes up the remainder is dropped: 119 / 60 gives 1, hence "1h", and 120 gives "2h".
// Below that the minutes are shown as they are, including "0m".
TEST_F(MissionScreensTest, DurationsInWholeHoursAboveFiftyNineMinutes) {
    const std::vector<std::pair<int, std::string>> cases = {
        {90, "1h"}, {60, "1h"}, {59, "59m"}, {0, "0m"}, {1440, "24h"}, {119, "1h"}, {120, "2h"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(MissionScreens::DurationText(minutes), text) << minutes;
    auto& selector = View::ShowPopup<MissionSetSelectorPopup>();
    // None of the three is paid, so the selector keeps their order and panel 0 shows set 1.
    UserMissionSets sets = {Offered(1, false, 0, 90), Offered(2, false, 0, 59), Offered(3, false, 0, 60)};
    selector.SetAvailableSets(sets, {});
    EXPECT_EQ(selector.missionSetPanels[0].timeValue.Get()->GetText(), "1h");
    EXPECT_EQ(selector.missionSetPanels[1].timeValue.Get()->GetText(), "59m");
    EXPECT_EQ(selector.missionSetPanels[2].timeValue.Get()->GetText(), "1h");
}

// Reordering happens for exactly three sets with an unpaid one in the middle. The first paid set
// then changes places with it: paid, free, paid turns 1, 2, 3 into 2, 1, 3, and free, free, paid
// gives 1, 3, 2. Lists of two or four stay as they are.
TEST_F(MissionScreensTest, APaidSetIsMovedToTheMiddleInTheGivenArray) {
    struct Case {
        std::vector<bool> paid;
        std::vector<int> order;  // ids after the call
    };
    const std::vector<Case> cases = {
        {{true, false, false}, {2, 1, 3}}, {{false, false, true}, {1, 3, 2}},
        {{false, true, false}, {1, 2, 3}}, {{true, true, false}, {1, 2, 3}},
        {{true, false, true}, {2, 1, 3}},  {{false, false, false}, {1, 2, 3}},
        {{true, false}, {1, 2}},           {{false, false, false, true}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        UserMissionSets sets;
        for (std::size_t i = 0; i < c.paid.size(); ++i)
            sets.push_back(Offered(static_cast<int>(i + 1), c.paid[i]));
        // Works on the list it is given, so each case builds a fresh one.
        MissionSetSelectorPopup::MovePaidSetToMiddle(sets);
        std::vector<int> ids;
        for (auto& s : sets) ids.push_back(s.id);
        EXPECT_EQ(ids, c.order);
    }

    // Opened by the missions flow: the cached state's own list is reordered, as the panels show it.
    auto state = Hold(
        UserMissionState::CreateAvailableSets({Offered(1, true, 5), Offered(2, false), Offered(3, false)}));
    View::ShowPopup<MissionSetSelectorPopup>();
    View::HideAllPopups();
    Step(30);
    // Passes the very object that Hold cached, which is why the new order also shows up in the
    // service's state below.
    MissionScreens::OpenFromState(*state, {});
    auto* selector = Shown<MissionSetSelectorPopup>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(missions.UserMissionStateObject.value()->availableSets[1].id, 1)
        << "the order later readers see";
    EXPECT_EQ(missions.UserMissionStateObject.value()->availableSets[0].id, 2);
    // Set 1, paid, is now in the middle: its panel offers a purchase at 5 gems in place of the
    // free selection. Set 2 took the first panel, which shows 100 * 2 = 200 coins.
    EXPECT_TRUE(Active(selector->missionSetPanels[1].purchaseSetButton));
    EXPECT_FALSE(Active(selector->missionSetPanels[1].selectSetButton));
    EXPECT_EQ(selector->missionSetPanels[1].purchaseSetPriceValue.Get()->GetText(), "5");
    EXPECT_TRUE(Active(selector->missionSetPanels[0].selectSetButton));
    EXPECT_EQ(selector->missionSetPanels[0].coinRewardValue.Get()->GetText(), "200");

    // Two sets: as received, the second filling the second and third panels.
    UserMissionSets two = {Offered(4, false), Offered(5, true, 9)};
    // Set 5 is paid but is not moved, since there is no middle among two.
    selector->SetAvailableSets(two, {});
    EXPECT_EQ(selector->missionSetPanels[0].currentSet()->id, 4);
    EXPECT_EQ(selector->missionSetPanels[1].currentSet()->id, 5);
    EXPECT_EQ(selector->missionSetPanels[2].currentSet()->id, 5);
}

TEST_F(MissionScreensTest, SelectingAndRegeneratingSets) {
    auto constants = std::make_shared<Constants>();
    // Cached before the selector opens, so the label and the shortfalls below have a price of 50
    // to work from.
    constants->missionRegenCostInGems = 50;
    cloud->ExtrasService()->Constants().SetCachedObject(constants, false);
    // The paid set already stands in the middle, so panels 0, 1 and 2 show sets 1, 2 and 3
    // throughout.
    UserMissionSets sets = {Offered(1, false), Offered(2, true, 30), Offered(3, false)};
    int chosen = 0;
    auto& selector = View::ShowPopup<MissionSetSelectorPopup>();
    selector.SetAvailableSets(sets, [&] { ++chosen; });
    EXPECT_EQ(selector.regenCost.Get()->GetText(), TextUtility::MakeGemAmount(50));

    // A paid set of 30 with 10 gems: the gem store for 20, nothing sent, no overlay left.
    Gems(10);
    // The price is 30 and the player has 10, so 20 are missing. The text names RegenerateMissions
    // as the purpose here too, although this is a purchase of a set.
    selector.missionSetPanels[1].purchaseSetButton.Get()->onClick.Invoke();
    EXPECT_EQ(LastMessage(),
              "Store: OneTime/YouNeedXTo(" + TextUtility::MakeGemAmount(20) + ", RegenerateMissions)");
    EXPECT_FALSE(Loading());
    Click(*MessagePopups().back(), "Cancel");
    // Regeneration: 49 gems are not enough, 50 are.
    Gems(49);
    selector.regenrateButton.Get()->onClick.Invoke();
    EXPECT_EQ(LastMessage(),
              "Store: OneTime/YouNeedXTo(" + TextUtility::MakeGemAmount(1) + ", RegenerateMissions)");
    Click(*MessagePopups().back(), "Cancel");
    // A balance equal to the price is enough; with 49 the offer was for the missing 1.
    Gems(50);
    selector.regenrateButton.Get()->onClick.Invoke();
    EXPECT_EQ(LastMessage(),
              "Missions: RegenerateMissionsConfirmation(" + TextUtility::MakeGemAmount(50) + ")");
    EXPECT_EQ(MessagePopups().back()->ButtonCaptions(),
              (std::vector<std::string>{"RegenerateMissions", "Cancel"}));
    Step(30);
    EXPECT_EQ(MissionRequests(), 0u);

    // A refused regeneration: the untranslated text; the balance is still refreshed.
    backend->Route(HttpMethod::Post, "userset/regenerate", 400,
                   R"({"detail":"profile doesn't have enough gems"})");
    // Answers the confirmation that was opened above and left standing while the request count was
    // checked.
    Click(*MessagePopups().back(), "RegenerateMissions");
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
    ASSERT_NE(MessagePopups().back()->Kind(), PopupView::MessageKind::Translated);
    EXPECT_EQ(MessagePopups().back()->HeaderKey(), std::optional<std::string>("Error"));
    // Comparing addresses shows that it is the same selector and not a new one opened after the
    // error.
    EXPECT_EQ(Shown<MissionSetSelectorPopup>(), &selector) << "the selector stays";
    Click(*MessagePopups().back(), "OK");
    Step(30);

    // A refused selection: the untranslated text under "Error"; the selector stays, nothing runs.
    backend->Route(HttpMethod::Post, "userset/select", 400,
                   R"({"detail":"A mission set is already selected."})");
    selector.missionSetPanels[0].selectSetButton.Get()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
    EXPECT_EQ(MessagePopups().back()->Kind(), PopupView::MessageKind::Raw);
    EXPECT_EQ(MessagePopups().back()->MessageKey(), "A mission set is already selected.");
    EXPECT_EQ(Shown<MissionSetSelectorPopup>(), &selector);
    EXPECT_EQ(chosen, 0);
    Click(*MessagePopups().back(), "OK");
    Step(30);

    // Chosen: the whole profile refreshed, the selector hidden, the opener's action run.
    backend->Route(HttpMethod::Post, "userset/select", 200,
                   R"([{"id":3,"type":"daily","is_payed":false,"name":"Set","duration":90,"gem_cost":0,)"
                   R"("coin_reward":300,"expiry_time":"2027-01-01T00:00:00Z","missions":[]}])");
    // Panel 2 holds set 3, the id the scripted reply returns as the selected set.
    selector.missionSetPanels[2].selectSetButton.Get()->onClick.Invoke();
    EXPECT_TRUE(Loading());
    // Waits for the opener's action instead of the overlay, so the next line can show that the
    // overlay is already down when the action has run.
    ASSERT_TRUE(StepUntil([&] { return chosen == 1; }));
    EXPECT_FALSE(Loading());
    Step(30);
    EXPECT_EQ(Shown<MissionSetSelectorPopup>(), nullptr);
    EXPECT_TRUE(missions.UserMissionStateObject.value()->hasSelectedSet);
    EXPECT_EQ(missions.UserMissionStateObject.value()->currentSet->id, 3);
}

TEST_F(MissionScreensTest, TheSetPopupsButtonsForACompleteOrAnExpiredSet) {
    // Complete, even expired: claim the set; no countdown, no new set.
    for (int expiresIn : {3600, -10}) {
        // A set is complete once each mission has reached its target. Mission 1 is not yet
        // collected here, and the set's reward is offered all the same.
        MissionSetPopup& popup = OpenSet(Selected({Mission(1, 3, 3), Mission(2, 2, 2, 0, true)}, expiresIn));
        EXPECT_TRUE(Active(popup.claimSetRewardButton)) << expiresIn;
        EXPECT_FALSE(Active(popup.timePanel)) << expiresIn;
        EXPECT_FALSE(Active(popup.pickNewSetButton)) << expiresIn;
        EXPECT_NE(popup.coinRewardValue.Get()->GetText().find("300"), std::string::npos);
        View::HideAllPopups();
        Step(30);
    }
    // Expired with a reward still to claim: a new set only after it is claimed.
    MissionSetPopup& popup = OpenSet(Selected({Mission(1, 3, 3), Mission(2, 0, 2)}, -10));
    EXPECT_TRUE(Active(popup.pickNewSetButton));
    EXPECT_FALSE(popup.pickNewSetButton.Get()->interactable);
    EXPECT_FALSE(Active(popup.claimSetRewardButton));
    EXPECT_FALSE(Active(popup.timePanel));
    // The same expired set with Mission 1 collected: nothing is left to claim and the button is
    // released.
    popup.SetUserMissionSet(Selected({Mission(1, 3, 3, 0, true), Mission(2, 0, 2)}, -10), {}, true);
    EXPECT_TRUE(popup.pickNewSetButton.Get()->interactable);

    // Running: the countdown in full digits; it ends in the expired state.
    View::HideAllPopups();
    Step(30);
    // Mission 1 is already collected, so once the three seconds run out nothing keeps the new-set
    // button disabled.
    MissionSetPopup& running = OpenSet(Selected({Mission(1, 3, 3, 0, true), Mission(2, 0, 2)}, 3));
    EXPECT_TRUE(Active(running.timePanel));
    EXPECT_FALSE(Active(running.pickNewSetButton));
    const std::string first = running.timeLeftValue.Get()->GetText();
    EXPECT_FALSE(first.empty());
    // Both steps are needed: Advance puts the clock past the three-second expiry, and Wait runs
    // the frames in which the countdown notices it.
    Advance(std::chrono::seconds(4));
    Wait(4);
    EXPECT_FALSE(Active(running.timePanel));
    EXPECT_TRUE(Active(running.pickNewSetButton));
    EXPECT_TRUE(running.pickNewSetButton.Get()->interactable);
}

TEST_F(MissionScreensTest,
       PickingANewSetDropsTheStateRunsTheFirstActionAndCountsForTheRatingTwoSecondsLater) {
    Hold(UserMissionState::CreateCurrentSet(Selected({Mission(1, 0, 2)}, -10)));
    FeltboxAppRating::NumMissionRewardsLeft(2);
    int first = 0, second = 0;
    // Two fills with different actions show that a refill does not replace the action given first.
    MissionSetPopup& popup = OpenSet(Selected({Mission(1, 0, 2)}, -10), true, [&] { ++first; });
    popup.SetUserMissionSet(
        Selected({Mission(1, 0, 2)}, -10), [&] { ++second; }, true);
    // Dropping the state leads to a new fetch, and this route gives it an answer.
    backend->Route(HttpMethod::Get, "userset", 200, "[]");
    popup.pickNewSetButton.Get()->onClick.Invoke();
    // Checked with no frame stepped after the tap, so the action and the dropping of the state
    // happen within the click itself.
    EXPECT_EQ(first, 1) << "the first action given stays";
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(missions.UserMissionStateObject.hasValue()) << "dropped, to be fetched anew";
    EXPECT_EQ(FeltboxAppRating::NumMissionRewardsLeft(), 2);
    // The two waits bracket the delay: after 1.9 seconds the count is still 2, after 2.1 in total
    // it is 1.
    Wait(1.9);
    EXPECT_EQ(FeltboxAppRating::NumMissionRewardsLeft(), 2);
    Wait(0.2);
    EXPECT_EQ(FeltboxAppRating::NumMissionRewardsLeft(), 1);
    EXPECT_EQ(Shown<MissionSetPopup>(), nullptr);
}

TEST_F(MissionScreensTest, AClaimedSetRewardLeadsBackToTheChoiceAndARefusalKeepsThePopup) {
    const UserMissionSet set = Selected({Mission(1, 2, 2, 0, true)});
    Hold(UserMissionState::CreateCurrentSet(set));
    int again = 0;
    // The action must run after an accepted claim and not after a refused one, which the counter
    // shows.
    MissionSetPopup& popup = OpenSet(set, true, [&] { ++again; });
    backend->Route(HttpMethod::Post, "collect-set-rewards", 400, R"({"detail":"SetNotComplete"})");
    popup.claimSetRewardButton.Get()->onClick.Invoke();
    EXPECT_TRUE(Loading());
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
    EXPECT_EQ(LastMessage(), "Error: SetNotComplete");
    EXPECT_EQ(Shown<MissionSetPopup>(), &popup);
    EXPECT_EQ(again, 0);
    Click(*MessagePopups().back(), "OK");
    // Scripting the same route again replaces the refusal, so the second tap on the same popup
    // succeeds.
    backend->Route(HttpMethod::Post, "collect-set-rewards", 200, R"({"status":"OK"})");
    popup.claimSetRewardButton.Get()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return again == 1; }));
    Step(30);
    EXPECT_EQ(Shown<MissionSetPopup>(), nullptr);
}

// The missions button of the panel and of the play tab: same flow, same refresh.
class MissionsButtonTest : public MissionScreensTest {
public:
    // This and the next two members pass protected fixture functions on to
    // CheckBadgeIconTimerAndPause, a free function that could not call them otherwise.
    void Frames() { Step(); }
    // Clock and frames are given separately: Pass(61, 1.5) moves the clock by 61 seconds while
    // running a second and a half of frames.
    void Pass(int seconds, double wait) {
        Advance(std::chrono::seconds(seconds));
        Wait(wait);
    }
    UserMissionSet Make(std::vector<SelectedUserMission> list, int expiresInSeconds = 3600) {
        return Selected(std::move(list), expiresInSeconds);
    }

protected:
    // Adds a new panel to the current scene at each call; the frame stepped lets it come up before
    // it is used. A missing template throws, because the function returns a reference.
    MissionsPanel& Panel() {
        EngineObject* o =
            engine.Templates().Instantiate("ui/tabmenu/MissionsPanel.json", &Views::currentScene()->Object());
        if (!o) throw std::runtime_error("no missions panel");
        Step();
        return *o->GetComponent<MissionsPanel>();
    }
    // The whole tab menu has to be instantiated first, as Find looks for its selector. The page is
    // then taken from tab 2, which must already have loaded a PlayView.
    PlayView& Play() {
        EngineObject* menu =
            engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &Views::currentScene()->Object());
        if (!menu) throw std::runtime_error("no tab menu");
        Step(2);
        return *dynamic_cast<PlayView*>(MainMenuViewSelector::Find()->GetTab(2).loadedView.Get());
    }
    // The two mission screens come before the last message, so a message is reported when neither
    // of them is open.
    std::string Opened() const {
        if (Shown<MissionSetSelectorPopup>()) return "selector";
        if (Shown<MissionSetPopup>()) return "set";
        return LastMessage();
    }
};

TEST_F(MissionsButtonTest, TheFlowOpensByTheState) {
    struct Case {
        const char* name;
        std::shared_ptr<UserMissionState> state;
        std::string opened;
    };
    auto offered = [](int n) {
        UserMissionSets sets;
        for (int i = 0; i < n; ++i) sets.push_back(Offered(i + 1, false));
        return UserMissionState::CreateAvailableSets(sets);
    };
    // The selector needs exactly three offered sets. Fewer or more end in the same message, and a
    // chosen set goes straight to its popup.
    const std::vector<Case> cases = {
        {"none", offered(0), "Missions: NoMissionsAvailable"},
        {"one", offered(1), "Missions: NoMissionsAvailable"},
        {"two", offered(2), "Missions: NoMissionsAvailable"},
        {"four", offered(4), "Missions: NoMissionsAvailable"},
        {"three", offered(3), "selector"},
        {"selected", UserMissionState::CreateCurrentSet(Selected({Mission(1, 0, 2)})), "set"},
    };
    MissionsPanel& panel = Panel();
    PlayView& play = Play();
    for (int opener = 0; opener < 2; ++opener)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (opener ? " (play tab)" : " (panel)"));
            // The same state objects serve both openers. None of the offered sets is paid, so
            // opening the selector does not change their order between the two rounds.
            Hold(c.state);
            if (opener)
                play.OnMissions();
            else
                panel.missionsButton.Button()->onClick.Invoke();
            Step();
            EXPECT_EQ(Opened(), c.opened);
            // A popup left open would be reported by Opened in the next case.
            View::HideAllPopups();
            Step(30);
        }
}

TEST_F(MissionsButtonTest, AFailedStateFetchHidesTheOverlayAndOpensNothing) {
    backend->Route(HttpMethod::Get, "userset", 500, "{}");
    backend->answers.AnswerLater(5);
    MissionsPanel& panel = Panel();
    PlayView& play = Play();
    // Whatever building the two openers brings up is allowed to finish and then closed, because
    // the checks below expect an empty popup list.
    Step(30);
    View::HideAllPopups();
    Step(30);
    for (int opener = 0; opener < 2; ++opener) {
        SCOPED_TRACE(opener);
        // Marks the state stale before each tap, so that the second opener has a fetch of its own
        // that fails.
        missions.UserMissionStateObject.SetDirty(false);
        if (opener)
            play.OnMissions();
        else
            panel.OnMissionsPanelClicked();
        ASSERT_TRUE(StepUntil([&] { return !Loading(); }));
        Step(10);
        EXPECT_TRUE(missions.UserMissionStateObject.hasError());
        EXPECT_TRUE(View::popups().empty()) << LastMessage();
    }
}

TEST_F(MissionsButtonTest, ChoosingASetInTheSelectorOpensTheChosenSet) {
    auto state = Hold(
        UserMissionState::CreateAvailableSets({Offered(1, false), Offered(2, false), Offered(3, false)}));
    MissionsPanel& panel = Panel();
    panel.OnMissionsPanelClicked();
    auto* selector = Shown<MissionSetSelectorPopup>();
    ASSERT_NE(selector, nullptr);
    backend->Route(
        HttpMethod::Post, "userset/select", 200,
        R"([{"id":2,"type":"daily","is_payed":false,"name":"Set","duration":90,"gem_cost":0,)"
        R"("coin_reward":300,"expiry_time":"2030-01-01T00:00:00Z","missions":[)"
        R"({"id":21,"max_progress":3,"current_progress":0,"collected":false,"description":"Win"}]}])");
    // With no paid set the order is unchanged, so panel 1 holds set 2, the id in the scripted
    // reply.
    selector->missionSetPanels[1].selectSetButton.Get()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Shown<MissionSetPopup>() != nullptr; }));
    EXPECT_EQ(Shown<MissionSetPopup>()->userMissionSet().id, 2);
    EXPECT_EQ(Shown<MissionSetSelectorPopup>(), nullptr);
}

// Both openers keep the same fields: the checks run on each.
template <class Owner>
void CheckBadgeIconTimerAndPause(MissionsButtonTest& t, Owner& panel, MissionService& missions,
                                 const std::function<void(std::shared_ptr<UserMissionState>)>& hold) {
    // The caller must have cached a state with offered sets and no chosen one before building the
    // opener, otherwise this first check fails.
    EXPECT_TRUE(panel.HighlightRunning()) << "no set chosen";
    EXPECT_FALSE(panel.missionsTimer.Get()->Object().Parent()->ActiveSelf());

    // Missions 1 and 2 are complete and unclaimed, 3 is already claimed and 4 is unfinished, so
    // the badge must read 2. The set runs for 90 seconds, which the timer steps below use up.
    const UserMissionSet set =
        t.Make({Mission(1, 2, 2), Mission(2, 3, 3), Mission(3, 1, 1, 0, true), Mission(4, 0, 2)}, 90);
    hold(UserMissionState::CreateCurrentSet(set));
    EXPECT_FALSE(panel.HighlightRunning());
    // The badge refreshes on a collection (and on resume), not on the bound state.
    missions.OnMissionCollected.Invoke(set.missions[2]);
    EXPECT_TRUE(panel.missionsButton.badgeParent.Get()->ActiveSelf());
    EXPECT_EQ(panel.missionsButton.badgeLabel.Get()->GetText(), "2");
    Image* icon = panel.missionsShineAnimation.Get()->image.Get();
    EXPECT_EQ(icon->sprite, panel.missionIconSprite_selected);
    Text& timer = *panel.missionsTimer.Get();
    EXPECT_TRUE(timer.Object().Parent()->ActiveSelf());
    // Kept to show that the text stands still during the pause and has moved on after it.
    const std::string shown = timer.GetText();

    // Paused: the countdown stops; resumed: it runs again.
    Loomwork::LoomworkEngine::OnPause().Invoke(true);
    EXPECT_FALSE(Tweens::IsTweening(IdOf(&timer)));
    // The clock moves on by 61 of the 90 seconds while the countdown is stopped, leaving about 29
    // to show after the resume.
    t.Pass(61, 1.5);
    EXPECT_EQ(timer.GetText(), shown);
    Loomwork::LoomworkEngine::OnPause().Invoke(false);
    t.Frames();
    EXPECT_TRUE(Tweens::IsTweening(IdOf(&timer)));
    EXPECT_NE(timer.GetText(), shown) << "restarted from the time left";

    // Expiring while shown: "Expired".
    t.Pass(30, 31);
    // With 61 + 30 = 91 seconds gone on the clock the set has expired, and the 31 seconds of
    // frames are enough for the remaining countdown to finish.
    EXPECT_EQ(timer.GetText(), "Expired");

    // Nothing left to claim: no badge.
    hold(UserMissionState::CreateCurrentSet(t.Make({Mission(1, 2, 2, 0, true), Mission(2, 0, 3)})));
    // The mission passed along belongs to the earlier set and is unclaimed there; the badge still
    // goes, as it is counted from the state now held.
    missions.OnMissionCollected.Invoke(set.missions[0]);
    EXPECT_FALSE(panel.missionsButton.badgeParent.Get()->ActiveSelf());
}

TEST_F(MissionsButtonTest, BadgeIconTimerHighlightAndThePauseHooks) {
    auto hold = [this](std::shared_ptr<UserMissionState> s) { Hold(std::move(s)); };
    Hold(UserMissionState::CreateAvailableSets({Offered(1, false), Offered(2, false), Offered(3, false)}));
    {
        SCOPED_TRACE("panel");
        CheckBadgeIconTimerAndPause(*this, Panel(), missions, hold);
    }
    View::HideAllPopups();
    // The first round left a chosen set in the service, while the shared checks start from a state
    // without one.
    Hold(UserMissionState::CreateAvailableSets({Offered(1, false), Offered(2, false), Offered(3, false)}));
    {
        SCOPED_TRACE("play tab");
        PlayView& play = Play();
        // Closes what the tab menu may have opened on coming up.
        View::HideAllPopups();
        CheckBadgeIconTimerAndPause(*this, play, missions, hold);
    }
}

TEST_F(MissionsButtonTest, OpenStoreLeavesEveryPopupForTheShopTab) {
    // The shop tab is the store's page, which reaches the shell through the store's seam.
    IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
    // A local object's destructor also runs when an ASSERT leaves the test early, so the store
    // environment does not stay installed for later tests.
    struct Uninstall {
        ~Uninstall() { IStoreEnvironment::Install(nullptr); }
    } uninstall;
    MainMenuViewSelector* bar = nullptr;
    Play();
    bar = MainMenuViewSelector::Find();
    ASSERT_NE(bar, nullptr);
    View::HideAllPopups();
    Step(30);
    // Skipping costs 30 and the player has 10 gems, so the tap leads to the store offer and not to
    // the confirmation.
    Hold(UserMissionState::CreateCurrentSet(Selected({Mission(1, 0, 2, 30)})));
    Gems(10);
    MissionSetPopup& popup = OpenSet(Selected({Mission(1, 0, 2, 30)}));
    popup.missionSetPanel.missionCells[0].completeMissionButton.Get()->onClick.Invoke();
    ASSERT_EQ(MessagePopups().size(), 1u);
    Click(*MessagePopups().back(), "OpenStore");
    Wait(1);
    // The mission popup under the message must close too, or it would cover the shop tab.
    EXPECT_TRUE(View::popups().empty());
    EXPECT_EQ(bar->currentTab(), &bar->GetTab(MainMenuViewSelector::Tab::Shop));
}

}  // namespace
}  // namespace oudiro::menutest
