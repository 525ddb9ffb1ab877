/*
 * Turns keys into translated text, fills numbered placeholders and puts the result on text
 * components with a matching direction flag. The installed package and the language switch live in
 * two function-local statics that the methods share. TranslateFormat translates first; Fill then
 * walks the translated text once, with ArgumentText rendering each value and a callback fixing its
 * direction. A failed fill costs the caller only the arguments, because the translation itself
 * still comes back. Until a package is installed, Translate hands keys back unchanged.
 */
#include "runtime/TranslateUtility.h"

#include <fmt/format.h>

#include <functional>

#include "engine/ui/Graphic.h"
#include "runtime/Log.h"
#include "text/RTLSupport.h"

namespace oudiro {

namespace {

TranslateUtility::LanguageSwitch& InstalledSwitch() {
    static TranslateUtility::LanguageSwitch languageSwitch;
    return languageSwitch;
}

const ILocalizationPackage*& Package() {
    static const ILocalizationPackage* package = nullptr;
    return package;
}

// Reads a non-negative decimal number at text[i]; false when there is none (or it is absurd).
bool ReadNumber(std::string_view text, size_t& i, int& value) {
    const size_t start = i;
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // A seventh digit fails, so value stays at 999999 or below and the multiplication cannot
        // overflow.
        if (i - start >= 6) return false;
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return i > start;
}

// The argument's text under a format spec ("D2", "F1"; empty: its plain text form).
bool ArgumentText(const TranslateArgument& argument, std::string_view spec, std::string& out,
                  std::string& error) {
    // Callers rule out null first: it matches neither test here, and the read as double below
    // would throw std::bad_variant_access.
    const auto& value = argument.Value();
    if (std::holds_alternative<std::string>(value)) {
        out = std::get<std::string>(value);  // texts take no format spec
        return true;
    }
    const bool whole = std::holds_alternative<int64_t>(value);
    if (spec.empty()) {
        out = whole ? std::to_string(std::get<int64_t>(value)) : fmt::format("{}", std::get<double>(value));
        return true;
    }
    const char kind = spec.front();
    size_t at = 1;
    int precision = -1;
    // The digits must run to the end of the spec: "D2" gives precision 2, "D" alone keeps -1, and
    // "D2x" or "D100" fails.
    if (at < spec.size() && (!ReadNumber(spec, at, precision) || at != spec.size() || precision > 99)) {
        error = "Format specifier was invalid.";
        return false;
    }
    if ((kind == 'D' || kind == 'd') && whole) {
        const int64_t number = std::get<int64_t>(value);
        // Negating as unsigned is defined even for the smallest int64_t, whose magnitude does not
        // fit the signed type.
        const uint64_t magnitude =
            number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
        std::string digits = std::to_string(magnitude);
        // Zeros are counted against the digits alone and the sign goes on afterwards: -5 under
        // "D3" becomes "005", then "-005".
        if (precision > 0 && digits.size() < static_cast<size_t>(precision))
            digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        out = number < 0 ? "-" + digits : digits;
        return true;
    }
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
        const double number = whole ? static_cast<double>(std::get<int64_t>(value)) : std::get<double>(value);
        // Two decimals when the spec has no number: 7 gives "7.00" under "F" and "7.0" under "F1".
        out = fmt::format("{:.{}f}", number, precision < 0 ? 2 : precision);
        return true;
    }
    error = "Format specifier was invalid.";
    return false;
}

// Copies the format in one pass and appends finished argument text straight to out, so braces
// inside an argument are never parsed. Each failure sets error and drops what was built so far.
// For "{1,-5:D2}" with 7 as the second argument: index 1, width 5, left-aligned, spec "D2", text
// "07", then three spaces.
std::optional<std::string> Fill(std::string_view format, const std::vector<TranslateArgument>& args,
                                const std::function<std::string(std::string)>& fix, std::string& error) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // The closing brace of a placeholder is consumed further down, so one met here is half of
        // an escaped pair or an error.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            error = "Input string was not in a correct format.";
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Doubled braces are plain text: "{{0}}" comes out as "{0}" and uses no argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        if (!ReadNumber(format, i, index)) {
            error = "Input string was not in a correct format.";
            return std::nullopt;
        }
        int width = 0;
        bool leftAlign = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            if (i < format.size() && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            // The cap bounds the padding a single placeholder can add.
            if (!ReadNumber(format, i, width) || width > 1000) {
                error = "Input string was not in a correct format.";
                return std::nullopt;
            }
        }
        std::string_view spec;
        // The spec ends at either brace, so a nested '{' fails the check for '}' below; "{0:}"
        // leaves it empty and gives the plain form.
        if (i < format.size() && format[i] == ':') {
            const size_t start = ++i;
            while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
            spec = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') {
            error = "Input string was not in a correct format.";
            return std::nullopt;
        }
        ++i;
        if (static_cast<size_t>(index) >= args.size()) {
            error =
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.";
            return std::nullopt;
        }
        const TranslateArgument& argument = args[static_cast<size_t>(index)];
        if (argument.IsNull()) {
            error = "Value cannot be null.";
            return std::nullopt;
        }
        std::string text;
        if (!ArgumentText(argument, spec, text, error)) return std::nullopt;
        // Fixed after formatting and before measuring, so the width applies to the text really
        // written.
        if (fix) text = fix(std::move(text));
        // Width counts UTF-8 code points, as a reader counts characters.
        size_t length = 0;
        for (unsigned char b : text) length += (b & 0xC0) != 0x80;
        // Compared before subtracting because both are unsigned; text longer than the width is
        // kept whole.
        const size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

}  // namespace

