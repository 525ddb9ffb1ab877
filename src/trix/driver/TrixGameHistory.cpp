/*
 * Collects a game's moves and turns them into bytes and back. The Add methods append through the
 * Action factories, which set the type and its value together; Serialize then chooses the layout
 * by the type and fetches the value through the matching getter. Deserialize runs the other way:
 * local readers check each payload and hand it to the same factories. The list order is the order
 * of play, so moves must be added as they happen. Reading works on local variables, and the
 * members change last.
 */
#include "trix/driver/TrixGameHistory.h"

#include <stdexcept>
#include <string>

#include "encoding/ISignalReader.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"

namespace oudiro {

namespace {

// Relies on Trix being the highest enumerator of Domains: a contract added above it would be
// refused when a save is read.
constexpr int32_t MaxDomainValue = static_cast<int32_t>(Domains::Trix);

// Separates three cases: no value gives null, the wanted kind gives a pointer into the variant,
// and another kind throws. The pointer holds only while the action lives and keeps its value.
template <class T>
const T* ValueOf(const std::variant<std::monostate, std::vector<Domains>, DeclareParamsData, Card>& value,
                 const char* kind) {
    if (std::holds_alternative<std::monostate>(value)) return nullptr;
    if (const T* v = std::get_if<T>(&value)) return v;
    throw std::logic_error(std::string("the action holds no ") + kind);
}

std::vector<Domains> ReadDomains(ISignalReader& reader) {
    const int32_t n = reader.ReadInt32();
    // A contract takes one byte, so the bytes left bound the count. Testing before the reserve
    // keeps a damaged count from asking for a huge block of memory; the sign is tested first
    // because the cast would hide it.
    if (n < 0 || static_cast<size_t>(n) > reader.Remaining())
        throw SignalReadError("saved game: contract count " + std::to_string(n) + " exceeds the data left");
    std::vector<Domains> domains;
    domains.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t value = reader.ReadByte();
        if (value > MaxDomainValue)
            throw SignalReadError("saved game: value " + std::to_string(value) + " is not a contract");
        domains.push_back(static_cast<Domains>(value));
    }
    return domains;
}

// The declaration form of the save file, which (unlike the network's) may hold no pairs at all.
DeclareParamsData ReadDeclare(ISignalReader& reader) {
    DeclareParamsData data;
    const int16_t seat = reader.ReadInt16();
    if (seat < 0 || seat >= DeclareParamsData::MaxSeats)
        throw SignalReadError("saved game: declarer seat " + std::to_string(seat) + " is not a seat");
    const uint8_t n = reader.ReadByte();
    // Each pair takes three bytes, one for the type and two for the target. With 10 bytes left 10
    // / 3 allows 3 pairs, so a count of 4 is refused.
    if (static_cast<size_t>(n) > reader.Remaining() / 3)
        throw SignalReadError("saved game: declaration count " + std::to_string(n) +
                              " exceeds the data left");
    data.declarerSeat = seat;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t type = reader.ReadByte();
        if (type > MaxDeclaresValue)
            throw SignalReadError("saved game: value " + std::to_string(type) + " is not a declaration");
        const int16_t target = reader.ReadInt16();
        // -1 is accepted because it stands for a declaration without a target; anything lower is
        // refused.
        if (target < -1 || target >= DeclareParamsData::MaxSeats)
            throw SignalReadError("saved game: target seat " + std::to_string(target) + " is not a seat");
        // The two lists run in parallel: entry i of one belongs to entry i of the other, so both
        // must grow in the same pass.
        data.declareTypes.push_back(static_cast<Declares>(type));
        data.declareSeatTargets.push_back(target);
    }
    return data;
}

// Decodes first and then checks the parts, so a short that yields a suit or rank beyond the deck
// is refused before it reaches the action list.
Card ReadCard(ISignalReader& reader) {
    const int16_t value = reader.ReadInt16();
    const Card card = Card::FromShort(value);
    const auto suit = static_cast<int32_t>(card.Suit);
    const auto rank = static_cast<int32_t>(card.Rank);
    if (value < 0 || suit > static_cast<int32_t>(CardSuit::Clubs) ||
        rank > static_cast<int32_t>(CardRank::Ace))
        throw SignalReadError("saved game: " + std::to_string(value) + " is not a card of the deck");
    return card;
}

}  // namespace

