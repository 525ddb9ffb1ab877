#pragma once

#include <memory>

#include "cloud/records/AccountRecords.h"
#include "engine/Event.h"
#include "store/CurrencyPanel.h"

namespace oudiro {

// The menu screens' coins and gems: kept up to date while active; its buttons lead to the stores.
class BalancePanel {
public:
    CurrencyPanel coinsPanel, gemsPanel;
    bool panelsShown = false;
    bool buttonsWired = false;

    float AnimationDuration() const { return coinsPanel.changeAnimationDuration; }
    void OnCreated();
    void OnEnable();
    void OnDisable();
    void UpdateBalances();
    void UpdateBalancesQuietly();
    void OnMoreCoins();
    void OnMoreGems();

private:
    ScopedSubscription profileUpdated, balanceChanged;
};

// Shows the balance and closes itself once the change animation's duration has passed.
class BalancePopup {
public:
    CurrencyPanel coinsPanel, gemsPanel;
    bool shown = false;

    BalancePopup() = default;
    BalancePopup(const BalancePopup&) = delete;
    BalancePopup& operator=(const BalancePopup&) = delete;
    ~BalancePopup() { *alive = false; }

    void OnCreated();
    void ViewDidShow();
    void UpdateBalance(const Balance& balance);

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
