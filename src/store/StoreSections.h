#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "store/IAPStoreView.h"
#include "store/ShopView.h"

namespace oudiro {

// One entry of the coin or gem store on screen: title and picture by term, what the player
// gets, the price and the buy button of its ShopIAPItem.
class ShopIAPItemView : public Component {
public:
    const Sprite* coinBackground = nullptr;
    const Sprite* gemBackground = nullptr;
    WeakRef<Text> itemTitle;
    WeakRef<Text> itemValue;
    // The picture its "_image" term names; without one, coins for conversions, gems for packages.
    WeakRef<Image> itemPicture;
    const Sprite* coinPicture = nullptr;
    const Sprite* gemPicture = nullptr;
    WeakRef<EngineObject> savePanel;
    WeakRef<Text> saveValue;
    WeakRef<Button> buyButton;
    WeakRef<Text> itemPrice;
    WeakRef<Image> selfImage;

    ShopIAPItem* model = nullptr;
    void Apply();

protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

// The coin store or the gem store on screen: one pooled entry object per IAPStoreView cell, in
// columns. The shop switches it with `model.LoadCoinStore` / `model.LoadGemStore`.
class IAPStoreSection : public Component {
public:
    WeakRef<ShopIAPItemView> shopIAPItemPrefab;
    WeakRef<EngineObject> container;
    int32_t columns = 2;
    Vector2 cellSize{460, 520};
    Vector2 spacing{40, 40};

    IAPStoreView model;

    void Sync();
    std::vector<ShopIAPItemView*> ShownCells() const;

protected:
    void Awake() override;
    void Update() override;

private:
    std::map<ShopIAPItem*, ShopIAPItemView*> views;
};

// A coin package of the legacy shop's store tab on screen.
class LegacyIAPStoreCellView : public Component {
public:
    WeakRef<Text> nameLabel;
    WeakRef<Text> coinValueLabel;
    WeakRef<Text> dollarPriceLabel;
    WeakRef<Button> confirmButton;

    LegacyIAPStoreView::Cell* model = nullptr;
    void Apply();

protected:
    void Awake() override;

private:
    ScopedSubscription click;
};

// The legacy shop's store tab: the scene's fixed cells filled from the package catalogue.
class LegacyIAPStoreSection : public Component {
public:
    std::vector<WeakRef<LegacyIAPStoreCellView>> iapCells;

    LegacyIAPStoreView model;

    void Sync();
    // One rules cell per cell object; the shop binds them before its first tab shows.
    void BindCells();

protected:
    void Awake() override { BindCells(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Sync(); }
};

}  // namespace oudiro
