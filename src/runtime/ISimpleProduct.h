#pragma once

#include <cstdint>
#include <string>

namespace oudiro {

// What characters and store products share: an identifier within their kind and a shown name.
class ISimpleProduct {
public:
    virtual ~ISimpleProduct() = default;
    virtual int32_t Identifier() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string LocalizedName() const = 0;
};

}  // namespace oudiro
