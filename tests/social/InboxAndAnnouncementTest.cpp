/*
 * Drives the inbox, announcement and gift popups in a running test client and checks what the
 * player would see and what the client sends. A typical test puts data into a cache or straight
 * onto a popup, steps frames so the popup can build itself, then reads its objects and the
 * requests recorded by the fakes. The plain fixtures log in, and the refund and store ones add a
 * fake store environment with its own HTTP client. That environment is installed globally, so it
 * goes in before a popup opens and comes out when the test ends.
 */
#include "../store/StoreFixture.h"
#include "SocialTestSupport.h"
#include "appservices/NetworkTime.h"
#include "cloud/social/MessagesService.h"
#include "social/AnnouncementPopup.h"
#include "social/GiftPopup.h"
#include "social/InboxPopup.h"
#include "store/StoreSections.h"

namespace oudiro::socialtest {
namespace {

constexpr std::int64_t Hour = 3600;
// The server's clock in these tests: 2026-12-29 12:00 UTC.
const DateTime Now = DateTime::FromUnixSeconds(1798545600);

// Pins the device clock and the server time to the same moment, so message ages and countdowns
// come out the same on each run. The device clock is set through a static function and would
// outlast the fixture, hence the reset in the destructor.
class InboxTest : public SocialFixture {
protected:
    InboxTest() {
        LogIn();
        NetworkTime::SetDeviceClock([] { return Now; });
        NetworkTime::SetServerTime(Now);
    }
    ~InboxTest() override { NetworkTime::SetDeviceClock(nullptr); }

