#include "ai/Card.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace oudiro::Ai {

const char* ToString(Suit suit) {
    switch (suit) {
        case Suit::None:
            return "None";
        case Suit::Spades:
            return "Spades";
        case Suit::Diamonds:
            return "Diamonds";
        case Suit::Clubs:
            return "Clubs";
        case Suit::Hearts:
            return "Hearts";
    }
    return nullptr;
}

const char* ToString(CardValue value) {
    static const char* const names[] = {"None",  "Joken", "Two", "Three", "Four",  "Five", "Six", "Seven",
                                        "Eight", "Nine",  "Ten", "Jack",  "Queen", "King", "Ace"};
    const auto v = static_cast<int32_t>(value);
    return v >= 0 && v <= 14 ? names[v] : nullptr;
}

const char* ToString(CardRank rank) {
    switch (rank) {
        case CardRank::None:
            return "None";
        case CardRank::SafeCard:
            return "SafeCard";
        case CardRank::LowCard:
            return "LowCard";
        case CardRank::MiddleCard:
            return "MiddleCard";
        case CardRank::HighCard:
            return "HighCard";
        case CardRank::WinningCard:
            return "WinningCard";
    }
    return nullptr;
}

CardRank GetRank(CardValue value) {
    const auto v = static_cast<int32_t>(value);
    if (v >= 1 && v <= 4) return CardRank::SafeCard;
    if (v >= 5 && v <= 7) return CardRank::LowCard;
    if (v == 8 || v == 9) return CardRank::MiddleCard;
    if (v >= 10 && v <= 12) return CardRank::HighCard;
    if (v == 13 || v == 14) return CardRank::WinningCard;
    return CardRank::None;
}

namespace {

// The names of the named suits and values, made once.
const std::string* NamedCardName(Suit suit, CardValue value) {
    static const auto names = [] {
        std::array<std::array<std::string, 15>, 5> table;
        for (int32_t s = 0; s < 5; ++s)
            for (int32_t v = 0; v < 15; ++v)
                table[static_cast<size_t>(s)][static_cast<size_t>(v)] =
                    std::string(ToString(static_cast<CardValue>(v))) + " of " +
                    ToString(static_cast<Suit>(s));
        return table;
    }();
    const auto s = static_cast<int32_t>(suit);
    const auto v = static_cast<int32_t>(value);
    if (s < 0 || s >= 5 || v < 0 || v >= 15) return nullptr;
    return &names[static_cast<size_t>(s)][static_cast<size_t>(v)];
}

// The names of cards outside the named suits and values, kept once each (a set never moves its
// strings). Such cards come only from rule arithmetic at the ends of a suit, so the set stays small.
std::string_view OtherCardName(std::string name) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> names;
    const std::lock_guard<std::mutex> lock(guard);
    return *names.insert(std::move(name)).first;
}

}  // namespace

Card::Card(Suit theSuit, CardValue theValue) : suit(theSuit), value(theValue), rank(GetRank(theValue)) {
    const std::string* named = NamedCardName(suit, value);
    Name = named != nullptr ? *named : OtherCardName(ToString());
}

const CardPtr& Card::EmptyCard() {
    static const CardPtr empty = Make(Suit::None, CardValue::None);
    return empty;
}

int32_t Card::GetHashCode() const {
    return static_cast<int16_t>(static_cast<int32_t>(suit) * 16 + static_cast<int32_t>(rank));
}

std::string Card::ToString() const {
    const char* v = Ai::ToString(value);
    const char* s = Ai::ToString(suit);
    return std::string(v ? v : std::to_string(static_cast<int32_t>(value)).c_str()) + " of " +
           (s ? s : std::to_string(static_cast<int32_t>(suit)).c_str());
}

CardList Card::GetCards(CardValue value) {
    return {Make(Suit::Clubs, value), Make(Suit::Diamonds, value), Make(Suit::Hearts, value),
            Make(Suit::Spades, value)};
}

CardValue Card::Subtract(CardValue first, CardValue second) {
    return static_cast<CardValue>(static_cast<int32_t>(first) - static_cast<int32_t>(second));
}

namespace {

using CardTable = std::array<CardPtr, 52>;

// Tables of ended games, kept per thread (a table's cards stay on the thread that made them).
// Each seat leaves several tables at every game's end; a few games' worth are kept.
constexpr size_t MaxSpareTables = 64;
// Set when the thread's spare tables go, at its end: a table that goes after them is freed as
// before.
thread_local bool spareGone = false;
struct SpareTables {
    std::vector<CardTable> tables;
    SpareTables() = default;
    SpareTables(const SpareTables&) = delete;
    SpareTables& operator=(const SpareTables&) = delete;
    ~SpareTables() { spareGone = true; }
};
thread_local SpareTables spare;

}  // namespace

CardObjects::~CardObjects() {
    if (!objects[0] || spareGone) return;
    if (spare.tables.size() < MaxSpareTables) spare.tables.push_back(std::move(objects));
}

void CardObjects::MakeAll() {
    // Copied from cards made once: a seat fills several tables in every game.
    static const std::array<Card, 52> made = [] {
        std::array<Card, 52> cards;
        for (size_t i = 0; i < cards.size(); ++i)
            cards[i] = Card(static_cast<Suit>(i / 13 + 1), static_cast<CardValue>(i % 13 + 2));
        return cards;
    }();
    // A spare table still shared (a card of it held elsewhere) is let go; the first one held by
    // nothing else serves.
    while (!spareGone && !spare.tables.empty()) {
        CardTable table = std::move(spare.tables.back());
        spare.tables.pop_back();
        if (table[0].use_count() != static_cast<long>(table.size())) continue;
        for (size_t i = 0; i < table.size(); ++i) *table[i] = made[i];
        objects = std::move(table);
        return;
    }
    const auto block = std::make_shared<std::array<Card, 52>>(made);
    for (size_t i = 0; i < objects.size(); ++i) objects[i] = CardPtr(block, &(*block)[i]);
}

bool Remove(CardList& list, const Card& card) {
    const int32_t at = IndexOf(list, card);
    if (at < 0) return false;
    list.erase(list.begin() + at);
    return true;
}

}  // namespace oudiro::Ai