// Together with the two factories below, keeps type and value in step. Setting only one of them by
// hand makes the matching getter throw or answer none.
TrixGameHistory::Action TrixGameHistory::Action::SetDomains(std::vector<Domains> domains) {
    Action action;
    action.type = Type::SetDomains;
    action.value = std::move(domains);
    return action;
}

TrixGameHistory::Action TrixGameHistory::Action::Declare(DeclareParamsData data) {
    Action action;
    action.type = Type::Declare;
    action.value = std::move(data);
    return action;
}

TrixGameHistory::Action TrixGameHistory::Action::PlayCard(const Card& card) {
    Action action;
    action.type = Type::PlayCard;
    action.value = card;
    return action;
}

const std::vector<Domains>* TrixGameHistory::Action::DomainsValue() const {
    return ValueOf<std::vector<Domains>>(value, "contracts");
}

const DeclareParamsData* TrixGameHistory::Action::DeclareParamsDataValue() const {
    return ValueOf<DeclareParamsData>(value, "declaration");
}

// Returns a copy, unlike the two getters above, whose pointers end with the action's value.
std::optional<Card> TrixGameHistory::Action::CardValue() const {
    const Card* card = ValueOf<Card>(value, "card");
    if (card == nullptr) return std::nullopt;
    return *card;
}

void TrixGameHistory::AddSetDomains(const DomainSelector& selector) {
    Actions.push_back(Action::SetDomains(selector.selectedDomains));
}

// Stores the plain-data form, which names the declarer by seat number, so the record does not
// depend on the player objects.
void TrixGameHistory::AddDeclare(const DeclareParams& dp) {
    Actions.push_back(Action::Declare(dp.ToDeclareParamsData()));
}

void TrixGameHistory::AddPlay(const Card& card) {
    Actions.push_back(Action::PlayCard(card));
}

// Must stay in step with Deserialize, field by field. There are no length marks between actions,
// so one field more or less would shift everything after it.
void TrixGameHistory::Serialize(ISignalWriter& writer) const {
    writer.Write(gameSeed);
    writer.Write(static_cast<int32_t>(Actions.size()));
    for (const Action& action : Actions) {
        writer.Write(static_cast<uint8_t>(action.type));
        switch (action.type) {
            case Action::Type::SetDomains: {
                const std::vector<Domains>* domains = action.DomainsValue();
                // An action without a value is still written with a payload, here a count of zero,
                // so that the following action starts where the reader expects it.
                const int32_t n = domains == nullptr ? 0 : static_cast<int32_t>(domains->size());
                writer.Write(n);
                for (int32_t i = 0; i < n; ++i)
                    writer.Write(static_cast<uint8_t>((*domains)[static_cast<size_t>(i)]));
                break;
            }
            case Action::Type::Declare: {
                const DeclareParamsData* data = action.DeclareParamsDataValue();
                if (data != nullptr) {
                    data->Serialize(writer);
                } else {
                    DeclareParamsData{}.Serialize(writer);
                }
                break;
            }
            case Action::Type::PlayCard: {
                const std::optional<Card> card = action.CardValue();
                card.value_or(Card{}).Serialize(writer);
                break;
            }
        }
    }
}

void TrixGameHistory::Deserialize(ISignalReader& reader) {
    const int32_t seed = reader.ReadInt32();
    const int32_t n = reader.ReadInt32();
    // Every action takes at least one byte, so a count above the bytes left cannot be real.
    if (n < 0 || static_cast<size_t>(n) > reader.Remaining())
        throw SignalReadError("saved game: action count " + std::to_string(n) + " exceeds the data left");
    std::vector<Action> actions;
    actions.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t type = reader.ReadByte();
        // Switches on the raw byte, whose labels must match Action::Type, so that unknown values
        // reach the default case. Such a byte uses up one of the n entries, and the list can end
        // up shorter than n.
        switch (type) {
            case 0:
                actions.push_back(Action::SetDomains(ReadDomains(reader)));
                break;
            case 1:
                actions.push_back(Action::Declare(ReadDeclare(reader)));
                break;
            case 2:
                actions.push_back(Action::PlayCard(ReadCard(reader)));
                break;
            default:
                break;  // an unknown action byte stands alone
        }
    }
    gameSeed = seed;
    Actions = std::move(actions);
}

}  // namespace oudiro
