#pragma once

#include <string>

#include "runtime/ILocalizedString.h"

namespace oudiro {

class Text;

// Records that carry their own English and Arabic texts (venue names, roles, mission texts).
class LocalizedStringExtension {
public:
    // The English text in English, else the Arabic one.
    static std::string GetLocalizedText(const ILocalizedString& localizedString);
    // English as it is; Arabic through SetMultilingualText (automatic side, tags neutralised).
    static void SetLocalizedString(Text& targetField, const ILocalizedString& localizedString);
};

}  // namespace oudiro
