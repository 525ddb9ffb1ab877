/*
 * Draws the cells of a ProductView model as objects on screen and sends taps back to it. Sync asks
 * the model for its active cells, finds or creates a view for each through ViewFor, places it and
 * lets it copy the cell's state. It runs on enabling, on each update, after a filter change and
 * after a tap, so the model need not announce its changes. Previews take a separate path: a
 * background opens a full-screen popup, other cells play a character's voice.
 */
#include "store/ProductGridView.h"

#include <algorithm>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Configs.h"
#include "client/TextSafety.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "engine/audio/AudioSource.h"
#include "runtime/TranslateUtility.h"
#include "sound/VoiceBundle.h"
#include "store/StoreEnvironment.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "visuals/CardBackConfig.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/StaticAvatar.h"
#include "visuals/UIGameBackground.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {
// Sync runs on each update, so the object is touched only when its state really changes. A null
// object is ignored.
void SetShown(EngineObject* o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}
void SetShown(const WeakRef<EngineObject>& ref, bool shown) {
    SetShown(ref.Get(), shown);
}
// For references to components: the object that owns the component is switched. A reference to an
// EngineObject takes the overload above, as a non-template is preferred over an equally good
// template.
template <class T>
void SetShown(const WeakRef<T>& ref, bool shown) {
    if (T* c = ref.Get()) SetShown(&c->Object(), shown);
}
// The comparison keeps the repeated Sync calls from setting the same text again on each update.
void SetLabel(const WeakRef<Text>& ref, const std::string& text) {
    if (Text* t = ref.Get(); t && t->GetText() != text) t->SetText(text);
}
}  // namespace

// ---- ProductCellView

void ProductCellView::Awake() {
    // Purchase and select share this handler; the model decides what the tap means. The model is
    // tested at tap time because ViewFor sets it only after the view has been instantiated.
    auto tap = [this] {
        if (!model) return;
        model->OnProductClicked();
        if (onChanged) onChanged();
    };
    for (Button* b : {purchaseButton.Get(), selectButton.Get()})
        if (b) clicks.push_back(b->onClick.Add(tap));
    // A preview does not run onChanged, as it leaves the model as it was.
    if (Button* b = previewButton.Get())
        clicks.push_back(b->onClick.Add([this] {
            if (model && onPreview) onPreview(*this);
        }));
}

void ProductCellView::Apply() {
    if (!model || !model->currentProductItem) return;
    const StoreItem& item = *model->currentProductItem;
    // Cells are reused for other products, so the picture is reloaded when the product differs
    // from the one last shown. Type and identifier are both compared: the same number under
    // another type is another product.
    if (auto product = item.productDefinition();
        product &&
        (product->Identifier() != shownIdentifier || static_cast<int32_t>(product->type()) != shownType)) {
        ShowContent(item);
        // Stored even when ShowContent found nothing to show, so a missing picture is tried, and
        // its error logged, once per product and not on each update.
        shownIdentifier = product->Identifier();
        shownType = static_cast<int32_t>(product->type());
    }
    SetShown(newBanner, model->newBannerShown);
    SetShown(price, model->priceShown);
    SetLabel(price, model->priceText);
    SetLabel(nameLabel, model->nameText);
    SetShown(previewButton, model->previewButtonShown);
    SetShown(purchaseButton, model->purchaseButtonShown);
    SetShown(selectButton, model->selectButtonShown);
    SetShown(selectedButtonGO.Get(), model->selectedMarkShown);
    if (Image* fill = fillImage.Get()) {
        // Without a sprite for the wanted state the fill keeps the one it has.
        const Sprite* wanted = model->fillSelected ? selectedSprite : unselectedSprite;
        if (wanted) fill->sprite = wanted;
    }
}

void ProductCellView::ShowContent(const StoreItem& item) {
    auto product = item.productDefinition();
    if (!product) return;
    const bool character = product->type() == ItemType::Character;
    SetShown(cardBackRootImage, !character);
    SetShown(characterProductImage, character);
    if (character) {
        if (StaticAvatar* avatar = characterProductImage.Get())
            PlayerPanelSources::ShowAvatar(*avatar, product->Identifier());
        return;
    }
    Image* root = cardBackRootImage.Get();
    if (!root || product->type() != ItemType::CardBack) return;
    const CardBack* back = Configs::CardBackConfig().GetCardBack(product->Identifier());
    if (!back || !back->cardBackReference.sprite) return;
    for (Image* image : root->Object().GetComponentsInChildren<Image>(true))
        image->sprite = back->cardBackReference.sprite;
}

