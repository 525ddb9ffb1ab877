/*
 * Picks, by the C++ type of a rule field, the code that reads it from JSON and the code that
 * checks it. Each specialization of RuleFieldReader offers the same static pair, Read and Check,
 * so the list and map readers can call the reader of their element type without knowing it, and
 * nested types such as a map of lists work by recursion. Plain values are handed to the functions
 * in detail, while node fields go to the RuleAssetBuilder. Errors gain their position on the way
 * out: each container puts its entry or contract in front of the message, unless the error is
 * already marked as located.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ai/Card.h"
#include "ai/DomainType.h"
#include "ai/RuleNode.h"
#include "ai/assets/RuleAssetBuilder.h"
#include "ai/assets/RuleAssetError.h"
#include "runtime/IterableDictionary.h"
#include "runtime/OrderedMap.h"

namespace oudiro {

// Extra demands on a field, checked at load.
enum class FieldRule {
    // A null card pointer passes under this rule and is refused under the other two.
    Any,
    // The node counts the cards of this suit: None (in a suit, a list of suits or a card) is refused.
    RealSuit,
    // The node looks the card up among the cards played of its suit: a card of the suit None, or a
    // card left out (it has no suit), is refused.
    RealCard,
};

// How one field type is read from its authored form. Read throws RuleAssetError with a message
// about the value; Check answers a problem with a read (or default) value, empty when none.
template <class T, class Enable = void>
struct RuleFieldReader;

namespace detail {
std::string Describe(const RuleJson& value);
int32_t ReadInt(const RuleJson& value);
float ReadFloat(const RuleJson& value);
bool ReadBool(const RuleJson& value);
std::string ReadString(const RuleJson& value);
// By member name; the message lists the names.
int32_t ReadEnum(const RuleJson& value, const char* typeName, const char* (*name)(int32_t), int32_t first,
                 int32_t last);
Ai::CardPtr ReadCard(const RuleJson& value);
Ai::DomainType ReadDomainKey(const std::string& key);
std::string CheckSuit(Ai::Suit suit, FieldRule rule);
std::string CheckRealCard(const Ai::Card& card);

// Declared without a body on purpose of the lookup: an enum field whose type has no
// OUDIRO_RULE_ENUM line below fails to compile instead of being read with a wrong range.
template <class E>
struct EnumInfo;
#define OUDIRO_RULE_ENUM(E, name, first, last)                                           \
    template <>                                                                          \
    struct EnumInfo<E> {                                                                 \
        static constexpr const char* Name = name;                                        \
        static const char* NameOf(int32_t v) { return Ai::ToString(static_cast<E>(v)); } \
        static constexpr int32_t First = first;                                          \
        static constexpr int32_t Last = last;                                            \
    };
// Both bounds are inclusive, so 0 to 4 gives five names. A member added beyond the last bound is
// refused at load until the bound is raised. ReadCard and ReadDomainKey pass their own copies of
// the Suit, CardValue and DomainType bounds, so those must be changed together with these lines.
OUDIRO_RULE_ENUM(Ai::Suit, "Suit", 0, 4)
OUDIRO_RULE_ENUM(Ai::CardValue, "CardValue", 0, 14)
OUDIRO_RULE_ENUM(Ai::CardRank, "CardRank", 0, 5)
OUDIRO_RULE_ENUM(Ai::DomainType, "DomainType", 0, 4)
OUDIRO_RULE_ENUM(Ai::DeclareOption, "DeclareOption", 0, 10)
#undef OUDIRO_RULE_ENUM
}  // namespace detail

template <>
struct RuleFieldReader<int32_t> {
    // The builder is unused here and in the other plain readers; it is in the signature so that
    // containers can call every reader alike. The rule is ignored as well, because its demands
    // concern suits and cards only.
    static int32_t Read(const RuleJson& v, RuleAssetBuilder&) { return detail::ReadInt(v); }
    static std::string Check(const int32_t&, FieldRule) { return {}; }
};

template <>
struct RuleFieldReader<float> {
    static float Read(const RuleJson& v, RuleAssetBuilder&) { return detail::ReadFloat(v); }
    static std::string Check(const float&, FieldRule) { return {}; }
};

template <>
struct RuleFieldReader<bool> {
    static bool Read(const RuleJson& v, RuleAssetBuilder&) { return detail::ReadBool(v); }
    static std::string Check(const bool&, FieldRule) { return {}; }
};

template <>
struct RuleFieldReader<std::string> {
    static std::string Read(const RuleJson& v, RuleAssetBuilder&) { return detail::ReadString(v); }
    static std::string Check(const std::string&, FieldRule) { return {}; }
};

template <class E>
struct RuleFieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Info = detail::EnumInfo<E>;
    static E Read(const RuleJson& v, RuleAssetBuilder&) {
        return static_cast<E>(detail::ReadEnum(v, Info::Name, &Info::NameOf, Info::First, Info::Last));
    }
    static std::string Check(const E& value, FieldRule rule) {
        // The test is made at compile time because CheckSuit takes a Suit; for the other enums the
        // call is dropped and the rule has no effect.
        if constexpr (std::is_same_v<E, Ai::Suit>) return detail::CheckSuit(value, rule);
        return {};
    }
};

template <>
struct RuleFieldReader<Ai::CardPtr> {
    static Ai::CardPtr Read(const RuleJson& v, RuleAssetBuilder&) { return detail::ReadCard(v); }
    static std::string Check(const Ai::CardPtr& card, FieldRule rule) {
        // The null test must come first, as both checks below read through the pointer. With
        // RealSuit, a card is judged by its suit alone.
        if (!card) return rule == FieldRule::Any ? std::string() : "a card is needed";
        if (rule == FieldRule::RealCard) return detail::CheckRealCard(*card);
        return detail::CheckSuit(card->suit, rule);
    }
};

template <class U>
struct RuleFieldReader<std::vector<U>> {
    static std::vector<U> Read(const RuleJson& v, RuleAssetBuilder& builder) {
        if (!v.is_array()) throw RuleAssetError("expected a list, got " + detail::Describe(v));
        std::vector<U> result;
        for (size_t i = 0; i < v.size(); ++i) {
            // A new scope is opened for each index and lives until that entry has been read, so a
            // node built inside the entry is built while the builder's path includes the index.
            RuleAssetBuilder::PathScope scope(builder, std::to_string(i), true);
            try {
                result.push_back(RuleFieldReader<U>::Read(v[i], builder));
            } catch (const RuleAssetError& e) {
                // A located error goes on untouched. Another gets its index, counted from 0: in a
                // list of integers, [1, 2, "x"] gives entry 2: expected an integer, got "x". In a
                // list of lists the outer index is put in front of the inner one.
                if (e.located) throw;
                throw RuleAssetError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        return result;
    }
    // Passes the field's rule on to each element and stops at the first problem, so one message
    // names one entry. An empty list has no problem.
    static std::string Check(const std::vector<U>& list, FieldRule rule) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string problem = RuleFieldReader<U>::Check(list[i], rule);
            if (!problem.empty()) return "entry " + std::to_string(i) + ": " + problem;
        }
        return {};
    }
};

// A node of an asset base (Condition, MiniDomain, ...): an inline node or a reference.
template <class B>
struct RuleFieldReader<std::shared_ptr<const B>, std::enable_if_t<std::is_base_of_v<RuleNode, B>>> {
    static std::shared_ptr<const B> Read(const RuleJson& v, RuleAssetBuilder& builder) {
        std::shared_ptr<RuleNode> node = builder.BuildNode(v);
        // The node is built before its kind is known; the cast then gives null when it is not a B.
        // On success both pointers share ownership, so the node outlives the local one.
        auto typed = std::dynamic_pointer_cast<const B>(node);
        if (!typed)
            throw RuleAssetError(std::string("expected a ") + B::KindName + ", got \"" +
                                 builder.ClassNameOf(node.get()) + "\"");
        return typed;
    }
    // Refuses null whatever the rule is, which catches a node field that was left at a null
    // default.
    static std::string Check(const std::shared_ptr<const B>& node, FieldRule) {
        return node ? std::string()
                    : std::string("a ") + B::KindName + " is needed (an inline node or {\"$ref\": id})";
    }
};

// Maps by contract: an object keyed by DomainType member names, in the authored order.
template <class V, class Map>
struct RuleDomainMapReader {
    static Map Read(const RuleJson& v, RuleAssetBuilder& builder) {
        if (!v.is_object())
            throw RuleAssetError("expected an object keyed by contract, got " + detail::Describe(v));
        Map result;
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The key is read before the scope and the try block, so an unknown contract name is
            // reported by ReadEnum's own message, with the list of valid names and no contract
            // prefix.
            const Ai::DomainType key = detail::ReadDomainKey(it.key());
            RuleAssetBuilder::PathScope scope(builder, it.key());
            try {
                // The value is read in full before the insert, so a faulty value is reported ahead
                // of a repeated key. A false answer from insert means the key was already there.
                if (!result.insert(key, RuleFieldReader<V>::Read(it.value(), builder)))
                    throw RuleAssetError("contract " + it.key() + " is given twice");
            } catch (const RuleAssetError& e) {
                if (e.located) throw;
                throw RuleAssetError("contract " + it.key() + ": " + e.what());
            }
        }
        return result;
    }
    static std::string Check(const Map& map, FieldRule rule) {
        for (const auto& [key, value] : map) {
            const std::string problem = RuleFieldReader<V>::Check(value, rule);
            if (!problem.empty()) return std::string("contract ") + Ai::ToString(key) + ": " + problem;
        }
        return {};
    }
};

// Both map types inherit Read and Check unchanged; the map type must offer a default constructor,
// an insert whose result tests false for a repeated key, and iteration over key and value pairs.
template <class V>
struct RuleFieldReader<OrderedMap<Ai::DomainType, V>>
    : RuleDomainMapReader<V, OrderedMap<Ai::DomainType, V>> {};
template <class V>
struct RuleFieldReader<IterableDictionary<Ai::DomainType, V>>
    : RuleDomainMapReader<V, IterableDictionary<Ai::DomainType, V>> {};

}  // namespace oudiro