    // Builds a message whose age counts back from Now: hoursAgo 3 gives 09:00 UTC of the same day,
    // and 30 gives 06:00 UTC of the day before. The static counter gives each message its own URL,
    // even across tests in one process.
    static std::shared_ptr<InboxMessage> Message(const std::string& type, std::int64_t hoursAgo,
                                                 const std::string& kind = {},
                                                 const std::string& subType = {}, int value = 0) {
        static int n = 0;
        auto m = std::make_shared<InboxMessage>();
        m->typeName = type;
        m->messagetext = "Inbox/" + type;
        m->messageURL = "https://staging.api.oudiro.net/api/inbox/" + std::to_string(++n) + "/";
        m->createdAt = DateTime::FromUnixSeconds(Now.ToUnixSeconds() - hoursAgo * Hour);
        m->details = std::make_shared<InboxMessage::MessageWPGtJson>();
        m->details->type = kind;
        m->details->subType = subType;
        m->details->value = value;
        return m;
    }
    // Fills the message cache before showing the popup, so the cells come from this list. The list
    // is copied but its messages are shared pointers, which lets a test see changes such as isRead
    // on the objects it made. The two frames give the popup time to build its cells.
    InboxPopup& Open(const InboxMessageList& list) {
        cloud->Messages()->AllMessages().SetCachedObject(std::make_shared<InboxMessageList>(list), false);
        InboxPopup& popup = View::ShowPopup<InboxPopup>();
        Step(2);
        return popup;
    }
    // Collects the components of type T from the direct children of the grid, in child order, so
    // an index such as cells[0] means the first cell of that type. Children of another type are
    // skipped, and whether a child is active is not looked at.
    template <class T>
    static std::vector<T*> Cells(InboxPopup& popup) {
        std::vector<T*> out;
        EngineObject* grid = popup.cellsGrid.Get();
        for (std::size_t i = 0; i < grid->ChildCount(); ++i)
            if (auto* c = grid->GetChild(i)->GetComponent<T>()) out.push_back(c);
        return out;
    }
    // A reference to a missing object counts as not shown, so a false result does not prove that
    // the object exists.
    static bool Shown(const WeakRef<EngineObject>& o) { return o.Get() && o->ActiveSelf(); }
    // A missing label reads as an empty string, the same as a label without text.
    static std::string Text(const WeakRef<oudiro::Text>& t) { return t.Get() ? t->GetText() : std::string(); }
};

TEST_F(InboxTest, PunishmentsGroupByDayTypeAndSubTypeAndShowTheirParts) {
    // The messages at 11:00 and 09:00 on the 29th share day, type and sub type and become one cell
    // with an XP and a coin part. The warning and the message from the 28th get a cell each, which
    // makes three punishment cells and one admin cell out of five messages.
    const InboxMessageList list = {
        Message("Punishment", 1, "XP", "PERCENTAGE", 10),
        Message("Direct Message", 2),                              // does not break the group
        Message("Punishment", 3, "COINS", "PERCENTAGE", 5),        // same day, type and sub type: joins
        Message("PunishmentWarning", 4, "GEMS", "PERCENTAGE", 7),  // a warning: its own cell
        Message("Punishment", 30, "XP", "PERCENTAGE", 2),          // another day
    };
    InboxPopup& popup = Open(list);
    auto cells = Cells<InboxWarningPunishmentCell>(popup);
    ASSERT_EQ(cells.size(), 3u);
    // The message holds a plain 10, and the cell adds the minus and the percent sign.
    EXPECT_EQ(Text(cells[0]->xpValue), "-10%");
    EXPECT_TRUE(Shown(cells[0]->xpPanel));
    EXPECT_EQ(Text(cells[0]->coinValue), "-5%");
    EXPECT_TRUE(Shown(cells[0]->coinPanel));
    EXPECT_FALSE(Shown(cells[0]->gemsPanel));
    EXPECT_TRUE(Shown(cells[1]->gemsPanel));
    EXPECT_FALSE(Shown(cells[1]->xpPanel));
    EXPECT_EQ(Cells<InboxAdminMessageCell>(popup).size(), 1u);
    EXPECT_FALSE(Shown(popup.noMessagesCell));
    EXPECT_FALSE(Shown(popup.loadingMessagesCell));
}

TEST_F(InboxTest, TimedPunishmentsCountDownOrHaveEndedAndAWarningShowsItsHours) {
    // A timed punishment ends at its creation time plus value hours. The first was made one hour
    // ago for three hours and has two left; the second was made 30 hours ago for 24 and ended six
    // hours ago.
    const InboxMessageList list = {
        Message("Punishment", 1, "MULTIPLAYER", "TIMED", 3),  // ends in two hours
        Message("Punishment", 30, "ACCOUNT", "TIMED", 24),    // ended six hours ago
        Message("PunishmentWarning", 2, "ACCOUNT", "TIMED", 24),
    };
    InboxPopup& popup = Open(list);
    auto cells = Cells<InboxWarningPunishmentCell>(popup);
    ASSERT_EQ(cells.size(), 3u);
    // The prefix below leaves the last digit open, so 01:59:50 to 01:59:59 pass and the test does
    // not hang on the exact second at which the label was last written.
    EXPECT_TRUE(cells[0]->blockTime->Object().ActiveSelf());
    // Two hours left, counting down in digits.
    EXPECT_EQ(Text(cells[0]->blockTime).rfind("01:59:5", 0), 0u) << Text(cells[0]->blockTime);
    EXPECT_EQ(Text(cells[0]->blockLabel), "multiplayer_blocked");
    EXPECT_FALSE(cells[1]->blockTime->Object().ActiveSelf());
    EXPECT_EQ(Text(cells[1]->blockLabel), "PunishmentEnded");
    // A warning shows its full length and no countdown: the message is two hours old, yet the text
    // says 24 and not 22.
    EXPECT_EQ(Text(cells[2]->blockTime), "24 Hours");  // no leading blank
    // Compared with the sprites held by the cell itself, so the test checks the choice between the
    // two and does not depend on a certain picture.
    EXPECT_EQ(cells[0]->messageImage->sprite, cells[0]->punishmentSprite);
    EXPECT_EQ(cells[2]->messageImage->sprite, cells[2]->warningSprite);
}

TEST_F(InboxTest, OpeningMarksReadExceptForASuperUserAndFiltersSplitTheCells) {
    auto gift = Message("CoinGift", 1);
    gift->details->coins = 50;
    const InboxMessageList list = {gift, Message("Direct Message", 2), Message("Punishment", 3, "XP", "", 1)};
    // LogIn runs again after each change of the flag, so the inbox is opened under a login made
    // with the new value. The super user goes first because the same message objects are used
    // again and must still be unread for the second half.
    account().isSuperUser = true;
    LogIn();
    {
        InboxPopup& popup = Open(list);
        Step(4);
        EXPECT_EQ(CountSent(HttpMethod::Patch, "api/inbox/"), 0u);
        EXPECT_FALSE(list[1]->isRead());
        // The first inbox is hidden and given frames to go away before the second one opens over
        // the same messages.
        popup.Hide();
        Step(30);
    }
    account().isSuperUser = false;
    LogIn();
    InboxPopup& popup = Open(list);
    Step(4);
    EXPECT_EQ(CountSent(HttpMethod::Patch, "api/inbox/"), 3u);
    EXPECT_TRUE(list[1]->isRead());
    EXPECT_FALSE(list[0]->isRead());  // a gift is read once claimed

    auto gifts = Cells<InboxGiftCell>(popup);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_TRUE(Shown(gifts[0]->coinsPanel));
    EXPECT_FALSE(Shown(gifts[0]->gemsPanel));
    popup.filterFriendsToggle->SetIsOn(true);
    EXPECT_TRUE(gifts[0]->Object().ActiveSelf());
    for (auto* c : Cells<InboxAdminMessageCell>(popup)) EXPECT_FALSE(c->Object().ActiveSelf());
    // The friends filter is not switched off by the test. Turning on the admin filter must by
    // itself replace it, or the gift would stay visible here.
    popup.filterAdminToggle->SetIsOn(true);
    EXPECT_FALSE(gifts[0]->Object().ActiveSelf());
    for (auto* c : Cells<InboxWarningPunishmentCell>(popup)) EXPECT_TRUE(c->Object().ActiveSelf());
}

// An empty list is still a loaded list: the popup has an answer and shows the cell for no
// messages.
TEST_F(InboxTest, AnEmptyInboxSaysSo) {
    InboxPopup& popup = Open({});
    EXPECT_TRUE(Shown(popup.noMessagesCell));
}

class AnnouncementTest : public SocialFixture {
protected:
    AnnouncementTest() { LogIn(); }
};

TEST_F(AnnouncementTest, APictureOnlyForALinkOfMoreThanTwoCharactersAndAnyHideMarksRead) {
    // The lengths 0, 2 and 3 lie around the limit: two characters still count as no link, and
    // three are enough for a picture.
    struct Case {
        std::string link;
        bool picture;
    };
    for (const Case& c : std::vector<Case>{{"", false}, {"ab", false}, {"abc", true}}) {
        SCOPED_TRACE(c.link);
        // A new announcement for each case, because hiding the popup marks it read and the check
        // for unread further down would fail on the next pass.
        auto a = std::make_shared<Announcement>();
        a->titleEN = "News <b>bold</b>";
        a->messageEN = "Hello";
        a->linkURL = c.link;
        a->url = "https://staging.api.oudiro.net/api/announcements/1/";
        auto& popup = View::ShowPopup<AnnouncementPopup>();
        popup.SetAnnouncement(a);
        EXPECT_EQ(popup.rawImage->Object().ActiveSelf(), c.picture);
        EXPECT_FALSE(a->isRead);
        // Closed by the backdrop, the back key or a button: every road is a hide.
        View::HideAllPopups();
        EXPECT_TRUE(a->isRead);  // at once, before any answer
        // Lets the hidden popup finish before the next case shows its own.
        Step(30);
    }
}

TEST_F(AnnouncementTest, AnInboxMessageIsTitledMessageWithoutAPicture) {
    auto m = std::make_shared<InboxMessage>();
    m->typeName = "Direct Message";
    m->messagetext = "Hi";
    m->messageURL = "https://staging.api.oudiro.net/api/inbox/5/";
    auto& popup = View::ShowPopup<AnnouncementPopup>();
    // The popup takes an inbox message as well as an announcement. The title is the fixed word
    // Message and not the type name Direct Message, and there is no link to load a picture from.
    popup.SetMessage(m);
    EXPECT_EQ(popup.title->GetText(), "Message");
    EXPECT_FALSE(popup.rawImage->Object().ActiveSelf());
    popup.Hide();
    Step(2);
    EXPECT_TRUE(m->isRead());
    // Exactly one request: hiding marks the message read a single time.
    EXPECT_EQ(CountSent(HttpMethod::Patch, "api/inbox/5"), 1u);
}

}  // namespace
}  // namespace oudiro::socialtest

