/*
 * Exercises the popups around a Clubhall: creating, editing, changing a role, discovering,
 * inviting, the card and the leaderboard. Most tests set a route on the fake backend, show a
 * popup, change its fields and then compare both the request body and what the popup shows. Routes
 * and cached objects have to be in place before the popup is shown or the action is started, since
 * the answer comes while the engine steps. Table-driven tests close their popups and let them go
 * before the next case. The card tests at the end share the same helpers.
 */
#include <set>
#include "ClubhallTestSupport.h"

#include "clubhall/EditClubhallBadgePopup.h"
#include "social/NewProfilePopup.h"

namespace oudiro::clubhalltest {
namespace {

class ClubhallPopupsTest : public ClubhallFixture {
protected:
    // Collects the top-level keys of a body. As a set it ignores their order, and an equality
    // check catches missing keys as well as extra ones.
    static std::set<std::string> Keys(const std::string& body) {
        std::set<std::string> keys;
        const CloudJson json = CloudJson::parse(body);
        for (auto it = json.begin(); it != json.end(); ++it) keys.insert(it.key());
        return keys;
    }
    // The body of the latest matching request, or an empty string when there is none; tests use
    // the empty string as "not sent yet".
    std::string LastBody(HttpMethod method, const std::string& part) {
        auto sent = SentTo(method, part);
        return sent.empty() ? std::string() : sent.back()->body;
    }
    static void SetField(const WeakRef<InputField>& field, const std::string& text) { field->SetText(text); }
    // The badge editor opened by a screen, closed by its own apply after one change.
    void ApplyBadgeWithIcon(int iconIndex) {
        auto* editor = OpenPopup<EditClubhallBadgePopup>();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(editor, nullptr);
        // Written straight into the emblem the editor holds, without a click on the grid; OnApply
        // then hands it to the screen that opened the editor.
        editor->BadgeEmblem()->iconIndex = iconIndex;
        editor->OnApply();
        Step(20);
    }
};

TEST_F(ClubhallPopupsTest, CreateWaitsForTextsAndABadgeThenSendsNormalisedTexts) {
    // The backend refuses, which lets the end of the test look at a popup that is still open.
    backend->Route(HttpMethod::Post, "/clubhall/", 400, R"({"detail": "NotEnoughGems"})");
    auto& create = View::ShowPopup<CreateClubhallView>();
    Step(2);
    FeltboxButton* button = create.createButton.Get();
    EXPECT_TRUE(button->InteractionDisabled());
    EXPECT_EQ(button->disabledTranslationKey, "CreateClubhallMissingFields");
    // A name of blanks alone counts as missing, even with the description filled in.
    SetField(create.nameInput, "   ");
    SetField(create.descInput, "words");
    EXPECT_TRUE(button->InteractionDisabled());
    // The bytes are an emoji. The field keeps them as typed; they are taken out only when the
    // request is built.
    SetField(create.nameInput, "  Cedars \xF0\x9F\x8C\xB2 ");
    EXPECT_TRUE(button->InteractionDisabled());  // no badge yet
    create.OnEditBadge();
    Step(2);
    OpenPopup<EditClubhallBadgePopup>()->Hide();  // closed without apply: still an emblem
    Step(20);
    EXPECT_FALSE(button->InteractionDisabled());

    create.typeSelector.index(1);  // private
    EXPECT_FALSE(create.autoApproveToggle->Object().Parent()->ActiveSelf());
    // The toggle is switched on while its row is hidden. The request must still say false, since
    // private Clubhalls do not approve by themselves.
    create.autoApproveToggle->SetIsOn(true);
    SetField(create.descInput, "  two  blanks\nand a break  ");
    create.OnCreateClubhall();
    ASSERT_TRUE(StepUntil([&] { return !LastBody(HttpMethod::Post, "/clubhall/").empty(); }, 2));
    const CloudJson body = CloudJson::parse(LastBody(HttpMethod::Post, "/clubhall/"));
    // The leading blanks and the emoji are gone, and one blank after the name remains.
    EXPECT_EQ(body["name"], "Cedars ");
    // Runs of blanks and the line break each shrink to one blank, and the ends are trimmed.
    EXPECT_EQ(body["description"], "two blanks and a break");
    EXPECT_EQ(body["is_private"], true);
    EXPECT_EQ(body["auto_approve_member_requests"], false);
    ASSERT_TRUE(body["emblem_json"].is_string());  // the emblem as JSON text on creation
    // Parsed a second time, because on creation the emblem is a string inside the JSON and not an
    // object.
    EXPECT_TRUE(CloudJson::parse(body["emblem_json"].get<std::string>()).contains("frameIndex"));
    // The backend's refusal shows translated under its header; the popup stays with its values.
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 2));
    EXPECT_EQ(TopPopupView()->HeaderKey(), std::optional<std::string>("CreateClubhallFailed"));
    // The raw text is still there, so the normalising works on a copy and the player can try
    // again.
    EXPECT_EQ(create.nameInput->GetText(), "  Cedars \xF0\x9F\x8C\xB2 ");
}

