/*
 * Loads the product catalogue and the gem-to-coin table through two cached objects, and turns
 * purchases and conversions into backend posts. The constructor does the wiring: each cached
 * object calls back into a fetch method here, and a fetched catalogue then passes through
 * character naming and the owned flags. Those flags are derived from the profile's product ids, so
 * a purchase first extends the profile and then raises the fetched event again. Look-ups combine
 * the free items with the loaded catalogue, and which of the two is searched first differs between
 * them.
 */
#include "cloud/economy/StoreService.h"

#include <algorithm>

#include "cloud/ItemPage.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {

// An item without a product matches no type, so callers may dereference productRecord() once this
// has returned true.
bool IsType(const StoreItem& item, ItemType type) {
    return item.productRecord() && item.productRecord()->type() == type;
}

}  // namespace

StoreService::StoreService(APIRequestProvider& requestProvider, IEconomyAccount& accountService,
                           APIOwner owner)
    : provider(requestProvider), account(accountService), apiOwner(owner) {
    items.FetchObjectAction = [this](auto done) { FetchStoreItems(std::move(done)); };
    items.OnObjectFetched.Add([this](const std::shared_ptr<StoreItems>& list) {
        if (list) AssignCharacterNames(*list);
    });
    items.OnObjectFetched.Add([this](const std::shared_ptr<StoreItems>& list) {
        if (list) UpdateStoreItemPurchasedStatus(*list);
    });
    conversions.FetchObjectAction = [this](auto done) { FetchGemToCoinConversions(std::move(done)); };
    // Without a modelVersionsKnown hook, or while it answers false, a log-in does not mark the
    // catalogue dirty.
    logInSuccess = account.OnLogInSuccess().Add([this] {
        if (modelVersionsKnown && modelVersionsKnown()) items.SetDirty(true);
    });
}

void StoreService::FetchStoreItems(CloudCachedObject<StoreItems>::Completion onComplete) {
    // Without a log-in the fetch ends as failed and no request is made.
    if (!account.isLoggedIn()) {
        onComplete(false, nullptr);
        return;
    }
    auto request = provider.Get<ItemPage<Product>>(CloudUrls::StoreProduct, account.AuthToken());
    // No second page is requested, so the list holds at most what one page of 1000 returns.
    request->AddPostfix("page_size=1000");
    request->AddAppPostfix();
    request->ContinueWithAction([onComplete](bool ok, std::shared_ptr<ItemPage<Product>> page) {
        if (!ok || !page) {
            onComplete(false, nullptr);
            return;
        }
        auto list = std::make_shared<StoreItems>();
        // The products are moved out of the page, which is not used afterwards. Owned flags are
        // settled later, by the constructor's second fetch handler.
        for (auto& product : page->items)
            list->push_back(
                std::make_shared<StoreItem>(std::make_shared<Product>(std::move(product)), false));
        onComplete(true, list);
    });
}

void StoreService::FetchGemToCoinConversions(CloudCachedObject<GemToCoinConversions>::Completion onFinish) {
    auto request = provider.Get<ItemPage<GemToCoinConversion>>(CloudUrls::StoreGemToCoin(provider.CurrentApp),
                                                               account.AuthToken());
    request->ContinueWithAction([onFinish](bool ok, std::shared_ptr<ItemPage<GemToCoinConversion>> page) {
        if (!ok || !page) {
            onFinish(false, nullptr);
            return;
        }
        auto rows = std::make_shared<GemToCoinConversions>(std::move(page->items));
        // Ascending by gems: rows of 500, 50 and 100 come out as 50, 100, 500. std::sort leaves
        // the order of equal amounts open.
        std::sort(rows->begin(), rows->end(),
                  [](const auto& a, const auto& b) { return a.gemAmount < b.gemAmount; });
        onFinish(true, rows);
    });
}

void StoreService::AssignCharacterNames(const StoreItems& list) {
    if (!assignCharacterName) return;
    for (const auto& item : list)
        if (item && IsType(*item, ItemType::Character)) assignCharacterName(*item->productRecord());
}

void StoreService::UpdateStoreItemPurchasedStatus(const StoreItems& list) {
    // The game server's flags are left untouched. On the other owners a missing profile clears the
    // flag of each item that has a product, so the result depends only on the current profile and
    // not on earlier flags.
    if (apiOwner == APIOwner::Server) return;
    auto profile = account.CurrentProfile();
    for (const auto& item : list) {
        if (!item || !item->productRecord()) continue;
        const int32_t id = item->productRecord()->productID();
        item->isPurchased = profile && std::find(profile->products.begin(), profile->products.end(), id) !=
                                           profile->products.end();
    }
}

std::shared_ptr<APIRequest> StoreService::PurchaseProduct(const StoreItem& storeProduct) {
    std::shared_ptr<Product> d = storeProduct.productRecord();
    auto request = provider.Post(CloudUrls::Purchase(provider.CurrentApp), account.AuthToken());
    request->AddPayloadParameter("product", d ? d->url : std::string());
    // Any gem price decides the currency: 20 gems and 300 coins is paid with GEMS, while 0 gems
    // and 300 coins is paid with COINS. A missing product also falls to COINS, with an empty
    // product url.
    request->AddPayloadParameter("currency", d && d->priceInGems > 0 ? "GEMS" : "COINS");
    // A copy, because the caller's item is only a reference and may be gone when the answer
    // arrives.
    StoreItem reported = storeProduct;
    request->ContinueWith([this, d, reported](const APIResponse& r) {
        if (r.isSuccess) {
            // The order matters: the profile must hold the new product id before the fetched event
            // makes the owned flags be computed again.
            ApplyPurchaseProduct(d);
            items.RaiseObjectFetchedEvent();
            if (onBuyVirtualItem) onBuyVirtualItem(reported);
            return;
        }
        EngineLog::Log("Cannot purchase product! Reason: " + r.ResponseText);
        purchaseEvent.Invoke(ProductPurchaseResponse{d ? d->productID() : 0, d, false});
    });
    return request;
}

