/*
 * Supplies the builders and drivers that the lobby and selector tests share. The builders make
 * venues, friends and users with the few fields the popups read; the drivers press the popups' own
 * buttons and step the engine until the outcome can be seen. Popups are handed out as plain
 * references, which must not be used once the popup has closed and been destroyed. A helper that
 * cannot return its popup throws, since the ASSERT macros need a void function.
 */
#pragma once

// The client shell on the menu hub with a logged-in player (user 41, "layla") in the matchmaker
// scope, friends and venues a test gives, analytics counted, and the lobby's popups at hand.

#include <memory>
#include <string>
#include <vector>

#include "../client/ClientTestSupport.h"
#include "client/FeltboxPopups.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/PlatformAnalyticsAdapter.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/economy/VenueService.h"
#include "cloud/social/ClubhallService.h"
#include "gameserver/FeltboxUser.h"
#include "support/FakeFriendService.h"
#include "tabmenu/InviteSelectorPopup.h"
#include "tabmenu/TabFriendlyMatchPopup.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro::lobbytest {

using namespace clienttest;

// Counts sent invitations and leaves the rest to the mock. The fixture and the analytics service
// share one instance, so a test reads the count the client raised.
class CountedAnalytics : public MockAnalyticsAdapter {
public:
    CountedAnalytics() : MockAnalyticsAdapter(false) {}
    int invitations = 0;
    void InviteFriend() override { ++invitations; }
};

// A venue of any seat count (the Trix venues all have four).
class SeatedVenue : public TrixVenue {
public:
    int seats = 4;
    int scoreLimit = 101;
    int32_t MaxPlayers() const override { return seats; }
    int32_t ScoreLimit() const override { return scoreLimit; }
};

// The id goes into the url and the name and has no field of its own; a lobby on venue 6 later
// sends 6 as its venue id. The score limit keeps its default of 101.
inline std::shared_ptr<SeatedVenue> MakeVenue(int id, int seats, int coins = 500, int gems = 0) {
    auto v = std::make_shared<SeatedVenue>();
    v->data.url = "http://backend.test/api/trix/venue/" + std::to_string(id) + "/";
    v->data.text_en = "Venue " + std::to_string(id);
    v->data.costInCoins = coins;
    v->data.costInGems = gems;
    v->data.teamSelectionEnabled = true;
    v->data.inviteEnabled = true;
    v->rewardInCoins_1st = 2000;
    v->seats = seats;
    return v;
}

// Accepted, rank 1 and no experience unless told otherwise, so plain friends tie in the selector
// and come out by name: sami, rana, omar are listed as omar, rana, sami.
inline std::shared_ptr<Friend> Pal(int id, const std::string& name, int rank = 1, int xp = 0,
                                   FriendStatus status = FriendStatus::Accepted) {
    auto f = MakeFriend(id, name);
    f->user->isGuest = false;
    f->profile = std::make_shared<ThinProfile>();
    f->profile->xp = xp;
    auto info = std::make_shared<RankInfo>();
    info->rankLevel = rank;
    f->profile->rankInfo(info);
    f->status(status);
    return f;
}

inline FeltboxUser User(int id, const std::string& name) {
    FeltboxUser u;
    u.userID(id);
    u.userName(name);
    return u;
}

class LobbyFixture : public ClientFixture {
protected:
    std::shared_ptr<CountedAnalytics> analytics = std::make_shared<CountedAnalytics>();

    // Order matters: the adapter and the player's identity are in place before Start, and the hub
    // scene gets two steps to come up before the matchmaker scope is entered.
    LobbyFixture() {
        RegisterAllScreenTypes();
        auto service = std::make_shared<AnalyticsService>();
        service->UseAdapter(analytics);
        ServiceRegistry::RegisterService(service);
        account().userID = 41;
        account().userName = "layla";
        Start();
        account().MakeAccount();
        Views::ShowScene<MainMenuScene>();
        Step(2);
        mm().Enter();
    }

    FakeMatchmakerScope& mm() { return network->Matchmaker(); }

    // Fills the service's cache directly; a second call replaces the list.
    void GiveFriends(FriendList friends) {
        cloud->Friends()->AllFriends().SetCachedObject(std::make_shared<FriendList>(std::move(friends)),
                                                       false);
    }
    void GiveVenues(std::vector<std::shared_ptr<TrixVenue>> venues) {
        auto collection = std::make_shared<VenueCollection<TrixVenue>>();
        collection->StandardVenues = std::move(venues);
        auto* service = dynamic_cast<VenueService<TrixVenue>*>(cloud->Venues());
        // A fatal failure here returns from this helper alone; the calling test runs on.
        ASSERT_NE(service, nullptr);
        service->VenueCollectionObject().SetCachedObject(collection, false);
    }

    // Gives the first listed popup of the type, or null, which tests also use to show that a popup
    // has closed.
    template <class T>
    static T* Open() {
        for (Loomwork::Popup* p : View::popups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // The venue is passed on by address, so the caller keeps it alive while the lobby is open.
    TabFriendlyMatchPopup& OpenLobby(const IVenue& venue, bool leader = true,
                                     TeamPreference team = TeamPreference::Team1) {
        FeltboxPopups::ShowFriendlyMatchPopup(&venue, team, leader);
        Step(2);
        auto* lobby = Open<TabFriendlyMatchPopup>();
        if (!lobby) throw std::runtime_error("the lobby did not open");
        return *lobby;
    }
    // The selector of a slot's invite button, with its rows built.
    InviteSelectorPopup& TapInvite(TabFriendlyMatchPopup& lobby, int slot) {
        // A slot number out of range throws from at() instead of reading past the slots.
        lobby.invitePanel.slots.at(static_cast<std::size_t>(slot)).inviteButton.Get()->onClick.Invoke();
        Step(2);
        auto* selector = Open<InviteSelectorPopup>();
        if (!selector) throw std::runtime_error("no invite selector");
        return *selector;
    }
    static std::vector<std::string> Names(const InviteSelectorPopup& selector) {
        std::vector<std::string> out;
        for (auto* row : selector.Rows()) out.push_back(row->invitedUserName());
        return out;
    }
    // Picks the selector's row of a user name.
    void Pick(InviteSelectorPopup& selector, const std::string& name) {
        for (auto* row : selector.Rows())
            if (row->invitedUserName() == name) {
                row->actionButton.Get()->onClick.Invoke();
                Step(2);
                // Stops walking the rows at once: the click has closed the selector, and its row
                // list must not be touched again. With equal names the first row is picked.
                return;
            }
        FAIL() << "no row " << name;
    }
    // Invites a friend into a slot through the selector.
    void Invite(TabFriendlyMatchPopup& lobby, int slot, const std::string& name) {
        Pick(TapInvite(lobby, slot), name);
    }
    static bool FindMatchUsable(TabFriendlyMatchPopup& lobby) {
        return !lobby.findMatchButton.Get()->InteractionDisabled();
    }
};

}  // namespace oudiro::lobbytest