void TranslateUtility::SetLocalizationPackage(const ILocalizationPackage* package) {
    Package() = package;
}

const ILocalizationPackage* TranslateUtility::LocalizationPackage() {
    return Package();
}

bool TranslateUtility::IsRight2Left() {
    return Package() && Package()->IsRight2Left();
}

std::string TranslateUtility::Translate(const std::string& str, std::optional<bool> forceFixRTL) {
    if (str.empty() || !Package()) return str;
    std::optional<std::string> translation = Package()->GetTermTranslation(str, forceFixRTL.value_or(true));
    // Only a missing translation falls back to the key; an empty one is returned as empty.
    return translation ? std::move(*translation) : str;
}

std::string TranslateUtility::TranslateWithDefault(const std::string& str, const std::string& defaultStr,
                                                   std::optional<bool> forceFixRTL) {
    std::string translation = Translate(str, forceFixRTL);
    // Without a package Translate hands back the key, so this gives defaultStr; so does a term
    // whose translation equals the key.
    return translation == str ? defaultStr : translation;
}

std::optional<std::string> TranslateUtility::FormatPlaceholders(std::string_view format,
                                                                const std::vector<TranslateArgument>& args,
                                                                std::string& error) {
    return Fill(format, args, nullptr, error);
}

std::string TranslateUtility::TranslateFormat(const std::string& str,
                                              const std::vector<TranslateArgument>& args) {
    std::string translated = Translate(str, true);
    // Without arguments Fill is skipped, so braces stay as written, doubled ones too.
    if (args.empty()) return translated;
    // Shows the key instead of the text: key "Won" with 3 and a null gives "Won(3, null)". An
    // empty spec cannot fail for a non-null argument, so ArgumentText's result needs no check.
    if (Package() && Package()->ShowsKeysWithArguments()) {
        std::string shown = str + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            std::string text, error;
            if (args[i].IsNull())
                text = "null";
            else
                ArgumentText(args[i], {}, text, error);
            shown += (i ? ", " : "") + text;
        }
        return shown + ")";
    }
    const bool rtl = RTLSupport::IsRTLInput(translated);
    // Inside a right-to-left text every argument takes the right-to-left form (the component
    // reverses the line); inside a left-to-right text only Arabic arguments need ordering.
    auto fix = [rtl](std::string text) {
        if (rtl) return RTLSupport::FixRTL(text);
        return RTLSupport::IsRTLInput(text) ? RTLSupport::FixForLTRField(text) : text;
    };
    std::string error;
    std::optional<std::string> filled = Fill(translated, args, fix, error);
    if (filled) return std::move(*filled);
    Log::Warning("{0} Null argument for key {1}", error, translated);
    return translated;
}

void TranslateUtility::SetLanguageSwitch(LanguageSwitch languageSwitch) {
    InstalledSwitch() = std::move(languageSwitch);
}

void TranslateUtility::ToggleLanguage() {
    // A copy: the switch may replace the installed one while it runs.
    const std::function<void()> toggle = InstalledSwitch().toggle;
    if (!toggle) {
        Log::Warning("No language switch is installed; the language stays as it is");
        return;
    }
    toggle();
}

void TranslateUtility::ToggleLanguageImmediately() {
    const std::function<void()> toggle = InstalledSwitch().toggleImmediately;
    if (!toggle) {
        Log::Warning("No language switch is installed; the language stays as it is");
        return;
    }
    toggle();
}

void TranslateUtility::SetTranslationTerm(Text& textComponent, const std::string& key,
                                          const std::vector<TranslateArgument>& args) {
    SetPreTranslatedText(textComponent, TranslateFormat(key, args), false);
}

void TranslateUtility::SetPreTranslatedText(Text& textComponent, const std::string& text, bool fixRTLString) {
    // Written for both directions, so a reused component does not keep the flag of its previous
    // text.
    textComponent.isRightToLeftText = RTLSupport::IsRTLInput(text);
    textComponent.SetText(fixRTLString && textComponent.isRightToLeftText ? RTLSupport::FixRTL(text) : text);
}

void TranslateUtility::SetPreTranslatedText(Text& textComponent, const std::string& text,
                                            RTLDetection rtlDetection) {
    // ForceRTL sets the flag and applies the fix even to Latin text; AutoDetectRTL behaves like
    // the other overload with fixRTLString true.
    textComponent.isRightToLeftText = rtlDetection == RTLDetection::ForceRTL || RTLSupport::IsRTLInput(text);
    textComponent.SetText(textComponent.isRightToLeftText ? RTLSupport::FixRTL(text) : text);
}

}  // namespace oudiro
