/*
 * Drives the badge editor popup and checks the emblem, the grid cells, the popups on top and the
 * purchase requests that result. The fixture sets two static hooks of the popup, one that puts
 * prices on parts and one that supplies random numbers, so an editor has to be opened after the
 * fixture is built. Tests pick parts by invoking the buttons of grid cells and step the engine
 * before they read a popup. A purchase starts at a cell and ends in a message, the gem store, the
 * confirmation or an answer fed to the store service.
 */
#include "ClubhallTestSupport.h"
#include "cloud/records/StoreRecords.h"
#include "clubhall/EditClubhallBadgePopup.h"
#include "social/GiftPopup.h"
#include "store/PurchasePopupViews.h"
#include "store/ShellStoreEnvironment.h"

namespace oudiro::clubhalltest {
namespace {

using Tab = BadgeEditorModel::Tab;

// Each call makes a new Product, so decal 2 under two shapes has two objects that agree in type
// and identifier but not in address.
std::shared_ptr<StoreItem> Paid(ItemType type, int identifier, int gems) {
    auto product = std::make_shared<Product>();
    product->type(type);
    product->Identifier = identifier;
    product->priceInGems = gems;
    product->name = "Part " + std::to_string(identifier);
    return std::make_shared<StoreItem>(product, false);
}

// The store attaches its items: decal 2 of every shape costs 40 gems, icon 3 costs 25.
class BadgeEditorTest : public ClubhallFixture {
protected:
    BadgeEditorTest() {
        // The hook indexes straight into the model, so each shape needs at least three decals and
        // the model at least four icons.
        EditClubhallBadgePopup::AttachStoreItems() = [](BadgeEditorModel& m) {
            for (auto& shape : m.shapes)
                shape.decals[2].storeItem = Paid(ItemType::ClubhallBadgeDecal, 2, 40);
            m.icons[3].storeItem = Paid(ItemType::ClubhallBadgeIcon, 3, 25);
        };
        savedRandom = EditClubhallBadgePopup::Random();
        // Draws count 0, 1, 2 and so on modulo n, which makes a random emblem the same in each
        // run: with n = 12 the thirteenth draw is 0 again. The lambda holds this fixture's
        // pointer, so it has to be replaced before the fixture goes.
        EditClubhallBadgePopup::Random() = [this](int32_t n) { return dice++ % n; };
    }
    ~BadgeEditorTest() override {
        // Left as an empty function and not as a saved one: after this fixture no parts get prices
        // until a hook is set again.
        EditClubhallBadgePopup::AttachStoreItems() = [](BadgeEditorModel&) {};
        EditClubhallBadgePopup::Random() = savedRandom;
    }
    // The emblem is handed over after the popup is shown but before the engine steps. With null
    // the editor keeps the emblem it has by itself.
    EditClubhallBadgePopup& Open(std::shared_ptr<ClubhallEmblem> given = nullptr) {
        auto& editor = View::ShowPopup<EditClubhallBadgePopup>();
        if (given) editor.BadgeEmblem(given);
        Step(3);
        return editor;
    }
    // The index is a position in the grid of the tab on show, and at() turns too short a grid into
    // an exception.
    void Pick(EditClubhallBadgePopup& e, int index) {
        e.GridCells().at(static_cast<std::size_t>(index))->button->onClick.Invoke();
    }
    int dice = 0;
    std::function<int32_t(int32_t)> savedRandom;
};

TEST_F(BadgeEditorTest, AnUnpurchasedPartBlocksApplyAndTabsUntilBoughtOrChanged) {
    auto given = std::make_shared<ClubhallEmblem>();
    EditClubhallBadgePopup& e = Open(given);
    EXPECT_EQ(e.CurrentTab(), Tab::Icon);
    e.OpenTab(Tab::Decal);
    ASSERT_EQ(e.GridCells().size(), 4u);
    EXPECT_TRUE(e.GridCells()[2]->priceLabel->Object().ActiveSelf());
    EXPECT_FALSE(e.GridCells()[1]->priceLabel->Object().ActiveSelf());
    Pick(e, 2);
    EXPECT_TRUE(e.UnpurchaseSelected());
    EXPECT_FALSE(e.applyButton->interactable);
    EXPECT_TRUE(e.GridCells()[2]->purchaseButton->Object().ActiveSelf());
    // The request for the other tab is refused: the tab stays on Decal and a message takes its
    // place.
    e.OpenTab(Tab::Icon);
    Step();
    EXPECT_EQ(e.CurrentTab(), Tab::Decal);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "PurchaseOrChangeSelection");
    View::HideLastPopup();
    Step(20);

