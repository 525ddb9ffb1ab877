/*
 * Lets the player compose a badge emblem from a shape, a decal, an icon and three palette colours,
 * and buy elements not yet owned. The preview badge holds the emblem being edited; grid cells, the
 * colour picker and the random button all write into that one shared object and then refresh the
 * preview. A separate copy, oldEmblem, is what Reset and Back return to. The open tab is not
 * stored but read from the tab buttons. Selecting an unpurchased element locks Apply and tab
 * switching until the selection changes or a purchase succeeds.
 */
#include "clubhall/EditClubhallBadgePopup.h"

#include <random>

#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/records/StoreRecords.h"
#include "clubhall/ClubhallServices.h"
#include "engine/tween/Tweens.h"
#include "social/GiftPopup.h"
#include "store/PurchasePopupViews.h"
#include "store/StoreEnvironment.h"
#include "views/MobileDeviceShortcuts.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Rows of a fixed number of equal cells from the top of the parent, in child order.
void LayOutGrid(EngineObject* parent, int columns, float step) {
    if (!parent || columns <= 0) return;
    // Y is measured from the parent's centre, so the first row's centre lies half a step below the
    // top edge: a height of 1000 with step 184 gives 500 - 92 = 408.
    const float top = parent->Transform().sizeDelta.y / 2 - step / 2;
    int k = 0;
    for (EngineObject* child : parent->Children()) {
        // Pooled cells stay in the parent but inactive; skipping them without counting leaves no
        // holes in the grid.
        if (!child->ActiveSelf()) continue;
        const int col = k % columns;
        const int row = k / columns;
        // Columns are centred on x = 0. With 5 columns and step 184, x runs from -368 to 368; the
        // eighth active child (k = 7) gets column 2, row 1, so x = 0 and one step below the top
        // row.
        child->Transform().anchoredPosition = {(static_cast<float>(col) - (columns - 1) / 2.0f) * step,
                                               top - static_cast<float>(row) * step};
        ++k;
    }
}

}  // namespace

// BadgeElementCell

void BadgeElementCell::SetSprite(const Sprite* sprite, std::function<void(BadgeElementCell&)> onSelect,
                                 const Sprite* bg) {
    // Cells are reused for other contents, so this common base of the other setters undoes what an
    // earlier use left behind: tint, shadow, price, buy button, element and shape index.
    if (Image* i = image.Get()) {
        i->sprite = sprite;
        i->color = {1, 1, 1, 1};
        i->shadow = false;
    }
    // Must be set before the SetSelected call at the end, which falls back to this sprite for an
    // unselected cell.
    defaultPanelSprite = normalPanelSprite;
    if (Image* i = imageBg.Get()) {
        i->sprite = bg;
        i->SetEnabled(bg != nullptr);
    }
    onSelected = std::move(onSelect);
    if (Button* b = button.Get()) {
        // Without the clear, a reused cell would keep the click handler of its earlier use as
        // well.
        b->onClick.Clear();
        click = b->onClick.Add([this] {
            if (onSelected) onSelected(*this);
        });
    }
    if (Text* t = priceLabel.Get()) t->Object().SetActive(false);
    if (Button* b = purchaseButton.Get()) b->Object().SetActive(false);
    // Cleared before SetSelected below, which looks at the element to decide whether to offer the
    // purchase.
    element.reset();
    shapeIndex = -1;
    if (EngineObject* o = noElementImage.Get()) o->SetActive(false);
    SetSelected(false);
}

void BadgeElementCell::SetElement(const BadgeEditorModel::Element& shown,
                                  std::function<void(BadgeElementCell&)> onSelect, const Sprite* bgSprite,
                                  std::function<void(BadgeElementCell&)> onPurchase) {
    SetSprite(shown.sprite, std::move(onSelect), bgSprite);
    // Has to follow SetSprite, which resets the element. The cell keeps its own copy, so a later
    // change in the model shows only once the grid is rebuilt.
    element = shown;
    onPurchased = std::move(onPurchase);
    if (shown.Unpurchased()) SetPurchaseable(shown.PriceInGems());
}

void BadgeElementCell::SetShape(int32_t shape, const Sprite* sprite,
                                std::function<void(BadgeElementCell&)> onSelect) {
    SetSprite(sprite, std::move(onSelect), nullptr);
    shapeIndex = shape;
}

