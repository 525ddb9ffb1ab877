#include "social/SocialTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "social/FriendsView.h"
#include "social/PlayerCell.h"
#include "social/ProfilePanelDrag.h"

namespace oudiro {

void RegisterSocialTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Of<FriendsView>()) return;
    r.Register<PlayerCell, Component>("Social.PlayerCell", "Social")
        .Field("userLevel", &PlayerCell::userLevel)
        .Field("playerPanel", &PlayerCell::playerPanel)
        .Field("backgroundImage", &PlayerCell::backgroundImage)
        .Field("addFriendButton", &PlayerCell::addFriendButton)
        .Field("unFriendButton", &PlayerCell::unFriendButton)
        .Field("giftFriendButton", &PlayerCell::giftFriendButton)
        .Field("acceptFriendRequestButton", &PlayerCell::acceptFriendRequestButton)
        .Field("rejectFriendRequestButton", &PlayerCell::rejectFriendRequestButton)
        .Field("blockFriendRequestButton", &PlayerCell::blockFriendRequestButton)
        .Field("cancelFriendRequestButton", &PlayerCell::cancelFriendRequestButton)
        .Field("onlineStatusLabel", &PlayerCell::onlineStatusLabel)
        .Field("onlineStatusColor", &PlayerCell::onlineStatusColor)
        .Field("inGameStatusColor", &PlayerCell::inGameStatusColor)
        .Field("offlineStatusColor", &PlayerCell::offlineStatusColor)
        .Field("friendCellColor", &PlayerCell::friendCellColor)
        .Field("pendingFriendColor", &PlayerCell::pendingFriendColor)
        .Field("waitingFriendColor", &PlayerCell::waitingFriendColor)
        .Field("nonFriendColor", &PlayerCell::nonFriendColor);
    r.Register<FriendsView, Loomwork::View>("Social.FriendsView", "Social")
        .Field("friendsGrid", &FriendsView::friendsGrid)
        .Field("cellTemplate", &FriendsView::cellTemplate)
        .Field("searchInput", &FriendsView::searchInput)
        .Field("clearSearchButton", &FriendsView::clearSearchButton)
        .Field("loadingCell", &FriendsView::loadingCell)
        .Field("noFriendsCell", &FriendsView::noFriendsCell)
        .Field("noResultsCell", &FriendsView::noResultsCell)
        .Field("noPendingFriendsCell", &FriendsView::noPendingFriendsCell)
        .Field("filterAllToggle", &FriendsView::filterAllToggle)
        .Field("filterFriendsToggle", &FriendsView::filterFriendsToggle)
        .Field("filterPendingToggle", &FriendsView::filterPendingToggle);
    r.Register<ProfilePanelDrag, Component>("Social.ProfilePanelDrag", "Social")
        .Field("springBackDuration", &ProfilePanelDrag::springBackDuration);
}

}  // namespace oudiro