// Finds the clip in steps and returns null as soon as one fails: the character in the catalogue,
// its preview bundle, then a random sound from it. Nothing in the model changes.
const AudioClip* ProductCellView::PreviewVoiceCue() {
    StaticAvatar* avatar = characterProductImage.Get();
    // Only an avatar that is on screen may speak, so the call does nothing for a card back, whose
    // avatar object is hidden.
    if (!avatar || !avatar->Object().ActiveInHierarchy() || !model || !model->currentProductItem)
        return nullptr;
    auto product = model->currentProductItem->productDefinition();
    std::shared_ptr<const CharacterCatalog> catalog = PlayerPanelSources::Characters();
    // The shared catalogue is the fallback when the panel sources have none.
    if (!catalog) catalog = TrixSharedConfig::SharedCharacterCatalog();
    auto character = catalog && product ? catalog->GetCharacter(product->Identifier(), true) : nullptr;
    if (!character) return nullptr;
    const VoiceBundle* bundle = character->voiceBundlePreview.get();
    // A bundle given by name only is loaded as a template: the name "abc" gives
    // "ui/sound/voices/abc.json".
    if (!bundle && !character->voiceBundlePreviewName.empty())
        if (EngineObject* t = Engine::Current().Templates().Load("ui/sound/voices/" +
                                                                 character->voiceBundlePreviewName + ".json"))
            bundle = t->GetComponent<VoiceBundle>();
    const SoundAsset* sound = bundle ? bundle->GetRandomSound() : nullptr;
    if (!sound || !sound->clip) return nullptr;
    if (auto* talking = dynamic_cast<AnimatedAvatar*>(avatar)) {
        talking->PlayOneShot(*sound->clip, 1.0f);
    } else {
        AudioSource* source = avatar->Object().GetComponent<AudioSource>();
        // The source is added on the first preview and found again on later ones.
        if (!source) source = &avatar->Object().AddComponent<AudioSource>();
        source->PlayOneShot(*sound->clip, 1.0f);
    }
    return sound->clip;
}

// ---- BackgroundProductCellView

void BackgroundProductCellView::ShowContent(const StoreItem& item) {
    auto product = item.productDefinition();
    if (!product) return;
    GameBackgroundConfig& config = Configs::BackgroundConfig();
    // An unknown background is logged and the cell keeps what it showed before.
    if (!config.GetBackground(product->Identifier(), false)) {
        IStoreEnvironment::Current().LogError(
            "Could not load background product (id=" + std::to_string(product->productID()) + " name=\"" +
            product->LocalizedName() + "\" identifier=" + std::to_string(product->Identifier()) + ")");
        return;
    }
    // The copy on screen is kept when it already shows this product, which saves building it
    // again.
    if (currentBackground && currentBackground->identifier == product->Identifier()) return;
    if (currentBackground) currentBackground->Object().Destroy();
    // Cleared before the new copy is made, so the pointer does not keep the address of the
    // destroyed one.
    currentBackground = nullptr;
    EngineObject* parent = backgroundParent.Get() ? backgroundParent.Get() : &Object();
    currentBackground = config.InstantiateBackground(product->Identifier(), false, parent);
    if (currentBackground) currentBackground->isMinified(true);
}

// ---- ProductFullScreenPreviewPopup

void ProductFullScreenPreviewPopup::OnCreated() {
    Popup::OnCreated();
    // Measured on the game clock: a popup created at 10.0 with a delay of 0.4 accepts a tap from
    // 10.4 on. Without the wait the second tap of a double tap on the preview button could close
    // it at once.
    minCloseTime = Engine::Current().GameTime() + minCloseDelay;
}

void ProductFullScreenPreviewPopup::OnPointerDown(const PointerEventData&) {
    if (Engine::Current().GameTime() < minCloseTime) return;
    Hide();
    if (onClicked) onClicked();
}

// ---- ProductGridView

void ProductGridView::Awake() {
    // The prefabs serve as patterns for the copies and are hidden themselves; Sync switches each
    // copy on when it places it.
    if (ProductCellView* p = genericProductCellPrefab.Get()) p->Object().SetActive(false);
    if (BackgroundProductCellView* p = backgroundProductCellPrefab.Get()) p->Object().SetActive(false);
    const std::pair<WeakRef<oudiro::Toggle>*, ProductView::Filter> wiring[] = {
        {&filterAll, ProductView::Filter::All},
        {&filterAvailable, ProductView::Filter::AvailableOnly},
        {&filterOwned, ProductView::Filter::OwnedOnly},
    };
    for (const auto& [toggle, filter] : wiring) {
        oudiro::Toggle* t = toggle->Get();
        if (!t) continue;
        // A plain copy for the handler, because lambdas could not capture structured bindings
        // before C++20.
        const ProductView::Filter f = filter;
        toggles.push_back(t->onValueChanged.Add([this, f](bool on) {
            // Moving from one toggle to another also reports the one that goes off; acting only on
            // the one that goes on sets the filter once.
            if (!on) return;
            model.SetFilter(f);
            Sync();
        }));
    }
}

void ProductGridView::OnEnable() {
    // Without the services (a template opened on its own) the grid stays empty.
    if (!IStoreEnvironment::IsInstalled()) return;
    // The holder may have opened the model already, and a second ViewWillShow would subscribe and
    // fetch again.
    if (!model.visible) model.ViewWillShow();
    Sync();
}

void ProductGridView::OnDisable() {
    if (model.visible && IStoreEnvironment::IsInstalled()) model.ViewWillHide();
}

