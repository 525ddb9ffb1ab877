#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cloud/records/RecordSupport.h"
#include "encoding/DateTime.h"

namespace oudiro {

// Product kinds; the backend names a kind by its product-type URL, whose id is the number. No 4.
enum class ItemType : int32_t {
    CardBack = 1,
    Background = 2,
    Character = 3,
    ClubhallBadgeIcon = 5,
    ClubhallBadgeDecal = 6,
    CardFront = 7,
    IAPCoins = 99,
    IAPGems = 100,
    GemsToCoins = 101,
};
// The member name, or nullptr for a number without a member.
const char* ItemTypeName(ItemType type);

// One product of the catalogue (also the item reward of a season band).
class Product {
public:
    std::string url;
    std::string typeUrl;
    int32_t Identifier = 0;
    int32_t position = 0;
    std::string name;
    std::string description;
    std::string version;
    int32_t priceInCoins = 0;
    int32_t priceInGems = 0;
    std::optional<DateTime> availableFrom;
    std::optional<DateTime> availableTo;
    int32_t discount = 0;
    int32_t minimumLevel = 0;

    int32_t productID() const { return IdOf(url); }
    ItemType type() const { return static_cast<ItemType>(IdOf(typeUrl)); }
    void type(ItemType value) { typeUrl = std::to_string(static_cast<int32_t>(value)); }
    bool IsClubhallProduct() const {
        return type() == ItemType::ClubhallBadgeIcon || type() == ItemType::ClubhallBadgeDecal;
    }
    std::string TypeNameLocalized() const;
    std::string LocalizedName() const;
    bool isPaid() const { return priceInCoins > 0 || priceInGems > 0; }
    // Started at most 31 days ago on the device's clock in universal time, or starting later.
    bool IsNewProduct() const;
    // The coin price less discount / 100 * price, in single precision, truncated towards zero.
    int32_t priceAfterDiscount() const;
    // Same type, name and identifier; an absent other is never equal.
    bool Equals(const Product* other) const;

    static const RecordTable<Product>& Fields();
};

// A product as the store shows it to the current player.
class StoreItem {
public:
    StoreItem() = default;
    StoreItem(std::shared_ptr<Product> product, bool purchased)
        : isPurchased(purchased), product(std::move(product)) {}
    // A local product every player owns without the backend.
    StoreItem(ItemType itemType, int32_t identifier, std::string name, bool purchased);

    bool isPurchased = false;
    const std::shared_ptr<Product>& productDefinition() const { return product; }

    static const RecordTable<StoreItem>& Fields();

private:
    std::shared_ptr<Product> product;
};

// One row of the gem-to-coin table; a row with both "url" and "id" ends with the id read last.
struct GemToCoinConversion {
    int32_t gemAmount = 0;
    int32_t coinAmount = 0;
    int32_t id = 0;
    static const RecordTable<GemToCoinConversion>& Fields();
};

}  // namespace oudiro
