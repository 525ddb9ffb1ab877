#include "engine/assets/TypeRegistry.h"
#include "menu/FreeCoinsPopup.h"
#include "menu/MenuTypes.h"

namespace oudiro {

template <>
struct RecordFields<FreeCoinsPopup::RewardCell> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("button", &FreeCoinsPopup::RewardCell::button);
        f("loadingSpinner", &FreeCoinsPopup::RewardCell::loadingSpinner);
        f("timeRemainingLabel", &FreeCoinsPopup::RewardCell::timeRemainingLabel);
    }
};

void RegisterMenuPopupTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Of<FreeCoinsPopup>()) return;
    using Loomwork::Popup;
    r.Register<FreeCoinsPopup, Popup>("Menu.FreeCoinsPopup", "Menu")
        .Field("dailyReward", &FreeCoinsPopup::dailyReward)
        .Field("videoReward", &FreeCoinsPopup::videoReward);
}

}  // namespace oudiro