void BadgeElementCell::SetEmptyChoice(const Sprite* bgSprite,
                                      std::function<void(BadgeElementCell&)> onSelect) {
    SetSprite(nullptr, std::move(onSelect), bgSprite);
    // A default element rather than none, so that SelectElement accepts the click: it ignores
    // cells without an element.
    element = BadgeEditorModel::Element{};
    // Alpha 0 hides the image, which has no sprite here; noElementImage is shown in its place.
    if (Image* i = image.Get()) i->color = {1, 1, 1, 0};
    if (EngineObject* o = noElementImage.Get()) o->SetActive(true);
}

void BadgeElementCell::SetPurchaseable(int32_t price) {
    if (price <= 0) return;
    if (Image* i = selfImage.Get()) i->sprite = purchaseablePanelSprite;
    if (Text* t = priceLabel.Get()) {
        t->SetText(TextUtility::MakeGemAmount(price));
        t->Object().SetActive(true);
    }
    // Makes the purchaseable panel the one the cell returns to when it is deselected.
    defaultPanelSprite = purchaseablePanelSprite;
    if (Button* b = purchaseButton.Get()) {
        b->onClick.Clear();
        purchaseClick = b->onClick.Add([this] {
            if (onPurchased) onPurchased(*this);
        });
    }
}

// The buy button appears only on a cell that is both selected and unpurchased. Selecting such a
// cell again restarts the button's pulse.
void BadgeElementCell::SetSelected(bool value) {
    selected = value;
    const bool unpurchased = element && element->Unpurchased();
    const bool showBuy = value && unpurchased;
    if (Button* b = purchaseButton.Get()) {
        b->Object().SetActive(showBuy);
        if (showBuy) {
            // A pulse stopped halfway would leave the button enlarged, so the scale is put back to
            // 1 before the new one starts.
            punch.Kill();
            RectTransform& rt = b->Transform();
            rt.localScale = Vector3::One();
            // The tween may outlive the button, so it holds a weak reference and checks it on each
            // step.
            WeakRef<Button> ref(b, b->Watch());
            punch = Tweens::To([] { return 0.0f; },
                               [ref](float t) {
                                   if (Button* btn = ref.Get()) {
                                       // Half a sine wave: scale 1 at t = 0, 1.1 at t = 0.5, and
                                       // back to 1 at t = 1.
                                       const float s = 1 + 0.1f * std::sin(t * 3.14159265f);
                                       btn->Transform().localScale = Vector3{s, s, s};
                                   }
                               },
                               1.0f, 0.2f)
                        .SetTarget(b->Watch());
        }
    }
    if (Image* i = selfImage.Get())
        i->sprite = showBuy ? selectedNotPurchasedPanelSprite
                    : value ? selectedPanelSprite
                            : defaultPanelSprite;
}

void BadgeElementCell::SetColor(Color color) {
    if (Image* i = image.Get()) i->color = color;
}

// ColorPickerPanel

void ColorPickerPanel::Init(const std::vector<Color>& palette,
                            std::function<void(colorType, int32_t)> colorPicked) {
    // Can be run again: old cells and subscriptions go first, so no button ends up with two
    // handlers from here.
    picked = std::move(colorPicked);
    EngineObject* grid = colorsGrid.Get();
    Button* templ = colorCellTemplate.Get();
    if (grid) {
        // The three markers leave the grid before it is emptied; as its children they would be
        // destroyed with the old cells, or be laid out as cells.
        for (const WeakRef<EngineObject>* m : {&shapeIcon, &decalIcon, &iconIcon})
            if (EngineObject* o = m->Get()) o->SetParent(grid->Parent(), true);
        for (EngineObject* c : std::vector<EngineObject*>(grid->Children()))
            if (!templ || c != &templ->Object()) c->Destroy();
    }
    cells.clear();
    subs.clear();
    if (grid && templ)
        for (std::size_t i = 0; i < palette.size(); ++i) {
            Button& cell = Instantiate(*templ, grid);
            cell.Object().SetActive(true);
            if (auto* img = cell.Object().GetComponent<Image>()) img->color = palette[i];
            // The cell's position in the list is its palette index; UpdateColorIcons relies on the
            // same match.
            const auto index = static_cast<int32_t>(i);
            subs.emplace_back(cell.onClick.Add([this, index] { ColorPressed(index); }));
            cells.emplace_back(&cell, cell.Watch());
        }
    LayOutGrid(grid, 6, 126);
    if (Button* b = saveButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnSave(); }));
    if (Button* b = cancelButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnCancel(); }));
}

