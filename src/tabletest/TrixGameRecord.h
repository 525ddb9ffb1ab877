#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cards/Card.h"
#include "tabletest/DealRating.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"

namespace oudiro {

// What one deal of a tested game did, as the driver's events told it.
struct TrixDealRecord {
    struct Trick {
        int32_t leader = -1;
        int32_t taker = -1;
    };
    // A declaration and its target seat (-1 for none).
    using Declaration = std::pair<Declares, int32_t>;

    int32_t king = -1;
    std::vector<Domains> contracts;
    // Per seat, the 13 cards in the order dealt.
    std::array<std::vector<Card>, 4> hands;
    std::array<std::vector<Declaration>, 4> declares;
    // Every card in the order played, with its seat; tricks and the Trix layout alike.
    std::vector<std::pair<int32_t, Card>> plays;
    std::vector<Trick> tricks;
    // Each seat's RoundScore for the deal; zeros for a redealt deal.
    std::array<int32_t, 4> scores{};
    bool redealt = false;
    DealRating rating;
};

// One tested game: its seed, style, deals and final standing.
struct TrixGameRecord {
    int32_t seed = 0;
    // "classic", "mixed", "complex" or "super".
    std::string style;
    std::vector<TrixDealRecord> deals;
    std::array<int32_t, 4> totals{};
    // Per seat, the finish place (1 to 4).
    std::array<int32_t, 4> places{};
    bool finished = false;

    // One compact JSON object on one line:
    // {"seed":S,"style":"classic","deals":[{"king":k,"contracts":["King"],"hands":[[…]×4],
    //  "declares":[[[declare,target],…]×4],"plays":[[seat,short],…],"tricks":[{"leader":s,"taker":t}],
    //  "scores":[…],"redealt":false}],"totals":[…],"places":[…]}
    std::string ToJson() const;
    // One line per deal: its number, king and contracts, the seats' runs, both totals and the colour.
    std::string ToText() const;
};

}  // namespace oudiro
