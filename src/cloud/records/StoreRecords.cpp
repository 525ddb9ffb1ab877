/*
 * Gives store products their display names, discounted price, newness and equality, and ties
 * products, store items and gem conversions to their JSON keys. Translation terms start from
 * ItemTypeName, pass through TypeTerm and go to TranslateUtility, so the type names double as
 * translation keys. Some of the Product table's Derived entries call these same methods, which
 * means their values are worked out when the getter runs.
 */
#include "cloud/records/StoreRecords.h"

#include "appservices/NetworkTime.h"
#include "appservices/TimeSpan.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

const char* ItemTypeName(ItemType type) {
    // There is no default case, so compilers that check enum switches can point out a new ItemType
    // that has no name here. A value outside the enum returns null, which callers must test for.
    switch (type) {
        case ItemType::CardBack:
            return "CardBack";
        case ItemType::Background:
            return "Background";
        case ItemType::Character:
            return "Character";
        case ItemType::ClubhallBadgeIcon:
            return "ClubhallBadgeIcon";
        case ItemType::ClubhallBadgeDecal:
            return "ClubhallBadgeDecal";
        case ItemType::CardFront:
            return "CardFront";
        case ItemType::IAPCoins:
            return "IAPCoins";
        case ItemType::IAPGems:
            return "IAPGems";
        case ItemType::GemsToCoins:
            return "GemsToCoins";
    }
    return nullptr;
}

namespace {
std::string TypeTerm(ItemType type) {
    const char* name = ItemTypeName(type);
    // Building a std::string from a null pointer is undefined, so a type without a name becomes
    // its number in decimal.
    return name ? std::string(name) : std::to_string(static_cast<int32_t>(type));
}
}  // namespace

std::string Product::TypeNameLocalized() const {
    return TranslateUtility::Translate(TypeTerm(type()));
}

std::string Product::LocalizedName() const {
    // A CardBack with Identifier 7 looks up "CardBack_7". The product's own name plays no part in
    // the key, so renaming a product does not lose its translation.
    const std::string key = TypeTerm(type()) + "_" + std::to_string(Identifier);
    std::string translated = TranslateUtility::Translate(key);
    // An untranslated term comes back as itself: the product's own name stands in for it.
    return translated.empty() || translated == key ? name : translated;
}

bool Product::IsNewProduct() const {
    // A product without a start date never counts as new.
    if (!availableFrom) return false;
    const DateTime now = NetworkTime::LocalTime().ToUniversalTime();
    // The limit is inclusive: a gap of exactly 31 days still counts as new, and anything longer
    // does not.
    return TimeBetween(now, *availableFrom) <= std::chrono::hours(24 * 31);
}

int32_t Product::priceAfterDiscount() const {
    // The cast drops the fraction from the discount, not from the price, so a broken amount rounds
    // the price up. At 99 coins and 50 percent, 49.5 becomes 49 and the price is 50.
    const float amount = static_cast<float>(discount) / 100.0f * static_cast<float>(priceInCoins);
    return priceInCoins - static_cast<int32_t>(amount);
}

bool Product::Equals(const IProduct* other) const {
    // A null other gives false before anything is called on it. Price, dates and version are not
    // compared, so two records of one product at different prices are equal.
    return other && type() == other->type() && name == other->name() && Identifier == other->Identifier();
}

const RecordTable<Product>& Product::Fields() {
    using P = Product;
    // "type" is bound to typeUrl, not to the ItemType value. "Name", "Description" and "Version"
    // repeat the lowercase keys and differ from them only in case, so key matching has to respect
    // case.
    static const auto table =
        RecordTable<P>()
            .Member("url", &P::url)
            .Member("type", &P::typeUrl)
            .Member("product_id", &P::Identifier)
            .Member("position", &P::position)
            .Member("name", &P::name)
            .Member("description", &P::description)
            .Member("version", &P::version)
            .Member("price_in_coins", &P::priceInCoins)
            .Member("price_in_gems", &P::priceInGems)
            .Member("available_from", &P::availableFrom, NullLeftOut)
            .Member("available_to", &P::availableTo, NullLeftOut)
            .Member("discount", &P::discount)
            .Member("minimum_level", &P::minimumLevel)
            .Derived<int32_t>("productID", [](const P& p) { return p.productID(); })
            .Derived<bool>("IsClubhallProduct", [](const P& p) { return p.IsClubhallProduct(); })
            .Derived<std::string>("TypeNameLocalized", [](const P& p) { return p.TypeNameLocalized(); })
            .Derived<std::string>("Name", [](const P& p) { return p.name; })
            .Derived<std::string>("LocalizedName", [](const P& p) { return p.LocalizedName(); })
            .Derived<std::string>("Description", [](const P& p) { return p.description; })
            .Derived<std::string>("Version", [](const P& p) { return p.version; })
            .Derived<bool>("IsNewProduct", [](const P& p) { return p.IsNewProduct(); })
            .Derived<int32_t>("priceAfterDiscount", [](const P& p) { return p.priceAfterDiscount(); });
    return table;
}

// Each item gets a Product of its own, created before the body runs so that the assignments have
// an object to fill. Members not set here keep their defaults.
StoreItem::StoreItem(ItemType itemType, int32_t identifier, std::string name, bool purchased)
    : isPurchased(purchased), product(std::make_shared<Product>()) {
    product->Identifier = identifier;
    product->type(itemType);
    product->name = std::move(name);
}

const RecordTable<StoreItem>& StoreItem::Fields() {
    static const auto table = RecordTable<StoreItem>()
                                  .Member("productDefinition", &StoreItem::product)
                                  .Member("isPurchased", &StoreItem::isPurchased);
    return table;
}

const RecordTable<GemToCoinConversion>& GemToCoinConversion::Fields() {
    using G = GemToCoinConversion;
    // The URL itself is not kept: its key only sets id from the number IdOf finds in it. "id" is
    // bound to the same member, so either key can supply it.
    static const auto table =
        RecordTable<G>()
            .ReadOnlyKey<std::string>("url", [](G& g, const std::string& url) { g.id = IdOf(url); })
            .Member("gem_amount", &G::gemAmount)
            .Member("coin_amount", &G::coinAmount)
            .Member("id", &G::id);
    return table;
}

}  // namespace oudiro
