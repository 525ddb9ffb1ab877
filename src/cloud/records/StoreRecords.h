#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cloud/records/IProduct.h"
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

// IProduct's operations that a Product holds as data (IAccount.h says why they sit below it).
template <class R>
class ProductOperations : public IProduct {
public:
    std::string url() const override { return Self().url; }
    void url(std::string value) override { static_cast<R&>(*this).url = std::move(value); }
    std::string name() const override { return Self().name; }
    void name(std::string value) override { static_cast<R&>(*this).name = std::move(value); }
    std::string typeUrl() const override { return Self().typeUrl; }
    int32_t position() const override { return Self().position; }
    std::string Description() const override { return Self().description; }
    std::string Version() const override { return Self().version; }
    int32_t priceInCoins() const override { return Self().priceInCoins; }
    int32_t priceInGems() const override { return Self().priceInGems; }
    std::optional<DateTime> availableFrom() const override { return Self().availableFrom; }
    std::optional<DateTime> availableTo() const override { return Self().availableTo; }
    int32_t discount() const override { return Self().discount; }
    int32_t minimumLevel() const override { return Self().minimumLevel; }
    int32_t Identifier() const override { return Self().Identifier; }
    std::string Name() const override { return Self().name; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// One product of the catalogue (also the item reward of a season band).
class Product : public ProductOperations<Product> {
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

    int32_t productID() const override { return IdOf(url); }
    ItemType type() const override { return static_cast<ItemType>(IdOf(typeUrl)); }
    void type(ItemType value) override { typeUrl = std::to_string(static_cast<int32_t>(value)); }
    bool IsClubhallProduct() const override {
        return type() == ItemType::ClubhallBadgeIcon || type() == ItemType::ClubhallBadgeDecal;
    }
    std::string TypeNameLocalized() const override;
    std::string LocalizedName() const override;
    bool isPaid() const override { return priceInCoins > 0 || priceInGems > 0; }
    // Started at most 31 days ago on the device's clock in universal time, or starting later.
    bool IsNewProduct() const override;
    // The coin price less discount / 100 * price, in single precision, truncated towards zero.
    int32_t priceAfterDiscount() const override;
    // Same type, name and identifier; an absent other is never equal.
    bool Equals(const IProduct* other) const override;

    static const RecordTable<Product>& Fields();
};

template <class R>
class StoreItemOperations : public IStoreItem {
public:
    bool isPurchased() const override { return static_cast<const R&>(*this).isPurchased; }
    void isPurchased(bool value) override { static_cast<R&>(*this).isPurchased = value; }
};

// A product as the store shows it to the current player.
class StoreItem : public StoreItemOperations<StoreItem> {
public:
    StoreItem() = default;
    StoreItem(std::shared_ptr<Product> product, bool purchased)
        : isPurchased(purchased), product(std::move(product)) {}
    // A local product every player owns without the backend.
    StoreItem(ItemType itemType, int32_t identifier, std::string name, bool purchased);

    bool isPurchased = false;
    // The product record itself; productDefinition is the same product as an IProduct.
    const std::shared_ptr<Product>& productRecord() const { return product; }
    std::shared_ptr<IProduct> productDefinition() const override { return product; }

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
