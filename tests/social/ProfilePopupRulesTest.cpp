/*
 * Checks the rules of the profile popup that need no popup: which buttons a player's state allows,
 * whether the button panel appears, and how the panel follows a drag. The button rules are plain
 * functions tested with a table of states. The drag tests feed pointer events to a panel in a
 * scene and step the engine to see it move, spring back or close.
 */
#include <array>
#include <optional>

#include "SocialTestSupport.h"
#include "engine/tween/Tweens.h"
#include "social/ProfileButtons.h"
#include "social/ProfilePanelDrag.h"

namespace oudiro::socialtest {
namespace {

// add, remove, pending, gift, block, unblock (the blocked panel follows unblock).
using Shown = std::array<bool, 6>;

// Turns the decision into an array that can be compared in one go. The blocked panel is checked
// here against unBlock, so the table needs no column for it.
Shown Of(const ProfileButtons& b) {
    EXPECT_EQ(b.blockedPanel, b.unBlock);
    return {b.addToFriends, b.removeFriend, b.pending, b.sendGift, b.block, b.unBlock};
}

TEST(ProfileButtonsTest, FriendStatusBlockedTableAndGuestDecideTheButtons) {
    struct Case {
        const char* name;
        std::optional<FriendStatus> status;  // none: no friend entry
        bool blocked, atTable, guest;
        Shown shown;
        bool removeUsable;
    };
    using S = FriendStatus;
    // Reading the rows: a friend entry that is not accepted counts as pending, being blocked takes
    // away add and remove, and sitting at the table turns off gift, block and unblock. Remove is
    // unusable in just the three rows at the table, even where its button still shows.
    const std::vector<Case> cases = {
        {"stranger", std::nullopt, false, false, false, {1, 0, 0, 0, 1, 0}, true},
        {"guest stranger", std::nullopt, false, false, true, {0, 0, 0, 0, 1, 0}, true},
        {"friend", S::Accepted, false, false, false, {0, 1, 0, 1, 0, 0}, true},
        {"waiting", S::Waiting, false, false, false, {0, 1, 1, 0, 0, 0}, true},
        {"pending", S::Pending, false, false, false, {0, 1, 1, 0, 1, 0}, true},
        {"entry not friends", S::NotFriends, false, false, false, {0, 1, 1, 0, 1, 0}, true},
        {"blocked", std::nullopt, true, false, false, {0, 0, 0, 0, 0, 1}, true},
        // The gift follows the friend entry alone.
        {"blocked friend entry", S::Accepted, true, false, false, {0, 0, 0, 1, 0, 1}, true},
        {"blocked guest", std::nullopt, true, false, true, {0, 0, 0, 0, 0, 0}, true},
        {"blocked at the table", std::nullopt, true, true, false, {0, 0, 0, 0, 0, 0}, false},
        {"friend at the table", S::Accepted, false, true, false, {0, 1, 0, 0, 0, 0}, false},
        {"stranger at the table", std::nullopt, false, true, false, {1, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays null for a stranger, which is how Decide learns that there is no friend entry.
        std::shared_ptr<Friend> entry;
        if (c.status) {
            entry = MakeFriend(3, "Sami");
            entry->status(*c.status);
        }
        const ProfileButtons b = ProfileButtons::Decide(entry.get(), c.blocked, c.atTable, c.guest);
        EXPECT_EQ(Of(b), c.shown);
        EXPECT_EQ(b.removeUsable, c.removeUsable);
    }
}

TEST(ProfileButtonsTest, ThePanelIsHiddenForOneselfAndForAGuestAtTheTable) {
    // The first argument hides the panel by itself. The other two hide it only together, as the
    // last two checks show.
    EXPECT_FALSE(ProfileButtons::ShowPanel(true, false, false));
    EXPECT_FALSE(ProfileButtons::ShowPanel(false, true, true));
    EXPECT_TRUE(ProfileButtons::ShowPanel(false, true, false));
    EXPECT_TRUE(ProfileButtons::ShowPanel(false, false, true));
}

class ProfileDragTest : public ScreenTest {
protected:
    ProfilePanelDrag& Panel() {
        EngineObject& o = engine.GetScene().CreateObject("Panel");
        auto& drag = o.AddComponent<ProfilePanelDrag>();
        drag.onClose = [this] { ++closes; };
        return drag;
    }
    // The event is only queued, and the step that follows delivers it to the panel.
    void PointerAt(float x) {
        InputEvent e;
        e.type = InputEventType::PointerMove;
        e.position = {x, 100};
        engine.GetInput().Queue(e);
        Step();
    }
    // Measured in game time. The limit is one second longer than the wait, so it does not cut the
    // wait short.
    void StepSeconds(double seconds) {
        const double end = engine.GameTime() + seconds;
        StepUntil([&] { return engine.GameTime() >= end; }, seconds + 1);
    }
    int closes = 0;
};

// The offset is the pointer's x minus the x of the press: 200 gives -100 and is held at -40, 360
// gives 60 and springs back, and 400 gives 100, which is beyond 80 and closes.
TEST_F(ProfileDragTest, ReleaseBeyondEightyClosesAndOtherwiseSpringsBack) {
    ProfilePanelDrag& drag = Panel();
    drag.Press({300, 100});
    PointerAt(200);  // to the left: held at -40
    EXPECT_FLOAT_EQ(drag.Transform().anchoredPosition.x, -40);
    PointerAt(360);
    EXPECT_FLOAT_EQ(drag.Transform().anchoredPosition.x, 60);
    drag.Release();
    EXPECT_EQ(closes, 0);
    // After 0.1 seconds the panel must be on its way, and after 0.25 in total it must rest at
    // exactly 0, ready for the second drag.
    StepSeconds(0.1);
    const float midway = drag.Transform().anchoredPosition.x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 60);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(drag.Transform().anchoredPosition.x, 0);

    drag.Press({300, 100});
    PointerAt(400);
    EXPECT_FLOAT_EQ(drag.Transform().anchoredPosition.x, 100);
    drag.Release();
    EXPECT_EQ(closes, 1);
    // A release without a press does nothing.
    drag.Release();
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace oudiro::socialtest
