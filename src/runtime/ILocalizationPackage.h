#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oudiro {

// What the translation helpers need of the localisation package that keeps the term tables and
// the interface language. The package is installed by the layer that loads the tables; without
// one every term is its own translation and the interface reads left to right.
class ILocalizationPackage {
public:
    virtual ~ILocalizationPackage() = default;
    // The term's text in the current language, fixed for a right-to-left component when asked and
    // the text reads from the right; empty when the term has no translation.
    virtual std::optional<std::string> GetTermTranslation(std::string_view term, bool fixForRTL) const = 0;
    // Whether the current interface language reads from the right.
    virtual bool IsRight2Left() const = 0;
    // A test's package that shows every term as its key: a formatted term then reads
    // "Key(arg0, arg1)", so a test sees which key and arguments a screen used.
    virtual bool ShowsKeysWithArguments() const { return false; }
};

}  // namespace oudiro
