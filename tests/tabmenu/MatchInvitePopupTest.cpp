/*
 * Puts the invitation popup on screen and works it as a player would, by raising its buttons'
 * click events and stepping frames. Show builds it straight from its template, while the last test
 * raises an invitation through mm() and lets the hub choose the form. The outcome is read from the
 * lists of accepted and rejected ids kept by mm(), from the lobby popup that opens, and from the
 * popup's labels. Two process-wide hooks are replaced while a test runs and put back by the
 * fixture's destructor.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "client/MatchInvitePopup.h"
#include "cloud/records/RecordSupport.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/TabLobbyPopups.h"

namespace oudiro::lobbytest {
namespace {

// The generic invitation popup from its own template (the tab design's form of the invitation).
class MatchInvitePopupTest : public LobbyFixture {
protected:
    std::shared_ptr<SeatedVenue> venue = MakeVenue(5, 4, 500);
    // Member initialisers run before the constructor body, so this and the next field still catch
    // the hooks as they were before the counter is installed.
    std::function<bool()> savedEnglish = RecordConfigs::isEnglish;
    std::function<void()> savedPlayPage = MatchInvitePopup::ShowPlayPage();
    int playPageShown = 0;

    MatchInvitePopupTest() {
        GiveVenues({venue});
        MatchInvitePopup::ShowPlayPage() = [this] { ++playPageShown; };
    }
    ~MatchInvitePopupTest() override {
        RecordConfigs::isEnglish = savedEnglish;
        MatchInvitePopup::ShowPlayPage() = savedPlayPage;
    }

    // Throws when the template is missing, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The 77 is the id later found in mm().accepted or
    // mm().rejected; OnMatchInvite takes the same values in another order.
    MatchInvitePopup& Show(const IVenue* invitedTo, TeamPreference team = TeamPreference::Team2) {
        EngineObject* o = engine.Templates().Load("ui/client/MatchInvitePopup.json");
        if (!o) throw std::runtime_error("no invitation template");
        auto& popup = View::InstantiateAndShowPopup(*o->GetComponent<MatchInvitePopup>());
        popup.Initialize("Rami", 1200, 3, 77, invitedTo, team);
        Step(2);
        return popup;
    }
};

TEST_F(MatchInvitePopupTest, AcceptingOpensTheLobbyAsAMemberBeforeTheServerIsTold) {
    RecordConfigs::isEnglish = [] { return true; };
    MatchInvitePopup& popup = Show(venue.get());
    EXPECT_EQ(popup.playerPanel.nameLabel.Get()->GetText(), "Rami");
    EXPECT_EQ(popup.venueElements.venueName.Get()->GetText(), venue->nameLocalized());
    EXPECT_EQ(popup.venueElements.venueCost.Get()->GetText(), "<sprite name=Coin>500");
    EXPECT_EQ(playPageShown, 1) << "the menu's play page comes forward";
    std::vector<std::size_t> acceptedWhenTheLobbyOpened;
    // Notes how many acceptances exist each time a lobby popup is about to show. The expected {0}
    // proves two things: the lobby opened once, and nothing had been accepted by then.
    ScopedSubscription seen = View::OnPopupWillShow().Add([&](Loomwork::Popup& p) {
        if (dynamic_cast<TabFriendlyMatchPopup*>(&p))
            acceptedWhenTheLobbyOpened.push_back(mm().accepted.size());
    });
    popup.acceptButton.Get()->onClick.Invoke();
    Step(30);
    EXPECT_EQ(acceptedWhenTheLobbyOpened, std::vector<std::size_t>{0});
    EXPECT_EQ(mm().accepted, std::vector<std::int32_t>{77});
    EXPECT_TRUE(mm().rejected.empty());
    auto* lobby = Open<TabFriendlyMatchPopup>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->isGroupLeader());
    EXPECT_EQ(lobby->teamPreference(), TeamPreference::Team2);
    EXPECT_EQ(lobby->venueID(), 5);
    EXPECT_EQ(Open<MatchInvitePopup>(), nullptr);
}

TEST_F(MatchInvitePopupTest, DecliningSendsOnlyTheRejection) {
    MatchInvitePopup& popup = Show(venue.get());
    popup.declineButton.Get()->onClick.Invoke();
    Step(30);
    EXPECT_EQ(mm().rejected, std::vector<std::int32_t>{77});
    EXPECT_TRUE(mm().accepted.empty());
    EXPECT_TRUE(View::popups().empty());
}

TEST_F(MatchInvitePopupTest, OutsideEnglishTheCurrencyFollowsTheAmount) {
    RecordConfigs::isEnglish = [] { return false; };
    auto gems = MakeVenue(8, 4, 500, 20);
    GiveVenues({venue, gems});
    MatchInvitePopup& popup = Show(gems.get());
    EXPECT_EQ(popup.venueElements.venueCost.Get()->GetText(), "20 <sprite name=Gem>");
    EXPECT_EQ(popup.venueElements.venueReward.Get()->GetText(), "2000 <sprite name=Coin>");
}

TEST_F(MatchInvitePopupTest, AnInvitationToAnUnknownVenueOnlyOffersToDecline) {
    // Venue 99 is a valid object that was not handed to GiveVenues, so the refusal cannot rest on
    // a null check.
    auto unknown = MakeVenue(99, 4);
    MatchInvitePopup& popup = Show(unknown.get());
    EXPECT_FALSE(popup.acceptButton.Get()->interactable);
    // The click is raised although the button is disabled, so that a stray event is also shown to
    // accept nothing.
    popup.acceptButton.Get()->onClick.Invoke();
    Step(2);
    EXPECT_TRUE(mm().accepted.empty());
    EXPECT_EQ(Open<TabFriendlyMatchPopup>(), nullptr);
    popup.declineButton.Get()->onClick.Invoke();
    EXPECT_EQ(mm().rejected, std::vector<std::int32_t>{77});
}

}  // namespace
}  // namespace oudiro::lobbytest

namespace oudiro::lobbytest {
namespace {

TEST_F(MatchInvitePopupTest, TheTabDesignsHubOpensTheGenericPopupForAnInvitation) {
    // Before: the game's own menu form of the shell's entry.
    mm().OnMatchInvite("Rami", 77, 3, 1200, 5, TeamPreference::Team1);
    Step(3);
    ASSERT_NE(Open<MatchInvitePopup>(), nullptr);
    // typeid of the dereferenced pointer gives the dynamic type, so this holds when the open popup
    // is a subclass.
    EXPECT_NE(typeid(*Open<MatchInvitePopup>()), typeid(MatchInvitePopup));
    View::HideAllPopups();
    Step(30);
    // The tab design's menu scene coming up points the entry at the generic popup.
    Loomwork::Scene& menu = *Views::currentScene();
    // The component has to be on the scene before the event below is raised, as that is when the
    // entry is switched.
    menu.Object().AddComponent<TabMenuDesign>();
    Views::OnSceneWillShow().Invoke(menu);
    mm().OnMatchInvite("Rami", 77, 3, 1200, 5, TeamPreference::Team1);
    Step(3);
    auto* popup = Open<MatchInvitePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(typeid(*popup), typeid(MatchInvitePopup)) << "not the game's own menu form";
    popup->acceptButton.Get()->onClick.Invoke();
    Step(30);
    ASSERT_NE(Open<TabFriendlyMatchPopup>(), nullptr);
    EXPECT_EQ(mm().accepted, std::vector<std::int32_t>{77});
}

}  // namespace
}  // namespace oudiro::lobbytest