// Returns a reference into the emblem being edited, so emblem must be set before the call. Any
// type other than shape or decal ends at the icon colour.
int32_t& ColorPickerPanel::ColourOf(colorType type) {
    switch (type) {
        case colorType::shape:
            return emblem->shapeColor;
        case colorType::decal:
            return emblem->maskColor;
        case colorType::icon:
            break;
    }
    return emblem->iconColor;
}

void ColorPickerPanel::Show(colorType type, std::shared_ptr<ClubhallEmblem> edited) {
    // While the panel is open, a call for another colour type is ignored.
    if (isOpen || !edited) return;
    // The picker shares the emblem with the popup instead of copying it, so it sees what the
    // popup's callback writes.
    emblem = std::move(edited);
    cType = type;
    // Kept for OnCancel, which puts this colour back.
    prevColorIndex = ColourOf(type);
    UpdateColorIcons(false);
    isOpen = true;
    if (EngineObject* panel = colorPickerPanel.Get()) {
        panel->SetActive(true);
        RectTransform& rt = panel->Transform();
        const float home = rt.anchoredPosition.x;
        // Starts 100 units left of the resting position and slides back to it: for home = 40, from
        // -60 to 40.
        rt.anchoredPosition.x = home - 100;
        slide.Kill();
        slide = Tweens::AnchorPosX(rt, home, 0.2f).SetTarget(Watch());
    }
}

void ColorPickerPanel::Hide() {
    EngineObject* panel = colorPickerPanel.Get();
    if (!panel) {
        isOpen = false;
        return;
    }
    RectTransform& rt = panel->Transform();
    const float home = rt.anchoredPosition.x;
    slide.Kill();
    WeakRef<EngineObject> ref = colorPickerPanel;
    // The panel counts as open until the slide ends, so Show does nothing while it is still moving
    // out.
    slide = Tweens::AnchorPosX(rt, home - 100, 0.2f).SetTarget(Watch()).OnComplete([this, ref, home] {
        isOpen = false;
        if (EngineObject* p = ref.Get()) {
            p->SetActive(false);
            // Put back after the panel is hidden, because the next Show reads its resting position
            // from here. Without it the panel would come to rest 100 units further left after each
            // round.
            p->Transform().anchoredPosition.x = home;
        }
    });
}

std::vector<Button*> ColorPickerPanel::ColourButtons() const {
    std::vector<Button*> out;
    for (const auto& c : cells)
        if (Button* b = c.Get()) out.push_back(b);
    return out;
}

void ColorPickerPanel::UpdateColorIcons(bool overwritePreviousColor) {
    if (!emblem) return;
    auto place = [this](const WeakRef<EngineObject>& marker, int32_t colour) {
        EngineObject* o = marker.Get();
        RectTransform* rt = o ? &o->Transform() : nullptr;
        // A colour without a cell leaves its marker where it was.
        if (!rt || colour < 0 || static_cast<std::size_t>(colour) >= cells.size()) return;
        if (Button* cell = cells[static_cast<std::size_t>(colour)].Get())
            rt->SetWorldPosition(cell->Transform().WorldPosition());
    };
    place(shapeIcon, emblem->shapeColor);
    place(decalIcon, emblem->maskColor);
    place(iconIcon, emblem->iconColor);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (Button* b = cells[i].Get())
            b->interactable = BadgeEditorModel::ColourPickable(*emblem, static_cast<int32_t>(i));
    // Used after a randomise, so that Cancel returns to the randomised colour and not to the one
    // before it.
    if (overwritePreviousColor) prevColorIndex = ColourOf(cType);
}

void ColorPickerPanel::ColorPressed(int32_t index) {
    // The callback comes first, because it writes the new colour into the shared emblem that
    // UpdateColorIcons then reads.
    if (picked) picked(cType, index);
    UpdateColorIcons(false);
}

