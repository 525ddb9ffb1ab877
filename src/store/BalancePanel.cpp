/*
 * Keeps the menu's currency panels in step with the current profile. While enabled, account events
 * and balance changes both lead to the same refresh, and disabling drops both subscriptions. The
 * popup instead writes the balance once and clears its shown flag after a delay, which its view
 * polls to hide itself.
 */
#include "store/BalancePanel.h"

#include "runtime/Routine.h"
#include "store/StoreEnvironment.h"
#include "store/StoreUtility.h"

namespace oudiro {

namespace {
IStoreEnvironment& Env() {
    return IStoreEnvironment::Current();
}
}  // namespace

void BalancePanel::OnCreated() {
    // Offline, both panels are hidden and buttonsWired stays false, which tells the view to attach
    // no click handlers.
    const bool online = !Env().IsOfflineMode();
    buttonsWired = online;
    panelsShown = online;
    coinsPanel.SetActive(online);
    gemsPanel.SetActive(online);
}

void BalancePanel::OnEnable() {
    if (Env().IsOfflineMode()) return;
    if (auto* events = Env().AccountEvents()) profileUpdated = events->Add([this] { UpdateBalances(); });
    auto profile = Env().CurrentProfile();
    if (profile && profile->balance)
        balanceChanged = profile->balance->OnChanged.Add([this] { UpdateBalances(); });
    // Changes made while the panel held no subscriptions did not reach it, so the amounts are
    // refreshed here.
    UpdateBalancesQuietly();
}

void BalancePanel::OnDisable() {
    profileUpdated = {};
    balanceChanged = {};
}

void BalancePanel::UpdateBalances() {
    StoreUtility::UpdateBalances(coinsPanel, gemsPanel, true);
}
void BalancePanel::UpdateBalancesQuietly() {
    StoreUtility::UpdateBalances(coinsPanel, gemsPanel, false);
}
void BalancePanel::OnMoreCoins() {
    Env().ShowMenuIAPView();
}
void BalancePanel::OnMoreGems() {
    Env().ShowTabShop(ShopType::IAPShop, ItemType::IAPGems);
}

void BalancePopup::OnCreated() {
    auto profile = Env().CurrentProfile();
    if (profile && profile->balance) UpdateBalance(*profile->balance);
}

void BalancePopup::ViewDidShow() {
    shown = true;
    OnCreated();
    // The delayed call can outlast the popup. Only the popup owns the shared flag, so the weak
    // pointer expires with it and is tested before this is touched.
    std::weak_ptr<bool> living = alive;
    Routine::GlobalDelay(coinsPanel.changeAnimationDuration, [this, living] {
        if (!living.expired()) shown = false;
    });
}

void BalancePopup::UpdateBalance(const Balance& balance) {
    coinsPanel.SetValue(balance.coins, false);
    gemsPanel.SetValue(balance.gems, false);
}

}  // namespace oudiro