void StoreService::ApplyPurchaseProduct(const std::shared_ptr<Product>& bought) {
    if (!bought) return;
    const int32_t id = bought->productID();
    // Listeners should get the catalogue's own product object where there is one. The bought one
    // is the fallback when the list is absent or has no such id.
    std::shared_ptr<Product> def = bought;
    if (auto list = items.value())
        for (const auto& item : *list)
            if (item && item->productRecord() && item->productRecord()->productID() == id) {
                def = item->productRecord();
                break;
            }
    // A catalogue dropped while the purchase ran still records the bought product.
    if (auto profile = account.CurrentProfile()) profile->products.push_back(id);
    // Listeners hear of the purchase before the full profile refresh is requested, so what they
    // see of the purchase in the profile is the id added locally above.
    purchaseEvent.Invoke(ProductPurchaseResponse{id, def, true});
    account.RefreshProfile(CompleteProfileRefresh);
}

std::shared_ptr<APIRequest> StoreService::ConvertGemsToCoins(const GemToCoinConversion& conversion) {
    auto request =
        provider.Post(CloudUrls::StoreConvertGemsToCoins(provider.CurrentApp), account.AuthToken());
    // The row is named by its path, not by its bare id: for id 7 the value is a slash, the table's
    // path, then "7/".
    request->AddPayloadParameter("gemtocoin", "/" + CloudUrls::StoreGemToCoin(provider.CurrentApp) +
                                                  std::to_string(conversion.id) + "/");
    request->ContinueWith([this](const APIResponse& r) {
        // A conversion changes only the balance, so only that part of the profile is refreshed. A
        // failure is not handled here; the caller can see it on the returned request.
        if (r.isSuccess) account.RefreshProfile(static_cast<int32_t>(ProfileFlags::Balance));
    });
    return request;
}

// Attaches no handler, so neither the profile nor the owned flags are updated here when the refund
// succeeds.
std::shared_ptr<APIRequest> StoreService::RefundItems() {
    return provider.Post(CloudUrls::StoreRefund(provider.CurrentApp), account.AuthToken());
}

// Free items come first. The two lists are joined without removing duplicates, so a product
// present in both appears twice.
StoreItems StoreService::GetItems(ItemType itemType) const {
    StoreItems out;
    for (const auto& item : freeItems)
        if (item && IsType(*item, itemType)) out.push_back(item);
    if (items.hasValue() && items.value())
        for (const auto& item : *items.value())
            if (item && IsType(*item, itemType)) out.push_back(item);
    return out;
}

std::shared_ptr<StoreItem> StoreService::GetCharacter(int32_t avatarIdentifier) const {
    auto matches = [avatarIdentifier](const std::shared_ptr<StoreItem>& item) {
        return item && IsType(*item, ItemType::Character) &&
               item->productRecord()->Identifier == avatarIdentifier;
    };
    for (const auto& item : freeItems)
        if (matches(item)) return item;
    if (items.hasValue() && items.value())
        for (const auto& item : *items.value())
            if (matches(item)) return item;
    EngineLog::Warning("Could not find Character with avatar ID " + std::to_string(avatarIdentifier) +
                       ". Using default character.");
    // The default is simply the first free item, whatever its type, which makes the order given to
    // SetFreeItems significant. Null comes back only when there are no free items or that first
    // entry is null.
    return freeItems.empty() ? nullptr : freeItems.front();
}

std::shared_ptr<StoreItem> StoreService::GetRandomCharacterProduct(
    const std::vector<int32_t>& exceptions) const {
    std::mt19937 randomizer{std::random_device{}()};
    return GetRandomCharacterProduct(randomizer, exceptions);
}

std::shared_ptr<StoreItem> StoreService::GetRandomCharacterProduct(
    std::mt19937& randomizer, const std::vector<int32_t>& exceptions) const {
    StoreItems list = GetItems(ItemType::Character);
    // This check must stay ahead of the distribution: with n = 0 the upper bound n - 1 would wrap
    // around to a huge index.
    if (list.empty()) return nullptr;
    const std::size_t n = list.size();
    // Only the starting place is random; the search then walks the list once and wraps. With four
    // characters and start 2 it tries 2, 3, 0, 1.
    const std::size_t start = std::uniform_int_distribution<std::size_t>(0, n - 1)(randomizer);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& candidate = list[(start + i) % n];
        const int32_t id = candidate->productRecord()->Identifier;
        if (std::find(exceptions.begin(), exceptions.end(), id) == exceptions.end()) return candidate;
    }
    // With all characters excluded the starting one is returned anyway, so the exceptions are a
    // preference and not a guarantee.
    return list[start];
}

std::shared_ptr<Product> StoreService::GetRandomCharacter(const std::vector<int32_t>& exceptions) const {
    auto item = GetRandomCharacterProduct(exceptions);
    return item ? item->productRecord() : nullptr;
}

// Searches the catalogue before the free items, the reverse of GetCharacter, and gives null
// without a warning or a default when nothing matches.
std::shared_ptr<StoreItem> StoreService::FindItem(ItemType itemType, int32_t productIdentifier) const {
    auto matches = [&](const std::shared_ptr<StoreItem>& item) {
        return item && IsType(*item, itemType) && item->productRecord()->Identifier == productIdentifier;
    };
    if (items.hasValue() && items.value())
        for (const auto& item : *items.value())
            if (matches(item)) return item;
    for (const auto& item : freeItems)
        if (matches(item)) return item;
    return nullptr;
}

}  // namespace oudiro