void ColorPickerPanel::OnCancel() {
    // Takes the same route as a normal pick, so the preview, swatches and grid cells return to the
    // old colour too.
    if (picked) picked(cType, prevColorIndex);
    Hide();
}

// EditClubhallBadgePopup

std::function<int32_t(int32_t)>& EditClubhallBadgePopup::Random() {
    static std::function<int32_t(int32_t)> dice = [](int32_t n) {
        static std::mt19937 rng{std::random_device{}()};
        return std::uniform_int_distribution<int32_t>(0, n - 1)(rng);
    };
    return dice;
}

// A replaceable hook that can add store data to the model after it is built from the config. The
// default changes nothing, and OnCreated skips an empty function, as calling one would throw.
std::function<void(BadgeEditorModel&)>& EditClubhallBadgePopup::AttachStoreItems() {
    static std::function<void(BadgeEditorModel&)> attach = [](BadgeEditorModel&) {};
    return attach;
}

Color EditClubhallBadgePopup::PaletteColor(int32_t index) const {
    const ClubhallBadgeConfig* config = badgeConfig.Get();
    // White stands in when there is no config or the index lies outside the palette.
    if (!config || index < 0 || static_cast<std::size_t>(index) >= config->colors.size()) return {1, 1, 1, 1};
    return config->colors[static_cast<std::size_t>(index)];
}

void EditClubhallBadgePopup::OnCreated() {
    Popup::OnCreated();
    // Created ahead of the OnRandomButton call below, which may rebuild the grid, and BuildGrid
    // uses the pool without a null check.
    pool = std::make_unique<Loomwork::ObjectPool<BadgeElementCell*>>(*this, 16);
    if (const ClubhallBadgeConfig* config = badgeConfig.Get()) model = BadgeEditorModel::FromConfig(*config);
    if (AttachStoreItems()) AttachStoreItems()(model);
    // The preview needs an emblem before the first randomise, which gives up without one.
    if (PlayerBadge* b = badgePreview.Get()) b->SetEmblem(std::make_shared<ClubhallEmblem>(), 0);
    if (ColorPickerPanel* picker = colorPickerPanel.Get())
        picker->Init(badgeConfig.Get() ? badgeConfig->colors : std::vector<Color>{},
                     [this](ColorPickerPanel::colorType t, int32_t i) { ColorPicked(t, i); });
    // Asks for the emblem at click time, because a reset gives the preview a new emblem object and
    // a captured pointer would go stale.
    auto openPicker = [this](ColorPickerPanel::colorType type) {
        if (ColorPickerPanel* picker = colorPickerPanel.Get()) picker->Show(type, BadgeEmblem());
    };
    if (Button* b = shapeColorButton.Get())
        subs.emplace_back(b->onClick.Add([openPicker] { openPicker(ColorPickerPanel::colorType::shape); }));
    if (Button* b = decalColorButton.Get())
        subs.emplace_back(b->onClick.Add([openPicker] { openPicker(ColorPickerPanel::colorType::decal); }));
    if (Button* b = iconColorButton.Get())
        subs.emplace_back(b->onClick.Add([openPicker] { openPicker(ColorPickerPanel::colorType::icon); }));
    if (Button* b = resetButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnReset(); }));
    if (Button* b = applyButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnApply(); }));
    if (Button* b = backButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnBack(); }));
    if (Button* b = randomButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnRandomButton(); }));
    OnRandomButton();
    // Setting the emblem to itself looks idle, but it stores a copy of the random start as the
    // state Reset returns to.
    BadgeEmblem(BadgeEmblem());
    ICloudService* cloud = ClubhallServices::Cloud();
    if (IStoreService* store = cloud ? cloud->StoreService() : nullptr)
        purchaseSub = store->onProductPurchase().Add(
            [this](const ProductPurchaseResponse& r) { OnProductPurchase(r); });
    UnpurchaseSelected(false);
}