TEST_F(ClubhallPopupsTest, AnEditPatchesOnlyWhatChanged) {
    // Each case gives the starting type, one change made through the popup, the exact keys the
    // patch may hold and a check of their values.
    struct Case {
        const char* name;
        bool wasPrivate;
        std::function<void(EditClubhallPopup&)> change;
        std::set<std::string> keys;
        std::function<void(const CloudJson&)> check;
    };
    // The auto-approve key joins the patch when the Clubhall is private or becomes so, even if
    // only the badge was touched; a public one sends the badge alone. In the last case " a  \n b "
    // turns into " a b ": inner runs shrink to one blank, but unlike on creation the blanks at the
    // ends stay.
    const Case cases[] = {
        {"badge of a public one",
         false,
         [this](EditClubhallPopup& e) {
             // The editor is opened by the popup itself, and two steps pass before the helper
             // looks for it.
             e.OnEditBadge();
             Step(2);
             ApplyBadgeWithIcon(5);
         },
         {"emblem_json"},
         [](const CloudJson& b) {
             ASSERT_TRUE(b["emblem_json"].is_object());  // an object on a patch
             EXPECT_EQ(b["emblem_json"]["iconIndex"], 5);
         }},
        {"badge of a private one",
         true,
         [this](EditClubhallPopup& e) {
             e.OnEditBadge();
             Step(2);
             ApplyBadgeWithIcon(4);
         },
         {std::string("emblem_json"), std::string("auto_approve_member_requests")},
         [](const CloudJson& b) { EXPECT_EQ(b["auto_approve_member_requests"], false); }},
        {"to private",
         false,
         [](EditClubhallPopup& e) { e.typeSelector.index(1); },
         {std::string("is_private"), std::string("auto_approve_member_requests")},
         [](const CloudJson& b) {
             EXPECT_EQ(b["is_private"], true);
             EXPECT_EQ(b["auto_approve_member_requests"], false);
         }},
        {"description",
         false,
         [](EditClubhallPopup& e) { e.descInput->SetText(" a  \n b "); },
         {"description"},
         [](const CloudJson& b) { EXPECT_EQ(b["description"], " a b "); }},
    };
    backend->Route(HttpMethod::Patch, "/clubhall/7/", 200, "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Clubhall for each case, so a change from one case is not the starting point of
        // the next.
        Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1)}, c.wasPrivate));
        auto& edit = View::ShowPopup<EditClubhallPopup>();
        Step(2);
        // Nothing differs from the Clubhall yet, so there is nothing to save. The change below has
        // to open both buttons.
        EXPECT_FALSE(edit.saveButton->interactable);
        c.change(edit);
        EXPECT_TRUE(edit.saveButton->interactable);
        EXPECT_TRUE(edit.resetButton->interactable);
        // Requests of earlier cases stay in the log, so the wait is for one more than before.
        const std::size_t before = SentTo(HttpMethod::Patch, "/clubhall/7/").size();
        edit.OnSaveClubhall();
        ASSERT_TRUE(
            StepUntil([&] { return SentTo(HttpMethod::Patch, "/clubhall/7/").size() == before + 1; }, 2));
        const std::string body = LastBody(HttpMethod::Patch, "/clubhall/7/");
        // Compared for equality: a key for an unchanged value fails the test too.
        EXPECT_EQ(Keys(body), c.keys) << body;
        c.check(CloudJson::parse(body));
        View::HideAllPopups();
        Step(20);
    }
}

