/*
 * Carries an in-app purchase from the game to a platform store and back. IAPAdapter keeps the
 * packages and the one current purchase, PlatformIAPAdapter translates between it and the store,
 * and the store reports through the listener calls. Initialize has to succeed before a purchase
 * can reach the store. FakePlatformStore answers from a script inside the calling function, so
 * callbacks can run before PurchaseProduct returns.
 */
#include "cloud/economy/BillingAdapter.h"

#include <cstdio>

#include "engine/EngineLog.h"

namespace oudiro {

// The switch has no default, so compilers can warn about an enumerator without a case. The last
// return serves values outside the enumeration.
const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

// Only the account's address is kept, so the account must outlive the adapter. The packages are
// set first because InitializeStore registers them.
void IAPAdapter::Initialize(IEconomyAccount& account, const Packages& list) {
    cloud = &account;
    packages = list;
    InitializeStore();
}

void IAPAdapter::PurchaseProduct(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                                 PurchaseDelegate onFinish) {
    // Stored before the store is asked, because the answer may come during the call and is matched
    // against current. A new purchase takes the place of the previous one, which is still there
    // after a failure.
    current = Purchase{PackageItemName(item), item, std::move(purchaseForFriend), std::move(onFinish)};
    if (logging) Log("Initiating Purchase of product ID " + current->item + ".");
    DoPurchaseProduct(*current);
}

void IAPAdapter::PurchaseSuccessful(const IIAPProduct& product,
                                    const std::shared_ptr<IUserProfile>& targetFriend) {
    if (logging) {
        // A friend whose name is empty is logged as "none" too.
        std::string name = targetFriend ? targetFriend->friendlyUserName() : std::string();
        Log("Purchase of product " + product.Name() +
            " was successful. Target friend = " + (name.empty() ? std::string("none") : name));
    }
    // A gift leaves the buyer's profile alone; the backend credits the friend.
    if (!targetFriend && cloud) cloud->RefreshProfile(CompleteProfileRefresh);
    // Runs for gifts as well as for the buyer's own purchases.
    if (onBuyIAP) onBuyIAP(product);
}

void IAPAdapter::Log(const std::string& text) const {
    EngineLog::Log("[Billing] " + text);
}

// Gives a wrapper, not null, even when there is no product; the wrapper is then empty. itemID is
// the decimal item number used at registration, not the store's package id.
std::shared_ptr<IIAPProduct> PlatformIAPAdapter::GetProduct(const std::string& itemID) {
    if (!initialized) return std::make_shared<PlatformPurchasingProduct>(std::nullopt);
    return std::make_shared<PlatformPurchasingProduct>(store->FindProduct(itemID));
}

void PlatformIAPAdapter::InitializeStore() {
    // Without this a second initialisation would register each package twice.
    store->ClearProducts();
    for (const auto& package : packages) {
        if (logging) Log("Registering package " + package.storeIAPId);
        // The decimal item number is the id used with the store from here on: item 3 is
        // registered, bought and reported as "3". The store's own package id is only attached to
        // it.
        store->AddConsumable(std::to_string(package.itemID), {{"GooglePlay", package.storeIAPId}});
    }
    // Comes last because the store may report success at once, and the products must be known by
    // then.
    store->Initialize(*this);
}

void PlatformIAPAdapter::DoPurchaseProduct(const Purchase& purchase) {
    const std::string id = std::to_string(static_cast<uint32_t>(purchase.packageItem));
    // Before initialisation the store is not even searched, and the purchase fails at once with
    // its own message.
    auto product = initialized ? store->FindProduct(id) : std::nullopt;
    if (!product) {
        // Only the id is known here, so the buyer's callback receives an empty title.
        OnPurchaseFailed(PlatformProduct{id, "", "", "", "", 0}, PurchaseFailureReason::ProductUnavailable,
                         initialized ? "unknown product" : "billing is not initialised");
        return;
    }
    // The store may complete the purchase during this call and clear current, to which purchase
    // refers. Nothing may read purchase afterwards; id is a separate copy.
    store->InitiatePurchase(id);
}

void PlatformIAPAdapter::OnInitialized() {
    initialized = true;
    if (logging) Log("The platform's purchase system is initialised.");
}

// initialized is left as it was. After a failed first start, purchases therefore end as
// ProductUnavailable.
void PlatformIAPAdapter::OnInitializeFailed(InitializationFailureReason reason, const std::string& message) {
    if (logging)
        Log(std::string("Billing initialisation failed: ") + ToString(reason) +
            (message.empty() ? std::string() : ". Message: " + message));
}

void PlatformIAPAdapter::OnPurchaseCompleted(const PlatformProduct& product) {
    // A report that does not fit the current purchase is ignored: with item 3 under way, a
    // completion for "5" calls nobody.
    if (!current || std::to_string(static_cast<uint32_t>(current->packageItem)) != product.id) return;
    Purchase done = *current;
    PlatformPurchasingProduct wrapped(product);
    // The buyer's callback comes first, before the profile refresh is requested and onBuyIAP runs.
    if (done.onComplete)
        done.onComplete(product.localizedTitle, PurchaseStatus::Succeeded, done.targetFriend);
    PurchaseSuccessful(wrapped, done.targetFriend);
    current.reset();
}

// Only UserCancelled is passed on as Cancelled; a declined payment or one already pending counts
// as Failed. The callback gets no friend, even for a gift.
void PlatformIAPAdapter::OnPurchaseFailed(const PlatformProduct& product, PurchaseFailureReason reason,
                                          const std::string& message) {
    // The purchase stays in place; a report without one reaches no callback.
    if (current && current->onComplete)
        current->onComplete(product.localizedTitle,
                            reason == PurchaseFailureReason::UserCancelled ? PurchaseStatus::Cancelled
                                                                           : PurchaseStatus::Failed,
                            nullptr);
    if (logging)
        Log("Purchase Failed Prod: " + product.id + " Reason: " + ToString(reason) +
            (message.empty() ? std::string() : ". Message: " + message));
}

void FakePlatformStore::AddConsumable(const std::string& id,
                                      const std::map<std::string, std::string>& storeIds) {
    auto it = storeIds.find("GooglePlay");
    // Without a Google Play entry the product's own id serves as its store id.
    const std::string storeId = it != storeIds.end() ? it->second : id;
    char price[32];
    // Two decimals, so 1.5 with currency EUR reads "1.50 EUR". snprintf cuts a longer text to fit
    // the buffer.
    std::snprintf(price, sizeof price, "%.2f", pricePerPackage);
    products.push_back({id, storeId, "Package " + id, std::string(price) + " " + currencyCode, currencyCode,
                        pricePerPackage});
}

void FakePlatformStore::Initialize(IPlatformStoreListener& storeListener) {
    // Set before the report, since the listener may start a purchase from inside it. Only the
    // address is kept, so the listener must outlive its use here.
    listener = &storeListener;
    if (failInitialization) {
        listener->OnInitializeFailed(*failInitialization, "scripted");
    } else {
        listener->OnInitialized();
    }
}

// Returns a copy, which stays valid after ClearProducts. With a duplicate id the first product
// added wins.
std::optional<PlatformProduct> FakePlatformStore::FindProduct(const std::string& id) const {
    for (const auto& p : products)
        if (p.id == id) return p;
    return std::nullopt;
}

void FakePlatformStore::InitiatePurchase(const std::string& id) {
    // Recorded before the checks, so refused and unknown purchases appear here too.
    purchasesStarted.push_back(id);
    auto product = FindProduct(id);
    if (!listener || !product) return;
    // Tested before the script is read, so a refused purchase uses up no outcome. With the script
    // Pending, Cancel: buying "1" waits, buying "2" is refused, and after ResolvePending the next
    // purchase of "2" is cancelled.
    if (pending) {
        listener->OnPurchaseFailed(*product, PurchaseFailureReason::ExistingPurchasePending, "");
        return;
    }
    // An empty script means success.
    Outcome outcome = Outcome::Success;
    if (!scripted.empty()) {
        outcome = scripted.front();
        // Removed before delivery, because a callback may start the next purchase and must find
        // the next outcome.
        scripted.pop_front();
    }
    if (outcome == Outcome::Pending) {
        pending = product;
        return;
    }
    Deliver(*product, outcome);
}

bool FakePlatformStore::ResolvePending(Outcome outcome) {
    // Resolving to Pending is refused and leaves the waiting purchase as it is.
    if (!pending || outcome == Outcome::Pending) return false;
    PlatformProduct product = *pending;
    // Cleared before delivery, so a purchase started from the callback is not refused as pending.
    // The copy above keeps the product for the report.
    pending.reset();
    Deliver(product, outcome);
    return true;
}

// Uses listener without a check: InitiatePurchase tests it before it delivers or sets a product
// pending.
void FakePlatformStore::Deliver(const PlatformProduct& product, Outcome outcome) {
    switch (outcome) {
        case Outcome::Success:
            listener->OnPurchaseCompleted(product);
            break;
        case Outcome::Cancel:
            listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled, "");
            break;
        case Outcome::Failure:
            listener->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined, "scripted");
            break;
        // Reports nothing; both callers deal with this outcome before they get here.
        case Outcome::Pending:
            break;
    }
}

}  // namespace oudiro
