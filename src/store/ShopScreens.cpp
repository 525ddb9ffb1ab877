/*
 * Puts the two shop pages on screen by joining the template's widgets to the tab rules in model.
 * Creation copies the authored tabs into the model and points it at the models of the section
 * components; showing the page subscribes to the widgets. A tap or a request from another screen
 * changes the model first, then Apply carries the result to the scene. Entry i of tabs and
 * model.tabs[i] are the same tab, so both lists must keep one order.
 */
#include "store/ShopScreens.h"

#include "runtime/TranslateUtility.h"
#include "store/BalanceViews.h"
#include "store/StoreEnvironment.h"

namespace oudiro {

namespace {
// Apply runs at every Update, so SetActive is called only when the state differs.
void SetShown(EngineObject& o, bool shown) {
    if (o.ActiveSelf() != shown) o.SetActive(shown);
}
}  // namespace

// ---- ShopScreen

void ShopScreen::OnCreated() {
    View::OnCreated();
    model.tabs.clear();
    for (const ShopTabEntry& entry : tabs)
        model.tabs.push_back({entry.tabName, entry.shopType, entry.itemType, false});
    if (ProductGridView* grid = productView.Get()) model.productView = &grid->model;
    if (IAPStoreSection* store = iapStoreView.Get()) model.iapStoreView = &store->model;
    model.coinsPanel = coinsPanel;
    model.gemsPanel = gemsPanel;
    CurrencyChangeText::Attach(model.coinsPanel);
    CurrencyChangeText::Attach(model.gemsPanel);
}

void ShopScreen::ViewWillShow() {
    View::ViewWillShow();
    // Dropping the old subscriptions first keeps one handler per button when the page is shown
    // again.
    clicks.clear();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (Button* b = tabs[i].button.Get())
            clicks.push_back(b->onClick.Add([this, i] {
                model.ShowTab(i);
                Apply();
            }));
    // Without an environment the model's calls would throw, so the page then shows with no default
    // tab opened.
    if (IStoreEnvironment::IsInstalled()) model.ViewWillShow();
    Apply();
}

void ShopScreen::ViewWillHide() {
    if (IStoreEnvironment::IsInstalled()) model.ViewWillHide();
    View::ViewWillHide();
}

void ShopScreen::ShowShopType(ShopType shopType, ItemType itemType) {
    model.ShowShopType(shopType, itemType);
    Apply();
}

void ShopScreen::Apply() {
    // Until a tab is current the sections keep the state the template gives them.
    if (!model.currentTab) return;
    if (ProductGridView* grid = productView.Get()) {
        SetShown(grid->Object(), grid->model.visible);
        if (grid->model.visible) grid->Sync();
    }
    if (IAPStoreSection* store = iapStoreView.Get()) {
        SetShown(store->Object(), store->model.visible);
        if (store->model.visible) store->Sync();
    }
    for (std::size_t i = 0; i < tabs.size() && i < model.tabs.size(); ++i) {
        Button* b = tabs[i].button.Get();
        Graphic* target = b ? b->Object().GetComponent<Graphic>() : nullptr;
        if (!target) continue;
        // Only a tab that has the selected colour is reset, so a tab never selected keeps the
        // colour from its template.
        if (model.tabs[i].selectedTint)
            target->color = selectedTabColor;
        else if (target->color == selectedTabColor)
            target->color = deselectedTabColor;
    }
    // The title from its term, so that it reads in the interface's direction.
    if (Text* label = currentTabLabel.Get(); label && titledTab != model.currentTab) {
        // titledTab makes this run once per tab change instead of at each Update.
        TranslateUtility::SetTranslationTerm(*label, model.tabs[*model.currentTab].tabName);
        titledTab = model.currentTab;
    }
}

// ---- LegacyShopScreen

void LegacyShopScreen::OnCreated() {
    View::OnCreated();
    model.tabs.clear();
    for (const LegacyShopTabEntry& entry : tabs)
        model.tabs.push_back({entry.tabName, entry.shopType, entry.itemType, false});
    if (ProductGridView* grid = productView.Get()) model.productView = &grid->model;
    if (LegacyIAPStoreSection* store = iapView.Get()) {
        // The cells must exist before packages load, because loading fills no more cells than the
        // model holds.
        store->BindCells();
        model.iapView = &store->model;
    }
}

void LegacyShopScreen::ViewWillShow() {
    View::ViewWillShow();
    toggles.clear();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (oudiro::Toggle* t = tabs[i].toggleButton.Get())
            toggles.push_back(t->onValueChanged.Add([this, i](bool on) {
                if (!on) return;
                model.SetToggle(i);
                Apply();
            }));
    if (IStoreEnvironment::IsInstalled()) model.ViewWillShow();
    Apply();
}

void LegacyShopScreen::ViewWillHide() {
    if (IStoreEnvironment::IsInstalled()) model.ViewWillHide();
    View::ViewWillHide();
}

void LegacyShopScreen::ShowShopType(ShopType shopType, ItemType itemType) {
    model.ShowShopType(shopType, itemType);
    Apply();
}

void LegacyShopScreen::Apply() {
    // Runs before the check for a current tab, so that a store tab refused as the first choice is
    // switched off again too. The setter without notification keeps this from calling the handler
    // that led here.
    for (std::size_t i = 0; i < tabs.size() && i < model.tabs.size(); ++i)
        if (oudiro::Toggle* t = tabs[i].toggleButton.Get(); t && t->IsOn() != model.tabs[i].toggleOn)
            t->SetIsOnWithoutNotify(model.tabs[i].toggleOn);
    if (!model.currentTab) return;
    if (ProductGridView* grid = productView.Get()) {
        SetShown(grid->Object(), grid->model.visible);
        if (grid->model.visible) grid->Sync();
    }
    // Activation runs the section's OnEnable, which fills its labels.
    if (LegacyIAPStoreSection* store = iapView.Get()) SetShown(store->Object(), store->model.visible);
}

}  // namespace oudiro
