/*
 * Turns contract and declaration values into their names as static strings, which the caller must
 * not free.
 */
#include "ai/DomainType.h"

namespace oudiro::Ai {

const char* ToString(DomainType domain) {
    switch (domain) {
        case DomainType::King:
            return "King";
        case DomainType::Queens:
            return "Queens";
        case DomainType::Diamonds:
            return "Diamonds";
        case DomainType::Ltosh:
            return "Ltosh";
        case DomainType::Trix:
            return "Trix";
    }
    // Reached only by a number cast to the enum that matches no case.
    return nullptr;
}

const char* ToString(DeclareOption option) {
    // Indexed by the option's number, so the order must follow DeclareOption, and a new member
    // also needs the bound 10 raised.
    static const char* const names[] = {"None",          "QueenSpades",    "QueenHearts",  "QueenClubs",
                                        "QueenDiamonds", "KingHearts",     "SQueenSpades", "SQueenHearts",
                                        "SQueenClubs",   "SQueenDiamonds", "SKingHearts"};
    const auto v = static_cast<int32_t>(option);
    return v >= 0 && v <= 10 ? names[v] : nullptr;
}

}  // namespace oudiro::Ai
