#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "cards/Card.h"
#include "encoding/ISerializable.h"
#include "trix/rules/DeclareParamsData.h"
#include "trix/rules/Domains.h"

namespace oudiro {

class DeclareParams;
class DomainSelector;

// The moves of one game in the order made, with the game's seed: enough to rebuild the game by
// replaying them (TrixGameCore::RevertGame). Who made a move is not kept.
// Binary form (after the five option switches of the save file):
//   [int32 seed][int32 n][n x action]; an action is [uint8 type] and then
//   SetDomains 0: [int32 k][k x uint8 Domains]; Declare 1: [int16 seat][uint8 k][k x (uint8 Declares,
//   int16 target or -1)]; PlayCard 2: [int16 card short form].
// The record comes from a file that can be damaged: reading refuses (SignalReadError) counts the
// bytes left cannot hold, contracts, seats and declarations out of range and cards that are not
// one of the 52, before anything is kept. An unknown type byte is skipped on its own.
class TrixGameHistory : public ISerializable {
public:
    class Action {
    public:
        enum class Type : uint8_t { SetDomains = 0, Declare = 1, PlayCard = 2 };

        Type type = Type::SetDomains;
        std::variant<std::monostate, std::vector<Domains>, DeclareParamsData, Card> value;

        static Action SetDomains(std::vector<Domains> domains);
        static Action Declare(DeclareParamsData data);
        static Action PlayCard(const Card& card);

        // Each getter throws std::logic_error when the action holds a value of another kind and
        // answers none when it holds no value.
        const std::vector<Domains>* DomainsValue() const;
        const DeclareParamsData* DeclareParamsDataValue() const;
        std::optional<Card> CardValue() const;
    };

    TrixGameHistory() = default;
    explicit TrixGameHistory(int32_t seed) : gameSeed(seed) {}

    int32_t gameSeed = 0;
    std::vector<Action> Actions;

    void AddSetDomains(const DomainSelector& selector);
    void AddDeclare(const DeclareParams& dp);
    void AddPlay(const Card& card);

    void Serialize(ISignalWriter& writer) const override;
    // Replaces the seed and the actions only once the whole record has been read.
    void Deserialize(ISignalReader& reader) override;
};

}  // namespace oudiro
