#pragma once

#include <vector>

#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "widgets/NotificationBaseView.h"

namespace oudiro {

// The coin-change card: ten coins fly along the authored path into the balance (or out of it
// when coins were spent) while the balance counts to its new value.
struct CoinView : NotificationBaseView {
    WeakRef<EngineObject> origCoinIcon;
    WeakRef<Text> coinsLabel;
    std::vector<WeakRef<Image>> coinsIcons;
    std::vector<WeakRef<EngineObject>> coinPath;  // in the order coins pass when gained
    WeakRef<EngineObject> coinsWindow;
    WeakRef<Text> currentCoinsLabel;

    EngineRoutine Animate(Notifications notification) override;
};

template <>
struct RecordFields<CoinView> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("mainCanvasGroup", static_cast<WeakRef<CanvasGroup> CoinView::*>(&CoinView::mainCanvasGroup));
        f("origCoinIcon", &CoinView::origCoinIcon);
        f("coinsLabel", &CoinView::coinsLabel);
        f("coinsIcons", &CoinView::coinsIcons);
        f("coinPath", &CoinView::coinPath);
        f("coinsWindow", &CoinView::coinsWindow);
        f("currentCoinsLabel", &CoinView::currentCoinsLabel);
    }
};

}  // namespace oudiro