namespace oudiro::socialtest {
namespace {

// Runs the claim twice on one gift, first against a failing server and then against a working one.
// The failure must leave the gift claimable, otherwise the second half would have no button to
// press.
TEST_F(InboxTest, AClaimHidesItsButtonAndAFailedOneSaysSo) {
    auto gift = Message("GemGift", 1);
    gift->details->gems = 3;
    // One action with default fields, of which the type and the URL are filled in below.
    gift->actions = std::vector<InboxMessageAction>(1);
    (*gift->actions)[0].type = InboxMessageAction::Type::claim;
    (*gift->actions)[0].url = "api/inbox/claim/1/";
    InboxPopup& popup = Open({gift});
    auto cells = Cells<InboxGiftCell>(popup);
    ASSERT_EQ(cells.size(), 1u);
    InboxGiftCell& cell = *cells[0];
    EXPECT_FALSE(Shown(cell.coinsPanel));
    EXPECT_TRUE(Shown(cell.gemsPanel));

    // The route is set before the click, so the claim request meets the 500 answer.
    backend->Route(HttpMethod::Patch, "claim", 500, "{}");
    cell.claimButton->onClick.Invoke();
    Step(4);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "claim_failed");
    EXPECT_TRUE(cell.claimButton->Object().ActiveSelf());
    // This closes the inbox along with the error popup. It is shown again without filling the
    // cache, so it works from the same gift object.
    View::HideAllPopups();
    View::ShowPopup<InboxPopup>();  // the inbox again, as the player would reopen it
    Step(30);