    // Buying outside a Clubhall is refused; inside, a short balance names what is missing.
    e.OnPurchase(*e.GridCells()[2]);
    Step();
    EXPECT_EQ(TopPopupView()->MessageKey(), "CantBuyIfNotInClubhall");
    View::HideLastPopup();
    Step(20);
    // With a Clubhall joined the same call gets past the membership check and stops at the
    // balance, which does not cover 40 gems.
    Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1)}));
    e.OnPurchase(*e.GridCells()[2]);
    Step();
    EXPECT_EQ(TopPopupView()->MessageKey(), "OneTime/YouNeedXToBuyY");
    EXPECT_EQ(TopPopupView()->ButtonCaptions(), (std::vector<std::string>{"OpenStore", "Cancel"}));
    View::HideLastPopup();
    Step(20);

    // A decal bought (here or elsewhere in the store) counts under every shape.
    ProductPurchaseResponse bought;
    bought.success = true;
    // The product comes from shape 0 only, while the check below covers all shapes, so the match
    // cannot rest on the product's address.
    bought.productDef =
        std::dynamic_pointer_cast<Product>(e.model.shapes[0].decals[2].storeItem->productDefinition());
    // The answer is raised on the service's event without a request, so the editor has to react to
    // purchases it did not start.
    cloud->StoreService()->onProductPurchase().Invoke(bought);
    Step();
    EXPECT_EQ(TopPopupView()->MessageKey(), "PurchaseComplete");
    for (const auto& shape : e.model.shapes) EXPECT_FALSE(shape.decals[2].Unpurchased());
    EXPECT_FALSE(e.UnpurchaseSelected());
    EXPECT_TRUE(e.applyButton->interactable);
    EXPECT_FALSE(e.GridCells()[2]->priceLabel->Object().ActiveSelf());
}

// Short of gems the store is offered: the gift popup's gem store for the player himself. With
// enough, the confirmation with the part's picture buys it through the store service.
TEST_F(BadgeEditorTest, APaidPartGoesThroughTheGemStoreOrTheConfirmation) {
    IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
    // A guard object, because a failed ASSERT returns early and the global environment would
    // otherwise stay installed for later tests.
    struct Uninstall {
        ~Uninstall() { IStoreEnvironment::Install(nullptr); }
    } uninstall;
    EditClubhallBadgePopup& e = Open(std::make_shared<ClubhallEmblem>());
    e.OpenTab(Tab::Decal);
    Pick(e, 2);
    Join(MakeClubhall(7, "Cedars", {Member(1, Me, "layla", 1)}));
    e.OnPurchase(*e.GridCells()[2]);
    Step();
    ASSERT_NE(TopPopupView(), nullptr);
    ASSERT_EQ(TopPopupView()->MessageKey(), "OneTime/YouNeedXToBuyY");
    Click(*TopPopupView(), "OpenStore");
    Step(30);
    auto* gift = OpenPopup<GiftPopup>();
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->shopLabel->Object().ActiveSelf()) << "no friend: the player's own store";
    EXPECT_TRUE(gift->gemIAPTemplate->ActiveSelf());
    EXPECT_FALSE(gift->coinIAPTemplate->ActiveSelf());
    gift->Hide();
    Step(30);

    auto profile = account().currentProfile();
    ASSERT_NE(profile, nullptr);
    if (!profile->balance) profile->balance = std::make_shared<Balance>();
    // 100 gems cover the price of 40, so the same call now leads to the confirmation and no longer
    // to the store.
    profile->balance->gems = 100;
    e.OnPurchase(*e.GridCells()[2]);
    Step(20);
    auto* confirm = OpenPopup<PurchaseProductPopupView>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->genericProductImage->sprite, e.GridCells()[2]->image->sprite);
    // Counted before the click, so the wait is for exactly one more post and not for an earlier
    // one.
    const std::size_t before = SentTo(HttpMethod::Post, "purchase").size();
    confirm->purchaseButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return SentTo(HttpMethod::Post, "purchase").size() == before + 1; }, 10));
}

