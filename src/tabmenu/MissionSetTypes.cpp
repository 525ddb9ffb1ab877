/*
 * Registers the missions panel and the two mission set popups with the type registry, each under a
 * "TabMenu." name with its fields listed by name and member pointer. The popups are registered
 * with Popup as their base and the panel with Component. The nested set panels are plain structs,
 * so they get no Register call here; their own fields are listed by the RecordFields
 * specialisations beside the structs.
 */
#include "engine/assets/TypeRegistry.h"
#include "tabmenu/MissionCells.h"
#include "tabmenu/MissionSetPopups.h"
#include "tabmenu/TabMenuTypes.h"
#include "widgets/ShineAnimation.h"

namespace oudiro {

// The missions panel, mission cells and mission sets.
void RegisterMissionSetTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // MissionsPanel is registered first and stands for the whole group: once it is known, a
    // repeated call returns before registering anything twice.
    if (r.Of<MissionsPanel>()) return;
    using Loomwork::Popup;
    r.Register<MissionsPanel, Component>("TabMenu.MissionsPanel", "TabMenu")
        .Field("missionsButton", &MissionsPanel::missionsButton)
        .Field("missionsShineAnimation", &MissionsPanel::missionsShineAnimation)
        .Field("missionsTimer", &MissionsPanel::missionsTimer)
        .Field("missionIconSprite_selected", &MissionsPanel::missionIconSprite_selected)
        .Field("missionIconSprite_unselected", &MissionsPanel::missionIconSprite_unselected);
    r.Register<MissionSetPopup, Popup>("TabMenu.MissionSetPopup", "TabMenu")
        .Field("missionSetPanel", &MissionSetPopup::missionSetPanel)
        .Field("coinRewardValue", &MissionSetPopup::coinRewardValue)
        .Field("timePanel", &MissionSetPopup::timePanel)
        .Field("timeLeftValue", &MissionSetPopup::timeLeftValue)
        .Field("claimSetRewardButton", &MissionSetPopup::claimSetRewardButton)
        .Field("pickNewSetButton", &MissionSetPopup::pickNewSetButton);
    r.Register<MissionSetSelectorPopup, Popup>("TabMenu.MissionSetSelectorPopup", "TabMenu")
        .Field("missionSetPanels", &MissionSetSelectorPopup::missionSetPanels)
        .Field("timeValue", &MissionSetSelectorPopup::timeValue)
        .Field("coinRewardValue", &MissionSetSelectorPopup::coinRewardValue)
        .Field("regenrateButton", &MissionSetSelectorPopup::regenrateButton)
        .Field("regenCost", &MissionSetSelectorPopup::regenCost);
}

}  // namespace oudiro
