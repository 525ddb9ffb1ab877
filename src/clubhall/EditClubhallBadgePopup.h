#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cloud/economy/StoreService.h"
#include "clubhall/BadgeEditorModel.h"
#include "engine/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/PlayerBadge.h"

namespace oudiro {

class BadgeElementCell;

// One choice of the badge editor's grid: a shape, or a decal or icon (element 0 is "none").
// A part sold in the store shows its price and, when selected, its purchase button.
class BadgeElementCell : public Component {
public:
    WeakRef<Button> button;
    WeakRef<EngineObject> noElementImage;
    WeakRef<Image> image;
    WeakRef<Image> imageBg;
    WeakRef<Image> selfImage;
    WeakRef<Text> priceLabel;
    const Sprite* normalPanelSprite = nullptr;
    const Sprite* selectedPanelSprite = nullptr;
    const Sprite* selectedNotPurchasedPanelSprite = nullptr;
    const Sprite* purchaseablePanelSprite = nullptr;
    const Sprite* defaultPanelSprite = nullptr;
    WeakRef<Button> purchaseButton;

    const BadgeEditorModel::Element* currentBadgeElement() const { return element ? &*element : nullptr; }
    int32_t shapeIndex = -1;
    bool isSelected() const { return selected; }

    void SetElement(const BadgeEditorModel::Element& element, std::function<void(BadgeElementCell&)> onSelect,
                    const Sprite* bgSprite, std::function<void(BadgeElementCell&)> onPurchase);
    void SetShape(int32_t shape, const Sprite* sprite, std::function<void(BadgeElementCell&)> onSelect);
    void SetEmptyChoice(const Sprite* bgSprite, std::function<void(BadgeElementCell&)> onSelect);
    void SetSelected(bool selected);
    void SetColor(Color color);
    void SetPurchaseable(int32_t price);

private:
    void SetSprite(const Sprite* sprite, std::function<void(BadgeElementCell&)> onSelect, const Sprite* bg);
    std::optional<BadgeEditorModel::Element> element;
    std::function<void(BadgeElementCell&)> onSelected;
    std::function<void(BadgeElementCell&)> onPurchased;
    ScopedSubscription click, purchaseClick;
    bool selected = false;
    Tween punch;
};

// The colour picker of the badge editor: one swatch per palette colour; a colour any part uses
// cannot be picked.
class ColorPickerPanel : public Component {
public:
    enum class colorType { shape = 0, decal = 1, icon = 2 };

    WeakRef<EngineObject> colorPickerPanel;
    WeakRef<EngineObject> colorsGrid;
    WeakRef<Button> colorCellTemplate;
    WeakRef<EngineObject> shapeIcon;
    WeakRef<EngineObject> decalIcon;
    WeakRef<EngineObject> iconIcon;
    WeakRef<Button> saveButton;
    WeakRef<Button> cancelButton;

    colorType cType = colorType::shape;
    int32_t prevColorIndex = 0;
    bool isOpen = false;

    void Init(const std::vector<Color>& palette, std::function<void(colorType, int32_t)> colorPicked);
    void Show(colorType type, std::shared_ptr<ClubhallEmblem> emblem);
    void Hide();
    void UpdateColorIcons(bool overwritePreviousColor);
    void ColorPressed(int32_t index);
    void OnSave() { Hide(); }
    void OnCancel();
    std::vector<Button*> ColourButtons() const;

private:
    int32_t& ColourOf(colorType type);
    std::function<void(colorType, int32_t)> picked;
    std::shared_ptr<ClubhallEmblem> emblem;
    std::vector<WeakRef<Button>> cells;
    std::vector<ScopedSubscription> subs;
    Tween slide;
};

// Designs a Clubhall's badge: shape, decal and icon from grids, a colour each (no two alike),
// random, reset and apply; sold parts are bought from inside. The opener sets BadgeEmblem after
// showing it and takes the result from onApplyEmblem (or reads BadgeEmblem once it has hidden).
class EditClubhallBadgePopup : public Loomwork::Popup,
                               public Loomwork::IObjectPoolProvider<BadgeElementCell*> {
public:
    WeakRef<PlayerBadge> badgePreview;
    WeakRef<Button> editShapeTab;
    WeakRef<Button> editDecalTab;
    WeakRef<Button> editIconTab;
    WeakRef<Button> shapeColorButton;
    WeakRef<Image> shapeColorImage;
    WeakRef<Button> decalColorButton;
    WeakRef<Image> decalColorImage;
    WeakRef<Button> iconColorButton;
    WeakRef<Image> iconColorImage;
    WeakRef<Button> randomButton;
    WeakRef<Button> resetButton;
    WeakRef<Button> applyButton;
    WeakRef<Button> backButton;
    WeakRef<EngineObject> gridParent;
    WeakRef<BadgeElementCell> badgeElementCellTemplate;
    WeakRef<ColorPickerPanel> colorPickerPanel;
    WeakRef<ClubhallBadgeConfig> badgeConfig;

    Event<const ClubhallEmblem&> onApplyEmblem;

    // The parts on offer; a test or the store attaches store items to them.
    BadgeEditorModel model;
    // The editor's dice: uniform in 0 .. n-1.
    static std::function<int32_t(int32_t)>& Random();
    // Called once the model is built: the step that attaches store items to badge parts (none).
    static std::function<void(BadgeEditorModel&)>& AttachStoreItems();

    std::shared_ptr<ClubhallEmblem> BadgeEmblem() const;
    void BadgeEmblem(std::shared_ptr<ClubhallEmblem> emblem);
    bool UnpurchaseSelected() const { return unpurchaseSelected; }
    void UnpurchaseSelected(bool value);
    BadgeEditorModel::Tab CurrentTab() const;

    void OnRandomButton();
    void OpenTab(BadgeEditorModel::Tab tab);
    void RefreshGrid();
    void UpdateSelectedCell();
    void ColorPicked(ColorPickerPanel::colorType type, int32_t index);
    void OnApply();
    void OnReset();
    void OnBack();
    void OnProductPurchase(const ProductPurchaseResponse& response);
    void OnPurchase(BadgeElementCell& cell);
    std::vector<BadgeElementCell*> GridCells() const;

    BadgeElementCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(BadgeElementCell* cell) override;
    void OnPoolWillPool(BadgeElementCell* cell) override;

protected:
    void OnCreated() override;
    void Start() override;
    void ViewDidShow() override;
    void ViewWillHide() override;
    void ViewDidHide() override;

private:
    void BuildGrid(BadgeEditorModel::Tab tab);
    void SelectShape(BadgeElementCell& cell);
    void SelectElement(BadgeElementCell& cell, bool decal);
    void UpdateSwatches();
    Color PaletteColor(int32_t index) const;

    std::shared_ptr<ClubhallEmblem> oldEmblem;
    bool unpurchaseSelected = false;
    std::unique_ptr<Loomwork::ObjectPool<BadgeElementCell*>> pool;
    std::vector<ScopedSubscription> subs;
    ScopedSubscription purchaseSub;
    std::function<void()> backAction;
};

}  // namespace oudiro
