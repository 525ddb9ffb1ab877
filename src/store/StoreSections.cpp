/*
 * Draws the store cells of both shops from their models and sends button taps back to them. The
 * tab design's section clones one prefab per active cell and lays the clones out in a grid, while
 * the legacy section fills cell views it already has. The views hold plain pointers to the model's
 * cells, so a cell must stay in place for as long as a view is bound to it.
 */
#include "store/StoreSections.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/TranslateUtility.h"
#include "store/StoreEnvironment.h"

namespace oudiro {

namespace {
// The sections can be synced at every Update, so the text is set only when it changed.
void SetLabel(const WeakRef<Text>& ref, const std::string& text) {
    if (Text* t = ref.Get(); t && t->GetText() != text) t->SetText(text);
}
// The sprite a picture term names; null when the term has no translation or names no sprite.
const Sprite* TermPicture(const std::string& term) {
    if (term.empty()) return nullptr;
    // A missing translation yields the empty default, which ends in null and lets the caller fall
    // back.
    const std::string name = TranslateUtility::TranslateWithDefault(term, "", false);
    Engine* engine = Engine::TryCurrent();
    return name.empty() || !engine ? nullptr : engine->Resources().GetSprite(name);
}
}  // namespace

// ---- ShopIAPItemView

void ShopIAPItemView::Awake() {
    if (Button* b = buyButton.Get())
        click = b->onClick.Add([this] {
            // Tested at the tap because Sync assigns the model only after the clone is made.
            if (model && model->buyButtonInteractable) model->OnBuy();
        });
}

void ShopIAPItemView::Apply() {
    if (!model) return;
    SetLabel(itemTitle, TranslateUtility::Translate(model->titleKey));
    SetLabel(itemValue, model->itemValue);
    SetLabel(itemPrice, model->itemPrice);
    if (Image* image = selfImage.Get()) {
        const Sprite* wanted = model->isGemEntry ? gemBackground : coinBackground;
        // With no sprite given, the prefab's own background stays.
        if (wanted) image->sprite = wanted;
    }
    if (Image* picture = itemPicture.Get()) {
        const Sprite* wanted = TermPicture(model->imageTerm);
        if (!wanted) wanted = model->isGemEntry ? gemPicture : coinPicture;
        if (wanted) picture->sprite = wanted;
    }
    if (EngineObject* save = savePanel.Get(); save && save->ActiveSelf() != model->savePanelShown)
        save->SetActive(model->savePanelShown);
    if (Button* b = buyButton.Get()) b->interactable = model->buyButtonInteractable;
}

// ---- IAPStoreSection

void IAPStoreSection::Awake() {
    // The prefab serves only as the source for clones; Sync switches the clones on.
    if (ShopIAPItemView* p = shopIAPItemPrefab.Get()) p->Object().SetActive(false);
}

void IAPStoreSection::Update() {
    Sync();
}

void IAPStoreSection::Sync() {
    const bool rightToLeft = TranslateUtility::IsRight2Left();
    std::vector<ShopIAPItemView*> shown;
    int index = 0;
    EngineObject* parent = container.Get() ? container.Get() : &Object();
    for (ShopIAPItem* cell : model.ActiveCells()) {
        // The cell's address is the key, so its view is made once and then reused.
        ShopIAPItemView*& view = views[cell];
        if (!view) {
            ShopIAPItemView* prefab = shopIAPItemPrefab.Get();
            if (!prefab) return;
            view = &Instantiate(*prefab, parent);
            view->model = cell;
        }
        RectTransform& rt = view->Transform();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.sizeDelta = cellSize;
        // With 3 columns, index 3 is column 0 of row 1, or column 2 when right to left. With cells
        // 200 wide and 10 apart, that column puts x at 420. With columns at 0, all cells form a
        // single row.
        int column = columns > 0 ? index % columns : index;
        // Right to left the first cell of a row sits at the right.
        if (rightToLeft && columns > 0) column = columns - 1 - column;
        const int row = columns > 0 ? index / columns : 0;
        rt.anchoredPosition = {column * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)};
        if (!view->Object().ActiveSelf()) view->Object().SetActive(true);
        view->Apply();
        shown.push_back(view);
        ++index;
    }
    // Views of cells no longer active are hidden and kept, ready if the cell returns.
    for (auto& [cell, view] : views)
        if (view && std::find(shown.begin(), shown.end(), view) == shown.end() && view->Object().ActiveSelf())
            view->Object().SetActive(false);
}

std::vector<ShopIAPItemView*> IAPStoreSection::ShownCells() const {
    std::vector<ShopIAPItemView*> out;
    for (ShopIAPItem* cell : model.ActiveCells())
        if (auto it = views.find(cell); it != views.end()) out.push_back(it->second);
    return out;
}

// ---- LegacyIAPStoreCellView

void LegacyIAPStoreCellView::Awake() {
    if (Button* b = confirmButton.Get())
        click = b->onClick.Add([this] {
            if (model) model->OnConfirm();
        });
}

void LegacyIAPStoreCellView::Apply() {
    // Without a package the labels keep their present text.
    if (!model || !model->package) return;
    SetLabel(nameLabel, TranslateUtility::Translate(model->nameTerm));
    SetLabel(coinValueLabel, model->coinValue);
    SetLabel(dollarPriceLabel, model->dollarPrice);
}

// ---- LegacyIAPStoreSection

void LegacyIAPStoreSection::BindCells() {
    if (model.iapCells.size() == iapCells.size()) return;
    // Resizing can move the cells, so each view is pointed at its cell again afterwards.
    model.iapCells.resize(iapCells.size());
    for (std::size_t i = 0; i < iapCells.size(); ++i)
        if (LegacyIAPStoreCellView* view = iapCells[i].Get()) view->model = &model.iapCells[i];
}

void LegacyIAPStoreSection::OnEnable() {
    // When a tab switch opened the section, the model is already visible, and this guard avoids
    // binding the packages again.
    if (IStoreEnvironment::IsInstalled() && !model.visible) model.ViewWillShow();
    Sync();
}

void LegacyIAPStoreSection::OnDisable() {
    if (IStoreEnvironment::IsInstalled() && model.visible) model.ViewWillHide();
}

void LegacyIAPStoreSection::Sync() {
    for (auto& ref : iapCells)
        if (LegacyIAPStoreCellView* view = ref.Get()) view->Apply();
}

}  // namespace oudiro
