#include "progression/ProgressionTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "progression/LeaderboardPopup.h"

namespace oudiro {

void RegisterProgressionTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Of<LeaderboardPopup>()) return;
    using Loomwork::Popup;
    r.Register<LeaderboardCellV2, Component>("Progression.LeaderboardCellV2", "Progression")
        .Field("button", &LeaderboardCellV2::button)
        .Field("cellImage", &LeaderboardCellV2::cellImage)
        .Field("playerPanel", &LeaderboardCellV2::playerPanel)
        .Field("rankingImage", &LeaderboardCellV2::rankingImage)
        .Field("rankingLabel", &LeaderboardCellV2::rankingLabel)
        .Field("scoreLabel", &LeaderboardCellV2::scoreLabel)
        .Field("topRankingImages", &LeaderboardCellV2::topRankingImages)
        .Field("ownColor", &LeaderboardCellV2::ownColor)
        .Field("defaultColor", &LeaderboardCellV2::defaultColor);
    r.Register<LeaderboardPopup, Popup>("Progression.LeaderboardPopup", "Progression")
        .Field("grid", &LeaderboardPopup::grid)
        .Field("cellPrefab", &LeaderboardPopup::cellPrefab)
        .Field("loadingPanel", &LeaderboardPopup::loadingPanel)
        .Field("noContentPanel", &LeaderboardPopup::noContentPanel)
        .Field("venueuHeader", &LeaderboardPopup::venueuHeader)
        .Field("venueTitle", &LeaderboardPopup::venueTitle)
        .Field("seasonHeader", &LeaderboardPopup::seasonHeader)
        .Field("dailyToggle", &LeaderboardPopup::dailyToggle)
        .Field("weeklyToggle", &LeaderboardPopup::weeklyToggle)
        .Field("friendsToggle", &LeaderboardPopup::friendsToggle)
        .Field("globalToggle", &LeaderboardPopup::globalToggle)
        .Field("localToggle", &LeaderboardPopup::localToggle);
}

}  // namespace oudiro
