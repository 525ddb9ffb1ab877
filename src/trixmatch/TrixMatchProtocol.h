/*
 * Defines both ends of the match conversation as typed methods over named signals. A sender method
 * passes its name and arguments to Send, and the BindReceivers table of the opposite half ties the
 * same name to a pure virtual handler that a concrete match class fills in. Three places must
 * therefore agree for each signal: the string given to Send, the string in the table, and the
 * order and types of the arguments. The compiler does not compare the two halves, so a change to
 * one of them has to be repeated by hand in the other.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/CardBundle.h"
#include "gameserver/FeltboxUser.h"
#include "gameserver/ServerMatchScope.h"
#include "messaging/ClientScope.h"
#include "messaging/IBaseScope.h"
#include "messaging/SignalMethodBinder.h"
#include "trix/driver/TrixDetailedState.h"
#include "trix/rules/DeclareParamsData.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "trix/rules/TrixTwoHolder.h"
#include "trixmatch/TrixDomainList.h"
#include "trixmatch/TrixMatchPayloads.h"

// The Trix match protocol (scope identifier 2): 6 requests of a client and 29 notices of the
// server, each signal [int16 channel][int32 hash of its name][arguments in declaration order]. No
// signal of this scope is a promise. Seats are int32 0..3 in every signal that names one.

namespace oudiro {

// What a client asks of the server.
class TrixMatchClientSender : public IScopeSender {
public:
    virtual void VoteStartMatch() = 0;
    virtual void RejoinAfterTimeout() = 0;
    // The request names no seat, and the server's handler of the same name receives none either,
    // so an implementation has to learn the asking player from somewhere other than the arguments.
    virtual void SetDomains(const TrixDomainList& domains) = 0;
    // The same payload type travels in both directions: the client asks with it here and the
    // server announces with it in PlayerDidDeclare. A change to its layout affects both signals.
    virtual void Declare(const DeclareParamsData& dpdata) = 0;
    virtual void PlayCard(const Card& card) = 0;
    virtual void LeaveMatch() = 0;
};

// What the server tells a client.
class TrixMatchServerSender : public IScopeSender {
public:
    // The last two arguments are both int32, so swapping them at a call still compiles and only
    // shows as wrong values on the client.
    virtual void InitializeGame(int32_t seatIndex, const TrixOptions& options, const std::string& playerName,
                                int32_t avatarID, int32_t venueID) = 0;
    // Carries a detailed state together with the seat, name, avatar, cards and venue, so one
    // signal holds what InitializeGame and StartDealing spread over two, except the options and
    // the dealer as separate arguments. The trick index comes before the game index; both are
    // int32, so an exchange would go unnoticed by the compiler.
    virtual void RevertGame(const TrixDetailedState& detailedState, int32_t seatIndex,
                            const std::string& playerName, int32_t avatarID, const CardBundle& playerCards,
                            int32_t currentTrickIndex, int32_t currentGameIndex, int32_t venueID) = 0;
    virtual void SitIn(int32_t seatIndex, const FeltboxUser& user) = 0;
    virtual void SitOut(int32_t seatIndex) = 0;
    virtual void SetComputerPlayer(int32_t seatIndex, const std::string& playerName, int32_t avatarID) = 0;
    virtual void GameWillStart() = 0;
    virtual void StartDealing(int32_t dealerIndex, const CardBundle& playerCards) = 0;
    // The reasons are keyed by seat number on the wire; a receiver that wants its own player
    // objects calls toRedealReasons with its players in seat order.
    virtual void GameWillRedeal(const RedealReasonsData& reasons) = 0;
    virtual void PlayersRevealedTwos(const std::vector<TrixTwoHolder>& twoHolders) = 0;
    virtual void PlayerWillSelectDomains(int32_t seatIndex, const TrixDomainList& availableDomains) = 0;
    // Parameter names are not sent, so seatingIndex here and seatIndex elsewhere make no
    // difference to the signal; position and type do.
    virtual void PlayerDidSelectDomains(int32_t seatingIndex, const TrixDomainList& domains) = 0;
    virtual void PlayersWillDeclare() = 0;
    virtual void PlayerDidDeclare(const DeclareParamsData& declarationData) = 0;
    virtual void RemotePlayerWillPlayCard(int32_t seatIndex) = 0;
    // Carries the playable cards along with the seat, while RemotePlayerWillPlayCard carries the
    // seat alone. The choice between the two decides whether a client is told those cards.
    virtual void LocalPlayerWillPlayCard(int32_t seatIndex, const CardBundle& playableCards) = 0;
    virtual void PlayerDidPlayCard(int32_t seatIndex, const Card& cardPlayed) = 0;
    virtual void PlayerWillPass(int32_t seatIndex) = 0;
    // The score change comes first and the seat second, the reverse of the other signals that pair
    // a seat with data. The handler must keep this order, because arguments are sent as declared.
    virtual void PlayerDidFinishTrix(const TrixScoreDelta& scoreDelta, int32_t seatIndex) = 0;
    virtual void DiamondsDidBreak() = 0;
    virtual void GattaDidEnd(const TrixScoreDelta& scoreDelta) = 0;
    // Seats are given by position inside the payload, not by a number as in TrixScoreDelta, so the
    // entries must be built from players in seat order.
    virtual void RoundWillEnd(const TrixRoundScores& roundScores) = 0;
    virtual void NewRoundWillStart() = 0;
    virtual void GameDidEnd(const TrixPlayerRewards& playerRewards) = 0;
    virtual void MissionProgressChanged(int32_t missionID, int32_t newProgress) = 0;
    virtual void LocalPlayerKicked() = 0;
    virtual void PlayerReadied(int32_t playerIndex) = 0;
    // The ready seats travel as a list of int32 values, which may be empty; it is not a set of
    // flags with one slot per seat.
    virtual void MatchWillStart(float timeUntilStart, const std::vector<int32_t>& readySeatIndexes) = 0;
    virtual void PlayerEnteredTimeout(int32_t playerIndex) = 0;
    virtual void PlayerExitedTimeout(int32_t playerIndex) = 0;
};

// The client half over the game's client match scope base (a ClientScope of TrixMatchClientSender
// made with the cloud service and the matchmaker scope):
//
//   class TrixClientMatchScope : public
//   TrixClientMatchScope_Abstract<ClientMatchScope<TrixMatchClientSender>> {...};
//   scope.SendToServer().PlayCard(card);
template <class TBase>
class TrixClientMatchScope_Abstract : public TBase, public TrixMatchClientSender {
public:
    using TBase::TBase;
    using ISender = TrixMatchClientSender;

    // The scope is its own sender: a call made through the returned interface lands in the
    // overrides below, which forward to Send.
    ISender& GetScopeSender() override { return *this; }

    // Send is reached through this because TBase is a template parameter; an unqualified call
    // would not be looked up in that base. The text must equal the name bound in the server's
    // table, since the signal is identified by a hash of it.
    void VoteStartMatch() override { this->Send("VoteStartMatch"); }
    void RejoinAfterTimeout() override { this->Send("RejoinAfterTimeout"); }
    void SetDomains(const TrixDomainList& domains) override { this->Send("SetDomains", domains); }
    void Declare(const DeclareParamsData& dpdata) override { this->Send("Declare", dpdata); }
    // For one card the signal is the int16 channel, the int32 hash and the int16 card, 2 + 4 + 2 =
    // 8 bytes.
    void PlayCard(const Card& card) override { this->Send("PlayCard", card); }
    void LeaveMatch() override { this->Send("LeaveMatch"); }

    // Ties each notice name to the handler that takes its arguments. The handlers are virtual, so
    // a call through one of these member pointers runs the derived class's override, and a
    // subclass needs no table entry of its own to replace a handler.
    OUDIRO_RECEIVER_TABLE(TrixClientMatchScope_Abstract)
    static void BindReceivers(ReceiverBinder<TrixClientMatchScope_Abstract>& r) {
        using H = TrixClientMatchScope_Abstract;
        // The template keyword is required because the binder's type depends on TBase; without it
        // the compiler would read the following angle bracket as a less-than sign. The server's
        // table belongs to an ordinary class and does without it.
        r.template ReceiveSignal<&H::InitializeGame>("InitializeGame");
        r.template ReceiveSignal<&H::RevertGame>("RevertGame");
        r.template ReceiveSignal<&H::SitIn>("SitIn");
        r.template ReceiveSignal<&H::SitOut>("SitOut");
        r.template ReceiveSignal<&H::SetComputerPlayer>("SetComputerPlayer");
        r.template ReceiveSignal<&H::GameWillStart>("GameWillStart");
        r.template ReceiveSignal<&H::StartDealing>("StartDealing");
        r.template ReceiveSignal<&H::GameWillRedeal>("GameWillRedeal");
        r.template ReceiveSignal<&H::PlayersRevealedTwos>("PlayersRevealedTwos");
        r.template ReceiveSignal<&H::PlayerWillSelectDomains>("PlayerWillSelectDomains");
        r.template ReceiveSignal<&H::PlayerDidSelectDomains>("PlayerDidSelectDomains");
        r.template ReceiveSignal<&H::PlayersWillDeclare>("PlayersWillDeclare");
        r.template ReceiveSignal<&H::PlayerDidDeclare>("PlayerDidDeclare");
        r.template ReceiveSignal<&H::RemotePlayerWillPlayCard>("RemotePlayerWillPlayCard");
        r.template ReceiveSignal<&H::LocalPlayerWillPlayCard>("LocalPlayerWillPlayCard");
        r.template ReceiveSignal<&H::PlayerDidPlayCard>("PlayerDidPlayCard");
        r.template ReceiveSignal<&H::PlayerWillPass>("PlayerWillPass");
        r.template ReceiveSignal<&H::PlayerDidFinishTrix>("PlayerDidFinishTrix");
        r.template ReceiveSignal<&H::DiamondsDidBreak>("DiamondsDidBreak");
        r.template ReceiveSignal<&H::GattaDidEnd>("GattaDidEnd");
        r.template ReceiveSignal<&H::RoundWillEnd>("RoundWillEnd");
        r.template ReceiveSignal<&H::NewRoundWillStart>("NewRoundWillStart");
        r.template ReceiveSignal<&H::GameDidEnd>("GameDidEnd");
        r.template ReceiveSignal<&H::MissionProgressChanged>("MissionProgressChanged");
        r.template ReceiveSignal<&H::LocalPlayerKicked>("LocalPlayerKicked");
        r.template ReceiveSignal<&H::PlayerReadied>("PlayerReadied");
        r.template ReceiveSignal<&H::MatchWillStart>("MatchWillStart");
        r.template ReceiveSignal<&H::PlayerEnteredTimeout>("PlayerEnteredTimeout");
        r.template ReceiveSignal<&H::PlayerExitedTimeout>("PlayerExitedTimeout");
    }

protected:
    // The handlers repeat the server's notices with class-type arguments taken by value instead of
    // by const reference, so an implementation owns what it gets and may keep or move it. All 29
    // are pure virtual, which keeps the class abstract until a subclass defines each of them.
    virtual void InitializeGame(int32_t seatIndex, TrixOptions options, std::string playerName,
                                int32_t avatarID, int32_t venueID) = 0;
    // The arguments must stay in the order used by the server's RevertGame. The three int32 values
    // at the end of each list would be mixed up silently if only one side were reordered.
    virtual void RevertGame(TrixDetailedState detailedState, int32_t seatIndex, std::string playerName,
                            int32_t avatarID, CardBundle playerCards, int32_t currentTrickIndex,
                            int32_t currentGameIndex, int32_t venueID) = 0;
    virtual void SitIn(int32_t seatIndex, FeltboxUser user) = 0;
    virtual void SitOut(int32_t seatIndex) = 0;
    virtual void SetComputerPlayer(int32_t seatIndex, std::string playerName, int32_t avatarID) = 0;
    virtual void GameWillStart() = 0;
    virtual void StartDealing(int32_t dealerIndex, CardBundle playerCards) = 0;
    virtual void GameWillRedeal(RedealReasonsData reasons) = 0;
    virtual void PlayersRevealedTwos(std::vector<TrixTwoHolder> twoHolders) = 0;
    virtual void PlayerWillSelectDomains(int32_t seatIndex, TrixDomainList availableDomains) = 0;
    virtual void PlayerDidSelectDomains(int32_t seatingIndex, TrixDomainList domains) = 0;
    virtual void PlayersWillDeclare() = 0;
    virtual void PlayerDidDeclare(DeclareParamsData declarationData) = 0;
    virtual void RemotePlayerWillPlayCard(int32_t seatIndex) = 0;
    virtual void LocalPlayerWillPlayCard(int32_t seatIndex, CardBundle playableCards) = 0;
    virtual void PlayerDidPlayCard(int32_t seatIndex, Card cardPlayed) = 0;
    virtual void PlayerWillPass(int32_t seatIndex) = 0;
    // The score change is still keyed by seat here; appendPlayerSocres applies it to the client's
    // own players and throws if an entry lacks a round score.
    virtual void PlayerDidFinishTrix(TrixScoreDelta scoreDelta, int32_t seatIndex) = 0;
    virtual void DiamondsDidBreak() = 0;
    virtual void GattaDidEnd(TrixScoreDelta scoreDelta) = 0;
    // AppendPlayerScores adds the carried rounds to the client's sheets, so applying the same
    // notice twice would add those rounds twice.
    virtual void RoundWillEnd(TrixRoundScores roundScores) = 0;
    virtual void NewRoundWillStart() = 0;
    virtual void GameDidEnd(TrixPlayerRewards playerRewards) = 0;
    virtual void MissionProgressChanged(int32_t missionID, int32_t newProgress) = 0;
    virtual void LocalPlayerKicked() = 0;
    virtual void PlayerReadied(int32_t playerIndex) = 0;
    virtual void MatchWillStart(float timeUntilStart, std::vector<int32_t> readySeatIndexes) = 0;
    virtual void PlayerEnteredTimeout(int32_t playerIndex) = 0;
    virtual void PlayerExitedTimeout(int32_t playerIndex) = 0;
};

// The server half: the match host over the driver's seats, with the 29 senders and the six requests.
class TrixServerMatchScope_Abstract : public ServerMatchScope<TrixPlayer, TrixMatchServerSender>,
                                      public TrixMatchServerSender {
public:
    using ISender = TrixMatchServerSender;
    // Only hands the configuration reference to the host base; this class adds no data members of
    // its own.
    explicit TrixServerMatchScope_Abstract(ServerConfig& serverConfig) : ServerMatchScope(serverConfig) {}

    // Returns this same object, so notices sent through the interface run the overrides below.
    // Each of them only forwards its arguments to Send and checks neither seats nor game state,
    // which leaves that to the caller.
    ISender& GetScopeSender() override { return *this; }

    void InitializeGame(int32_t seatIndex, const TrixOptions& options, const std::string& playerName,
                        int32_t avatarID, int32_t venueID) override {
        // The arguments are passed in the order of the client's handler, which is the order in
        // which they are sent. An extra argument added here needs the same addition in the
        // interface and in that handler.
        Send("InitializeGame", seatIndex, options, playerName, avatarID, venueID);
    }
    void RevertGame(const TrixDetailedState& detailedState, int32_t seatIndex, const std::string& playerName,
                    int32_t avatarID, const CardBundle& playerCards, int32_t currentTrickIndex,
                    int32_t currentGameIndex, int32_t venueID) override {
        Send("RevertGame", detailedState, seatIndex, playerName, avatarID, playerCards, currentTrickIndex,
             currentGameIndex, venueID);
    }
    void SitIn(int32_t seatIndex, const FeltboxUser& user) override { Send("SitIn", seatIndex, user); }
    void SitOut(int32_t seatIndex) override { Send("SitOut", seatIndex); }
    void SetComputerPlayer(int32_t seatIndex, const std::string& playerName, int32_t avatarID) override {
        Send("SetComputerPlayer", seatIndex, playerName, avatarID);
    }
    void GameWillStart() override { Send("GameWillStart"); }
    void StartDealing(int32_t dealerIndex, const CardBundle& playerCards) override {
        Send("StartDealing", dealerIndex, playerCards);
    }
    void GameWillRedeal(const RedealReasonsData& reasons) override { Send("GameWillRedeal", reasons); }
    void PlayersRevealedTwos(const std::vector<TrixTwoHolder>& twoHolders) override {
        Send("PlayersRevealedTwos", twoHolders);
    }
    void PlayerWillSelectDomains(int32_t seatIndex, const TrixDomainList& availableDomains) override {
        Send("PlayerWillSelectDomains", seatIndex, availableDomains);
    }
    void PlayerDidSelectDomains(int32_t seatingIndex, const TrixDomainList& domains) override {
        Send("PlayerDidSelectDomains", seatingIndex, domains);
    }
    void PlayersWillDeclare() override { Send("PlayersWillDeclare"); }
    void PlayerDidDeclare(const DeclareParamsData& declarationData) override {
        Send("PlayerDidDeclare", declarationData);
    }
    void RemotePlayerWillPlayCard(int32_t seatIndex) override { Send("RemotePlayerWillPlayCard", seatIndex); }
    void LocalPlayerWillPlayCard(int32_t seatIndex, const CardBundle& playableCards) override {
        Send("LocalPlayerWillPlayCard", seatIndex, playableCards);
    }
    void PlayerDidPlayCard(int32_t seatIndex, const Card& cardPlayed) override {
        // For seat 2 and one card the signal is the int16 channel, the int32 hash, the int32 seat
        // and the int16 card, 2 + 4 + 4 + 2 = 12 bytes.
        Send("PlayerDidPlayCard", seatIndex, cardPlayed);
    }
    void PlayerWillPass(int32_t seatIndex) override { Send("PlayerWillPass", seatIndex); }
    void PlayerDidFinishTrix(const TrixScoreDelta& scoreDelta, int32_t seatIndex) override {
        Send("PlayerDidFinishTrix", scoreDelta, seatIndex);
    }
    void DiamondsDidBreak() override { Send("DiamondsDidBreak"); }
    void GattaDidEnd(const TrixScoreDelta& scoreDelta) override { Send("GattaDidEnd", scoreDelta); }
    void RoundWillEnd(const TrixRoundScores& roundScores) override { Send("RoundWillEnd", roundScores); }
    void NewRoundWillStart() override { Send("NewRoundWillStart"); }
    void GameDidEnd(const TrixPlayerRewards& playerRewards) override { Send("GameDidEnd", playerRewards); }
    void MissionProgressChanged(int32_t missionID, int32_t newProgress) override {
        Send("MissionProgressChanged", missionID, newProgress);
    }
    void LocalPlayerKicked() override { Send("LocalPlayerKicked"); }
    void PlayerReadied(int32_t playerIndex) override { Send("PlayerReadied", playerIndex); }
    void MatchWillStart(float timeUntilStart, const std::vector<int32_t>& readySeatIndexes) override {
        Send("MatchWillStart", timeUntilStart, readySeatIndexes);
    }
    void PlayerEnteredTimeout(int32_t playerIndex) override { Send("PlayerEnteredTimeout", playerIndex); }
    void PlayerExitedTimeout(int32_t playerIndex) override { Send("PlayerExitedTimeout", playerIndex); }

    // Covers the requests of TrixMatchClientSender; a new request needs a sender there, a forward
    // in the client half, a line in this table and a handler below.
    OUDIRO_RECEIVER_TABLE(TrixServerMatchScope_Abstract)
    static void BindReceivers(ReceiverBinder<TrixServerMatchScope_Abstract>& r) {
        using H = TrixServerMatchScope_Abstract;
        // The one entry whose handler differs from its signal name. The text has to stay
        // VoteStartMatch to match what the client sends, while the method name on this side can
        // change freely.
        r.ReceiveSignal<&H::ReceiveVoteStartMatch>("VoteStartMatch");
        r.ReceiveSignal<&H::RejoinAfterTimeout>("RejoinAfterTimeout");
        r.ReceiveSignal<&H::SetDomains>("SetDomains");
        r.ReceiveSignal<&H::Declare>("Declare");
        r.ReceiveSignal<&H::PlayCard>("PlayCard");
        r.ReceiveSignal<&H::LeaveMatch>("LeaveMatch");
    }

protected:
    // The match's own hook shares the message's name; both stay callable.
    using ServerMatchScope::InitializeGame;
    // VoteStartMatch of the protocol (the host's own VoteStartMatch takes the peer).
    virtual void ReceiveVoteStartMatch() = 0;
    // This and the handlers below are pure virtual, so a concrete match has to answer each
    // request. They return nothing, and any reply goes out as a separate notice.
    virtual void RejoinAfterTimeout() = 0;
    virtual void SetDomains(TrixDomainList domains) = 0;
    virtual void Declare(DeclareParamsData dpdata) = 0;
    // The card arrives as the client sent it, and no check on turn or hand is made on the way from
    // the table to this handler in this class. An override has to decide whether the play is
    // allowed before it changes the game or announces it with PlayerDidPlayCard.
    virtual void PlayCard(Card card) = 0;
    virtual void LeaveMatch() = 0;
};

}  // namespace oudiro