    // The inbox shown last is at the back of the popup list. Its cell is looked up anew because
    // the earlier cell belongs to the popup that was closed.
    InboxPopup& again = *dynamic_cast<InboxPopup*>(View::popups().back());
    InboxGiftCell& fresh = *Cells<InboxGiftCell>(again)[0];
    // Same method and same pattern as the earlier route, so the test relies on the later one
    // taking its place.
    backend->Route(HttpMethod::Patch, "claim", 200, "{}");
    fresh.claimButton->onClick.Invoke();
    Step(6);
    EXPECT_FALSE(fresh.claimButton->Object().ActiveSelf());
    // Seen on the test's own object, since the inbox holds pointers to it and not copies.
    EXPECT_TRUE(gift->isActionProcessed);
}

// The refund cell of the inbox over the store's rules: shown on top while a retired background is
// owned; its button collects the refund, hides the cell and refreshes the profile.
class InboxRefundTest : public InboxTest {
protected:
    // The order of these members matters: each initializer below uses members above it, and C++
    // builds them in the order of declaration. Refund calls are recorded by this client, while
    // profile requests are counted on the backend of the base fixture.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};
    test::FakeEconomyAccount economy;
    StoreService store{provider, economy, APIOwner::Client};
    std::shared_ptr<test::FakeStoreEnvironment> env =
        std::make_shared<test::FakeStoreEnvironment>(provider, store, economy);

