/*
 * Drives the main menu scene through its centre views, its notification badges, the rating prompt
 * and the coin amount in the header. A test changes the menu or the data behind it, advances the
 * engine with steps, then reads what the scene shows, since swaps, popups and animations finish on
 * later steps. The first two fixtures enter the menu in their constructors, while the header
 * fixture leaves that to its test so that the test can choose the balance. The device clock and
 * the store environment are set through static functions, so whoever sets one also takes it out
 * again.
 */
#include "MenuSceneFixture.h"
#include "account/ContactViews.h"
#include "appservices/NetworkTime.h"
#include "store/CurrencyPanel.h"
#include "store/ShellStoreEnvironment.h"
#include "views/MobileDeviceShortcuts.h"
#include "visuals/CardBackConfig.h"

namespace oudiro::menutest {
namespace {

// Enters the menu before the test body runs, so the tests start from a menu already on screen.
class CenterViewTest : public MenuFixture {
protected:
    CenterViewTest() { EnterMenu(); }
};

TEST_F(CenterViewTest, TheMenuStartsOnThePlayButtonsAndTheSameTypeChangesNothing) {
    ASSERT_NE(Center<TrixMainMenuButtonsView>(), nullptr);
    menu().ShowCenterView<TrixVenuesView>();
    Step();
    TrixVenuesView* list = Center<TrixVenuesView>();
    ASSERT_NE(list, nullptr);
    int calls = 0;
    // The callback would count a set-up of the view. It stays at 0 because the requested type is
    // already in the centre, so the request ends without touching the list.
    menu().ShowCenterView<TrixVenuesView>([&](TrixVenuesView&) { ++calls; });
    Step();
    EXPECT_EQ(calls, 0);
    // The same pointer as before shows that the list was kept and not rebuilt.
    EXPECT_EQ(Center<TrixVenuesView>(), list);
}

TEST_F(CenterViewTest, ReplacingAPageNeverShowsThePlayButtonsButHidingOneBringsThemBack) {
    Tap(Center<TrixMainMenuButtonsView>()->singleplayerButton.Get()->Object().Path());
    Step();
    ASSERT_NE(Center<TrixSinglePlayerSelectionView>(), nullptr);
    // Lets the first swap settle, so that the next request replaces a page that is fully in place.
    Step(5);
    // The contact button of the bar replaces the choice: no play buttons in between.
    nav().ShowContactUs();
    // Read before any step, then again after one, so that play buttons made for a moment during
    // the swap would be noticed too.
    EXPECT_EQ(CountInScene<TrixMainMenuButtonsView>(), 0u);
    Step();
    EXPECT_NE(Center<ContactUsViewV2>(), nullptr);
    EXPECT_EQ(CountInScene<TrixMainMenuButtonsView>(), 0u);
    EXPECT_FALSE(menu().isSwappingCenterViews);
    // The venue list hidden by the back key brings the play buttons back.
    menu().ShowCenterView<TrixVenuesView>();
    Step(3);
    ASSERT_NE(Center<TrixVenuesView>(), nullptr);
    Key(KeyCode::Escape);
    Step(3);
    EXPECT_NE(Center<TrixMainMenuButtonsView>(), nullptr);
    // Exactly one: the hide must bring the buttons back once, not once for each swap made earlier
    // in the test.
    EXPECT_EQ(CountInScene<TrixMainMenuButtonsView>(), 1u);
}

TEST_F(CenterViewTest, LeavingTheMenuFromAPageMakesNoNewPlayButtons) {
    menu().ShowCenterView<TrixSinglePlayerSelectionView>();
    Step(3);
    // The scene change ends this scene's life, so it is watched through a weak reference instead
    // of a plain pointer.
    WeakRef<TrixMainMenuScene> scene = MakeWeak(&menu());
    Views::ShowScene<SplashScene>();
    // The old scene must still exist right after the change is requested, otherwise there would be
    // nothing to search.
    ASSERT_NE(scene.Get(), nullptr);
    std::size_t buttons = 0;
    // The search includes inactive children. A view already marked for destruction can still be
    // found, so it is left out and the count covers just the buttons that would stay.
    for (auto* b : scene.Get()->Object().GetComponentsInChildren<TrixMainMenuButtonsView>(true))
        if (!b->IsDestroyRequested()) ++buttons;
    EXPECT_EQ(buttons, 0u);
    Step(30);
}

// Fixes the clock and turns the announcement popups on before the menu is entered, so the menu
// sees both from its first step.
class BadgeTest : public MenuFixture {
protected:
    DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
    BadgeTest() {
        // The clock function reads a member of this fixture through the captured pointer, so it
        // must be removed before the fixture is gone.
        NetworkTime::SetDeviceClock([this] { return now; });
        remote->values["autoShowAnnouncements"] = true;
        EnterMenu();
    }
    // Without this the clock would keep calling into a destroyed fixture.
    ~BadgeTest() override { NetworkTime::SetDeviceClock(nullptr); }