void ProductGridView::OnDestroy() {
    // ViewWillHide clears visible, so when the object was disabled before its destruction this
    // second call is skipped.
    if (model.visible && IStoreEnvironment::IsInstalled()) model.ViewWillHide();
}

// Picks up changes that arrive without a tap, such as fetched items or the answer to a purchase.
void ProductGridView::Update() {
    Sync();
}

// The cell's address is the key, which works because the model keeps its cells in place for its
// whole life. A view is made once per cell and stays bound to it, whichever product the cell
// shows.
ProductCellView* ProductGridView::ViewFor(ProductCell& cell) {
    if (auto it = views.find(&cell); it != views.end()) return it->second;
    ProductCellView* made = nullptr;
    EngineObject* parent = grid.Get() ? grid.Get() : &Object();
    if (cell.kind == ProductCell::Kind::Background) {
        if (BackgroundProductCellView* prefab = backgroundProductCellPrefab.Get())
            made = &Instantiate(*prefab, parent);
    } else if (ProductCellView* prefab = genericProductCellPrefab.Get()) {
        made = &Instantiate(*prefab, parent);
    }
    // With no prefab for this kind the cell has no view. Sync then passes over it without leaving
    // a gap, since its index counts only placed views.
    if (!made) return nullptr;
    made->model = &cell;
    // Lets the model start the voice preview when a product gets selected, without knowing the
    // view.
    cell.onPreviewProduct = [made](const StoreItem&) { made->PreviewVoiceCue(); };
    made->onChanged = [this] { Sync(); };
    made->onPreview = [this](ProductCellView& v) { Preview(v); };
    views[&cell] = made;
    return made;
}

void ProductGridView::Sync() {
    const bool rightToLeft = TranslateUtility::IsRight2Left();
    const std::vector<ProductCell*> active = model.ActiveCells();
    std::vector<ProductCellView*> shown;
    int index = 0;
    for (ProductCell* cell : active) {
        ProductCellView* view = ViewFor(*cell);
        if (!view) continue;
        RectTransform& rt = view->Transform();
        // Anchors and pivot sit at the top left, so positions count from the parent's top left
        // corner and rows go down as negative y.
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.sizeDelta = cellSize;
        // A column count of 0 or less puts all cells in one row.
        int column = columns > 0 ? index % columns : index;
        // Right to left the first cell of a row sits at the right.
        if (rightToLeft && columns > 0) column = columns - 1 - column;
        const int row = columns > 0 ? index / columns : 0;
        // With 3 columns, 300 x 400 cells and spacing 30, index 3 is column 0 of row 1 and lands
        // at (0, -430); right to left it becomes column 2 and lands at (660, -430).
        rt.anchoredPosition = {column * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)};
        SetShown(&view->Object(), true);
        view->Apply();
        shown.push_back(view);
        ++index;
    }
    // Views left over from an earlier filter or product type are hidden, not destroyed, because
    // their cells may be used again.
    for (auto& [cell, view] : views)
        if (std::find(shown.begin(), shown.end(), view) == shown.end()) SetShown(&view->Object(), false);
    if (EngineObject* g = grid.Get()) {
        // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows and a height of 3 * 430 =
        // 1290. An empty grid gets height 0.
        const int rows = columns > 0 ? (index + columns - 1) / columns : 1;
        g->Transform().sizeDelta.y = rows * (cellSize.y + spacing.y);
    }
}

// Only looks views up, so a cell that became active since the last Sync is left out until it has a
// view.
std::vector<ProductCellView*> ProductGridView::ShownCells() const {
    std::vector<ProductCellView*> out;
    for (ProductCell* cell : model.ActiveCells())
        if (auto it = views.find(cell); it != views.end()) out.push_back(it->second);
    return out;
}

ProductCellView* ProductGridView::CellOf(ItemType type, int32_t identifier) const {
    for (ProductCellView* view : ShownCells()) {
        auto product =
            view->model->currentProductItem ? view->model->currentProductItem->productDefinition() : nullptr;
        if (product && product->type() == type && product->Identifier() == identifier) return view;
    }
    return nullptr;
}

void ProductGridView::Preview(ProductCellView& cell) {
    auto* background = dynamic_cast<BackgroundProductCellView*>(&cell);
    if (!background) {
        cell.PreviewVoiceCue();
        return;
    }
    // Without a background in the cell there is nothing to enlarge, so no popup opens.
    if (!background->currentBackground) return;
    auto& popup = Loomwork::View::ShowPopup<ProductFullScreenPreviewPopup>();
    // The popup gets its own copy under its own object, so closing it leaves the cell's minified
    // one alone.
    UIGameBackground* copy = Configs::BackgroundConfig().InstantiateBackground(
        background->currentBackground->identifier, true, &popup.Object());
    if (copy) copy->Object().SetAsFirstSibling();
    if (Text* label = popup.nameLabel.Get(); label && cell.model && cell.model->currentProductItem)
        if (auto product = cell.model->currentProductItem->productDefinition())
            label->SetText(NeutraliseTags(product->LocalizedName()));
}

}  // namespace oudiro