void EditClubhallBadgePopup::Start() {
    Popup::Start();
    using Tab = BadgeEditorModel::Tab;
    if (Button* b = editShapeTab.Get()) subs.emplace_back(b->onClick.Add([this] { OpenTab(Tab::Shape); }));
    if (Button* b = editDecalTab.Get()) subs.emplace_back(b->onClick.Add([this] { OpenTab(Tab::Decal); }));
    if (Button* b = editIconTab.Get()) subs.emplace_back(b->onClick.Add([this] { OpenTab(Tab::Icon); }));
    // Building the first grid waits for Start, once the tab buttons have their handlers.
    OpenTab(Tab::Icon);
}

void EditClubhallBadgePopup::ViewDidShow() {
    Popup::ViewDidShow();
    if (auto analytics = Services::Get<AnalyticsService>(false))
        analytics->SetCurrentView("Edit Clubhall Badge");
    backAction = [this] { Hide(); };
    Loomwork::BackAction a;
    a.target = this;
    a.operation = "Hide";
    a.call = backAction;
    Loomwork::MobileDeviceShortcuts::AddActionToStack(a);
}

void EditClubhallBadgePopup::ViewWillHide() {
    // Repeats the target and operation name pushed in ViewDidShow; change the two together.
    Loomwork::BackAction a;
    a.target = this;
    a.operation = "Hide";
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(a);
    Popup::ViewWillHide();
}

void EditClubhallBadgePopup::ViewDidHide() {
    // From here on, store answers no longer reach this popup.
    purchaseSub = {};
    Popup::ViewDidHide();
}

// The returned object is the one the preview draws from, so writing to it edits the badge in
// place. Null when there is no preview.
std::shared_ptr<ClubhallEmblem> EditClubhallBadgePopup::BadgeEmblem() const {
    const PlayerBadge* b = badgePreview.Get();
    return b ? b->Emblem() : nullptr;
}

void EditClubhallBadgePopup::BadgeEmblem(std::shared_ptr<ClubhallEmblem> emblem) {
    if (!emblem) return;
    // A copy by value, taken before the pointer is moved away; in-place edits of the shown emblem
    // must not reach it.
    oldEmblem = std::make_shared<ClubhallEmblem>(*emblem);
    if (PlayerBadge* b = badgePreview.Get()) {
        b->SetEmblem(std::move(emblem), 0);
        b->UpdateEmblem();
    }
    UpdateSwatches();
}

void EditClubhallBadgePopup::UnpurchaseSelected(bool value) {
    // OpenTab reads this flag too, so an unpaid selection blocks leaving the tab as well as
    // applying.
    unpurchaseSelected = value;
    if (Button* b = applyButton.Get()) b->interactable = !value;
}

// The open tab is the one whose button cannot be pressed, as OpenTab leaves it. Anything else that
// disables a tab button would change the answer.
BadgeEditorModel::Tab EditClubhallBadgePopup::CurrentTab() const {
    using Tab = BadgeEditorModel::Tab;
    if (const Button* b = editShapeTab.Get(); b && !b->interactable) return Tab::Shape;
    if (const Button* b = editDecalTab.Get(); b && !b->interactable) return Tab::Decal;
    if (const Button* b = editIconTab.Get(); b && !b->interactable) return Tab::Icon;
    return Tab::None;
}

void EditClubhallBadgePopup::UpdateSwatches() {
    auto emblem = BadgeEmblem();
    if (!emblem) return;
    if (Image* i = shapeColorImage.Get()) i->color = PaletteColor(emblem->shapeColor);
    if (Image* i = decalColorImage.Get()) i->color = PaletteColor(emblem->maskColor);
    if (Image* i = iconColorImage.Get()) i->color = PaletteColor(emblem->iconColor);
}

void EditClubhallBadgePopup::OnRandomButton() {
    auto emblem = BadgeEmblem();
    if (!emblem) return;
    // Edits the emblem in place and leaves oldEmblem alone, so Reset still undoes it.
    model.Randomise(*emblem, Random());
    if (ColorPickerPanel* picker = colorPickerPanel.Get(); picker && picker->isOpen)
        picker->UpdateColorIcons(true);
    if (PlayerBadge* b = badgePreview.Get()) b->UpdateEmblem();
    UpdateSwatches();
    // The decal list belongs to the shape, which may just have changed; the shape and icon lists
    // do not depend on it.
    if (CurrentTab() == BadgeEditorModel::Tab::Decal) RefreshGrid();
    UpdateSelectedCell();
    UnpurchaseSelected(false);
}

