#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cards/Card.h"
#include "cloud/economy/LegacyMission.h"
#include "engine/Event.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"
#include "trix/rules/Eat.h"

namespace oudiro {

class TrixPlayer;

// A test of one card: rank, suit, and whether it is the card of a declarable contract (the king
// of hearts in King, a queen in Queens), optionally declared this deal.
struct TrixCardCondition {
    CardRank rank = CardRank::NotSet;
    CardSuit suit = CardSuit::NotSet;
    Declarable declarable = Declarable::None;
    bool mustDeclare = false;

    bool CheckCondition(const Card& card, const std::vector<Domains>& currentDomains,
                        const TrixPlayer* player) const;
    bool CheckConditionAny(const std::vector<Card>& cards, const std::vector<Domains>& currentDomains,
                           const TrixPlayer* player) const;
    static const RecordTable<TrixCardCondition>& Fields();
};

// A set of contracts that must all be current; a fresh one asks for King.
struct DomainCondition {
    std::vector<Domains> domains{Domains::King};
    bool CheckCondition(const std::vector<Domains>& currentDomains) const;
    static const RecordTable<DomainCondition>& Fields();
};

// A test of the current kingdom's owner and contracts.
struct ContractCondition {
    enum class King : int32_t { Any = 0, Me = 1, Opponent = 2 };
    King currentKing = King::Any;
    std::shared_ptr<DomainCondition> domainCondition;
    bool CheckCondition(ITrixOperationHandler& gameHandler, const TrixPlayer* player) const;
    static const RecordTable<ContractCondition>& Fields();
};

// A finishing place: exactly that place, or that place or better.
struct WinCondition {
    enum class Ranking : int32_t { Any = 0, First = 1, Second = 2, Third = 3, Fourth = 4 };
    Ranking ranking = Ranking::Any;
    bool isRankingMinimum = false;
    bool Passes(int32_t place) const;
    static const RecordTable<WinCondition>& Fields();
};

// What a player must not take during a deal.
struct TrixEatCondition {
    enum class EatType : int32_t { Diamond = 0, KingOfHearts = 1, Queen = 2 };
    std::vector<EatType> dontEatConditions;
    bool didEat = false;
    bool isSet() const { return !dontEatConditions.empty(); }
    void ProcessEat(const TrixPlayer* player, const Eat& eat, const std::vector<Domains>& domains);
    void Reset() { didEat = false; }
    static const RecordTable<TrixEatCondition>& Fields();
};

// A live-mission condition that follows one seat of one game through the driver's events and
// reports each step. The move's source (person, computer, time-out) never matters.
//
//   condition->StartTracking(game, seat, [](TrixPlayer* p, TrixMissionCondition& c) { ... });
class TrixMissionCondition : public LegacyMissionCondition {
public:
    using StepDelegate = std::function<void(TrixPlayer*, TrixMissionCondition&)>;

    TrixPlayer* trackedPlayer = nullptr;
    ITrixHandler* gameHandler = nullptr;
    StepDelegate OnMissionFinished;

    bool IsTracking() const { return gameHandler != nullptr; }
    void StartTracking(ITrixHandler& handler, TrixPlayer* player, StepDelegate onMissionFinished);
    void StopTracking();
    // One step.
    void FinishMission();

    // Registers the six types by name with the mission records' reader.
    static void RegisterTypes();

protected:
    virtual void RegisterGameEvents() = 0;
    virtual void DeregisterGameEvents() { subscriptions.clear(); }
    // Keeps a shared condition alive through a handler: a step may make the tracker release it.
    std::shared_ptr<const void> Hold() { return weak_from_this().lock(); }
    std::vector<ScopedSubscription> subscriptions;
};

class PlayCardMissionCondition : public TrixMissionCondition {
public:
    TrixCardCondition card;
    std::shared_ptr<DomainCondition> optionalDomain;
    std::string conditionType() const override { return "PlayCardMissionCondition"; }
    void WriteMembers(CloudJson& j) const override;
    void ReadMembers(const CloudJson& j) override;

protected:
    void RegisterGameEvents() override;
};

class DeclareCardMissionCondition : public TrixMissionCondition {
public:
    Declarable declaredCard = Declarable::None;
    std::string conditionType() const override { return "DeclareCardMissionCondition"; }
    void WriteMembers(CloudJson& j) const override;
    void ReadMembers(const CloudJson& j) override;

protected:
    void RegisterGameEvents() override;
};

class SelectDomainsMissionCondition : public TrixMissionCondition {
public:
    DomainCondition domain;
    std::string conditionType() const override { return "SelectDomainsMissionCondition"; }
    void WriteMembers(CloudJson& j) const override;
    void ReadMembers(const CloudJson& j) override;

protected:
    void RegisterGameEvents() override;
};

class PlayGameMissionCondition : public TrixMissionCondition {
public:
    WinCondition winCondition;
    std::shared_ptr<ContractCondition> contractCondition;
    // Travels, takes no part in the check.
    int32_t maximumEatenScore = 0;
    TrixEatCondition dontEatCondition;
    std::string conditionType() const override { return "PlayGameMissionCondition"; }
    void WriteMembers(CloudJson& j) const override;
    void ReadMembers(const CloudJson& j) override;

protected:
    void RegisterGameEvents() override;
};

class PlayMatchMissionCondition : public TrixMissionCondition {
public:
    WinCondition winCondition;
    std::string conditionType() const override { return "PlayMatchMissionCondition"; }
    void WriteMembers(CloudJson& j) const override;
    void ReadMembers(const CloudJson& j) override;

protected:
    void RegisterGameEvents() override;
};

class TrickMissionCondition : public TrixMissionCondition {
public:
    enum class PlayOrder : int32_t { AnyTrick = -1, FirstTrick = 0, LastTrick = 12 };
    enum class TrickPlayOrder : int32_t {
        AnyPlayer = -1,
        FirstPlayer = 0,
        SecondPlayer = 1,
        ThirdPlayer = 2,
        FourthPlayer = 3
    };
    std::shared_ptr<TrixCardCondition> playCardCondition;
    std::shared_ptr<TrixCardCondition> eatCardCondition;
    std::shared_ptr<TrixCardCondition> dontEatCardCondition;
    Declarable declareCondition = Declarable::None;
    std::shared_ptr<ContractCondition> contractCondition;
    PlayOrder playOrder = PlayOrder::AnyTrick;
    TrickPlayOrder trickPlayOrder = TrickPlayOrder::AnyPlayer;
    bool mustEat = false;
    std::string conditionType() const override { return "TrickMissionCondition"; }
    void WriteMembers(CloudJson& j) const override;
    void ReadMembers(const CloudJson& j) override;

protected:
    void RegisterGameEvents() override;
};

}  // namespace oudiro
