/*
 * Drives the friend actions of FriendsUtilities through their popups and checks what reaches the
 * caller, the services and the other player. A typical test scripts the next answer of the friends
 * service or the backend, starts an action, clicks the popup and steps frames until a callback, a
 * request or the overlay shows that the answer has come. The order matters as much as the outcome,
 * so callbacks record how many events had been relayed when they ran. A second fixture builds
 * player cells under a list object and checks the order that sorting gives them in the scene.
 */
#include "SocialTestSupport.h"
#include "client/LoadingOverlay.h"
#include "social/FriendsUtilities.h"
#include "social/PlayerCell.h"

namespace oudiro::socialtest {
namespace {

// Starts each test logged in and in the matchmaker, with one friend whose record is shared between
// the test and the friends list.
class FriendsUtilitiesTest : public SocialFixture {
protected:
    FriendsUtilitiesTest() {
        LogIn();
        EnterMatchmaker();
        sami = MakeFriend(7, "Sami");
        friends().friends.push_back(sami);
    }
    std::shared_ptr<Friend> sami;

    // Throws when no popup is open, so a missing popup ends the test with a clear message instead
    // of a null dereference. The reference should not be used after that popup has closed.
    PopupView& Top() {
        PopupView* p = TopPopupView();
        if (!p) throw std::runtime_error("no popup");
        return *p;
    }
    // Reads the live count, so a call made inside a callback tells how many events had been
    // relayed by that moment.
    std::size_t Relayed() const { return network->Matchmaker().relayedEvents.size(); }
};

TEST_F(FriendsUtilitiesTest, ConfirmationsAskYesOrNoAndNoSendsNothing) {
    struct Case {
        const char* name;
        std::function<void(int&)> start;  // counts the callbacks that ran
        std::string key;
        int callbacksAfterNo;
    };
    const std::vector<Case> cases = {
        {"add", [](int& n) { FriendsUtilities::ProcessAddFriend("Nour", 9, [&n](bool) { ++n; }); },
         "Confirmation/SendFriendRequest", 0},
        {"unfriend",
         [this](int& n) {
             // The two callbacks add different amounts so that one number tells them apart: 1
             // means the finish callback alone ran, while a success would have given 10 or 11.
             FriendsUtilities::ProcessUnfriend(
                 sami, [&n] { n += 10; }, [&n] { ++n; });
         },
         "Confirmation/unfriend", 1},
        {"accept",
         [this](int& n) { FriendsUtilities::ProcessAcceptOrRejectFriend(sami, true, [&n] { ++n; }); },
         "Confirmation/AcceptFriendRequest", 0},
        {"reject",
         [this](int& n) { FriendsUtilities::ProcessAcceptOrRejectFriend(sami, false, [&n] { ++n; }); },
         "Confirmation/RejectFriendRequest", 0},
        {"block", [this](int& n) { FriendsUtilities::ProcessBlockFriend(sami, [&n] { ++n; }); },
         "Confirmation/Block", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int callbacks = 0;
        // The callbacks hold this pass's counter by reference, so the popup has to be answered and
        // closed before the pass ends.
        c.start(callbacks);
        PopupView& popup = Top();
        EXPECT_EQ(popup.HeaderKey(), std::optional<std::string>("Friends"));
        EXPECT_EQ(popup.MessageKey(), c.key);
        EXPECT_EQ(popup.ButtonCaptions(), (std::vector<std::string>{"Yes", "No"}));
        // The displayed text is the key with its arguments in brackets, such as
        // "Confirmation/Block(Sami)". The add case names Nour, who is passed by name and id rather
        // than as a friend record.
        EXPECT_EQ(popup.MessageText(), c.key + "(" + (std::string(c.name) == "add" ? "Nour" : "Sami") + ")");
        Step();
        Click(popup, "No");
        ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
        // A few more frames give a late callback the chance to arrive before the count is
        // compared.
        Step(3);
        EXPECT_EQ(callbacks, c.callbacksAfterNo);
        EXPECT_FALSE(LoadingOverlay::IsShown());
    }
    // Checked once after the five cases, so a call or request sent by any of them would be found
    // here.
    EXPECT_TRUE(friends().answers.Calls().empty());
    EXPECT_TRUE(backend->SentRequests().empty());
    EXPECT_EQ(Relayed(), 0u);
    // Counted when the question was put, though the answer was "No".
    EXPECT_EQ(analytics->events, std::vector<std::string>{"AddFriend"});
}

TEST_F(FriendsUtilitiesTest, AddFriendTellsTheOtherPlayerOnlyOnSuccess) {
    for (bool succeed : {true, false}) {
        SCOPED_TRACE(succeed);
        // Both passes run in one fixture, so the event relayed by the successful pass has to be
        // cleared before the failing one counts from zero.
        network->Matchmaker().relayedEvents.clear();
        if (succeed)
            friends().answers.AnswerLater(2);
        else
            friends().answers.Fail("FriendRequestExists");
        // A list instead of a flag, so that a callback run twice would be noticed as well as one
        // with the wrong value.
        std::vector<bool> finished;
        FriendsUtilities::ProcessAddFriend("Nour", 9, [&](bool ok) {
            finished.push_back(ok);
            // The notice follows the caller's finish.
            EXPECT_EQ(Relayed(), 0u);
        });
        // Analytics before any answer.
        EXPECT_EQ(analytics->events.back(), "AddFriend");
        Step();
        Click(Top(), "Yes");
        ASSERT_TRUE(StepUntil([&] { return !finished.empty(); }, 2));
        EXPECT_EQ(finished, std::vector<bool>{succeed});
        EXPECT_FALSE(LoadingOverlay::IsShown());
        if (succeed) {
            ASSERT_EQ(Relayed(), 1u);
            // The event is addressed to id 9, the player who was asked, and is the only one
            // relayed.
            EXPECT_EQ(network->Matchmaker().relayedEvents[0],
                      std::make_pair(FeltboxEvent::FriendStatusChanged, std::int32_t(9)));
            EXPECT_EQ(OpenPopupCount(), 0u);
        } else {
            EXPECT_EQ(Relayed(), 0u);
            // On failure the text given by the service is itself the message key of the error
            // popup.
            PopupView& error = Top();
            EXPECT_EQ(error.HeaderKey(), std::optional<std::string>("Error"));
            EXPECT_EQ(error.MessageKey(), "FriendRequestExists");
            Click(error, "OK");
            ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
        }
    }
}

TEST_F(FriendsUtilitiesTest, AGuestGetsTheUpgradePopupAndNothingIsSent) {
    // Logs in again as a guest, replacing the fixture's normal login.
    LogIn(true);
    std::vector<bool> finished;
    FriendsUtilities::ProcessAddFriend("Nour", 9, [&](bool ok) { finished.push_back(ok); });
    Step(2);
    // The caller is still told, once and with false, although no question was put.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(StubPopup::Openings(), std::vector<std::string>{"UpgradeAccountPopup"});
    EXPECT_EQ(TopPopupView(), nullptr);
    EXPECT_TRUE(friends().answers.Calls().empty());
    // For a full account the event is counted as soon as the question appears; a guest is turned
    // away before that point.
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(FriendsUtilitiesTest, FailedAcceptOrRejectNamesTheRawConfirmationKey) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // No error text is given here, so the message checked below is built by the action itself.
        friends().answers.Fail();
        int succeeded = 0;
        FriendsUtilities::ProcessAcceptOrRejectFriend(sami, accept, [&] { ++succeeded; });
        Step();
        Click(Top(), "Yes");
        // The overlay is up as soon as the click returns, before another frame has passed.
        EXPECT_TRUE(LoadingOverlay::IsShown());
        ASSERT_TRUE(StepUntil([&] { return !LoadingOverlay::IsShown(); }, 2));
        Step();
        PopupView& error = Top();
        const std::string key =
            accept ? "Confirmation/AcceptFriendRequest" : "Confirmation/RejectFriendRequest";
        EXPECT_EQ(error.HeaderKey(), std::optional<std::string>("Error"));
        // The key is inserted as it stands, not translated: the first pass shows
        // "AcceptRejectFriendFailed(Confirmation/AcceptFriendRequest, Sami)".
        EXPECT_EQ(error.MessageText(), "AcceptRejectFriendFailed(" + key + ", Sami)");
        EXPECT_EQ(succeeded, 0);
        EXPECT_EQ(Relayed(), 0u);
        Click(error, "OK");
        // The error has to be gone before the next pass, where Top() must find the new question.
        ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
    }
}

TEST_F(FriendsUtilitiesTest, AcceptAndUnfriendNotifyAfterTheCallersSuccess) {
    friends().answers.AnswerLater(2);
    std::vector<std::string> order;
    // The callback notes the relayed count at the moment it runs. It must see 0, and the count is
    // 1 once the wait is over.
    FriendsUtilities::ProcessAcceptOrRejectFriend(
        sami, true, [&] { order.push_back("success relayed=" + std::to_string(Relayed())); });
    Step();
    Click(Top(), "Yes");
    ASSERT_TRUE(StepUntil([&] { return !order.empty(); }, 2));
    EXPECT_EQ(Relayed(), 1u);
    // Starts with one event already relayed by the accept. Success therefore sees 1, the notice
    // raises the count to 2, and the finish callback that follows sees 2.
    FriendsUtilities::ProcessUnfriend(
        sami, [&] { order.push_back("success relayed=" + std::to_string(Relayed())); },
        [&] { order.push_back("finish relayed=" + std::to_string(Relayed())); });
    Step(2);
    Click(Top(), "Yes");
    EXPECT_TRUE(LoadingOverlay::IsShown());
    ASSERT_TRUE(StepUntil([&] { return order.size() == 3; }, 2));
    EXPECT_EQ(order,
              (std::vector<std::string>{"success relayed=0", "success relayed=1", "finish relayed=2"}));
    EXPECT_FALSE(LoadingOverlay::IsShown());
}

TEST_F(FriendsUtilitiesTest, BlockingAFriendWhoseRejectFailedStillBlocks) {
    for (bool rejectSucceeds : {false, true}) {
        SCOPED_TRACE(rejectSucceeds);
        network->Matchmaker().relayedEvents.clear();
        // Sent requests add up over both passes, so the wait below looks for one more than this
        // count and not for a fixed number.
        const std::size_t blocksBefore = CountSent(HttpMethod::Post, "blacklist");
        // The backend answers later than the friends service does. That leaves frames in which the
        // reject is settled while the block is still open, and the checks below need that gap.
        backend->answers.AnswerLater(4);
        backend->Route(HttpMethod::Post, "blacklist", 201,
                       R"({"url":"http://backend.test/api/account/blacklist/1/"})");
        if (rejectSucceeds)
            friends().answers.AnswerLater(1);
        else
            friends().answers.Fail();
        int unfriended = 0;
        FriendsUtilities::ProcessBlockFriend(sami, [&] { ++unfriended; });
        Step();
        Click(Top(), "Yes");
        ASSERT_TRUE(StepUntil([&] { return CountSent(HttpMethod::Post, "blacklist") > blocksBefore; }, 2));
        // The reject has answered; the overlay stays until the block's answer.
        EXPECT_TRUE(LoadingOverlay::IsShown());
        // The caller's callback and the notice to the other player depend on the reject, not on
        // the block.
        EXPECT_EQ(unfriended, rejectSucceeds ? 1 : 0);
        EXPECT_EQ(Relayed(), rejectSucceeds ? 1u : 0u);
        ASSERT_TRUE(StepUntil([&] { return !LoadingOverlay::IsShown(); }, 2));
        // A failed reject is not reported to the user as long as the block itself goes through.
        EXPECT_EQ(TopPopupView(), nullptr);
    }
}

TEST_F(FriendsUtilitiesTest, AFailedBlockNamesThePlayerWithItsTagsNeutralised) {
    backend->Route(HttpMethod::Post, "blacklist", 500, "{}");
    // Called directly, this asks no question: the overlay is up when the call returns.
    FriendsUtilities::ProcessBlockUser(5, "<b>Nour</b>");
    EXPECT_TRUE(LoadingOverlay::IsShown());
    ASSERT_TRUE(StepUntil([&] { return !LoadingOverlay::IsShown(); }, 2));
    Step();
    PopupView& error = Top();
    EXPECT_EQ(error.HeaderKey(), std::optional<std::string>("Error"));
    const std::string shown = error.MessageText();
    EXPECT_NE(shown.find("BlockFailed("), std::string::npos);
    // Only the absence of the raw tag is required; how it is neutralised is left open.
    EXPECT_EQ(shown.find("<b>"), std::string::npos) << shown;
}

class PlayerCellOrderTest : public SocialFixture {
protected:
    // Creates a cell as the last child of the list, so the scene order starts out as the order of
    // creation.
    PlayerCell& Cell(EngineObject& list, const std::string& name, FriendStatus status,
                     PlayerOnlineStatus online, int rank, int xp) {
        EngineObject& o = engine.GetScene().CreateObject(name, &list);
        auto& cell = o.AddComponent<PlayerCell>();
        // The new object is already counted, so the ids run 1, 2, 3 and stay distinct while the
        // list only grows.
        auto f = MakeFriend(static_cast<std::int32_t>(list.ChildCount()), name);
        f->status(status);
        f->user->isGuest = false;  // a guest's friendly name is made from the id
        f->profile = std::make_shared<ThinProfile>();
        f->profile->xp = xp;
        auto info = std::make_shared<RankInfo>();
        info->rankLevel = rank;
        f->profile->rankInfo(info);
        cell.Set(f);
        cell.onlineStatus = online;
        return cell;
    }
    // Reads the children of the list object and not the sorted vector, so it proves that the scene
    // itself was reordered.
    static std::vector<std::string> Names(EngineObject& list) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.ChildCount(); ++i) out.push_back(list.GetChild(i)->Name());
        return out;
    }
};

// The values are chosen so that each rule has to beat the next. "ingame" has rank 1 and comes
// before "rank9", which has no experience and still comes before "highxp". The pending player and
// the stranger have the best presence, rank and experience, so only their status can put them
// last. "sami" is added before "Sami" but ends after it, because a capital S has the lower code
// unit.
TEST_F(PlayerCellOrderTest, FriendsSortByStatusPresenceRankExperienceThenCodeUnits) {
    EngineObject& list = engine.GetScene().CreateObject("List");
    std::vector<PlayerCell*> cells;
    using S = FriendStatus;
    using O = PlayerOnlineStatus;
    cells.push_back(&Cell(list, "stranger", S::NotFriends, O::InGame, 9, 900));
    cells.push_back(&Cell(list, "pending", S::Pending, O::InGame, 9, 900));
    cells.push_back(&Cell(list, "sami", S::Accepted, O::Offline, 5, 10));
    cells.push_back(&Cell(list, "Sami", S::Accepted, O::Offline, 5, 10));
    cells.push_back(&Cell(list, "lowxp", S::Accepted, O::InMatchmaker, 5, 1));
    cells.push_back(&Cell(list, "highxp", S::Accepted, O::InMatchmaker, 5, 50));
    cells.push_back(&Cell(list, "rank9", S::Accepted, O::InMatchmaker, 9, 0));
    cells.push_back(&Cell(list, "ingame", S::Accepted, O::InGame, 1, 0));
    cells.push_back(&Cell(list, "waiting", S::Waiting, O::Offline, 1, 0));
    FriendsUtilities::SortPlayerCells(cells);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ingame", "rank9", "highxp", "lowxp", "Sami", "sami",
                                                     "waiting", "pending", "stranger"}));
}

}  // namespace
}  // namespace oudiro::socialtest
