// A player on the whole client (the program's composition on a headless engine) and another on a
// service-only client of ours, against the stand-in backend and the real game server: a friend
// request found by name, accepted on the other side, both lists and the presence following through
// the game server's notices, and a block.

#include <string>
#include <vector>

#include "../netclient/NetClientTestSupport.h"
#include "alltypes/AllTypes.h"
#include "client/ClientApplication.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/PopupView.h"
#include "client/ShellFacades.h"
#include "cloud/account/AccountService.h"
#include "cloud/social/FriendService.h"
#include "engine/HeadlessPlatform.h"
#include "engine/ScreenMetrics.h"
#include "social/FriendsUtilities.h"
#include "social/FriendsView.h"
#include "social/FriendsViewV2.h"
#include "social/SocialTypes.h"
#include "support/ScreenTest.h"
#include "views/View.h"
#include "views/Views.h"

namespace oudiro::clienttest {
namespace {

using Loomwork::View;
using Loomwork::Views;

// A service-only client of ours: its cloud root and network service, outside the registry.
struct BareClient {
    // The cloud is enabled and given its address first, because the network service is then
    // initialised on it.
    explicit BareClient(const std::string& backendUrl) {
        cloud = std::make_shared<TrixCloudService>(std::make_shared<CurlHttpClient>());
        cloud->OnEnableService();
        cloud->CurrentAPIServerUrl = backendUrl;
        cloud->ForceHttps = false;
        cloud->CurrentApp = CloudUrls::App::Trix;
        net = std::make_shared<TestNetworkService>();
        // The same key goes into the other client's options, so both can connect to the one game
        // server.
        net->UdpConnectionKey = UdpKey;
        net->InitializeBare(cloud);
        net->OnEnableService();
    }
    ~BareClient() {
        net->OnDisableService();
        net->Dispose();
    }
    // Declared before the network service, so it is destroyed after the service that was
    // initialised on it.
    std::shared_ptr<TrixCloudService> cloud;
    std::shared_ptr<TestNetworkService> net;
};

class FriendsLoopbackTest : public NetClientFixture {
protected:
    void SetUp() override {
        NetClientFixture::SetUp();
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("social-loopback");
        session.Platform().SetScreen(ScreenMetrics::Of(1080, 1920));
        StartServer();
    }
    void TearDown() override {
        // The application was built on the session's engine, so it goes before the base class
        // tears down.
        app.reset();
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        NetClientFixture::TearDown();
    }
    void OpenClientAs(const servertest::Player& player) {
        // The saved token and id with autoLogin let the application log in by itself. They must be
        // in place before it is constructed, and so must the types its templates name.
        Preferences& p = Preferences::Instance();
        p.autoLogin = true;
        p.cloudToken = player.token;
        p.lastUserID = player.id;
        ClientOptions options;
        options.backendUrl = backend->BaseUrl();
        options.gameServer = HostAddress("127.0.0.1", port);
        options.udpConnectionKey = UdpKey;
        options.facades = std::make_shared<NullShellFacades>();
        RegisterAllTypes();
        RegisterSocialTypes();
        app = std::make_unique<ClientApplication>(session.engine, options);
    }
    static PopupView* TopPopupView() {
        // Searched from the back, so the popup opened last is found first; views of other types
        // are passed over.
        auto open = View::popups();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (auto* p = dynamic_cast<PopupView*>(*it)) return p;
        return nullptr;
    }
    void Answer(const std::string& caption) {
        PopupView* popup = TopPopupView();
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_NE(popup, nullptr);
        PopupButton* b = popup->FindButton(caption);
        ASSERT_NE(b, nullptr) << caption;
        b->buttonObject()->onClick.Invoke();
        Frames(2);
    }
    static PlayerCell* CellOf(FriendsView& view, const std::string& name) {
        // Null when no cell shows the name. Look the cell up again after each wait instead of
        // keeping the pointer, since the page may rebuild its cells when the list changes.
        for (PlayerCell* c : view.ActiveCells())
            if (c->playerInfo && c->playerInfo->userName() == name) return c;
        return nullptr;
    }
    static std::shared_ptr<Friend> EntryOf(IFriendService& friends, const std::string& name) {
        // The list is null until it has been fetched. The entry comes back as a shared pointer, so
        // it stays valid if the list is replaced.
        auto list = friends.AllFriends().value();
        if (!list) return nullptr;
        for (const auto& f : *list)
            if (f && f->userName() == name) return f;
        return nullptr;
    }

