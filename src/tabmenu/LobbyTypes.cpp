/*
 * Registers the lobby popup, the invite selector with its rows and the rewards view, binding each
 * listed member to a string name, and then installs two hooks for match invitations. One hook
 * reacts to scenes about to show, the other is called to bring the play page forward. A repeated
 * call returns early, so types and hooks are set up once.
 */
#include "client/MainMenuScene.h"
#include "client/MatchInvitePopup.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "tabmenu/GameRewardsView.h"
#include "tabmenu/InviteSelectorPopup.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/TabFriendlyMatchPopup.h"
#include "tabmenu/TabLobbyPopups.h"
#include "tabmenu/TabMenuTypes.h"
#include "views/Scene.h"
#include "views/Views.h"

namespace oudiro {

// The friendly-match lobby, its invite selector and the game rewards view.
void RegisterLobbyTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // The first type stands for the whole set: once it is registered, nothing below runs, the
    // hooks included.
    if (r.Of<TabFriendlyMatchPopup>()) return;
    r.Register<TabFriendlyMatchPopup, FriendlyMatchPopup>("TabMenu.TabFriendlyMatchPopup", "TabMenu")
        .Field("maxPlayersIndicator", &TabFriendlyMatchPopup::maxPlayersIndicator)
        .Field("invitePanel", &TabFriendlyMatchPopup::invitePanel)
        .Field("findMatchButton", &TabFriendlyMatchPopup::findMatchButton)
        .Field("isTeamInvites", &TabFriendlyMatchPopup::isTeamInvites)
        .Field("venueInfo", &TabFriendlyMatchPopup::venueInfo)
        .Field("contentPanel", &TabFriendlyMatchPopup::contentPanel);
    // The status panel is a nested record whose members are listed in its RecordFields
    // specialization, so a new one is added there and not here.
    r.Register<InviteSelectorCell, Component>("TabMenu.InviteSelectorCell", "TabMenu")
        .Field("playerPanel", &InviteSelectorCell::playerPanel)
        .Field("actionButton", &InviteSelectorCell::actionButton)
        .Field("statusPanel", &InviteSelectorCell::statusPanel);
    r.Register<InviteSelectorPopup, Loomwork::Popup>("TabMenu.InviteSelectorPopup", "TabMenu")
        .Field("cellPrefab", &InviteSelectorPopup::cellPrefab)
        .Field("grid", &InviteSelectorPopup::grid)
        .Field("filterAllToggle", &InviteSelectorPopup::filterAllToggle)
        .Field("filterFriendsToggle", &InviteSelectorPopup::filterFriendsToggle)
        .Field("filterClubhallToggle", &InviteSelectorPopup::filterClubhallToggle)
        .Field("noFriendsCell", &InviteSelectorPopup::noFriendsCell)
        .Field("findFriendsButton", &InviteSelectorPopup::findFriendsButton)
        .Field("title", &InviteSelectorPopup::title);
    // The three grids are records as well, visited through their own RecordFields. Runtime state
    // such as the running routine has no entry here.
    r.Register<GameRewardsView, Component>("TabMenu.GameRewardsView", "TabMenu")
        .Field("_rewardsGrid", &GameRewardsView::_rewardsGrid)
        .Field("_currentGrid", &GameRewardsView::_currentGrid)
        .Field("_highlightGrid", &GameRewardsView::_highlightGrid)
        .Field("parentGrid", &GameRewardsView::parentGrid)
        .Field("slideEase", &GameRewardsView::slideEase);
    // Whenever the tab design's menu scene comes up, its invitations are the generic popup's.
    static ScopedSubscription tabMenuShown =
        Loomwork::Views::OnSceneWillShow().Add([](Loomwork::Scene& scene) {
            // Scenes whose own object lacks a TabMenuDesign are left as they are. The subscription
            // is a function static, so the handler outlives this call and stays until the program
            // ends.
            if (scene.Object().GetComponent<TabMenuDesign>()) UseTabDesignInvitationPopup();
        });
    // An invitation shown over the tab menu brings its play page forward.
    MatchInvitePopup::ShowPlayPage() = [] {
        // In any other scene the hook does nothing. A main menu scene may also have no tab bar, so
        // Find's result is tested as well.
        if (!Loomwork::Views::CurrentSceneAs<MainMenuScene>()) return;
        if (MainMenuViewSelector* bar = MainMenuViewSelector::Find()) bar->ShowPlayView();
    };
}

}  // namespace oudiro