TEST_F(ClubhallPopupsTest, EditingNeedsADescriptionAndTheBadgeNeedsItsPermission) {
    // Role 3 is the plain member, who may not edit the badge.
    Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 3)}));
    auto& edit = View::ShowPopup<EditClubhallPopup>();
    Step(2);
    edit.descInput->SetText("");
    edit.typeSelector.index(1);
    // Two values were changed from code, past the locked field, and still neither save nor reset
    // opens.
    EXPECT_FALSE(edit.saveButton->interactable);
    EXPECT_FALSE(edit.resetButton->interactable);
    EXPECT_FALSE(edit.descInput->interactable);
    EXPECT_TRUE(edit.editBadgeButton->InteractionDisabled());
    // A button with its interaction disabled still takes the click, but it shows the reason in
    // place of opening the editor.
    edit.editBadgeButton->onClick.Invoke();
    Step();
    EXPECT_EQ(OpenPopup<EditClubhallBadgePopup>(), nullptr);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "no_permissions");
}

class RolePopupTest : public ClubhallPopupsTest {
protected:
    // English role names in the order of the cells, so a comparison covers both the choice of
    // roles and their order.
    static std::vector<std::string> RoleNames(const ChangeClubhallRolePopup& p) {
        std::vector<std::string> out;
        for (ClubhallRoleCell* c : p.RoleCells()) out.push_back(c->currentRole().nameEN);
        return out;
    }
};

TEST_F(RolePopupTest, ACoLeaderNeverSeesTheLeaderRoleALeaderIsAskedBeforeHandingItOver) {
    Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 2), Member(2, 60, "sami", 3)}));
    // Entry 1 is sami, the member whose role is to change; the viewer is entry 0.
    ShowChangeRolePopup(clubhalls().currentClubhall()->members->at(1));
    ASSERT_TRUE(StepUntil(
        [&] {
            // The popup can be open before its roles have arrived, so the wait covers both, with
            // the null check first.
            return OpenPopup<ChangeClubhallRolePopup>() &&
                   !OpenPopup<ChangeClubhallRolePopup>()->RoleCells().empty();
        },
        2));
    EXPECT_EQ(RoleNames(*OpenPopup<ChangeClubhallRolePopup>()),
              (std::vector<std::string>{"Co-leader", "Member"}));
    View::HideAllPopups();
    Step(20);

    // The viewer becomes leader in place. The roles on offer depend on the viewer's own role, so
    // the popup is closed and shown again.
    clubhalls().currentClubhallMember()->roleID = 1;
    ShowChangeRolePopup(clubhalls().currentClubhall()->members->at(1));
    Step(3);
    ChangeClubhallRolePopup* popup = OpenPopup<ChangeClubhallRolePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(RoleNames(*popup), (std::vector<std::string>{"Leader", "Co-leader", "Member"}));
    EXPECT_FALSE(popup->saveButton->interactable);  // the member's present role
    EXPECT_TRUE(popup->permissions.editStatusPermissionToggle.Get() != nullptr);
    // Choosing a role other than the present one opens the save button, and the permission toggles
    // switch to those of the chosen role before anything is saved.
    popup->RoleSelect(ClubhallRole::GetRole(1));
    EXPECT_TRUE(popup->saveButton->interactable);
    EXPECT_TRUE(popup->permissions.editStatusPermissionToggle->IsOn());
    EXPECT_TRUE(popup->permissions.editBadgePermissionToggle->IsOn());
    // For the leader role saving only raises a question, filled with both role names; the request
    // waits for "Yes".
    popup->OnSaved();
    Step();
    PopupView* ask = TopPopupView();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->MessageText(), "leader_set_warning(Leader, Co-leader)");
    EXPECT_TRUE(SentTo(HttpMethod::Put, "/set_role/").empty());

    backend->Route(HttpMethod::Put, "/set_role/", 200, "{}");
    Click(*ask, "Yes");
    ASSERT_TRUE(StepUntil([&] { return !SentTo(HttpMethod::Put, "/set_role/").empty(); }, 2));
    EXPECT_EQ(CloudJson::parse(SentTo(HttpMethod::Put, "/set_role/")[0]->body)["role_id"], 1);
    // After the answer the list is filled again and the popup goes 0.4 s later.
    ASSERT_TRUE(StepUntil([&] { return !LoadingOverlay::IsShown(); }, 2));
    // The clock is read once the overlay has gone, that is after the answer and not after the
    // click, so the delay measured is the popup's own.
    const double answered = engine.GameTime();
    ASSERT_NE(OpenPopup<ChangeClubhallRolePopup>(), nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            // Either state counts as closed: the popup is no longer found, or it is found but not
            // visible.
            return !OpenPopup<ChangeClubhallRolePopup>() ||
                   !OpenPopup<ChangeClubhallRolePopup>()->isVisible();
        },
        2));
    EXPECT_NEAR(engine.GameTime() - answered, 0.4, 0.1);
}