    std::unique_ptr<ClientApplication> app;
};

TEST_F(FriendsLoopbackTest, ARequestByNameIsAcceptedOnTheOtherClientAndThenBlocked) {
    const servertest::Player amira = NewPlayer("amira");
    OpenClientAs(amira);
    ASSERT_TRUE(FramesUntil([&] { return Views::IsCurrentSceneOfType<MainMenuScene>(); }));
    // Basel's client stays outside the service registry, which belongs to amira's application.
    NewPlayer("basel");
    BareClient basel(backend->BaseUrl());
    auto login = basel.cloud->AccountService()->LogIn("basel", "secret-pass-1", false, nullptr);
    // Frames are run while basel logs in and connects, so amira's client keeps working in the
    // meantime.
    ASSERT_TRUE(FramesUntil([&] { return login->isFinished; }));
    ASSERT_TRUE(login->isSuccessful);
    basel.net->ConnectToMatchmaker(basel.cloud->AccountService()->currentAccount(),
                                   HostAddress("127.0.0.1", port), Version());
    ASSERT_TRUE(FramesUntil([&] { return basel.net->MatchmakerScope()->IsActive(); }));

    // Amira's friends page: basel found by name and asked.
    EngineObject* page = session.engine.Templates().Instantiate("ui/social/FriendsView.json",
                                                                &Views::currentScene()->Object());
    ASSERT_NE(page, nullptr);
    FriendsView& view = *page->GetComponent<FriendsView>();
    view.Show();
    Frames(5);
    // The game menu's friends page beside it, for its requests badge.
    EngineObject* menuPage = session.engine.Templates().Instantiate("ui/social/FriendsViewV2.json",
                                                                    &Views::currentScene()->Object());
    ASSERT_NE(menuPage, nullptr);
    FriendsViewV2& menuView = *menuPage->GetComponent<FriendsViewV2>();
    menuView.Show();
    Frames(5);
    NotificationBadge& badge = *menuView.pendingFriendsNotificationBadge.Get();
    EXPECT_FALSE(badge.Object().ActiveSelf());

    // Typed with blanks around it and a capital letter, the name must still find basel.
    view.OnSubmitSearch(" Basel ");
    // Both are needed: the search has finished and its result has become a cell.
    ASSERT_TRUE(FramesUntil([&] { return !view.IsSearching() && CellOf(view, "basel"); }));
    PlayerCell* stranger = CellOf(view, "basel");
    EXPECT_TRUE(stranger->addFriendButton->ActiveSelf());
    stranger->OnCellClicked("AddFriend");
    // The click only opens a confirmation; the request goes out on Yes.
    Answer("Yes");
    // The request's notice goes through the game server (it reads the sender's friend records)
    // and makes basel's client fetch his list again.
    IFriendService& baselFriends = *basel.cloud->Friends();
    ASSERT_TRUE(FramesUntil([&] {
        auto e = EntryOf(baselFriends, "amira");
        return e && e->status() == FriendStatus::Pending;
    }));
    // One request, two views of it: the receiver's list has it as Pending, the sender's as
    // Waiting.
    EXPECT_EQ(CellOf(view, "basel")->playerInfo->status(), FriendStatus::Waiting);
    EXPECT_TRUE(badge.Object().ActiveSelf()) << "the sent request counts";
    EXPECT_EQ(badge.countLabel->GetText(), "1");
    int noticesToAmira = 0;
    // Subscribed before the accept, so its notice cannot slip by. It is declared after the counter
    // and so ends before it, as the handler writes to the counter by reference.
    ScopedSubscription amiraNoticed =
        app->Network().MatchmakerScope()->OnFeltboxEventReceived.Add([&](FeltboxEvent ev) {
            if (ev == FeltboxEvent::FriendStatusChanged) ++noticesToAmira;
        });
    bool accepted = false;
    baselFriends.HandleFriendRequest(EntryOf(baselFriends, "amira"), true, [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(FramesUntil([&] { return accepted; }));
    // This client has no friends page, so the notice is sent by hand, and only after the accept
    // went through, so that amira's new fetch finds the changed status.
    basel.net->MatchmakerScope()->NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, amira.id);
    // Waits for exactly one notice; a second one in the same frame would keep the condition from
    // ever holding.
    ASSERT_TRUE(FramesUntil([&] { return noticesToAmira == 1; })) << "the accept's notice reaches amira";

    // Amira's page follows: basel is a friend, shown online in the menus by the next status answer.
    ASSERT_TRUE(FramesUntil([&] {
        PlayerCell* c = CellOf(view, "basel");
        return c && c->playerInfo->status() == FriendStatus::Accepted;
    }));
    // The friendship arrives by notice but the online status by polling, so it needs a wait of its
    // own.
    ASSERT_TRUE(FramesUntil([&] {
        PlayerCell* c = CellOf(view, "basel");
        return c && c->onlineStatus == PlayerOnlineStatus::InMatchmaker;
    })) << "statuses are asked every 5 s";
    EXPECT_FALSE(badge.Object().ActiveSelf()) << "no request left";
    PlayerCell* friendCell = CellOf(view, "basel");
    EXPECT_EQ(friendCell->onlineStatusLabel->GetText(), "Online");
    EXPECT_TRUE(friendCell->unFriendButton->ActiveSelf());

    // Amira blocks basel: the friendship ends and the block list holds him.
    IFriendService& amiraFriends = *app->Cloud().Friends();
    FriendsUtilities::ProcessBlockFriend(EntryOf(amiraFriends, "basel"), nullptr);
    Answer("Yes");
    // The overlay is up while the block is being sent; once it is gone the request has its answer.
    ASSERT_TRUE(FramesUntil([] { return !LoadingOverlay::IsShown(); }));
    // The block list is reached through the concrete account service, hence the cast.
    auto* account = dynamic_cast<AccountService*>(app->Cloud().Account());
    ASSERT_NE(account, nullptr);
    // Marking the cached list dirty makes the next read fetch it, so the check sees what the
    // backend stored.
    account->blockedUsers().SetDirty(true);
    ASSERT_TRUE(FramesUntil([&] {
        auto list = account->blockedUsers().value();
        return list &&
               std::any_of(list->begin(), list->end(), [](const auto& b) { return b->userName == "basel"; });
    }));
    EXPECT_EQ(TopPopupView(), nullptr) << "no failure shown";
}

}  // namespace
}  // namespace oudiro::clienttest
