#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace oudiro {

// The sprite atlases that hold the country flags, each sprite named by its country code
// ("ui/config/CountryFlags.json"); "_unknown" is the flag of an unknown country.
class CountryFlagCatalog : public Component {
public:
    std::vector<std::string> atlases;  // atlas names, searched in order

    // The sprite named by the code in the first atlas that has one, or null.
    const Sprite* GetCountryFlagSprite(std::string_view countryCode) const;
};

}  // namespace oudiro