    // Builds an announcement whose window is given in seconds relative to a moment. An offset of
    // -1 for the end puts it one second before that moment, and an empty offset leaves that side
    // of the window unset.
    static std::shared_ptr<Announcement> Ann(const std::string& text, bool read,
                                             std::optional<int> fromOffset, std::optional<int> toOffset,
                                             DateTime at) {
        auto a = std::make_shared<Announcement>();
        a->messageEN = text;
        a->isRead = read;
        if (fromOffset)
            a->announceFrom = DateTime{at.ticks + *fromOffset * DateTime::TicksPerSecond, DateTimeKind::Utc};
        if (toOffset)
            a->announceTo = DateTime{at.ticks + *toOffset * DateTime::TicksPerSecond, DateTimeKind::Utc};
        return a;
    }
    // The reference is used unchecked, so the menu that owns the badge must still be alive.
    int Badge(const WeakRef<NotificationBadge>& b) const { return b.Get()->Count(); }
};

// Popups and badge filter differently. Popups take the unread announcements whose window contains
// the server time, here "first" and "second". The badge counts unread ones whatever their window,
// so "not yet" and "over" are in it from start to end.
TEST_F(BadgeTest, DueUnreadAnnouncementsPopUpInOrderAndTheInboxCountsAnnouncementsAndMessages) {
    const DateTime server = NetworkTime::ServerTime();
    auto list = std::make_shared<AnnouncementList>(AnnouncementList{
        Ann("first", false, std::nullopt, std::nullopt, server),
        Ann("not yet", false, 1, std::nullopt, server),  // starts a second after the server clock
        Ann("over", false, std::nullopt, -1, server),    // ended a second before it
        Ann("read", true, std::nullopt, std::nullopt, server), Ann("second", false, -1, 1, server)});
    auto messages = std::make_shared<InboxMessageList>();
    for (bool read : {false, true, false}) {
        auto m = std::make_shared<InboxMessage>();
        m->isRead(read);
        messages->push_back(m);
    }
    cloud->Messages()->AllMessages().SetCachedObject(messages, false);
    cloud->Announcements()->AllAnnouncements().SetCachedObject(list, false);
    Step();
    // 4 unread announcements and 2 unread messages, before any popup was read.
    EXPECT_EQ(Badge(menu().inboxNotificationBadge), 6);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageText(), "first");
    // The next due one shows once the first is closed.
    Click(*TopPopupView(), "OK");
    Step(30);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageText(), "second");
    // Closing the first popup marked it read, so 6 became 5. The second one still counts while it
    // is open.
    EXPECT_EQ(Badge(menu().inboxNotificationBadge), 5);
    Click(*TopPopupView(), "OK");
    Step(30);
    EXPECT_EQ(OpenPopupCount(), 0u);
    // What remains is "not yet", "over" and the two unread messages.
    EXPECT_EQ(Badge(menu().inboxNotificationBadge), 4);
}

TEST_F(BadgeTest, WithoutTheRemoteSwitchNothingPopsUpButTheBadgeStillCounts) {
    // The constructor has already entered the menu with the switch on, so this passes because the
    // value is looked up when the announcements arrive.
    remote->values["autoShowAnnouncements"] = false;
    const DateTime server = NetworkTime::ServerTime();
    cloud->Announcements()->AllAnnouncements().SetCachedObject(
        std::make_shared<AnnouncementList>(
            AnnouncementList{Ann("a", false, std::nullopt, std::nullopt, server)}),
        false);
    Step();
    EXPECT_EQ(OpenPopupCount(), 0u);
    EXPECT_EQ(Badge(menu().inboxNotificationBadge), 1);
}

