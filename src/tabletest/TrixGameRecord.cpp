/*
 * Turns a finished or abandoned game record into text, either one JSON object or a line per deal
 * with a closing line of totals and places. Both forms only read the record. The JSON carries the
 * cards, declarations and plays but not the rating, while the text carries the rating but not the
 * cards.
 */
#include "tabletest/TrixGameRecord.h"

#include <nlohmann/json.hpp>

namespace oudiro {

namespace {

using Json = nlohmann::ordered_json;

// The ordered variant of the JSON type keeps keys in the order they are inserted, so the output
// follows the order written in this code.
Json SeatInts(const std::array<int32_t, 4>& values) {
    return Json(std::vector<int32_t>(values.begin(), values.end()));
}

// A contract that ToString has no name for is written as its number, so it still shows up in the
// output.
std::string ContractName(Domains domain) {
    const char* name = ToString(domain);
    return name ? name : std::to_string(static_cast<int32_t>(domain));
}

Json DealJson(const TrixDealRecord& deal) {
    Json contracts = Json::array();
    for (Domains d : deal.contracts) contracts.push_back(ContractName(d));
    Json hands = Json::array();
    for (const auto& hand : deal.hands) {
        Json cards = Json::array();
        for (const Card& c : hand) cards.push_back(c.ToShort());
        hands.push_back(std::move(cards));
    }
    Json declares = Json::array();
    for (const auto& seat : deal.declares) {
        Json list = Json::array();
        // A braced pair that starts with a number becomes a two-element array, here [declare,
        // target]. The tricks below become objects because each of their inner pairs starts with a
        // string key.
        for (const auto& [declare, target] : seat) list.push_back({static_cast<int32_t>(declare), target});
        declares.push_back(std::move(list));
    }
    Json plays = Json::array();
    for (const auto& [seat, card] : deal.plays) plays.push_back({seat, card.ToShort()});
    Json tricks = Json::array();
    for (const auto& t : deal.tricks) tricks.push_back({{"leader", t.leader}, {"taker", t.taker}});
    return {{"king", deal.king},
            {"contracts", std::move(contracts)},
            {"hands", std::move(hands)},
            {"declares", std::move(declares)},
            {"plays", std::move(plays)},
            {"tricks", std::move(tricks)},
            {"scores", SeatInts(deal.scores)},
            {"redealt", deal.redealt}};
}

}  // namespace

std::string TrixGameRecord::ToJson() const {
    Json dealList = Json::array();
    for (const auto& deal : deals) dealList.push_back(DealJson(deal));
    // `finished` is not written. A game that was given up shows zeros in totals and places, as
    // those are filled in only at the game's end.
    const Json json = {{"seed", seed},
                       {"style", style},
                       {"deals", std::move(dealList)},
                       {"totals", SeatInts(totals)},
                       {"places", SeatInts(places)}};
    return json.dump();
}

std::string TrixGameRecord::ToText() const {
    std::string text;
    // Deals are numbered from 0 and a redealt deal takes a number too, so the numbers match the
    // indexes in `deals`.
    for (std::size_t i = 0; i < deals.size(); ++i) {
        const TrixDealRecord& deal = deals[i];
        text += "seed " + std::to_string(seed) + " deal " + std::to_string(i) + " king " +
                std::to_string(deal.king) + " [";
        for (std::size_t c = 0; c < deal.contracts.size(); ++c) {
            // The blank goes before every contract but the first; a deal without contracts prints
            // "[]".
            if (c) text += ' ';
            text += ContractName(deal.contracts[c]);
        }
        text += deal.redealt ? "] redealt | runs" : "] | runs";
        for (const auto& runs : deal.rating.seatRuns) text += " (" + DealRating::RunText(runs) + ")";
        text += " | " + std::to_string(deal.rating.runTotal) + " " + std::to_string(deal.rating.rankTotal) +
                " " + DealRating::ColourName(deal.rating.colour) + "\n";
    }
    text += "seed " + std::to_string(seed) + " totals";
    for (int32_t t : totals) text += " " + std::to_string(t);
    text += " places";
    for (int32_t p : places) text += " " + std::to_string(p);
    text += "\n";
    return text;
}

}  // namespace oudiro