TEST_F(ClubhallPopupsTest, ANewerListRequestReplacesTheOlderWhoseAnswerIsNeverShown) {
    backend->Route(HttpMethod::Get, "/clubhall/discover/", 200,
                   Json(std::vector<Clubhall>{*MakeClubhall(1, "Old one"), *MakeClubhall(2, "Old two")}));
    backend->Route(HttpMethod::Get, "/clubhall/.json?name=", 200,
                   Page(std::vector<Clubhall>{*MakeClubhall(3, "Found")}));
    // Held back so that the first list is still under way when the search starts.
    backend->answers.AnswerLater(3);
    auto& discover = View::ShowPopup<DiscoverClubhallsPopup>();
    Step();
    EXPECT_FALSE(discover.searchButton->interactable);  // locked while the list runs
    EXPECT_FALSE(discover.searchInput->interactable);
    // Called directly, as the search button is locked during the first request.
    discover.OnSearch(std::string("fou"));
    // The current request is by now the search; waiting for it alone does not depend on what
    // became of the older one.
    ASSERT_TRUE(
        StepUntil([&] { return discover.currentRequest() && discover.currentRequest()->IsCompleted(); }, 2));
    Step(5);
    // The older answer would have given two cells with ids 1 and 2.
    ASSERT_EQ(discover.Cells().size(), 1u);
    EXPECT_EQ(discover.Cells()[0]->clubhall()->id, 3);
    EXPECT_TRUE(discover.searchInput->interactable);
}

TEST_F(ClubhallPopupsTest, TheInvitePopupRisesWithTheKeyboardAndClosesBeforeTheAnswer) {
    Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1)}));
    auto& invite = View::ShowPopup<ClubhallInviteView>();
    // More than three characters are needed after trimming: "  abc  " has seven but counts as
    // three.
    for (const auto& [typed, ok] :
         std::vector<std::pair<std::string, bool>>{{"abc", false}, {"  abc  ", false}, {"abcd", true}}) {
        invite.OnPlayerNameInputChanged(typed);
        EXPECT_EQ(invite.inviteButton->interactable, ok) << typed;
    }
    // The field has the focus from the start: the popup rises to 120 in 0.4 s.
    RectTransform& root = invite.viewRoot->Transform();
    Step(2);
    EXPECT_TRUE(invite.playerNameInput->IsFocused());
    // Slightly longer than the rise of 0.4 s, so the popup has come to rest when its height is
    // read.
    StepUntil([] { return false; }, 0.45);
    EXPECT_NEAR(root.anchoredPosition.y, 120, 0.5);
    EXPECT_TRUE(invite.isRaisedAboveKeyboard);
    // Focus gone: 0.4 s still, then down to -120 over 0.8 s.
    engine.Events().SetSelected(nullptr);
    // Still within the 0.4 s pause, so the popup has not begun to move.
    StepUntil([] { return false; }, 0.35);
    EXPECT_NEAR(root.anchoredPosition.y, 120, 0.5);
    // In all 0.35 + 0.9 = 1.25 s have passed, just over the 0.4 s pause plus the 0.8 s way down.
    StepUntil([] { return false; }, 0.9);
    EXPECT_NEAR(root.anchoredPosition.y, -120, 0.5);

    // A name nobody has: the error, the popup stays.
    backend->Route(HttpMethod::Get, "api/account/user/", 200, Page<Account>({}));
    // An empty page is a successful answer without a user, so the popup has to tell this case from
    // a failed request.
    invite.playerNameInput->SetText("Nobody");
    invite.OnInviteToClubhall();
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 2));
    EXPECT_EQ(TopPopupView()->MessageKey(), "Player not found");
    EXPECT_TRUE(invite.isVisible());
    View::HideLastPopup();
    Step(20);

    // A known name: the popup closes at once, the refusal shows after.
    Account sami;
    sami.userID = 60;
    sami.userName = "sami";
    // Replaces the empty page for the same path. The typed "Sami" finds "sami", so a difference in
    // case is no obstacle.
    backend->Route(HttpMethod::Get, "api/account/user/", 200, Page(std::vector<Account>{sami}));
    backend->Route(HttpMethod::Post, "/clubhall/invite/", 400, R"({"detail": "AlreadyInvited"})");
    invite.playerNameInput->SetText("Sami");
    invite.OnInviteToClubhall();
    ASSERT_TRUE(StepUntil([&] { return !SentTo(HttpMethod::Post, "/clubhall/invite/").empty(); }, 2));
    // Checked between the request and its answer: the popup has already gone and the overlay
    // covers the wait.
    EXPECT_EQ(OpenPopup<ClubhallInviteView>(), nullptr);
    EXPECT_TRUE(LoadingOverlay::IsShown());
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 2));
    EXPECT_EQ(TopPopupView()->MessageKey(), "AlreadyInvited");
    // The overlay must be gone on a refusal as well, or it would go on covering the screen.
    EXPECT_FALSE(LoadingOverlay::IsShown());
    // The invitation names the user by the id from the lookup, not by the typed text.
    EXPECT_EQ(CloudJson::parse(SentTo(HttpMethod::Post, "/clubhall/invite/")[0]->body)["invited_user"], 60);
}

}  // namespace
}  // namespace oudiro::clubhalltest

