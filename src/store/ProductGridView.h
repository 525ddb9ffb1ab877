#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "store/ProductView.h"
#include "views/Popup.h"

namespace oudiro {

class StaticAvatar;
class UIGameBackground;

// One cell of the product grid on screen: the picture (a card back, or an avatar for characters),
// the name, and the price with the purchase button, the select button or the "selected" mark,
// as its ProductCell says. Its buttons act on that cell; the grid redraws after every tap.
class ProductCellView : public Component {
public:
    WeakRef<EngineObject> newBanner;
    WeakRef<Text> price;
    WeakRef<Text> nameLabel;
    WeakRef<Button> previewButton;
    WeakRef<Button> purchaseButton;
    WeakRef<Button> selectButton;
    WeakRef<EngineObject> selectedButtonGO;
    const Sprite* selectedSprite = nullptr;
    const Sprite* unselectedSprite = nullptr;
    WeakRef<Image> fillImage;
    // Generic cells: the avatar of a character, the card back of everything else.
    WeakRef<StaticAvatar> characterProductImage;
    WeakRef<Image> cardBackRootImage;

    ProductCell* model = nullptr;
    // Run after a tap changed the model (the grid redraws every cell).
    std::function<void()> onChanged;
    std::function<void(ProductCellView&)> onPreview;

    // Shows the model's state.
    virtual void Apply();
    // A character's preview voice, once, on the avatar (which moves its mouth to it when it
    // can); the clip played, or null when the avatar is not shown.
    const AudioClip* PreviewVoiceCue();

protected:
    void Awake() override;
    virtual void ShowContent(const StoreItem& item);

private:
    std::vector<ScopedSubscription> clicks;
    int32_t shownIdentifier = -1;
    int32_t shownType = -1;
};

// The cell of a table background: a minified copy of the background under its parent.
class BackgroundProductCellView : public ProductCellView {
public:
    WeakRef<EngineObject> backgroundParent;
    UIGameBackground* currentBackground = nullptr;

protected:
    void ShowContent(const StoreItem& item) override;
};

// A background over the whole screen with its name; taps in its first 0.4 s are ignored.
class ProductFullScreenPreviewPopup : public Loomwork::Popup, public IPointerDownHandler {
public:
    WeakRef<Text> nameLabel;
    float minCloseDelay = 0.4f;
    double minCloseTime = 0;
    std::function<void()> onClicked;

    void OnPointerDown(const PointerEventData&) override;

protected:
    void OnCreated() override;
};

// The product grid on screen: the ProductView rules over pooled cell objects laid out in
// columns, the filter toggles, and the background preview. Opened and closed with its object
// (or by the shop that holds it, through `model`); the item type is set by the shop:
//
//   grid.model.LoadProducts(ItemType::CardBack);
class ProductGridView : public Component {
public:
    WeakRef<EngineObject> grid;
    WeakRef<ProductCellView> genericProductCellPrefab;
    WeakRef<BackgroundProductCellView> backgroundProductCellPrefab;
    WeakRef<oudiro::Toggle> filterAll, filterAvailable, filterOwned;
    int32_t columns = 3;
    Vector2 cellSize{300, 400};
    Vector2 spacing{30, 30};

    ProductView model;

    // Lays the model's cells out and draws them.
    void Sync();
    // The cell object showing a product, or null.
    ProductCellView* CellOf(ItemType type, int32_t identifier) const;
    std::vector<ProductCellView*> ShownCells() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    ProductCellView* ViewFor(ProductCell& cell);
    void Preview(ProductCellView& cell);

    std::map<ProductCell*, ProductCellView*> views;
    std::vector<ScopedSubscription> toggles;
};

}  // namespace oudiro