    InboxRefundTest() {
        provider.CurrentAPIServerUrl = "https://backend.test/";
        provider.CurrentApp = CloudUrls::App::Trix;
        IStoreEnvironment::Install(env);
    }
    // The body of a destructor runs before the members are destroyed, so the global environment is
    // taken out while the store and the economy behind it still exist.
    ~InboxRefundTest() override { IStoreEnvironment::Install(nullptr); }
    // Makes the profile and the store agree on what is owned: the product IDs go into the profile
    // and the items into the store's cache. The old products are cleared first, so repeated calls
    // do not add up. The items are moved away at the end, after the loop has read them.
    void Own(std::vector<std::shared_ptr<StoreItem>> items) {
        economy.CurrentProfile()->products.clear();
        for (const auto& item : items)
            economy.CurrentProfile()->products.push_back(item->productRecord()->productID());
        store.Items().SetCachedObject(std::make_shared<StoreItems>(std::move(items)), false);
    }
    // Counts the requests with "profile" in their URL, each match adding one. Earlier traffic is
    // included, so compare two readings and do not rely on a single total.
    std::size_t ProfileFetches() const {
        std::size_t n = 0;
        for (const auto& s : backend->SentRequests()) n += s.url.find("profile") != std::string::npos;
        return n;
    }
};

TEST_F(InboxRefundTest, OnlyARetiredBackgroundOffersTheRefund) {
    const struct {
        int32_t background;
        bool offered;
    } cases[] = {{19, true}, {3, true}, {20, false}, {41, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        // The card back is owned in each case and gives no offer by itself, as the cases 20 and 41
        // show. The background alone decides.
        Own({test::MakeItem(ItemType::CardBack, 2, 0, 0, true),
             test::MakeItem(ItemType::Background, c.background, 100, 0, true)});
        InboxPopup& popup = Open({});
        EXPECT_EQ(Shown(popup.inboxRefundCell), c.offered);
        EXPECT_EQ(Shown(popup.noMessagesCell), !c.offered) << "the refund cell alone is not an empty inbox";
        if (c.offered) {
            // Index 0 places the cell before its siblings, at the top of the list.
            EXPECT_EQ(popup.inboxRefundCell->GetSiblingIndex(), 0);
        }
        popup.Hide();
        Step(30);
    }
}

TEST_F(InboxRefundTest, TheRefundHidesTheCellAndRefreshesTheProfileAndAFailureSaysSo) {
    Own({test::MakeItem(ItemType::Background, 19, 100, 0, true)});
    InboxPopup& popup = Open({Message("Direct Message", 2)});
    ASSERT_TRUE(Shown(popup.inboxRefundCell));
    popup.inboxRefundButton->onClick.Invoke();
    // The fake client holds the request until the test answers it. That leaves a moment in which
    // the loading display can be checked as shown but not yet hidden.
    ASSERT_TRUE(StepUntil([&] { return !http->sent.empty(); }, 5));
    EXPECT_NE(http->sent.back().request.url.find("refund-backgrounds/"), std::string::npos);
    EXPECT_EQ(env->loadingShown, 1);
    http->Answer(http->sent.back().id, FakeHttpClient::Reply(500, "{}"));
    ASSERT_TRUE(StepUntil([&] { return env->loadingHidden == 1; }, 10));
    ASSERT_FALSE(env->popups.empty());
    EXPECT_EQ(env->popups.back().messageKey, "RefundFailed");
    EXPECT_TRUE(Shown(popup.inboxRefundCell)) << "a failed refund keeps the offer";

    // Read just before the second click, so that the refresh after a successful refund shows up as
    // a rise over this number.
    const std::size_t fetches = ProfileFetches();
    popup.inboxRefundButton->onClick.Invoke();
    // Waiting for the second request makes sure that back() is the new one and not the failed one
    // already answered.
    ASSERT_TRUE(StepUntil([&] { return http->sent.size() == 2; }, 5));
    http->Answer(http->sent.back().id, FakeHttpClient::Reply(200, "{}"));
    ASSERT_TRUE(StepUntil([&] { return !Shown(popup.inboxRefundCell); }, 10));
    // The one popup counted here is the RefundFailed from the first try.
    EXPECT_EQ(env->popups.size(), 1u) << "success shows nothing";
    ASSERT_TRUE(StepUntil([&] { return ProfileFetches() > fetches; }, 10));
}

class GiftTest : public SocialFixture {
protected:
    // Entering the matchmaker matters because the gift notice goes to the friend as a relayed
    // event, which the tests read from there.
    GiftTest() {
        LogIn();
        EnterMatchmaker();
    }
};

TEST_F(GiftTest, AGiftIsToldToTheFriendOnlyWhenThePurchaseSucceeds) {
    auto& popup = View::ShowPopup<GiftPopup>();
    auto nour = MakeFriend(9, "Nour");
    popup.Init(false, true, nour);
    Step(2);
    EXPECT_TRUE(popup.giftLabel->Object().ActiveSelf());
    EXPECT_FALSE(popup.shopLabel->Object().ActiveSelf());
    EXPECT_FALSE(popup.coinIAPTemplate->ActiveSelf());
    EXPECT_TRUE(popup.gemIAPTemplate->ActiveSelf());
    Package package;
    // The purchase result is raised directly on the store's event, so no purchase has to run.
    // Failed and cancelled must relay nothing, which keeps the later count at exactly one.
    for (PurchaseStatus s : {PurchaseStatus::Failed, PurchaseStatus::Cancelled})
        popup.gemStore->OnGemPurchaseCompleted.Invoke(package, nour, s);
    EXPECT_TRUE(matchmaker().relayedEvents.empty());
    popup.gemStore->OnGemPurchaseCompleted.Invoke(package, nour, PurchaseStatus::Succeeded);
    ASSERT_EQ(matchmaker().relayedEvents.size(), 1u);
    EXPECT_EQ(matchmaker().relayedEvents[0], std::make_pair(FeltboxEvent::FriendSentGift, 9));
}

TEST_F(GiftTest, TheCoinGiftShowsTheUserNameAndClosesWhateverThePurchaseGave) {
    auto guest = MakeFriend(12, "0a1b2c3d");
    guest->user->isGuest = true;
    auto& popup = View::ShowPopup<GiftPopupV2>();
    popup.Initialize(guest);
    // A guest is still shown by user name. The check looks for the name inside the text, so the
    // label may hold other words around it.
    EXPECT_NE(popup.targetUserName->GetText().find("0a1b2c3d"), std::string::npos);
    EXPECT_EQ(popup.iapStoreView->friendToGift, guest);
    ASSERT_TRUE(popup.iapStoreView->onPurchaseComplete);
    // A cancelled purchase is the case in which staying open might be expected, and the popup
    // closes all the same.
    popup.iapStoreView->onPurchaseComplete(PurchaseStatus::Cancelled);
    Step(30);
    EXPECT_TRUE(View::popups().empty());
}

// The gift popups hold the store's own sections: the packages fill their cells and a tap buys
// for the friend.
class GiftStoreTest : public GiftTest {
protected:
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};
    test::FakeEconomyAccount economy;
    StoreService store{provider, economy, APIOwner::Client};
    std::shared_ptr<test::FakeStoreEnvironment> env =
        std::make_shared<test::FakeStoreEnvironment>(provider, store, economy);

    GiftStoreTest() {
        // Two packages, one with 1000 coins and one with 50 gems. Their numbers 101 and 201 are
        // the keys of the products below, which is how a package finds its store price.
        env->packages = std::make_unique<CloudCachedObject<Packages>>();
        env->packages->SetCachedObject(
            std::make_shared<Packages>(Packages{{"", "small", 1000, 0, "0.99", "trix", 101, ""},
                                                {"", "gems", 0, 50, "1.99", "trix", 201, ""}}),
            false);
        // Written with a comma and a currency sign, unlike the 0.99 of the package, so a test can
        // tell which of the two prices a cell shows.
        env->products["101"] = std::make_shared<test::FakeIAPProduct>("0,99 €");
        env->products["201"] = std::make_shared<test::FakeIAPProduct>("1,99 €");
        IStoreEnvironment::Install(env);
    }
    // The popups go first and get frames to finish, because their store sections work with the
    // environment that is taken out afterwards.
    ~GiftStoreTest() override {
        for (auto* p : View::popups()) p->Hide();
        Step(30);
        IStoreEnvironment::Install(nullptr);
    }
    // Returns a marker for a missing child or text, so a failed check tells a wrong path from an
    // empty label. The child may be a path such as Buy/Price.
    static std::string TextOf(EngineObject& cell, const char* child) {
        EngineObject* o = cell.FindChild(child);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : std::string("<none>");
    }
};

TEST_F(GiftStoreTest, TheCoinGiftSellsTheLegacyPackagesForTheFriend) {
    auto nour = MakeFriend(9, "Nour");
    auto& popup = View::ShowPopup<GiftPopupV2>();
    // A frame passes before the friend is given, so the section has started without one and has to
    // take the friend over later.
    Step();
    auto* section = popup.iapStoreObject->GetComponent<LegacyIAPStoreSection>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(popup.iapStoreView, &section->model);
    popup.Initialize(nour);
    Step(2);
    ASSERT_TRUE(popup.iapStoreObject->ActiveInHierarchy());
    EngineObject& first = *popup.iapStoreObject->FindChild("Cells/Cell0");
    EXPECT_EQ(TextOf(first, "Coins"), "1000");
    EXPECT_EQ(TextOf(first, "Buy/Price"), "<sprite name=Shop>0,99 €");
    ASSERT_GE(section->model.iapCells.size(), 2u);
    EXPECT_EQ(section->model.iapCells[0].giftTargetUser, nour) << "loaded again once the friend is known";
    // The tap goes through the real input path at the middle of the button, so the button must be
    // laid out and reachable, not just present.
    TapAt(CentreOf(*first.FindChild("Buy")));
    Step();
    ASSERT_EQ(env->purchasedItems.size(), 1u);
    EXPECT_EQ(static_cast<int>(env->purchasedItems[0]), 101);
    // Calls the stored completion as the shop would. Success with a friend sends one notice to
    // user 9 and then closes the popup.
    env->purchases[0]("p1", PurchaseStatus::Succeeded, nour);
    EXPECT_EQ(env->giftNotices, std::vector<int32_t>{9});
    ASSERT_TRUE(StepUntil([] { return View::popups().empty(); }, 30));
}

TEST_F(GiftStoreTest, TheGemGiftListsThePackagesInTheStoresSection) {
    auto nour = MakeFriend(9, "Nour");
    auto& popup = View::ShowPopup<GiftPopup>();
    Step();
    auto* gems = popup.gemIAPTemplate->GetComponent<IAPStoreSection>();
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(popup.gemStore, &gems->model);
    popup.Init(false, true, nour);
    Step(3);
    const auto cells = gems->ShownCells();
    ASSERT_EQ(cells.size(), 2u);
    // The second cell belongs to package 201 and shows the product's price, not the 1.99 of the
    // package.
    EXPECT_EQ(cells[1]->itemPrice.Get()->GetText(), "1,99 €");
    // Without a friend the coin store shows the conversions of the store service.
    store.GemToCoinConversionsObject().SetCachedObject(
        std::make_shared<GemToCoinConversions>(GemToCoinConversions{{10, 1000, 1}}), false);
    auto* coins = popup.coinIAPTemplate->GetComponent<IAPStoreSection>();
    ASSERT_NE(coins, nullptr);
    // The same popup is set up a second time, so Init must also undo the first setup: the gem
    // section goes away as the coin section appears.
    popup.Init(true, false, nullptr);
    Step(3);
    EXPECT_TRUE(popup.coinIAPTemplate->ActiveSelf());
    EXPECT_FALSE(popup.gemIAPTemplate->ActiveSelf());
    ASSERT_EQ(coins->ShownCells().size(), 1u);
    EXPECT_EQ(coins->ShownCells()[0]->itemTitle.Get()->GetText(), "IAP/Coins1");
}

}  // namespace
}  // namespace oudiro::socialtest
