/*
 * Drives the coin notification strip through simulated frames and checks what it shows and when.
 * The fixture registers a cloud service with a signed-in profile, builds the strip's object tree
 * by hand and wires it into the view. Tests either raise the account's coin event or show a
 * notification directly; both end up in the view's queue, which switches the strip on, plays its
 * cards in order and switches it off again. Times are read from the engine's game clock, so they
 * advance only when a test steps. The last test covers the two small unread-count widgets.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cloud/ICloudService.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "support/FakeBackend.h"
#include "support/ScreenTest.h"
#include "widgets/NotificationBadge.h"
#include "widgets/NotificationView.h"
#include "widgets/UnreadNotificationsCounter.h"

namespace oudiro::testsupport {
namespace {

// Pairs the object's address with its watch token, the two parts the coin view's object references
// are built from.
WeakRef<EngineObject> Ref(EngineObject& o) {
    return WeakRef<EngineObject>(&o, o.Watch());
}

// The strip above the top of the screen with its coin card: a window with the balance, ten
// coins, a source icon and a path of three points, over a signed-in account.
class NotificationViewTest : public ScreenTest {
protected:
    std::shared_ptr<TrixCloudService> cloud =
        std::make_shared<TrixCloudService>(std::make_shared<FakeBackend>());
    std::shared_ptr<Profile> profile = std::make_shared<Profile>("Layla");
    // Members initialise in declaration order, so each parent has to stand above the objects
    // created under it: canvas, strip, card, then the card's children.
    EngineObject& canvas = Make("Canvas");
    EngineObject& strip = Make("Notifications", &canvas);
    EngineObject& card = Make("CoinCard", &strip);
    EngineObject& window = Make("Window", &card);
    EngineObject& origin = Make("Origin", &card);
    std::vector<EngineObject*> path;
    std::vector<Image*> coins;
    Text* change = nullptr;
    Text* balance = nullptr;
    NotificationView* view = nullptr;

    // The service is registered and the profile signed in before the view component is added, so
    // the account is in place when the view first runs. The references are then filled in before
    // the closing step, the first frame the view sees with its wiring complete.
    NotificationViewTest() {
        ServiceRegistry::Reset();
        // The registry takes an ILoomworkService, so the pointer is converted to ICloudService
        // first and reaches that base from there.
        ServiceRegistry::RegisterServiceAs<ICloudService>(
            std::shared_ptr<ILoomworkService>(std::static_pointer_cast<ICloudService>(cloud)));
        // CoinsChange writes through this pointer, so the balance must exist before a test uses
        // it.
        profile->balance = std::make_shared<Balance>();
        cloud->Account()->AuthenticateLocally("token", profile);
        canvas.AddComponent<Canvas>();
        strip.Transform().sizeDelta = {1080, 300};
        strip.Transform().anchoredPosition = {0, 300};
        CanvasGroup& stripGroup = strip.AddComponent<CanvasGroup>();
        CanvasGroup& cardGroup = card.AddComponent<CanvasGroup>();
        card.SetActive(false);
        window.Transform().anchoredPosition = {350, 0};
        window.SetActive(false);
        origin.Transform().anchoredPosition = {-400, 0};
        change = &Make("Change", &card).AddComponent<Text>();
        balance = &Make("Balance", &window).AddComponent<Text>();
        view = &strip.AddComponent<NotificationView>();
        view->mainCanvasGroup = MakeWeak(&stripGroup);
        // A reference, so the assignments below land in the view's own coin settings and not in a
        // copy.
        CoinView& c = view->coinView;
        c.mainCanvasGroup = MakeWeak(&cardGroup);
        c.origCoinIcon = Ref(origin);
        c.coinsWindow = Ref(window);
        c.coinsLabel = MakeWeak(change);
        c.currentCoinsLabel = MakeWeak(balance);
        for (Vector2 at : {Vector2{-200, 100}, Vector2{0, 150}, Vector2{300, 0}}) {
            EngineObject& p = Make("Point", &card);
            p.Transform().anchoredPosition = at;
            path.push_back(&p);
            c.coinPath.push_back(Ref(p));
        }
        // Ten icons, all off at the start; a test can therefore read a coin's active flag as a
        // sign that its flight has begun or ended.
        for (int i = 0; i < 10; ++i) {
            EngineObject& coin = Make("Coin", &card);
            coin.SetActive(false);
            coins.push_back(&coin.AddComponent<Image>());
            c.coinsIcons.push_back(MakeWeak(coins.back()));
        }
        Step();
    }
    // The registry is shared by the whole process; clearing it keeps this account from reaching
    // the next test.
    ~NotificationViewTest() override { ServiceRegistry::Reset(); }
    EngineObject& Make(const char* name, EngineObject* parent = nullptr) {
        return engine.GetScene().CreateObject(name, parent);
    }
    static Vector2 World(const EngineObject& o) { return o.Transform().WorldPosition(); }
    // Half a unit of slack, since a moving coin is sampled once a frame and may not be caught
    // exactly on a point.
    static bool Near(Vector2 a, Vector2 b) { return (a - b).Magnitude() < 0.5f; }
    // Steps until the condition holds; the game time it first held, relative to `since`.
    double TimeUntil(const std::function<bool()>& condition, double since) {
        // A timeout is recorded as a failure but does not stop the test, so the returned time is
        // then simply the time at which waiting ended.
        EXPECT_TRUE(StepUntil(condition, 20));
        return engine.GameTime() - since;
    }
    // The new balance is stored before the event is raised, because the event carries only the
    // difference. The starting amount shown is new balance minus difference: 1250 - 250 = 1000 for
    // a gain, 700 - (-300) = 1000 for a loss.
    void CoinsChange(int newBalance, int diff) {
        profile->balance->coins = newBalance;
        cloud->Account()->OnProfileCoinsChange().Invoke(diff);
    }
};

TEST_F(NotificationViewTest, AGainFliesTheCoinsFromTheIconAlongThePathAndCountsTheBalance) {
    EXPECT_EQ(NotificationView::instance(), view);
    EXPECT_FALSE(strip.ActiveSelf());
    CoinsChange(1250, 250);
    // Asserted, not expected: front() on an empty queue would be undefined.
    ASSERT_EQ(view->notifications().size(), 1u);
    const Notifications& queued = view->notifications().front();
    EXPECT_EQ(queued.notificationType, NotificationType::CoinChange);
    EXPECT_EQ(std::any_cast<int>(queued.value), 1000);
    EXPECT_EQ(std::any_cast<int>(queued.value2), 250);
    EXPECT_TRUE(strip.ActiveSelf());
    EXPECT_TRUE(view->isNotificationQueueRunning());

    const double start = engine.GameTime();
    EXPECT_NEAR(TimeUntil([&] { return card.ActiveSelf(); }, start), 0.5, 0.04);
    EXPECT_EQ(change->GetText(), "250");
    EXPECT_EQ(balance->GetText(), "1000");
    Step();
    EXPECT_TRUE(Near(World(coins[9]->Object()), World(origin)));  // the last coin waits 0.9 s at the icon
    // The count starts 0.6 s after the card appears at 0.5 s and, as checked below, reaches its
    // end about one second later, at 2.1 s.
    EXPECT_NEAR(TimeUntil([&] { return balance->GetText() != "1000"; }, start), 1.1, 0.04);
    // A point inside that second, so the label must hold a value strictly between the old and the
    // new balance.
    Step(30);
    const int mid = std::stoi(balance->GetText());
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 1250);
    EXPECT_NEAR(TimeUntil([&] { return Near(World(coins[0]->Object()), World(*path.back())); }, start),
                0.5 + 1.35, 0.05);
    EXPECT_NEAR(TimeUntil([&] { return balance->GetText() == "1250"; }, start), 2.1, 0.05);
    EXPECT_NEAR(TimeUntil([&] { return !coins[0]->Object().ActiveSelf(); }, start), 0.5 + 2.2, 0.05);
    // 0.5 s until the card, 3.5 s for the card with its two trailing waits, 0.3 s before leaving
    // and 0.7 s to slide out: 5.0 s in total.
    EXPECT_NEAR(TimeUntil([&] { return !strip.ActiveSelf(); }, start), 0.5 + 3.5 + 0.3 + 0.7, 0.1);
    EXPECT_FALSE(view->isNotificationQueueRunning());
    EXPECT_NEAR(strip.Transform().anchoredPosition.y, 300, 1e-3);  // back above by its own height
}

// With a negative difference the coins begin at the last path point and travel to the first. Coin
// 5 is checked at the moment coin 0 appears, while it is still waiting its turn at the start of
// the reversed path.
TEST_F(NotificationViewTest, ALossFliesThePathBackwards) {
    CoinsChange(700, -300);
    EXPECT_EQ(std::any_cast<int>(view->notifications().front().value), 1000);
    ASSERT_TRUE(StepUntil([&] { return coins[0]->Object().ActiveSelf(); }));
    EXPECT_EQ(change->GetText(), "-300");
    EXPECT_TRUE(Near(World(coins[5]->Object()), World(*path.back())));
    ASSERT_TRUE(StepUntil([&] { return Near(World(coins[0]->Object()), World(*path.front())); }, 2));
    ASSERT_TRUE(StepUntil([&] { return balance->GetText() == "700"; }, 2));
}

TEST_F(NotificationViewTest, CardsFollowEachOtherWithTheQueuesGaps) {
    // Each card: 2.7 s of its own, 0.4 s after it, 0.4 s after presenting; then the gap. Every
    // wait ends on a frame, so the times may lag by a frame per wait.
    std::vector<double> shown, hidden;
    // Zero stands for "not happened yet"; both are set after a step, when the time since the start
    // is above zero.
    double leaving = 0, added = 0;
    const double start = engine.GameTime();
    Notifications::NewCoinChangeNotification(10, 5).Show();
    Notifications::NewCoinChangeNotification(15, 5).Show();
    bool was = false;
    // The time limit ends the loop if the strip never switches off, so a stuck queue fails the
    // checks below and does not hang.
    while (strip.ActiveSelf() && engine.GameTime() - start < 20) {
        Step();
        const double now = engine.GameTime() - start;
        // The card's state is compared with that of the previous frame, so each appearance and
        // each disappearance is noted once.
        if (card.ActiveSelf() && !was) shown.push_back(now);
        if (!card.ActiveSelf() && was) hidden.push_back(now);
        was = card.ActiveSelf();
        // A card added in the 0.3 s wait before the slide-out is still shown before the view leaves.
        if (added == 0 && hidden.size() == 2 && now >= hidden[1] + 0.8 + 0.1) {
            Notifications::NewCoinChangeNotification(20, 5).Show();
            added = now;
        }
        // The strip also stands above 0.5 while it slides in from 300, so the third card must have
        // been seen before the height can mean leaving.
        if (leaving == 0 && shown.size() == 3 && strip.Transform().anchoredPosition.y > 0.5f) leaving = now;
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(shown[0], 0.5, 0.04);
    EXPECT_NEAR(hidden[0] - shown[0], 2.7, 0.04);
    // The second card was already queued, so the 0.8 s gap between cards applies: 1.6 s in all.
    EXPECT_NEAR(shown[1] - hidden[0], 0.4 + 0.4 + 0.8, 0.1);
    // The third card came during the leaving wait, which runs out as begun and is not replaced by
    // the longer gap: 1.1 s in all.
    EXPECT_NEAR(shown[2] - hidden[1], 0.4 + 0.4 + 0.3, 0.1);
    EXPECT_NEAR(leaving - hidden[2], 0.4 + 0.4 + 0.3, 0.1);
    EXPECT_TRUE(view->notifications().empty());
}

// The kind is taken off the queue without opening the coin card, and the strip is gone before the
// three seconds asked for have passed.
TEST_F(NotificationViewTest, OtherKindsAreConsumedWithoutDisplay) {
    Notifications::NewXPChangeNotification(100, 20, 3).Show();
    EXPECT_EQ(view->notifications().front().keepAliveForSeconds, 3);
    ASSERT_TRUE(StepUntil([&] { return !strip.ActiveSelf(); }));
    EXPECT_FALSE(card.ActiveSelf());
    EXPECT_LT(engine.GameTime(), 3);
    EXPECT_TRUE(view->notifications().empty());
}

TEST_F(NotificationViewTest, BadgesHideAtZeroAndBelow) {
    EngineObject& badgeObject = Make("Badge", &canvas);
    Text& label = Make("Count", &badgeObject).AddComponent<Text>();
    NotificationBadge& badge = badgeObject.AddComponent<NotificationBadge>();
    badge.countLabel = MakeWeak(&label);
    EXPECT_EQ(badge.Count(), -1);
    for (int v : {0, -2}) {
        // Switched on again for each value, so that the hiding seen is the work of this very call.
        badgeObject.SetActive(true);
        badge.Count(v);
        EXPECT_FALSE(badgeObject.ActiveSelf()) << v;
    }
    badge.Count(1);
    EXPECT_TRUE(badgeObject.ActiveSelf());
    EXPECT_EQ(label.GetText(), "1");

    EngineObject& counterObject = Make("Counter", &canvas);
    EngineObject& bubble = Make("Bubble", &counterObject);
    Text& text = Make("Text", &bubble).AddComponent<Text>();
    UnreadNotificationsCounter& counter = counterObject.AddComponent<UnreadNotificationsCounter>();
    counter.counterText = MakeWeak(&text);
    // The last two rows are the edges: a count of 1 hides the bubble and leaves the text at "1",
    // and text that is not a number does the same without being changed.
    struct Case {
        const char* shown;
        bool visible;
        const char* after;
    };
    for (const Case& c :
         {Case{"5", true, "4"}, Case{"2", true, "1"}, Case{"1", false, "1"}, Case{"x", false, "x"}}) {
        bubble.SetActive(true);
        // The counter has no separate number set here; it works from the label's text, so writing
        // the text sets up the case.
        text.SetText(c.shown);
        counter.DecrementCount();
        EXPECT_EQ(bubble.ActiveSelf(), c.visible) << c.shown;
        EXPECT_EQ(text.GetText(), c.after) << c.shown;
    }
    counter.SetUnreadCount(3);
    EXPECT_TRUE(bubble.ActiveSelf());
    EXPECT_EQ(text.GetText(), "3");
    counter.SetUnreadCount(0);
    EXPECT_FALSE(bubble.ActiveSelf());
}

}  // namespace
}  // namespace oudiro::testsupport
