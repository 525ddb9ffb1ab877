/*
 * Turns single JSON values of a rule asset into C++ values and throws RuleAssetError when the
 * kind, range or name does not fit. Suits, card values and contract keys go through one name
 * search, ReadEnum, so a name is matched the same way in a plain field, a card or a map key.
 * Refusals quote the value through Describe. The two Check functions judge finished values
 * instead: they answer a message rather than throw, and an empty string means no problem.
 */
#include "ai/assets/RuleFieldReader.h"

#include <cmath>
#include <limits>

namespace oudiro::detail {

std::string Describe(const RuleJson& value) {
    std::string text = value.dump();
    // A text longer than 60 bytes keeps its first 57 and gets three dots, so a large object cannot
    // flood the message.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

int32_t ReadInt(const RuleJson& value) {
    if (value.is_number_integer()) {
        // The JSON library keeps unsigned and signed integers apart, so each is compared in its
        // own 64-bit type before the cast: 2147483647 passes, 2147483648 is refused instead of
        // turning negative. 3.0 is stored as a float and ends at the last throw.
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(u);
        } else {
            const auto i = value.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        }
        throw RuleAssetError("the integer " + Describe(value) + " does not fit 32 bits");
    }
    throw RuleAssetError("expected an integer, got " + Describe(value));
}

float ReadFloat(const RuleJson& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        // The range is tested on the double, because casting one beyond the float range is
        // undefined: 1e39 is refused, while 0.1 is merely rounded.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            return static_cast<float>(d);
        throw RuleAssetError("the number " + Describe(value) + " does not fit a float");
    }
    throw RuleAssetError("expected a number, got " + Describe(value));
}

bool ReadBool(const RuleJson& value) {
    if (value.is_boolean()) return value.get<bool>();
    throw RuleAssetError("expected true or false, got " + Describe(value));
}

std::string ReadString(const RuleJson& value) {
    if (value.is_string()) return value.get<std::string>();
    throw RuleAssetError("expected a text, got " + Describe(value));
}

int32_t ReadEnum(const RuleJson& value, const char* typeName, const char* (*name)(int32_t), int32_t first,
                 int32_t last) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (int32_t v = first; v <= last; ++v)
            if (text == name(v)) return v;
    }
    // Reached by a value that is no string as well as by an unknown name. The match is exact, so
    // "spades" does not find "Spades".
    std::string names;
    for (int32_t v = first; v <= last; ++v) names += std::string(v == first ? "" : ", ") + name(v);
    throw RuleAssetError("expected a " + std::string(typeName) + " (" + names + "), got " + Describe(value));
}

Ai::CardPtr ReadCard(const RuleJson& value) {
    const auto suitName = [](int32_t v) { return Ai::ToString(static_cast<Ai::Suit>(v)); };
    const auto valueName = [](int32_t v) { return Ai::ToString(static_cast<Ai::CardValue>(v)); };
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const auto of = text.find(" of ");
        // For "Queen of Spades" the separator is found at 5: the value name is the first 5
        // characters, and the suit name starts at 5 + 4 = 9.
        if (of != std::string::npos) {
            try {
                const auto v = ReadEnum(RuleJson(text.substr(0, of)), "CardValue", valueName, 0, 14);
                const auto s = ReadEnum(RuleJson(text.substr(of + 4)), "Suit", suitName, 0, 4);
                return Ai::Card::Make(static_cast<Ai::Suit>(s), static_cast<Ai::CardValue>(v));
            } catch (const RuleAssetError& e) {
                throw RuleAssetError("card " + Describe(value) + ": " + e.what());
            }
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            if (it.key() != "suit" && it.key() != "value")
                throw RuleAssetError("a card has only \"suit\" and \"value\", not \"" + it.key() + "\"");
        if (value.contains("suit") && value.contains("value")) {
            const auto s = ReadEnum(value["suit"], "Suit", suitName, 0, 4);
            const auto v = ReadEnum(value["value"], "CardValue", valueName, 0, 14);
            return Ai::Card::Make(static_cast<Ai::Suit>(s), static_cast<Ai::CardValue>(v));
        }
    }
    throw RuleAssetError(
        "expected a card (\"Queen of Spades\" or {\"suit\": \"Spades\", \"value\": \"Queen\"}), got " +
        Describe(value));
}

Ai::DomainType ReadDomainKey(const std::string& key) {
    return static_cast<Ai::DomainType>(ReadEnum(
        RuleJson(key), "DomainType", [](int32_t v) { return Ai::ToString(static_cast<Ai::DomainType>(v)); },
        0, 4));
}

// Only RealSuit is judged here; RealCard passes, since the card reader sends that rule to
// CheckRealCard.
std::string CheckSuit(Ai::Suit suit, FieldRule rule) {
    if (rule == FieldRule::RealSuit && suit == Ai::Suit::None)
        return "the suit None is not allowed here (the rule counts the cards of the suit)";
    return {};
}

std::string CheckRealCard(const Ai::Card& card) {
    if (card.suit != Ai::Suit::None) return {};
    // A card field left out holds a card of no suit and no value.
    if (card.value == Ai::CardValue::None)
        return "the card is left out (the rule looks it up among the played cards of its suit)";
    return "the card \"" + card.ToString() +
           "\" has the suit None (the rule looks it up among the played cards of its suit)";
}

}  // namespace oudiro::detail