void EditClubhallBadgePopup::OpenTab(BadgeEditorModel::Tab tab) {
    using Tab = BadgeEditorModel::Tab;
    if (unpurchaseSelected) {
        PopupView& popup = View::ShowPopup<PopupView>();
        popup.SetHeaderTranslated("Clubhall");
        popup.SetTranslatedMessage("PurchaseOrChangeSelection");
        return;
    }
    // Disabling the chosen button is also what records the tab, so it comes before
    // UpdateSelectedCell, which asks CurrentTab.
    if (Button* b = editShapeTab.Get()) b->interactable = tab != Tab::Shape;
    if (Button* b = editDecalTab.Get()) b->interactable = tab != Tab::Decal;
    if (Button* b = editIconTab.Get()) b->interactable = tab != Tab::Icon;
    BuildGrid(tab);
    auto holder = [](const WeakRef<Button>& b) -> EngineObject* {
        Button* button = b.Get();
        return button ? button->Object().Parent() : nullptr;
    };
    // The button's parent is switched, not the button itself, so whatever sits beside it is hidden
    // along with it. All three go off before the matching one comes on.
    for (const WeakRef<Button>* b : {&shapeColorButton, &decalColorButton, &iconColorButton})
        if (EngineObject* h = holder(*b)) h->SetActive(false);
    const WeakRef<Button>& shown = tab == Tab::Shape   ? shapeColorButton
                                   : tab == Tab::Decal ? decalColorButton
                                                       : iconColorButton;
    if (EngineObject* h = holder(shown)) h->SetActive(true);
    UpdateSelectedCell();
}

void EditClubhallBadgePopup::RefreshGrid() {
    BuildGrid(CurrentTab());
}

void EditClubhallBadgePopup::BuildGrid(BadgeEditorModel::Tab tab) {
    using Tab = BadgeEditorModel::Tab;
    // Runs before the early returns, so a tab with nothing to list shows an empty grid and not the
    // previous tab's cells.
    pool->PoolAllActiveObjects();
    auto emblem = BadgeEmblem();
    if (!emblem || tab == Tab::None) return;
    auto select = [this](bool decal) {
        return [this, decal](BadgeElementCell& c) { SelectElement(c, decal); };
    };
    auto purchase = [this](BadgeElementCell& c) { OnPurchase(c); };
    if (tab == Tab::Shape) {
        // Cells are requested in list order, and the rest of the popup counts on cell i standing
        // for entry i.
        for (std::size_t i = 0; i < model.shapes.size(); ++i)
            pool->RequestObject()->SetShape(static_cast<int32_t>(i), model.shapes[i].shapeSprite,
                                            [this](BadgeElementCell& c) { SelectShape(c); });
        LayOutGrid(gridParent.Get(), 5, 184);
        return;
    }
    // Without a current shape there are no decals to offer, and the decal grid stays empty.
    const BadgeEditorModel::Shape* shape = model.ShapeOf(*emblem);
    const std::vector<BadgeEditorModel::Element>* list =
        tab == Tab::Decal ? (shape ? &shape->decals : nullptr) : &model.icons;
    if (!list) return;
    // Decals are shown on top of the current shape; icons get no background.
    const Sprite* bg = tab == Tab::Decal && shape ? shape->shapeSprite : nullptr;
    const Color colour = PaletteColor(tab == Tab::Decal ? emblem->maskColor : emblem->iconColor);
    for (std::size_t i = 0; i < list->size(); ++i) {
        BadgeElementCell* cell = pool->RequestObject();
        // Entry 0 of either list stands for no element. It still takes a cell, so later positions
        // match the list: 8 entries give one empty choice and 7 elements.
        if (i == 0) {
            cell->SetEmptyChoice(nullptr, select(tab == Tab::Decal));
            continue;
        }
        cell->SetElement((*list)[i], select(tab == Tab::Decal), bg, purchase);
        // Tint and shadow come after SetElement, because SetSprite inside it resets both.
        cell->SetColor(colour);
        if (tab == Tab::Icon)
            if (Image* img = cell->image.Get()) img->shadow = true;
    }
    LayOutGrid(gridParent.Get(), 5, 184);
}

