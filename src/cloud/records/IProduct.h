#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "encoding/DateTime.h"
#include "runtime/ISimpleProduct.h"

namespace oudiro {

enum class ItemType : int32_t;

// One product of the catalogue. Like the user interfaces (IAccount.h), these are implemented one
// level below their records, whose members carry the same names.
class IProduct : public ISimpleProduct {
public:
    ~IProduct() override = default;
    virtual std::string url() const = 0;
    virtual void url(std::string value) = 0;
    virtual std::string name() const = 0;
    virtual void name(std::string value) = 0;
    virtual int32_t productID() const = 0;
    virtual std::string typeUrl() const = 0;
    virtual ItemType type() const = 0;
    virtual void type(ItemType value) = 0;
    virtual bool IsClubhallProduct() const = 0;
    virtual std::string TypeNameLocalized() const = 0;
    virtual int32_t position() const = 0;
    virtual std::string Description() const = 0;
    virtual std::string Version() const = 0;
    virtual int32_t priceInCoins() const = 0;
    virtual int32_t priceInGems() const = 0;
    virtual bool isPaid() const = 0;
    virtual std::optional<DateTime> availableFrom() const = 0;
    virtual std::optional<DateTime> availableTo() const = 0;
    virtual bool IsNewProduct() const = 0;
    virtual int32_t discount() const = 0;
    virtual int32_t minimumLevel() const = 0;
    virtual int32_t priceAfterDiscount() const = 0;
    // Same type, name and identifier; an absent other is never equal.
    virtual bool Equals(const IProduct* other) const = 0;
};

// A product as the store shows it to the current player.
class IStoreItem {
public:
    virtual ~IStoreItem() = default;
    virtual std::shared_ptr<IProduct> productDefinition() const = 0;
    virtual bool isPurchased() const = 0;
    virtual void isPurchased(bool value) = 0;
};

}  // namespace oudiro
