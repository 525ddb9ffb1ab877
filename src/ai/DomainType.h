#pragma once

#include <cstdint>

namespace oudiro::Ai {

// The contracts in the computer player's words; the numbers are those of Domains (Ltosh is Eats).
enum class DomainType : int32_t { King = 0, Queens = 1, Diamonds = 2, Ltosh = 3, Trix = 4 };

inline constexpr DomainType AllDomainTypes[] = {DomainType::King, DomainType::Queens, DomainType::Diamonds,
                                                DomainType::Ltosh, DomainType::Trix};

// 1-5 double one's own card; the S-prefixed 6-10 are the super declarations of the same cards.
enum class DeclareOption : int32_t {
    None = 0,
    QueenSpades = 1,
    QueenHearts = 2,
    QueenClubs = 3,
    QueenDiamonds = 4,
    KingHearts = 5,
    SQueenSpades = 6,
    SQueenHearts = 7,
    SQueenClubs = 8,
    SQueenDiamonds = 9,
    SKingHearts = 10,
};

// Member names; nullptr outside the enumeration.
const char* ToString(DomainType domain);
const char* ToString(DeclareOption option);

}  // namespace oudiro::Ai
