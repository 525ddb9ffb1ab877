/*
 * Decides when a player's moves complete a step of a Trix mission, and reads and writes the
 * conditions as records. StartTracking ties a condition to one game and one player and subscribes
 * to the game's events. The handlers test an event against small building blocks (card, contract,
 * place, eaten cards) and call FinishMission, which reports to the callback given at the start.
 * That callback may end the tracking at once, so handlers check IsTracking before they touch the
 * game. The stored count plays no part in the handlers: they report single steps and leave the
 * adding up to the callback.
 */
#include "trixeconomy/TrixMissionConditions.h"

#include <algorithm>
#include <exception>

#include "trix/rules/DeclareParams.h"
#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

bool Contains(const std::vector<Domains>& list, Domains d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

bool IsNormalQueen(Declares d) {
    return d == Declares::NormalSQ || d == Declares::NormalHQ || d == Declares::NormalCQ ||
           d == Declares::NormalDQ;
}

// The declarations of this deal hold one of that kind (super declarations do not count).
bool DeclaredThisDeal(const TrixPlayer* player, Declarable kind) {
    // A player without declarations, like a null player, simply has none of the kind.
    if (!player || !player->declares) return false;
    for (const auto& pair : player->declares->declares) {
        if (kind == Declarable::King && pair.declare == Declares::NormalK) return true;
        if (kind == Declarable::Queen && IsNormalQueen(pair.declare)) return true;
    }
    return false;
}

// Sorts a declaration into the kind a mission asks for; None stands for a declaration that is
// neither and so matches no king or queen mission.
Declarable KindOf(Declares d) {
    if (IsNormalQueen(d)) return Declarable::Queen;
    if (d == Declares::NormalK || d == Declares::SuperK) return Declarable::King;
    return Declarable::None;
}

// GetEatingPlayer can throw when it has no taker to give; that becomes nullptr here, so an
// undecided trick reads as taken by nobody instead of breaking out of an event handler.
const LegacyPlayer* Taker(const Eat& eat) {
    try {
        return eat.GetEatingPlayer();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The null test on player comes first: without it a null player would equal the nullptr that Taker
// returns for a trick without a taker.
bool Took(const TrixPlayer* player, const Eat& eat) {
    return player && Taker(eat) == static_cast<const LegacyPlayer*>(player);
}

// An absent or null key leaves the member at the value it already has, so a record needs to carry
// only what it sets.
template <class T>
void ReadKey(const CloudJson& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) RecordValue<T>::Read(*it, out);
}

// Three cases: an absent key keeps the pointer, an explicit null clears it, and a value is read
// into a new object. Reading into a new object keeps fields of the old one from showing through
// where the record omits them.
template <class T>
void ReadShared(const CloudJson& j, const char* key, std::shared_ptr<T>& out) {
    if (auto it = j.find(key); it != j.end()) {
        if (it->is_null()) {
            out.reset();
        } else {
            out = std::make_shared<T>();
            RecordJson::Read(*it, *out);
        }
    }
}

// Writes an unset condition as an explicit null, which ReadShared turns back into an empty
// pointer.
template <class T>
CloudJson WriteShared(const std::shared_ptr<T>& value) {
    return value ? RecordJson::Write(*value) : CloudJson(nullptr);
}

// Gives RegisterConditionType a plain function per type that returns the new object as its base.
template <class T>
std::shared_ptr<LegacyMissionCondition> Make() {
    return std::make_shared<T>();
}

}  // namespace

// ---- building blocks ----

bool TrixCardCondition::CheckCondition(const Card& card, const std::vector<Domains>& currentDomains,
                                       const TrixPlayer* player) const {
    // NotSet works as a wildcard. With suit Spades and rank NotSet every spade gets past these two
    // lines; with both NotSet every card does.
    if (rank != CardRank::NotSet && rank != card.Rank) return false;
    if (suit != CardSuit::NotSet && suit != card.Suit) return false;
    // Without a declarable kind the check ends here, so mustDeclare has an effect only together
    // with Queen or King.
    if (declarable == Declarable::None) return true;
    // The card must be declarable in the contract being played, not just by its face: the queen of
    // spades passes under Queens but fails when the contract is Diamonds alone.
    if (declarable == Declarable::Queen &&
        !(card.Rank == CardRank::Queen && Contains(currentDomains, Domains::Queens)))
        return false;
    if (declarable == Declarable::King &&
        !(card.Equals(CardRank::King, CardSuit::Hearts) && Contains(currentDomains, Domains::King)))
        return false;
    // Looks for a declaration of the same kind by this player in the current deal; the suit of the
    // played card is not compared.
    if (mustDeclare) return DeclaredThisDeal(player, declarable);
    return true;
}

// One matching card is enough, and an empty list matches nothing.
bool TrixCardCondition::CheckConditionAny(const std::vector<Card>& cards,
                                          const std::vector<Domains>& currentDomains,
                                          const TrixPlayer* player) const {
    return std::any_of(cards.begin(), cards.end(),
                       [&](const Card& c) { return CheckCondition(c, currentDomains, player); });
}

const RecordTable<TrixCardCondition>& TrixCardCondition::Fields() {
    using C = TrixCardCondition;
    // Each member travels only when it differs from its default.
    static const auto table =
        RecordTable<C>()
            .Custom(
                "rank", [](C& c, const CloudJson& j) { RecordValue<CardRank>::Read(j, c.rank); },
                [](const C& c) -> std::optional<CloudJson> {
                    if (c.rank == CardRank::NotSet) return std::nullopt;
                    return RecordValue<CardRank>::Write(c.rank);
                })
            .Custom(
                "suit", [](C& c, const CloudJson& j) { RecordValue<CardSuit>::Read(j, c.suit); },
                [](const C& c) -> std::optional<CloudJson> {
                    if (c.suit == CardSuit::NotSet) return std::nullopt;
                    return RecordValue<CardSuit>::Write(c.suit);
                })
            .Custom(
                "declarable",
                [](C& c, const CloudJson& j) { RecordValue<Declarable>::Read(j, c.declarable); },
                [](const C& c) -> std::optional<CloudJson> {
                    if (c.declarable == Declarable::None) return std::nullopt;
                    return RecordValue<Declarable>::Write(c.declarable);
                })
            .Custom(
                "mustDeclare", [](C& c, const CloudJson& j) { RecordValue<bool>::Read(j, c.mustDeclare); },
                [](const C& c) -> std::optional<CloudJson> {
                    if (!c.mustDeclare) return std::nullopt;
                    return CloudJson(true);
                });
    return table;
}

// Every listed domain must be in the contract, which may hold more: a list of Queens passes for
// Queens with Diamonds, but a list of both fails for Queens alone. An empty list passes for any
// contract.
bool DomainCondition::CheckCondition(const std::vector<Domains>& currentDomains) const {
    return std::all_of(domains.begin(), domains.end(),
                       [&](Domains d) { return Contains(currentDomains, d); });
}

const RecordTable<DomainCondition>& DomainCondition::Fields() {
    static const auto table = RecordTable<DomainCondition>().Member("domains", &DomainCondition::domains);
    return table;
}

// Compares the king of the current kingdom with the tracked player. A currentKing other than Me or
// Opponent sets no limit, and neither does a missing domainCondition.
bool ContractCondition::CheckCondition(ITrixOperationHandler& gameHandler, const TrixPlayer* player) const {
    const auto& kingdom = gameHandler.Kingdom();
    if (currentKing == King::Me && kingdom.King != player) return false;
    if (currentKing == King::Opponent && kingdom.King == player) return false;
    return !domainCondition || domainCondition->CheckCondition(kingdom.currentDomains);
}

const RecordTable<ContractCondition>& ContractCondition::Fields() {
    static const auto table = RecordTable<ContractCondition>()
                                  .Member("currentKing", &ContractCondition::currentKing)
                                  .Member("domainCondition", &ContractCondition::domainCondition);
    return table;
}

// The numeric value of the ranking is compared with a place counted from 1. For a ranking of value
// 2, places 1 and 2 pass when isRankingMinimum is set, and only place 2 when it is not.
bool WinCondition::Passes(int32_t place) const {
    if (ranking == Ranking::Any) return true;
    const int32_t wanted = static_cast<int32_t>(ranking);
    return isRankingMinimum ? place <= wanted : place == wanted;
}

const RecordTable<WinCondition>& WinCondition::Fields() {
    static const auto table = RecordTable<WinCondition>()
                                  .Member("ranking", &WinCondition::ranking)
                                  .Member("isRankingMinimum", &WinCondition::isRankingMinimum);
    return table;
}

// Marks didEat once the player takes a trick that breaks one of the listed bans. It never clears
// the mark, so one bad trick counts until Reset, however many good ones follow.
void TrixEatCondition::ProcessEat(const TrixPlayer* player, const Eat& eat,
                                  const std::vector<Domains>& domains) {
    if (!Took(player, eat)) return;
    for (EatType type : dontEatConditions) {
        switch (type) {
            case EatType::Diamond:
                // A ban applies only while its domain is part of the contract: a diamond taken
                // under Queens alone leaves didEat as it was.
                if (Contains(domains, Domains::Diamonds) &&
                    std::any_of(eat.cards.begin(), eat.cards.end(),
                                [](const Card& c) { return c.Suit == CardSuit::Diamonds; }))
                    didEat = true;
                break;
            case EatType::KingOfHearts:
                if (Contains(domains, Domains::King) &&
                    std::any_of(eat.cards.begin(), eat.cards.end(),
                                [](const Card& c) { return c.Equals(CardRank::King, CardSuit::Hearts); }))
                    didEat = true;
                break;
            case EatType::Queen:
                // Any trick taken in Queens counts, with a queen in it or not.
                if (Contains(domains, Domains::Queens)) didEat = true;
                break;
        }
    }
}

const RecordTable<TrixEatCondition>& TrixEatCondition::Fields() {
    // The didEat mark is part of the record next to the bans, while isSet is worked out from the
    // condition itself.
    static const auto table = RecordTable<TrixEatCondition>()
                                  .Member("dontEatConditions", &TrixEatCondition::dontEatConditions)
                                  .Derived<bool>("isSet", [](const TrixEatCondition& c) { return c.isSet(); })
                                  .Member("didEat", &TrixEatCondition::didEat);
    return table;
}

// ---- tracking ----

void TrixMissionCondition::StartTracking(ITrixHandler& handler, TrixPlayer* player,
                                         StepDelegate onMissionFinished) {
    // Drops the subscriptions of an earlier game first; otherwise one event could count twice. The
    // members are set before RegisterGameEvents because that call subscribes through gameHandler.
    // Only a pointer to the handler is kept, so the game must outlive the tracking.
    StopTracking();
    gameHandler = &handler;
    trackedPlayer = player;
    OnMissionFinished = std::move(onMissionFinished);
    RegisterGameEvents();
}

void TrixMissionCondition::StopTracking() {
    // Makes a repeated stop harmless, which matters because the callback, a restart and an owner
    // may each ask for one.
    if (!IsTracking()) return;
    // Events are released while gameHandler and trackedPlayer are still set; they are cleared only
    // afterwards.
    DeregisterGameEvents();
    gameHandler = nullptr;
    trackedPlayer = nullptr;
    OnMissionFinished = nullptr;
}

void TrixMissionCondition::FinishMission() {
    // The callback may stop the tracking (and clear itself) while it runs.
    auto callback = OnMissionFinished;
    if (callback) callback(trackedPlayer, *this);
}

// The names are the keys by which records find their condition type, so they must match the stored
// records exactly and be registered before such records are read.
void TrixMissionCondition::RegisterTypes() {
    RegisterConditionType("PlayCardMissionCondition", Make<PlayCardMissionCondition>);
    RegisterConditionType("DeclareCardMissionCondition", Make<DeclareCardMissionCondition>);
    RegisterConditionType("SelectDomainsMissionCondition", Make<SelectDomainsMissionCondition>);
    RegisterConditionType("PlayGameMissionCondition", Make<PlayGameMissionCondition>);
    RegisterConditionType("PlayMatchMissionCondition", Make<PlayMatchMissionCondition>);
    RegisterConditionType("TrickMissionCondition", Make<TrickMissionCondition>);
}

// ---- PlayCard ----

void PlayCardMissionCondition::WriteMembers(CloudJson& j) const {
    j["count"] = count;
    j["card"] = RecordJson::Write(card);
    // An unset domain leaves its key out altogether, and ReadShared then keeps the member as it
    // stands.
    if (optionalDomain) j["optionalDomain"] = RecordJson::Write(*optionalDomain);
}

void PlayCardMissionCondition::ReadMembers(const CloudJson& j) {
    ReadKey(j, "count", count);
    ReadKey(j, "card", card);
    ReadShared(j, "optionalDomain", optionalDomain);
}

void PlayCardMissionCondition::RegisterGameEvents() {
    subscriptions.emplace_back(
        gameHandler->OnPlayerDidPlay().Add([this](TrixPlayer* player, const Card& played, PlaySource) {
            // Taken before anything else, since FinishMission below may lead the tracker to let go
            // of this condition while the handler is still running.
            auto hold = Hold();
            if (!IsTracking() || player != trackedPlayer) return;
            // Both tests use the contract in force at the moment of the play.
            const auto& domains = gameHandler->Kingdom().currentDomains;
            if (!card.CheckCondition(played, domains, trackedPlayer)) return;
            if (optionalDomain && !optionalDomain->CheckCondition(domains)) return;
            FinishMission();
        }));
}

// ---- DeclareCard ----

void DeclareCardMissionCondition::WriteMembers(CloudJson& j) const {
    j["count"] = count;
    j["declaredCard"] = static_cast<int32_t>(declaredCard);
}

void DeclareCardMissionCondition::ReadMembers(const CloudJson& j) {
    ReadKey(j, "count", count);
    ReadKey(j, "declaredCard", declaredCard);
}

void DeclareCardMissionCondition::RegisterGameEvents() {
    subscriptions.emplace_back(
        gameHandler->OnPlayerDidDeclare().Add([this](const DeclareParams& params, PlaySource) {
            auto hold = Hold();
            if (!IsTracking() || params.declarer != trackedPlayer) return;
            // A copy, so the scan does not depend on the event's data while callbacks run between
            // its elements.
            const auto declarations = params.declares;
            for (const auto& pair : declarations) {
                // A completed mission is released by the tracker in the middle of the scan.
                if (!IsTracking()) return;
                // Reports one step per matching declaration: a king and two normal queens declared
                // together give two steps to a Queen mission, provided the first does not end the
                // tracking.
                if (KindOf(pair.declare) == declaredCard) FinishMission();
            }
        }));
}

// ---- SelectDomains ----

void SelectDomainsMissionCondition::WriteMembers(CloudJson& j) const {
    j["count"] = count;
    j["domain"] = RecordJson::Write(domain);
}

void SelectDomainsMissionCondition::ReadMembers(const CloudJson& j) {
    ReadKey(j, "count", count);
    ReadKey(j, "domain", domain);
}

void SelectDomainsMissionCondition::RegisterGameEvents() {
    subscriptions.emplace_back(gameHandler->OnPlayerDidSelectDomains().Add(
        [this](TrixPlayer* king, const std::vector<Domains>& chosen, PlaySource) {
            auto hold = Hold();
            if (!IsTracking() || king != trackedPlayer) return;
            // Tests the domains just chosen, as carried by the event, rather than those in the
            // Kingdom.
            if (domain.CheckCondition(chosen)) FinishMission();
        }));
}

// ---- PlayGame ----

void PlayGameMissionCondition::WriteMembers(CloudJson& j) const {
    j["count"] = count;
    j["winCondition"] = RecordJson::Write(winCondition);
    j["contractCondition"] = WriteShared(contractCondition);
    j["maximumEatenScore"] = maximumEatenScore;
    j["dontEatCondition"] = RecordJson::Write(dontEatCondition);
}

void PlayGameMissionCondition::ReadMembers(const CloudJson& j) {
    ReadKey(j, "count", count);
    ReadKey(j, "winCondition", winCondition);
    ReadShared(j, "contractCondition", contractCondition);
    ReadKey(j, "maximumEatenScore", maximumEatenScore);
    ReadKey(j, "dontEatCondition", dontEatCondition);
}

void PlayGameMissionCondition::RegisterGameEvents() {
    subscriptions.emplace_back(gameHandler->OnGattaDidEnd().Add([this](const Eat& trick) {
        auto hold = Hold();
        // Trix deals are left out, so the bans on eaten cards concern trick-taking deals only.
        if (!IsTracking() || gameHandler->IsTrixGame()) return;
        dontEatCondition.ProcessEat(trackedPlayer, trick, gameHandler->Kingdom().currentDomains);
    }));
    subscriptions.emplace_back(gameHandler->OnRoundWillEnd().Add([this] {
        auto hold = Hold();
        if (!IsTracking()) return;
        std::vector<TrixPlayer*> ranked = gameHandler->Players();
        // Lowest last score first. The sort is stable, so ties keep the order of Players(): last
        // scores of 30, 10, 10 and 50 give places 3, 1, 2 and 4.
        std::stable_sort(ranked.begin(), ranked.end(), [](const TrixPlayer* a, const TrixPlayer* b) {
            return a->scores.GetLastScore() < b->scores.GetLastScore();
        });
        // A broken ban fails the deal whatever the place. The mark is cleared on the way out so
        // that the next deal starts afresh; an unbroken ban has nothing to clear.
        if (dontEatCondition.isSet() && dontEatCondition.didEat) {
            dontEatCondition.Reset();
            return;
        }
        auto it = std::find(ranked.begin(), ranked.end(), trackedPlayer);
        if (it == ranked.end()) return;
        // The index counts from 0 and places from 1, the scale WinCondition::Passes expects.
        const int32_t place = static_cast<int32_t>(it - ranked.begin()) + 1;
        if (!winCondition.Passes(place)) return;
        if (contractCondition && !contractCondition->CheckCondition(*gameHandler, trackedPlayer)) return;
        FinishMission();
    }));
}

// ---- PlayMatch ----

void PlayMatchMissionCondition::WriteMembers(CloudJson& j) const {
    j["count"] = count;
    j["winCondition"] = RecordJson::Write(winCondition);
}

void PlayMatchMissionCondition::ReadMembers(const CloudJson& j) {
    ReadKey(j, "count", count);
    ReadKey(j, "winCondition", winCondition);
}

void PlayMatchMissionCondition::RegisterGameEvents() {
    subscriptions.emplace_back(gameHandler->OnGameDidEnd().Add([this](const TrixGameResults& results) {
        auto hold = Hold();
        if (!IsTracking()) return;
        // Any needs no result for the player: the end of the game is enough. For other rankings a
        // player missing from the results earns no step.
        if (winCondition.ranking != WinCondition::Ranking::Any) {
            auto found = results.playerResults.find(trackedPlayer);
            if (found == results.playerResults.end()) return;
            if (!winCondition.Passes(static_cast<int32_t>(found->second.finishPlace))) return;
        }
        FinishMission();
    }));
}

// ---- Trick ----

void TrickMissionCondition::WriteMembers(CloudJson& j) const {
    j["count"] = count;
    j["playCardCondition"] = WriteShared(playCardCondition);
    j["eatCardCondition"] = WriteShared(eatCardCondition);
    j["dontEatCardCondition"] = WriteShared(dontEatCardCondition);
    j["declareCondition"] = static_cast<int32_t>(declareCondition);
    j["contractCondition"] = WriteShared(contractCondition);
    j["playOrder"] = static_cast<int32_t>(playOrder);
    j["trickPlayOrder"] = static_cast<int32_t>(trickPlayOrder);
    j["mustEat"] = mustEat;
}

void TrickMissionCondition::ReadMembers(const CloudJson& j) {
    ReadKey(j, "count", count);
    ReadShared(j, "playCardCondition", playCardCondition);
    ReadShared(j, "eatCardCondition", eatCardCondition);
    ReadShared(j, "dontEatCardCondition", dontEatCardCondition);
    ReadKey(j, "declareCondition", declareCondition);
    ReadShared(j, "contractCondition", contractCondition);
    ReadKey(j, "playOrder", playOrder);
    ReadKey(j, "trickPlayOrder", trickPlayOrder);
    ReadKey(j, "mustEat", mustEat);
}

// Each test below can only reject, and an unset one is skipped, so a trick must pass all the set
// ones and gives at most one step.
void TrickMissionCondition::RegisterGameEvents() {
    subscriptions.emplace_back(gameHandler->OnGattaDidEnd().Add([this](const Eat& trick) {
        auto hold = Hold();
        if (!IsTracking()) return;
        // Starts at the size, an index no player has, to mean "not found"; the check after the
        // loop then drops the trick.
        std::size_t position = trick.players.size();
        for (std::size_t i = 0; i < trick.players.size(); ++i)
            if (trick.players[i] == static_cast<const LegacyPlayer*>(trackedPlayer)) {
                position = i;
                break;
            }
        // The two lists run in parallel, the card at an index belonging to the player at that
        // index, so the position must fit both.
        if (position >= trick.players.size() || position >= trick.cards.size()) return;
        const Card& card = trick.cards[position];
        const auto& domains = gameHandler->Kingdom().currentDomains;
        // AnyTrick is tested before the cast, so its own numeric value is never compared with a
        // trick index.
        if (playOrder != PlayOrder::AnyTrick &&
            static_cast<int32_t>(playOrder) != gameHandler->CurrentTrickIndex())
            return;
        // Compared with the position counted from 0: a value of 2 asks for the third entry of the
        // trick.
        if (trickPlayOrder != TrickPlayOrder::AnyPlayer &&
            static_cast<int32_t>(trickPlayOrder) != static_cast<int32_t>(position))
            return;
        // A declaration counts only in a game whose options enable declaring.
        if (declareCondition != Declarable::None &&
            !(gameHandler->Options().isDeclaringEnabled && DeclaredThisDeal(trackedPlayer, declareCondition)))
            return;
        if (contractCondition && !contractCondition->CheckCondition(*gameHandler, trackedPlayer)) return;
        const bool took = Took(trackedPlayer, trick);
        if (mustEat && !took) return;
        if (playCardCondition && !playCardCondition->CheckCondition(card, domains, trackedPlayer)) return;
        // The player must both take the trick and find a matching card among all its cards, not
        // only the one played.
        if (eatCardCondition &&
            !(took && eatCardCondition->CheckConditionAny(trick.cards, domains, trackedPlayer)))
            return;
        // Rejects only a trick the player took. With a ban on diamonds, a diamond trick taken by
        // another player passes, and so does an own trick without diamonds; mustEat rules out the
        // first case.
        if (dontEatCardCondition && took &&
            dontEatCardCondition->CheckConditionAny(trick.cards, domains, trackedPlayer))
            return;
        FinishMission();
    }));
}

}  // namespace oudiro
