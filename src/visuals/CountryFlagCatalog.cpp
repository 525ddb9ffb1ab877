/*
 * Looks a country code up in the listed atlases in turn; names for which the library gives no
 * atlas are skipped.
 */
#include "visuals/CountryFlagCatalog.h"

#include "engine/Engine.h"

namespace oudiro {

const Sprite* CountryFlagCatalog::GetCountryFlagSprite(std::string_view countryCode) const {
    ResourceLibrary& resources = Object().GetScene().GetEngine().Resources();
    for (const std::string& name : atlases)
        if (const SpriteAtlas* atlas = resources.GetAtlas(name))
            if (const Sprite* s = atlas->GetSprite(countryCode)) return s;
    return nullptr;
}

}  // namespace oudiro
