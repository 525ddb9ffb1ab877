/*
 * Shows the real shop pages from their templates in an offscreen window and checks colours,
 * positions and the effect of a purchase. The fixture first sets up the search paths,
 * translations, configs, store environment and canvas; each test then makes a page, shows it, runs
 * frames and reads pixels or rectangles back. Server answers come from a fake HTTP client, so a
 * request has to be sent before it can be answered. The selected card back lives in the
 * process-wide Preferences, which is how a purchase in the shop becomes visible at the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "../engine_sdl/WindowedEngine.h"
#include "../store/StoreFixture.h"
#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "store/PurchaseProductPopup.h"
#include "store/ShopScreens.h"
#include "store/StoreTypes.h"
#include "table/UICardWidget.h"
#include "visuals/CardBackConfig.h"
#include "visuals/GameBackgroundConfig.h"

// The offscreen drivers keep allocations of their own until the process ends; the store's leaks
// are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    // LeakSanitizer finds this function by its exact C name, and the setting holds for the whole
    // process.
    return "detect_leaks=0";
}

namespace oudiro::test {
namespace {

namespace fs = std::filesystem;

// The card back a store picks, kept in the real preferences the table reads.
class PreferencesStoreEnvironment : public FakeStoreEnvironment {
public:
    using FakeStoreEnvironment::FakeStoreEnvironment;
    // A reference to the live setting, so whatever the store code writes through it is in
    // Preferences at once, with no copying step that could be forgotten.
    int32_t& CardBack() override { return Preferences::Instance().currentCardBack; }
};

// Channels run from 0 to 255 and are signed, so differences such as red minus blue can go below
// zero.
struct Rgb {
    int r, g, b;
};
Rgb ColourAt(const WindowedEngine& w, Vector2 at) {
    const std::uint32_t px = w.At(at);
    // Red sits in the top byte, then green, then blue, and the lowest byte is ignored: 0xFFC04080
    // gives 255, 192 and 64.
    return {static_cast<int>((px >> 24) & 0xFF), static_cast<int>((px >> 16) & 0xFF),
            static_cast<int>((px >> 8) & 0xFF)};
}
// The centre of an object in window pixels (y up), as the engine lays it out.
Vector2 CentreOf(const EngineObject& o) {
    return o.Transform().WorldRect().Center();
}
// The average colour over the middle half of an object's rect.
Rgb AverageOver(const WindowedEngine& w, const EngineObject& o) {
    const Rect r = o.Transform().WorldRect();
    long sr = 0, sg = 0, sb = 0, n = 0;
    // Leaving out a quarter on each side keeps borders out of the average. A rect of 40 by 60 at
    // the origin is read from 10 to 30 and from 15 to 45 in steps of 2, which makes 11 by 16
    // samples.
    for (float x = r.x + r.width * 0.25f; x <= r.x + r.width * 0.75f; x += 2)
        for (float y = r.y + r.height * 0.25f; y <= r.y + r.height * 0.75f; y += 2) {
            const Rgb c = ColourAt(w, {x, y});
            sr += c.r, sg += c.g, sb += c.b, ++n;
        }
    // Both bounds are inclusive, so a rect of size zero still yields one sample; the count stays 0
    // for a negative size, and the divisions below would then fail.
    if (n == 0) return {0, 0, 0};
    return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

class ShopWindowTest : public ::testing::Test {
protected:
    WindowedEngine w{fs::path()};
    // The order of these members matters, as they are built from top to bottom: the provider takes
    // the client, and the store takes the provider and the account.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    APIRequestProvider provider{http};
    FakeEconomyAccount account;
    StoreService store{provider, account, APIOwner::Client};
    std::shared_ptr<PreferencesStoreEnvironment> env;
    // Belongs to the engine's scene; the pointer is no longer valid once the engine has been
    // reset.
    EngineObject* canvas = nullptr;
    // Kept after the run, to be looked at.
    fs::path shots = fs::temp_directory_path() / "oudiro-store-screenshots";

    ShopWindowTest() {
        // The types are registered before the first template is loaded, because the loads below
        // expect to find typed components on the result.
        RegisterAllTypes();
        RegisterStoreTypes();
        // The confirmation's rules run without a view manager here.
        PurchasePopupBase::Presenter() = nullptr;
        // Has to come before the template loads, whose paths, such as ui/config/CardBacks.json,
        // are relative.
        w.engine->Resources().SetSearchPath(
            Engine::ResourceSearchPath(fs::path(OUDIRO_TEST_DIR "/../../data"), fs::path(OUDIRO_ASSETS_DIR)));
        Preferences::Instance().currentCardBack = 0;
        LocalizationManager::LoadTermTables(OUDIRO_TEST_DIR "/../../data/localization");
        provider.CurrentAPIServerUrl = "https://backend.test/";
        provider.CurrentApp = CloudUrls::App::Trix;
        env = std::make_shared<PreferencesStoreEnvironment>(provider, store, account);
        // The store code finds its environment through this global slot, so it must be filled
        // before a page is made and emptied when the fixture goes.
        IStoreEnvironment::Install(env);

        Scene& scene = w.engine->GetScene();
        EngineObject& assets = scene.CreateObject("Assets");
        auto& cache = assets.AddComponent<AssetCache>();
        if (EngineObject* t = w.engine->Templates().Load("ui/config/CardBacks.json"))
            cache.AddAsset(*t->GetComponent<CardBackConfig>());
        if (EngineObject* t = w.engine->Templates().Load("ui/backgrounds/Backgrounds.json"))
            cache.AddAsset(*t->GetComponent<GameBackgroundConfig>());
        AssetCache::InitializeGlobalCache(&cache);
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto& scaler = canvas->AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = 0;
        // With an error code the call does not throw, so a folder that cannot be created does not
        // by itself end the test; the pictures are only there to be looked at.
        std::error_code ec;
        fs::create_directories(shots, ec);
    }
    ~ShopWindowTest() override {
        // An open confirmation is hidden while the engine and the environment still exist.
        if (auto* open = LegacyPurchaseProductPopup::Open()) open->Hide();
        // The engine goes first, so objects torn down with it can still reach the environment and
        // the asset cache; the global pointers to those are cleared afterwards.
        w.engine.reset();
        IStoreEnvironment::Install(nullptr);
        AssetCache::InitializeGlobalCache(nullptr);
        // Preferences outlive the fixture, so the card back bought in one test would otherwise
        // stay selected after it.
        Preferences::Instance().currentCardBack = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.engine->Tick();
    }
    void Shot(const char* name) { w.platform->SaveScreenshot((shots / name).string()); }
};

TEST_F(ShopWindowTest, TheGridShowsItsStatesAndTheBoughtCardBackReachesTheTable) {
    // 1000 coins cover the price of 500 for card back 1, so the confirmation can go on to send its
    // request.
    account.profile->balance->coins = 1000;
    store.SetFreeItems({MakeItem(ItemType::CardBack, 0, 0, 0, true)});
    auto owned = MakeItem(ItemType::CardBack, 2, 0, 0, true);
    // Ownership is recorded in two places, on the item and in the profile's list of product ids,
    // and both are set here so that they agree.
    account.profile->products = {owned->productRecord()->productID()};
    store.Items().SetCachedObject(
        std::make_shared<StoreItems>(StoreItems{MakeItem(ItemType::CardBack, 1, 500, 0, false), owned,
                                                MakeItem(ItemType::CardBack, 3, 0, 8, false)}),
        false);
    EngineObject* page = w.engine->Templates().Instantiate("ui/store/ShopView.json", canvas);
    ASSERT_NE(page, nullptr);
    auto& shop = *page->GetComponent<ShopScreen>();
    shop.Show();
    // The page gets thirty frames to lay itself out and draw before a pixel is read.
    Frames(30);
    Shot("shop-grid.png");

    ProductGridView& grid = *shop.productView.Get();
    ProductCellView* selected = grid.CellOf(ItemType::CardBack, 0);
    ProductCellView* red = grid.CellOf(ItemType::CardBack, 1);
    ProductCellView* blue = grid.CellOf(ItemType::CardBack, 2);
    ASSERT_TRUE(selected && red && blue);
    // Gold frame of the current choice against the cream of the others.
    const Rgb selectedFrame = ColourAt(w, CentreOf(selected->Object()) + Vector2{0, -40});
    const Rgb ownedFrame = ColourAt(w, CentreOf(blue->Object()) + Vector2{0, -40});
    // Red minus blue tells the two frames apart, since gold has little blue and cream has much.
    // The limits of 80 and 70 leave a gap, so no single shade can pass as both.
    EXPECT_GT(selectedFrame.r - selectedFrame.b, 80) << "gold";
    EXPECT_LT(ownedFrame.r - ownedFrame.b, 70) << "cream";
    // Price on a gold button for the one to buy, a green select button for the owned one.
    const Rgb buy =
        ColourAt(w, CentreOf(*red->purchaseButton.Get()->Object().FindChild("Price")) + Vector2{-55, -14});
    // The sample lies 55 to the left of the centre and 14 below it, because at the centre itself a
    // caption could be read in place of the button.
    const Rgb select = ColourAt(w, CentreOf(blue->selectButton.Get()->Object()) + Vector2{-55, -14});
    EXPECT_GT(buy.r, buy.b + 60) << "a gold purchase button";
    EXPECT_GT(select.g, select.r + 40) << "a green select button";
    // The pictures are the card backs themselves.
    const Rgb redBack = AverageOver(w, red->cardBackRootImage.Get()->Object());
    const Rgb blueBack = AverageOver(w, blue->cardBackRootImage.Get()->Object());
    EXPECT_GT(redBack.r, redBack.b + 40);
    EXPECT_GT(blueBack.b, blueBack.r + 40);

    // Bought with coins through the confirmation's rules, then chosen.
    w.Click(CentreOf(red->purchaseButton.Get()->Object()));
    Frames(2);
    auto* confirm = LegacyPurchaseProductPopup::Open();
    ASSERT_NE(confirm, nullptr);
    // The fixture set the presenter to null, so the confirmation is driven by calling its method
    // and not by a click.
    confirm->OnPurchase();
    Frames(2);
    ASSERT_FALSE(http->sent.empty());
    http->Answer(http->sent.back().id, FakeHttpClient::Reply(200, "{}"));
    Frames(10);
    // The choice moved from 0 to 1 without another click: a successful purchase also selects the
    // item, and the value has gone straight into Preferences.
    EXPECT_EQ(Preferences::Instance().currentCardBack, 1);
    EXPECT_TRUE(red->selectedButtonGO.Get()->ActiveSelf());
    Shot("shop-bought.png");

    // The page is destroyed and a frame run before the table is made, so the shop cannot lie over
    // the cards whose pixels are read.
    page->Destroy();
    Frames(1);
    EngineObject* table = w.engine->Templates().Instantiate("ui/table/TableTest.json");
    ASSERT_NE(table, nullptr);
    Frames(6);
    Shot("table-card-back.png");
    std::vector<UICardWidget*> backs;
    // Only cards that are face down, visible and active count, as the others would show a face or
    // nothing at the sampled point.
    for (UICardWidget* card : table->GetComponentsInChildren<UICardWidget>())
        if (!card->isFacingUp && card->isVisible() && card->Object().ActiveInHierarchy())
            backs.push_back(card);
    ASSERT_FALSE(backs.empty()) << "the other seats hold their cards face down";
    int reddish = 0;
    for (UICardWidget* card : backs) {
        const Rgb c = ColourAt(w, CentreOf(card->Object()));
        // The comparison adds 0 or 1. A pixel of 180, 60, 50 counts, as 180 is above both 90 and
        // 100; testing against green as well keeps yellow and gold out. One hit is enough, because
        // a neighbouring card may cover a centre.
        reddish += c.r > c.b + 40 && c.r > c.g + 40;
    }
    EXPECT_GT(reddish, 0) << "the red back is drawn at the table";
}

// The relative luminance of a colour and the contrast of two, as the accessibility guidelines
// define them: 4.5 is their least contrast for text.
double Luminance(double r, double g, double b) {
    // Undoes the sRGB curve, with its straight part near black and the power curve above. Channels
    // must be between 0 and 1; the three weights add up to 1, so white gives 1 and black 0.
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) {
    // Taking the larger value on top makes the order of the arguments irrelevant. The added 0.05
    // keeps the quotient finite for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(ShopWindowTest, TheCoinAndGemEntriesReadOnTheirPanels) {
    // The packages and their prices are in place before the page is made, since the gem tab is
    // filled from them without a request.
    env->packages = std::make_unique<CloudCachedObject<Packages>>();
    env->packages->SetCachedObject(
        std::make_shared<Packages>(Packages{Package{"", "small", 0, 100, "0.99", "trix", 201, ""},
                                            Package{"", "big", 0, 500, "4.99", "trix", 203, ""}}),
        false);
    env->products["201"] = std::make_shared<FakeIAPProduct>("0,99 €");
    env->products["203"] = std::make_shared<FakeIAPProduct>("4,99 €");
    EngineObject* page = w.engine->Templates().Instantiate("ui/store/ShopView.json", canvas);
    ASSERT_NE(page, nullptr);
    auto& shop = *page->GetComponent<ShopScreen>();
    shop.Show();
    Frames(10);
    struct Case {
        ItemType tab;
        const char* shot;
    } cases[] = {{ItemType::GemsToCoins, "shop-coin-entries.png"},
                 {ItemType::IAPGems, "shop-gem-entries.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        shop.ShowShopType(ShopType::IAPShop, c.tab);
        Frames(2);
        // Only the coin tab asks the server for its table. The two frames before this let the
        // request reach the fake client, so the last one sent is the one to answer.
        if (c.tab == ItemType::GemsToCoins) {
            ASSERT_FALSE(http->sent.empty());
            http->Answer(http->sent.back().id,
                         FakeHttpClient::Reply(200, R"({"count":2,"next":null,"previous":null,"results":[)"
                                                    R"({"id":1,"gem_amount":10,"coin_amount":900},)"
                                                    R"({"id":2,"gem_amount":20,"coin_amount":2000}]})"));
        }
        Frames(30);
        Shot(c.shot);
        const auto cells = shop.iapStoreView.Get()->ShownCells();
        ASSERT_EQ(cells.size(), 2u);
        for (ShopIAPItemView* cell : cells) {
            // The panel as drawn beside the title, against the colour the title and amount are drawn in.
            const Rect title = cell->itemTitle.Get()->Transform().WorldRect();
            const Rect r = cell->Transform().WorldRect();
            long sr = 0, sg = 0, sb = 0, n = 0;
            // The strip runs from 12 to 20 percent of the cell's width at the height of the title;
            // in a cell 400 wide that is 48 to 80 from its left edge.
            for (float x = r.x + r.width * 0.12f; x < r.x + r.width * 0.2f; x += 2)
                for (float y = title.y; y < title.yMax(); y += 2) {
                    const Rgb p = ColourAt(w, {x, y});
                    sr += p.r, sg += p.g, sb += p.b, ++n;
                }
            ASSERT_GT(n, 0);
            // The averages are whole numbers from 0 to 255, and dividing by 255.0 brings them into
            // the range Luminance expects.
            const double panel = Luminance(sr / n / 255.0, sg / n / 255.0, sb / n / 255.0);
            for (Text* label : {cell->itemTitle.Get(), cell->itemValue.Get()}) {
                // The label's colour comes from the component and not from the screen, where
                // smoothed letter edges mix with the panel. It is already between 0 and 1.
                const Color t = label->color;
                EXPECT_GE(Contrast(Luminance(t.r, t.g, t.b), panel), 4.5)
                    << label->Object().Name() << " \"" << label->GetText() << "\" on its panel";
            }
        }
    }
}

TEST_F(ShopWindowTest, TheShopReadsInArabic) {
    // Set before the page is made, so that both its texts and its layout are built for Arabic.
    LocalizationManager::SetCurrentLanguage("Arabic");
    store.SetFreeItems({MakeItem(ItemType::CardBack, 0, 0, 0, true)});
    store.Items().SetCachedObject(
        std::make_shared<StoreItems>(StoreItems{MakeItem(ItemType::CardBack, 1, 500, 0, false)}), false);
    EngineObject* page = w.engine->Templates().Instantiate("ui/store/ShopView.json", canvas);
    ASSERT_NE(page, nullptr);
    auto& shop = *page->GetComponent<ShopScreen>();
    shop.Show();
    Frames(30);
    Shot("shop-arabic.png");
    // Copied while Arabic is still active, as the comparison further down runs after the language
    // has been put back.
    const std::string title = shop.currentTabLabel.Get()->GetText();
    // Mirrored: the first tab, the coins and the first cell of a row sit on the right.
    auto x = [&](const char* path) { return CentreOf(*page->FindChild(path)).x; };
    EXPECT_GT(x("Tabs/CardBack"), x("Tabs/IAPGems"));
    EXPECT_GT(x("Header/Coins"), x("Header/Gems"));
    EXPECT_GT(x("Header/Coins/Icon"), x("Header/Coins/More"));
    EXPECT_GT(x("Products/Filters/All"), x("Products/Filters/Owned"));
    const auto cells = shop.productView.Get()->ShownCells();
    ASSERT_GE(cells.size(), 2u);
    EXPECT_GT(CentreOf(cells[0]->Object()).x, CentreOf(cells[1]->Object()).x);
    LocalizationManager::SetCurrentLanguage("English");
    // A title equal to the English words would mean it was not translated; the next check rules
    // out an empty one, which would pass here.
    EXPECT_NE(title, "Card back");
    EXPECT_FALSE(title.empty());
    // The title is drawn: gold letters on the wooden header.
    const Rect r = shop.currentTabLabel.Get()->Transform().WorldRect();
    int gold = 0;
    // One row of pixels is scanned through the middle of the title. A pixel of 230, 170, 60 counts
    // as gold, and more than five are needed so that a stray one does not pass.
    for (float x = r.x; x < r.x + r.width; x += 2) {
        const Rgb c = ColourAt(w, {x, r.y + r.height / 2});
        gold += c.r > 200 && c.g > 150 && c.b < 120;
    }
    EXPECT_GT(gold, 5);

    // The game's own shop in Arabic: its back button on the right, its first tab rightmost.
    LocalizationManager::SetCurrentLanguage("Arabic");
    // Switched off so that it is not drawn over the second shop.
    page->SetActive(false);
    EngineObject* legacy = w.engine->Templates().Instantiate("ui/store/LegacyShopView.json", canvas);
    ASSERT_NE(legacy, nullptr);
    legacy->GetComponent<LegacyShopScreen>()->Show();
    Frames(30);
    Shot("legacy-shop-arabic.png");
    auto lx = [&](const char* path) { return CentreOf(*legacy->FindChild(path)).x; };
    EXPECT_GT(lx("Header/BackButton"), lx("Header/Title"));
    EXPECT_GT(lx("Tabs/CardBack"), lx("Tabs/IAPCoins"));
    // A negative horizontal scale mirrors the icon.
    EXPECT_LT(legacy->FindChild("Header/BackButton/Icon")->Transform().localScale.x, 0)
        << "the arrow points right";
    // The language is shared by the whole process, so it is put back for the tests that follow.
    LocalizationManager::SetCurrentLanguage("English");
}

}  // namespace
}  // namespace oudiro::test