void EditClubhallBadgePopup::UpdateSelectedCell() {
    using Tab = BadgeEditorModel::Tab;
    const std::vector<BadgeElementCell*> cells = GridCells();
    for (BadgeElementCell* c : cells) c->SetSelected(false);
    auto emblem = BadgeEmblem();
    const Tab tab = CurrentTab();
    if (!emblem || tab == Tab::None) return;
    // The emblem's stored index is used directly as a position in the grid. For icons and decals
    // that index comes from productIdentifier, so the highlight depends on identifiers following
    // list order.
    const int32_t at = tab == Tab::Icon    ? emblem->iconIndex
                       : tab == Tab::Shape ? emblem->frameIndex
                                           : emblem->maskIndex;
    // A negative index, or one past the last cell, leaves nothing selected.
    if (at >= 0 && static_cast<std::size_t>(at) < cells.size())
        cells[static_cast<std::size_t>(at)]->SetSelected(true);
}

std::vector<BadgeElementCell*> EditClubhallBadgePopup::GridCells() const {
    return pool ? pool->activeObjects() : std::vector<BadgeElementCell*>();
}

void EditClubhallBadgePopup::SelectShape(BadgeElementCell& cell) {
    auto emblem = BadgeEmblem();
    if (!emblem) return;
    emblem->frameIndex = cell.shapeIndex;
    if (PlayerBadge* b = badgePreview.Get()) {
        // The mask is refreshed along with the frame because the decals belong to the shape.
        b->UpdateShapeFrame();
        b->UpdateShapeMask();
        b->UpdateNativeSize();
    }
    UpdateSelectedCell();
    // Shapes carry no price here, so choosing one always lifts the lock.
    UnpurchaseSelected(false);
}

void EditClubhallBadgePopup::SelectElement(BadgeElementCell& cell, bool decal) {
    auto emblem = BadgeEmblem();
    const BadgeEditorModel::Element* element = cell.currentBadgeElement();
    // Shape cells have no element and are ignored.
    if (!emblem || !element) return;
    (decal ? emblem->maskIndex : emblem->iconIndex) = element->productIdentifier;
    if (PlayerBadge* b = badgePreview.Get()) {
        if (decal)
            b->UpdateShapeMask();
        else
            b->UpdateIcon();
        b->UpdateNativeSize();
    }
    UpdateSelectedCell();
    // An unpurchased element is already in the preview at this point, so the player sees it before
    // buying; only Apply and tab changes are held back.
    UnpurchaseSelected(element->Unpurchased());
}

void EditClubhallBadgePopup::ColorPicked(ColorPickerPanel::colorType type, int32_t index) {
    auto emblem = BadgeEmblem();
    if (!emblem) return;
    using T = ColorPickerPanel::colorType;
    (type == T::shape   ? emblem->shapeColor
     : type == T::decal ? emblem->maskColor
                        : emblem->iconColor) = index;
    // The preview and swatches read the emblem, so they are refreshed after the write above.
    if (PlayerBadge* b = badgePreview.Get()) b->UpdateEmblem();
    UpdateSwatches();
    const BadgeEditorModel::Tab tab = CurrentTab();
    if (tab == BadgeEditorModel::Tab::Decal || tab == BadgeEditorModel::Tab::Icon) {
        const Color c =
            PaletteColor(tab == BadgeEditorModel::Tab::Decal ? emblem->maskColor : emblem->iconColor);
        const std::vector<BadgeElementCell*> cells = GridCells();
        // Starts at 1: cell 0 is the empty choice, whose image is kept transparent, and a palette
        // colour would make it visible.
        for (std::size_t i = 1; i < cells.size(); ++i) cells[i]->SetColor(c);
    }
}

void EditClubhallBadgePopup::OnApply() {
    Hide();
    auto emblem = BadgeEmblem();
    if (emblem) onApplyEmblem.Invoke(*emblem);
    // Handlers serve one apply only; pressing Apply again while the popup closes calls none of
    // them.
    onApplyEmblem.Clear();
}