TEST_F(BadgeEditorTest, ColoursInUseCannotBePickedAndCancelRestoresThePartsColour) {
    EditClubhallBadgePopup& e = Open();
    auto emblem = e.BadgeEmblem();
    ASSERT_TRUE(emblem);
    // The emblem the editor made itself has three different colours and no priced part, although
    // decal 2 and icon 3 are on offer.
    EXPECT_NE(emblem->shapeColor, emblem->maskColor);
    EXPECT_NE(emblem->shapeColor, emblem->iconColor);
    EXPECT_NE(emblem->maskColor, emblem->iconColor);
    EXPECT_FALSE(e.model.HoldsUnpurchased(*emblem));
    ColorPickerPanel& picker = *e.colorPickerPanel.Get();
    e.iconColorButton->onClick.Invoke();
    Step();
    ASSERT_TRUE(picker.isOpen);
    const std::vector<Button*> swatches = picker.ColourButtons();
    ASSERT_EQ(swatches.size(), 12u);
    // Three different colours in use lock three of the twelve swatches and leave nine open.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(swatches[i]->interactable,
                  i != emblem->shapeColor && i != emblem->maskColor && i != emblem->iconColor)
            << i;
    const int before = emblem->iconColor;
    // At most three swatches are locked, so the search ends by index 3 at the latest, as with
    // colours 0, 1 and 2 in use.
    int free = 0;
    while (!swatches[free]->interactable) ++free;
    swatches[free]->onClick.Invoke();
    // A pick goes into the emblem at once, before the picker is closed; cancelling therefore has
    // to write the earlier colour back.
    EXPECT_EQ(emblem->iconColor, free);
    EXPECT_FALSE(swatches[free]->interactable);
    picker.OnCancel();
    EXPECT_EQ(emblem->iconColor, before);
}

TEST_F(BadgeEditorTest, TheDeviceBackKeepsTheEditsTheOwnBackUndoesThem) {
    auto given = std::make_shared<ClubhallEmblem>();
    given->iconIndex = 1;
    EditClubhallBadgePopup& first = Open(given);
    Pick(first, 2);                  // icon tab: icon 2
    EXPECT_EQ(given->iconIndex, 2);  // the editor edits the object it was given
    Key(KeyCode::Escape);
    Step(20);
    EXPECT_EQ(OpenPopup<EditClubhallBadgePopup>(), nullptr);
    EXPECT_EQ(given->iconIndex, 2);

    // A fresh emblem, since the first one kept its edit and now holds icon 2.
    auto again = std::make_shared<ClubhallEmblem>();
    again->iconIndex = 1;
    EditClubhallBadgePopup& second = Open(again);
    Pick(second, 2);
    second.OnReset();
    EXPECT_EQ(second.BadgeEmblem()->iconIndex, 1);
    // A second reset finds nothing to undo and must leave icon 1 as it is.
    second.OnReset();
    EXPECT_EQ(second.BadgeEmblem()->iconIndex, 1);
    // A new edit, without which the back button would have nothing to undo and the final 1 would
    // prove little.
    Pick(second, 2);
    // What an opener reads once the editor has hidden (the create screen does so).
    int readOnHide = -1;
    // The handler reads the emblem while the hide event runs, so the undo has to be complete by
    // then. The start value -1 remains if the event never fires.
    auto hidden = second.OnViewDidHide.Add([&readOnHide](View& v) {
        readOnHide = dynamic_cast<EditClubhallBadgePopup&>(v).BadgeEmblem()->iconIndex;
    });
    second.backButton->onClick.Invoke();
    Step(20);
    EXPECT_EQ(readOnHide, 1);
}

}  // namespace
}  // namespace oudiro::clubhalltest
