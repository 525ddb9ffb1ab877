/*
 * Checks the panels that present a player: the list cell with a level slider, the simple cell, the
 * profile card and the panel of the local player. The fixture builds one cell and hands its parts
 * to the panel by weak reference; tests set a player and read the labels, images and slider back.
 * Taps go through the real button to the profile popup opener, which records who was opened. Level
 * thresholds, account source, character catalogue and opener record are shared static state, so
 * they are set up and cleared around the tests that use them.
 */
#include "widgets/PlayerPanel.h"

#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "appservices/LevelStructure.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/RecordSupport.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "widgets/ProfilePanel.h"
#include "widgets/ProfilePopupOpener.h"
#include "widgets/SimplePlayerPanel.h"

namespace oudiro::testsupport {
namespace {

// A profile with or without a rank record, and its experience.
class TestProfile : public IThinProfile, public ISuperThinProfile {
public:
    std::int32_t experience = 0;
    // Left empty, it stands for a player without a rank, for whom the panel hides the rank parts.
    std::optional<RankInfo> rank;
    std::int32_t avatarID() const override { return 3; }
    std::optional<RankInfo> rankInfo() const override { return rank; }
    std::int32_t userID() const override { return 0; }
    std::string userName() const override { return {}; }
    std::string friendlyUserName() const override { return {}; }
    std::int32_t xp() const override { return experience; }
};

class PlayerPanelTest : public WidgetTest {
protected:
    // The children name the cell as their parent, so it must be declared and built before them.
    EngineObject& cell = Make("Cell", nullptr, {600, 120});
    EngineObject& avatar = Make("Avatar", &cell, {100, 100});
    Text& name = Make("Name", &cell, {300, 50}).AddComponent<Text>();
    Text& level = Make("Level", &cell, {60, 40}).AddComponent<Text>();
    Text& rankLabel = Make("RankNumber", &cell, {60, 40}).AddComponent<Text>();
    Image& rankImage = Make("Rank", &cell, {40, 40}).AddComponent<Image>();
    EngineObject& club = Make("Clubhall", &cell, {200, 40});
    Text& clubName = Make("ClubName", &club, {200, 40}).AddComponent<Text>();
    Slider& slider = Make("LevelSlider", &cell, {300, 20}).AddComponent<Slider>();
    // A plain object and not a component: it is not part of the scene tree and reaches its widgets
    // only through the references set in the constructor.
    PlayerPanelWithLevelSlider panel;

    PlayerPanelTest() {
        engine.Resources().SetSearchPath({std::filesystem::path(OUDIRO_TEST_DIR) / "../../data"});
        // The opener counts openings across tests; without this reset the count of 1 expected
        // below would depend on what ran before.
        ProfilePopupOpener::ResetRecord();
        // The experience at which each next level begins: below 100 is level 1, 100 to 299 level
        // 2, 300 to 599 level 3, and from 600 level 4.
        RecordConfigs::LevelConfig =
            std::make_shared<LevelStructure>(std::vector<std::int32_t>{100, 300, 600});
        cell.AddComponent<Image>();
        Button& button = cell.AddComponent<Button>();
        panel.avatarImage = MakeWeak(&avatar.AddComponent<StaticAvatar>());
        panel.nameLabel = MakeWeak(&name);
        panel.levelLabel = MakeWeak(&level);
        panel.rankLabel = MakeWeak(&rankLabel);
        panel.rankImage = MakeWeak(&rankImage);
        panel.cellButton = MakeWeak(&button);
        panel.clubhallPanel = WeakRef<EngineObject>(&club, club.Watch());
        panel.clubhallNameLabel = MakeWeak(&clubName);
        panel.levelSlider = MakeWeak(&slider);
        Step();
    }
    // The thresholds belong to the whole process, so they must not outlive the fixture that chose
    // them.
    ~PlayerPanelTest() override { RecordConfigs::LevelConfig.reset(); }