void EditClubhallBadgePopup::OnReset() {
    // The preview gets a fresh copy, so edits made after a reset leave the saved state intact.
    if (oldEmblem) BadgeEmblem(std::make_shared<ClubhallEmblem>(*oldEmblem));
    if (CurrentTab() == BadgeEditorModel::Tab::Decal) RefreshGrid();
    UpdateSelectedCell();
    UnpurchaseSelected(false);
}

void EditClubhallBadgePopup::OnBack() {
    // Leaving this way discards the edits and does not call the apply handlers.
    OnReset();
    Hide();
}

void EditClubhallBadgePopup::OnPurchase(BadgeElementCell& cell) {
    const BadgeEditorModel::Element* element = cell.currentBadgeElement();
    if (!element || !element->storeItem) return;
    IClubhallService* clubhalls = ClubhallServices::Clubhalls();
    if (!clubhalls || !clubhalls->isInClubhall()) {
        FeltboxPopups::ShowLocalizedPopup("Clubhall", "CantBuyIfNotInClubhall");
        return;
    }
    ICloudService* cloud = ClubhallServices::Cloud();
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    // A missing account, profile or balance counts as 0 gems, which leads to the not-enough-gems
    // popup for any priced element.
    const int32_t gems = profile && profile->balance ? profile->balance->gems : 0;
    const int32_t price = element->PriceInGems();
    auto product = element->storeItem->productDefinition();
    if (gems < price) {
        PopupView& popup = FeltboxPopups::ShowLocalizedPopup(
            "Store", "OneTime/YouNeedXToBuyY",
            {TextUtility::MakeGemAmount(price - gems), product ? product->name() : ""});
        // The gift popup's gem store, for the player himself.
        popup.AddTranslatedButton("OpenStore",
                                  [] { View::ShowPopup<GiftPopup>().Init(false, true, nullptr); });
        popup.AddCancelButton("Cancel");
        return;
    }
    auto item = std::dynamic_pointer_cast<StoreItem>(element->storeItem);
    // The purchase needs the concrete StoreItem; an element with another kind of item stops here.
    if (!item) return;
    // The confirmation buys through the store service; its answer reaches OnProductPurchase.
    if (IStoreEnvironment::IsInstalled()) {
        const Image* picture = cell.image.Get();
        PurchaseProductPopupView::ShowProduct(item, picture ? picture->sprite : nullptr);
        return;
    }
    IStoreService* store = cloud ? cloud->StoreService() : nullptr;
    if (!store) return;
    // Shown only on this direct route; OnProductPurchase hides it when the answer arrives.
    LoadingOverlay::ShowLoading();
    store->PurchaseProduct(*item);
}

void EditClubhallBadgePopup::OnProductPurchase(const ProductPurchaseResponse& response) {
    // Comes first so that the overlay goes away on failure as well as on success.
    LoadingOverlay::HideLoading();
    if (!response.success) {
        View::ShowPopup<PopupView>().SetTranslatedErrorMessage("PurchaseFailed");
        // The lock stays on after a failure, since the selected element is still not owned.
        return;
    }
    FeltboxPopups::ShowLocalizedPopup("Store", "PurchaseComplete");
    if (response.productDef)
        model.MarkPurchased(response.productDef->type(), response.productDef->Identifier);
    UnpurchaseSelected(false);
    RefreshGrid();
    UpdateSelectedCell();
}

BadgeElementCell* EditClubhallBadgePopup::OnPoolNeedsNewObject() {
    BadgeElementCell* templ = badgeElementCellTemplate.Get();
    // The grid cannot be built without a template, so this fails loudly instead of handing the
    // pool a null cell.
    if (!templ) throw std::runtime_error("EditClubhallBadgePopup: no element cell template");
    return &Instantiate(*templ, gridParent.Get());
}

void EditClubhallBadgePopup::OnPoolWillReuse(BadgeElementCell* cell) {
    cell->Object().SetActive(true);
    // Moving each reused cell to the end makes child order follow request order, which is the
    // order LayOutGrid places cells in.
    cell->Object().SetAsLastSibling();
}

void EditClubhallBadgePopup::OnPoolWillPool(BadgeElementCell* cell) {
    // Hides the buy button and restores the default panel before the cell is put aside.
    cell->SetSelected(false);
    cell->Object().SetActive(false);
}

}  // namespace oudiro