namespace oudiro::clubhalltest {
namespace {

// Adds nothing to its base; it gives the card tests a suite name of their own.
class ClubhallCardTest : public ClubhallPopupsTest {};

// Each case combines the card's type with the player's own state and lists what the join button,
// the note and the cancel button must show.
TEST_F(ClubhallCardTest, TheCardFollowsTheClubhallsTypeAndThePlayersOwnRequest) {
    struct Case {
        const char* name;
        bool isPrivate;
        bool autoApprove;
        bool inAClubhall;
        bool requested;
        bool joinInteractable;
        bool approvalNote;
        const char* label;
        bool cancelShown;
    };
    // In the "requested already" case the join button stays interactable but is hidden behind
    // cancel. In the last case the player has both a Clubhall and a request: having a Clubhall
    // wins, so nothing can be pressed and cancel is not shown, while the label still follows the
    // card's type.
    const Case cases[] = {
        {"private", true, false, false, false, false, false, "request", false},
        {"public, approves itself", false, true, false, false, true, false, "join", false},
        {"public, needs approval", false, false, false, false, true, true, "request", false},
        {"requested already", false, false, false, true, true, true, "request", true},
        {"player in a Clubhall", false, true, true, true, false, false, "join", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clubhalls().SetCurrentClubhall(c.inAClubhall ? MakeClubhall(9, "Mine", {Member(1, Me, "layla", 1)})
                                                     : nullptr);
        auto pending = std::make_shared<ClubhallMembers>();
        if (c.requested) pending->push_back(Member(5, Me, "layla", 3, ClubhallMemberStatus::Requested));
        // The request counts for this card because the ids agree; the card below has id 3 as well.
        for (auto& m : *pending) m.clubhallId = 3;
        // Put into the cache by hand, so no fetch is needed. The std::any has to hold exactly this
        // shared pointer type, as any_cast does not convert.
        clubhalls().PendingMembers().SetCachedObject(std::any(pending), false);
        auto card = MakeClubhall(
            3, "Olives", {Member(2, 60, "sami", 1), Member(3, 61, "rana", 3, ClubhallMemberStatus::Invited)},
            c.isPrivate, c.autoApprove);
        ShowClubhallSidePopup(card);
        Step(2);
        ClubhallSidePopup* popup = OpenPopup<ClubhallSidePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->requestJoinButton->interactable, c.joinInteractable);
        EXPECT_EQ(popup->approvalLabel->Object().ActiveSelf(), c.approvalNote);
        EXPECT_EQ(TextOf(popup->requestJoinButtonLabel), c.label);
        EXPECT_EQ(popup->cancelButton->Object().ActiveSelf(), c.cancelShown);
        // Join and cancel take turns: exactly one of the two is shown.
        EXPECT_EQ(popup->requestJoinButton->Object().ActiveSelf(), !c.cancelShown);
        View::HideAllPopups();
        Step(20);
    }
}

TEST_F(ClubhallCardTest, TheOwnClubhallsCardListsItsAcceptedMembersAtOnce) {
    Join(MakeClubhall(7, "Cedars",
                      {Member(1, Me, "layla", 1), Member(2, 60, "sami", 3),
                       Member(3, 61, "rana", 3, ClubhallMemberStatus::Requested)}));
    // No answer will come, so the names can only be taken from the joined Clubhall.
    backend->answers.AnswerNever();
    // The object passed in has the id 7 but no members, as a list entry might have.
    ShowClubhallSidePopup(MakeClubhall(7, "Cedars"));
    Step();
    ClubhallSidePopup* popup = OpenPopup<ClubhallSidePopup>();
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> names;
    for (EngineObject* c : popup->cellsGrid->Children())
        if (!c->IsDestroyRequested())
            if (auto* cell = c->GetComponent<SimpleClubhallMemberCell>())
                names.push_back(cell->cellMember.userName);
    // rana has only asked to join and is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"layla", "sami"}));
}

TEST_F(ClubhallCardTest, TheLeaderboardShowsRowsWithAClubhallAndAnEmptyListShowsTheNoContentPanel) {
    auto& board = View::ShowPopup<ClubhallLeaderboardPopup>();
    Step(2);
    // The second score keeps a null Clubhall and must be skipped when the cells are made.
    ClubhallScore withClubhall, without;
    withClubhall.clubhall = MakeClubhall(4, "Top");
    board.SetFromClubhallScore({withClubhall, without});
    EXPECT_EQ(board.Cells().size(), 1u);
    EXPECT_FALSE(board.noContentPanel->ActiveSelf());  // the empty row still counts as content
    EXPECT_FALSE(board.loadingPanel->ActiveSelf());
    // Only a list without any rows brings up the panel; one whose rows are all skipped is not
    // tested here.
    board.SetFromClubhallScore({});
    EXPECT_TRUE(board.noContentPanel->ActiveSelf());
}

// A profile's Clubhall panel hands over to the Clubhall's card: the profile hides, the card shows
// that Clubhall with its backdrop where the profile's was.
TEST_F(ClubhallCardTest, TheProfilesClubhallPanelOpensTheCard) {
    // The profile popup reaches the card through a static function, which has to be set before the
    // panel's button can do anything.
    ASSERT_TRUE(NewProfilePopup::ClubhallSidePopupOpener());
    auto& profile = View::ShowPopup<NewProfilePopup>();
    Step(2);
    // Read before the click, since the profile hides during the change and its backdrop may no
    // longer be there to ask.
    EngineObject* backdropParent = profile.fadeView() ? profile.fadeView()->Object().Parent() : nullptr;
    auto cedars = MakeClubhall(7, "Cedars", {Member(1, 52, "omar", 1)});
    profile.clubhallPanel.Set(cedars, 52, false);
    profile.clubhallPanel.clubhallPanelButton->onClick.Invoke();
    // Enough steps for the profile to hide and the card to appear; the check for null further down
    // needs the first of these to be over.
    Step(30);
    auto* card = OpenPopup<ClubhallSidePopup>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->currentClubhall, nullptr);
    EXPECT_EQ(card->currentClubhall->id, 7);
    EXPECT_EQ(card->clubhallName->GetText(), "Cedars");
    EXPECT_EQ(OpenPopup<NewProfilePopup>(), nullptr);
    // The parents are compared only if both popups have a backdrop; without one there is nothing
    // to hand over.
    if (backdropParent && card->fadeView()) {
        EXPECT_EQ(card->fadeView()->Object().Parent(), backdropParent);
    }
}

}  // namespace
}  // namespace oudiro::clubhalltest