    static ThinAccount Account(std::int32_t id, std::string userName, bool guest) {
        ThinAccount a;
        a.userID = id;
        a.userName = std::move(userName);
        a.isGuest = guest;
        return a;
    }
};

TEST_F(PlayerPanelTest, AGuestIsShownByIdAndATapOpensHisProfile) {
    TestProfile profile;
    profile.experience = 150;
    // The account's own name is ignored for a guest; the shown name is built from the id.
    // Experience 150 lies in 100 to 299, which gives level 2.
    panel.SetPlayer(Account(4711, "ignored", true), profile);
    EXPECT_NE(name.GetText().find("Guest-4711"), std::string::npos);
    EXPECT_EQ(level.GetText(), "2");
    EXPECT_FALSE(rankImage.Object().ActiveSelf());
    EXPECT_FALSE(rankLabel.Object().ActiveSelf());
    EXPECT_FALSE(club.ActiveSelf());

    std::shared_ptr<ProfileSnapshot> opened;
    // The handler writes to a local variable by reference, so it is taken out again right after
    // the tap, before that variable can go out of scope.
    ProfilePopupOpener::Install([&opened](std::shared_ptr<ProfileSnapshot> s) { opened = std::move(s); });
    Tap("Canvas/Cell");
    ProfilePopupOpener::Install(nullptr);
    EXPECT_EQ(ProfilePopupOpener::OpenCount(), 1);
    EXPECT_EQ(ProfilePopupOpener::LastUserID(), 4711);
    // The popup gets what the panel showed, kept past the panel's own records.
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->friendlyUserName(), "Guest-4711");
    EXPECT_TRUE(opened->isGuest());
    EXPECT_EQ(opened->level, 2);
}

TEST_F(PlayerPanelTest, RankPartsShowOnlyWithRankInfo) {
    panel.SetPlayer(1, "Ann", 0, 0, 7, RankInfo{42, 3, 1, true});
    EXPECT_TRUE(rankImage.Object().ActiveSelf());
    EXPECT_TRUE(rankLabel.Object().ActiveSelf());
    EXPECT_EQ(rankLabel.GetText(), "42");
    EXPECT_EQ(level.GetText(), "7");
    // The same panel is used again without a rank, as happens when a list cell is reused, so the
    // parts shown a moment ago must be hidden.
    panel.SetPlayer(1, "Ann", 0, 0, 7, std::nullopt);
    EXPECT_FALSE(rankImage.Object().ActiveSelf());
    EXPECT_FALSE(rankLabel.Object().ActiveSelf());
}

// Names are typed by players, so markup in them must come out as ordinary text. The parsed runs
// show that no bold, colour or size took effect, while the words themselves remain readable.
TEST_F(PlayerPanelTest, NamesFromPlayersAndClubhallsHaveTheirTagsNeutralised) {
    TestProfile profile;
    panel.SetPlayer(Account(5, "<b>Boss</b><color=red>!</color>", false), profile);
    for (const TextRun& run : name.Runs()) {
        EXPECT_FALSE(run.bold);
        EXPECT_FALSE(run.hasColor);
    }
    EXPECT_NE(StripRichText(name.GetText()).find("Boss"), std::string::npos);
    Clubhall clubhall;
    clubhall.name = "<size=200>Big</size>";
    clubhall.emblem = std::make_shared<ClubhallEmblem>();
    panel.SetClubhall(&clubhall);
    EXPECT_TRUE(club.ActiveSelf());
    // Size 0 means that the run carries no size of its own.
    for (const TextRun& run : clubName.Runs()) EXPECT_EQ(run.size, 0);
    panel.SetClubhall(nullptr);
    EXPECT_FALSE(club.ActiveSelf());
}

TEST_F(PlayerPanelTest, TheLevelSliderDropsToZeroOnANewLevelThenRisesOverHalfASecond) {
    TestProfile profile;
    profile.experience = 250;  // level 2: 100 .. 299
    panel.SetPlayer(Account(9, "Sam", false), profile);
    // Slightly more than the half second of the rise, so the slider has arrived.
    StepSeconds(0.55);
    // Progress is measured within the level, with its last point as the full mark: 150 / 199,
    // about 0.75.
    const float first = (250.0f - 100) / (299 - 100);
    EXPECT_NEAR(slider.Value(), first, 1e-4);

    profile.experience = 350;  // level 3: 300 .. 599, less progress than the slider shows
    panel.SetPlayer(Account(9, "Sam", false), profile);
    // Read without a step in between: the drop to zero happens inside SetPlayer, and only the rise
    // takes time.
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    StepSeconds(0.25);
    // 50 / 299, about 0.17. That is below the 0.75 still showing, so without the drop the slider
    // would run backwards on a level gain.
    const float second = (350.0f - 300) / (599 - 300);
    EXPECT_GT(slider.Value(), 0);
    EXPECT_LT(slider.Value(), second);
    StepSeconds(0.3);
    EXPECT_NEAR(slider.Value(), second, 1e-4);
    EXPECT_EQ(level.GetText(), "3");

    profile.experience = 500;  // the same level: it rises from where it is
    panel.SetPlayer(Account(9, "Sam", false), profile);
    // No frame has passed, so the slider still stands at its old value and has not been thrown
    // back to zero.
    EXPECT_NEAR(slider.Value(), second, 1e-4);
}

// Disabling keeps later players from being attached to the button but does not detach the first.
// The single tap therefore opens exactly one profile, that of player 1, although the cell now
// shows player 2.
TEST_F(PlayerPanelTest, AfterDisablingTheProfileButtonLaterPlayersAddNoListener) {
    TestProfile profile;
    panel.SetPlayer(Account(1, "First", false), profile);
    panel.DisableShowProfileButton();
    panel.SetPlayer(Account(2, "Second", false), profile);
    Tap("Canvas/Cell");
    EXPECT_EQ(ProfilePopupOpener::OpenCount(), 1);
    EXPECT_EQ(ProfilePopupOpener::LastUserID(), 1);  // the listener added before stays
    EXPECT_FALSE(panel.IsDestroyed());
    panel.SetActive(false);
    // The panel was given the button, not the cell; switching the panel off reaches the object
    // that carries it.
    EXPECT_FALSE(cell.ActiveSelf());
    // Losing the avatar alone is enough for the panel to count as destroyed, once a step has
    // carried the destruction out.
    avatar.Destroy();
    Step();
    EXPECT_TRUE(panel.IsDestroyed());
}

// A guest account and profile in one, as the friend and leaderboard records are.
class GuestProfile : public IUserProfile {
public:
    std::int32_t userID() const override { return 808; }
    // Differs from the friendly name, so a panel that showed the typed name would fail.
    std::string userName() const override { return "typed name"; }
    std::string friendlyUserName() const override { return "Guest-808"; }
    bool isGuest() const override { return true; }
    std::int32_t avatarID() const override { return 2; }
    std::optional<RankInfo> rankInfo() const override { return std::nullopt; }
};

TEST_F(PlayerPanelTest, EveryPanelShowsAGuestByIdAndTheSimpleOneCentresANameWithoutAvatar) {
    GuestProfile guest;
    SimplePlayerPanelWithClubhall simple;
    // The simple panel borrows the fixture's widgets, so the checks below read the same labels and
    // the same button.
    simple.avatar = panel.avatarImage;
    simple.nameLabel = MakeWeak(&name);
    simple.cellButton = panel.cellButton;
    simple.rankImage = MakeWeak(&rankImage);
    simple.clubhallName = MakeWeak(&clubName);
    simple.Set(guest);
    EXPECT_NE(name.GetText().find("Guest-808"), std::string::npos);
    EXPECT_EQ(name.alignment, TextAnchor::MiddleLeft);
    EXPECT_TRUE(avatar.ActiveSelf());
    EXPECT_FALSE(clubName.Object().ActiveSelf());
    Tap("Canvas/Cell");
    EXPECT_EQ(ProfilePopupOpener::LastUserID(), 808);

    // No avatar number: the avatar is switched off and the name moves from the left to the middle.
    simple.Set("Nobody", std::nullopt);
    EXPECT_EQ(name.alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(avatar.ActiveSelf());

    EngineObject& card = Make("Profile");
    Text& cardName = Make("Name", &card).AddComponent<Text>();
    Text& golden = Make("Golden", &card).AddComponent<Text>();
    ProfilePanel& profilePanel = card.AddComponent<ProfilePanel>();
    profilePanel.playerNameLabel = MakeWeak(&cardName);
    profilePanel.goldenCardsLabel = MakeWeak(&golden);
    // The card must apply the same guest naming as the cells, and a missing rank record must give
    // a number and not an empty label.
    profilePanel.SetProfile(guest, "");
    EXPECT_NE(cardName.GetText().find("Guest-808"), std::string::npos);
    EXPECT_EQ(golden.GetText(), "0");  // no rank record reads as an empty one
}

TEST_F(PlayerPanelTest, TheLocalPanelOfflineShowsPlayerAtLevelOne) {
    // With no account source the panel has no profile to read and falls back to fixed values.
    ProfilePanel::AccountService() = nullptr;
    EngineObject& holder = Make("Local");
    // Switched off while it is assembled, because the panel fills itself when enabled and needs
    // its parts by then.
    holder.SetActive(false);
    LocalPlayerPanel& local = holder.AddComponent<LocalPlayerPanel>();
    local.playerPanel = panel;
    holder.SetActive(true);
    EXPECT_EQ(name.GetText(), "Player");
    EXPECT_EQ(level.GetText(), "1");
    EXPECT_FALSE(rankImage.Object().ActiveSelf());
    EXPECT_FALSE(club.ActiveSelf());
}

// Online the panel shows the signed-in player's profile and follows its updates and avatar
// changes while enabled; disabled it follows nothing.
TEST_F(PlayerPanelTest, TheLocalPanelOnlineFollowsTheSignedInProfileWhileEnabled) {
    auto catalog = std::make_shared<CharacterCatalog>();
    catalog->AddCharacter(std::make_shared<FeltboxCharacter>("Sami", 3));
    catalog->AddCharacter(std::make_shared<FeltboxCharacter>("Lina", 5));
    // Set before the panel is enabled, since the avatar number is looked up in this catalogue as
    // soon as the profile is shown.
    PlayerPanelSources::Characters() = catalog;
    TrixCloudService root(std::make_shared<FakeHttpClient>());
    root.OnEnableService();
    auto* account = dynamic_cast<AccountService*>(root.AccountService());
    ASSERT_NE(account, nullptr);
    auto profile = std::make_shared<Profile>("nadia");
    profile->userAcc->isGuest = false;
    profile->userAcc->userID = 31;
    profile->xp = 350;  // level 3 of 100, 300, 600
    profile->avatarID(3);
    account->AuthenticateLocally("token-31", profile);
    ASSERT_TRUE(account->isLoggedIn());
    // The panel asks this function for the account. It holds a plain pointer to a service that
    // lives no longer than this test, so it is cleared at the end.
    ProfilePanel::AccountService() = [account]() -> IAccountService* { return account; };

    EngineObject& holder = Make("Local");
    holder.SetActive(false);
    LocalPlayerPanel& local = holder.AddComponent<LocalPlayerPanel>();
    // The assigned panel refers to the same widgets, which is why the fixture's labels show what
    // the local panel does.
    local.playerPanel = panel;
    holder.SetActive(true);
    EXPECT_EQ(name.GetText(), "nadia");
    EXPECT_EQ(level.GetText(), "3");
    EXPECT_EQ(panel.avatarImage.Get()->CurrentAvatar().avatarIdentifier, 3);

    // The record is changed first and the event raised second, because the event passes no data
    // and the panel reads the profile again. 700 is past the last threshold of 600, so the level
    // is 4.
    profile->xp = 700;
    account->OnProfileUpdated().Invoke();
    EXPECT_EQ(level.GetText(), "4");
    profile->avatarID(5);
    account->OnProfileAvatarChange().Invoke(5);
    EXPECT_EQ(panel.avatarImage.Get()->CurrentAvatar().avatarIdentifier, 5);

    // Both events are raised with changed data after disabling; a subscription left in place would
    // bring the new name onto the label.
    holder.SetActive(false);
    profile->userAcc->userName = "nadia2";
    account->OnProfileUpdated().Invoke();
    account->OnProfileAvatarChange().Invoke(3);
    EXPECT_EQ(name.GetText(), "nadia") << "a disabled panel follows nothing";
    ProfilePanel::AccountService() = nullptr;
    PlayerPanelSources::Characters().reset();
}

TEST_F(PlayerPanelTest, TheAvatarIsTheCataloguesCharacterOrItsDefault) {
    auto catalog = std::make_shared<CharacterCatalog>();
    catalog->AddCharacter(std::make_shared<FeltboxCharacter>("Sami", 3));
    catalog->AddCharacter(std::make_shared<FeltboxCharacter>("Lina", 5));
    PlayerPanelSources::Characters() = catalog;
    panel.SetPlayer(1, "Ann", 5, 0, 1, std::nullopt);
    EXPECT_EQ(panel.avatarImage.Get()->CurrentAvatar().avatarIdentifier, 5);
    // No character has the number 99, so the catalogue's default is used, here the first one
    // added, number 3.
    panel.SetPlayer(1, "Ann", 99, 0, 1, std::nullopt);
    EXPECT_EQ(panel.avatarImage.Get()->CurrentAvatar().avatarIdentifier, 3);
    // The catalogue is shared too; left in place it would change the avatars of later tests.
    PlayerPanelSources::Characters().reset();
}

}  // namespace
}  // namespace oudiro::testsupport