TEST_F(BadgeTest, FriendsCountPendingRequestsAndTheShopNewUnpurchasedExistingItems) {
    IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
    AssetCache::InitializeIfNull();
    // The shop badge checks a product against the card backs the game has, so the real
    // configuration is put into the asset cache before the items arrive.
    EngineObject* backs = engine.Templates().Instantiate("ui/config/CardBacks.json");
    ASSERT_NE(backs, nullptr);
    AssetCache::Global()->AddAsset(*backs->GetComponent<CardBackConfig>());
    auto friends = std::make_shared<FriendList>();
    // Two of the four are pending, which gives the friends badge its 2.
    for (const char* status : {"pending", "accepted", "pending", "waiting"}) {
        auto f = std::make_shared<Friend>();
        f->status(FriendStatusFromText(status));
        friends->push_back(f);
    }
    cloud->Friends()->AllFriends().SetCachedObject(friends, false);
    auto item = [](int identifier, bool isNew, bool purchased) {
        auto p = std::make_shared<Product>();
        p->type(ItemType::CardBack);
        p->Identifier = identifier;
        // A product counts as new through its start of availability. Without one, as for item 3,
        // it is not new.
        if (isNew) p->availableFrom = NetworkTime::LocalTime().ToUniversalTime();
        return std::make_shared<StoreItem>(p, purchased);
    };
    auto items = std::make_shared<StoreItems>(StoreItems{
        item(1, true, false),    // counts
        item(2, true, true),     // purchased
        item(3, false, false),   // not new
        item(999, true, false),  // no such card back in the game
    });
    cloud->StoreService()->Items().SetCachedObject(items, false);
    Step();
    EXPECT_EQ(Badge(menu().friendsNotificationBadge), 2);
    EXPECT_EQ(Badge(menu().shopNotificationBadge), 1);
    IStoreEnvironment::Install(nullptr);
}

// The count is read at the start and after the menu has been left and shown again, so the test
// does not tell at which moment in between the try is made.
TEST_F(CenterViewTest, TheRatingPromptWaitsFor300SecondsOfRealTime) {
    EXPECT_EQ(ratingTries, 0);
    // Waits on real time, not game time, and goes one second past the limit. The 400 ends the wait
    // if the clock does not get there.
    StepUntil([&] { return engine.RealTimeSinceStartup() > 301; }, 400);
    Views::ShowScene<SplashScene>();
    Step(30);
    FeltboxSceneUtility::ShowMainMenuScene(true);
    ASSERT_TRUE(StepUntil([&] { return Views::IsCurrentSceneOfType<TrixMainMenuScene>(); }, 2));
    Step(30);
    EXPECT_EQ(ratingTries, 1);
}

}  // namespace
}  // namespace oudiro::menutest

namespace oudiro::menutest {
namespace {

// Installs the store environment before the test enters the menu and removes it when the test
// ends.
class HeaderCoinsTest : public MenuFixture {
protected:
    HeaderCoinsTest() { IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>()); }
    ~HeaderCoinsTest() override { IStoreEnvironment::Install(nullptr); }
    std::string Amount() const {
        EngineObject* label = menu().Object().FindChild("Header/Online/Coins/Amount");
        // A missing label gives a text that matches no amount, so the comparison fails with a
        // readable message instead of a null access.
        return label ? label->GetComponent<Text>()->GetText() : "(no label)";
    }
};

TEST_F(HeaderCoinsTest, TheHeaderShowsTheBalanceAndCountsToEachChange) {
    EnterMenu(5000);
    // The expected text comes from the game's own formatter, so a change of number format does not
    // break the test.
    EXPECT_EQ(Amount(), TextNumberAnimator::Format(5000, std::nullopt, false, false));
    auto balance = account().currentProfile()->balance;
    // One change down by 100 and one up by 7600, so the count is tried in both directions.
    for (int coins : {4900, 12500}) {
        balance->coins = coins;
        // The field is written directly, so the test raises the change event itself to tell its
        // listeners.
        balance->OnChanged.Invoke();
        const double from = engine.GameTime();
        // Waits half a second longer than the count lasts, measured in game time, so the final
        // number is read and not one on the way to it.
        StepUntil([&] { return engine.GameTime() - from > CurrencyPanel::CountDuration + 0.5; }, 5);
        EXPECT_EQ(Amount(), TextNumberAnimator::Format(coins, std::nullopt, false, false));
    }
}

}  // namespace
}  // namespace oudiro::menutest
