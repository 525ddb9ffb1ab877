#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/ILocalizationPackage.h"

namespace oudiro {

class Text;

// One value filled into a translated format text: a text, a whole number, a real number, or null
// (a null C string; it makes the format fail safely).
class TranslateArgument {
public:
    TranslateArgument() = default;
    TranslateArgument(const char* text) {
        if (text) value = std::string(text);
    }
    TranslateArgument(std::string text) : value(std::move(text)) {}
    TranslateArgument(std::string_view text) : value(std::string(text)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    TranslateArgument(T number) : value(static_cast<int64_t>(number)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    TranslateArgument(T number) : value(static_cast<double>(number)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    const std::variant<std::monostate, std::string, int64_t, double>& Value() const { return value; }

private:
    std::variant<std::monostate, std::string, int64_t, double> value;
};

// The front of the localisation package for the rest of the system: translates keys (fixed for
// right-to-left display), fills format arguments so that Latin and Arabic arguments read right
// inside the translated text, and puts translated text on text components with the right
// direction. Main thread only.
//
//   label.SetText(TranslateUtility::TranslateFormat("Confirmation/Block", {friendName}));
class TranslateUtility {
public:
    // Installs the package (null: none); the caller keeps it alive while installed.
    static void SetLocalizationPackage(const ILocalizationPackage* package);
    static const ILocalizationPackage* LocalizationPackage();
    static bool IsRight2Left();

    // The term's translation, fixed for right-to-left display unless forceFixRTL says otherwise;
    // the term itself when it has none. An empty term is returned as it is.
    static std::string Translate(const std::string& str, std::optional<bool> forceFixRTL = std::nullopt);
    // Translate, or defaultStr when the translation is the term itself.
    static std::string TranslateWithDefault(const std::string& str, const std::string& defaultStr,
                                            std::optional<bool> forceFixRTL = std::nullopt);
    // The translation with "{0}", "{1:D2}" ... filled from args by position. The translated text is
    // only ever the format: arguments are never read as one. A null argument, a placeholder without
    // an argument or a malformed format logs a warning and gives the unformatted translation.
    static std::string TranslateFormat(const std::string& str,
                                       const std::vector<TranslateArgument>& args = {});

    // TranslateFormat of the key set on the component (already fixed by the translation).
    static void SetTranslationTerm(Text& textComponent, const std::string& key,
                                   const std::vector<TranslateArgument>& args = {});
    enum class RTLDetection : int32_t { AutoDetectRTL = 0, ForceRTL = 1 };
    // Sets the component's right-to-left flag exactly when the text reads from the right, and the
    // text (fixed for that side when fixRTLString is set).
    static void SetPreTranslatedText(Text& textComponent, const std::string& text, bool fixRTLString);
    static void SetPreTranslatedText(Text& textComponent, const std::string& text, RTLDetection rtlDetection);

    // The language switch: English to Arabic and back, saved with the preferences, with every live
    // mirrored layout and translated component following. The faded form hides the switch behind
    // the full-screen scene fade (0.25 s each way) and returns at once. The switch needs the
    // preferences, the layouts and the fade, which lie above this library: the translation library
    // installs it (InstallLanguageSwitch). With none installed both calls log a warning and change
    // nothing.
    static void ToggleLanguage();
    static void ToggleLanguageImmediately();
    struct LanguageSwitch {
        std::function<void()> toggle;
        std::function<void()> toggleImmediately;
    };
    // Replaces the installed switch (an empty one uninstalls it).
    static void SetLanguageSwitch(LanguageSwitch languageSwitch);

    // Composite formatting of the helpers: "{n}", "{n,width}", "{n:Dk}", "{n:Fk}", "{{" and "}}".
    // Empty with a reason when the format is malformed or an index has no value.
    static std::optional<std::string> FormatPlaceholders(std::string_view format,
                                                         const std::vector<TranslateArgument>& args,
                                                         std::string& error);
};

}  // namespace oudiro
