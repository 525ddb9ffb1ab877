#pragma once

// The client's Trix match scope as a screen test wants it: the real mirror of the match, with the
// table's requests answered by the server as its FakeAnswers says (later, never, or failing: a
// failed request ends the match, as a lost connection does). The server's signals are the
// protected handlers, made public here for the test to send (InitializeGame, StartDealing, ...).
//
//   FakeTrixMatchScope match(cloud, matchmaker);
//   match.Enter();
//   match.InitializeGame(0, TrixOptions(), "Layla", 3, 2);
//   match.answers.AnswerLater(2);
//   match.SendToServer().VoteStartMatch();  // OnPlayerReadied for the own seat, 2 frames on

#include <optional>
#include <vector>

#include "support/FakeAnswers.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro::testsupport {

class FakeTrixMatchScope : public TrixClientMatchScope {
public:
    FakeTrixMatchScope(ICloudService& cloudService, ClientMatchmakerScope& matchmaker)
        : TrixClientMatchScope(cloudService, matchmaker), server(*this) {}

    // Calls are named after the signals: "VoteStartMatch", "PlayCard", "LeaveMatch", ...
    FakeAnswers answers;

    // What was asked.
    std::vector<Card> playedCards;
    std::vector<TrixDomainList> chosenContracts;
    std::vector<DeclareParamsData> declarations;

    // The server enters and leaves the scope.
    void Enter(ScopeChannel channel = ScopeChannel(4)) { EnterScope(channel); }
    void Exit() { ExitScope(); }

    TrixMatchClientSender& GetScopeSender() override { return server; }

    // The server's signals, for the test to send.
    using TrixClientMatchScope::DiamondsDidBreak;
    using TrixClientMatchScope::GameDidEnd;
    using TrixClientMatchScope::GameWillRedeal;
    using TrixClientMatchScope::GameWillStart;
    using TrixClientMatchScope::GattaDidEnd;
    using TrixClientMatchScope::InitializeGame;
    using TrixClientMatchScope::LocalPlayerKicked;
    using TrixClientMatchScope::LocalPlayerWillPlayCard;
    using TrixClientMatchScope::MatchWillStart;
    using TrixClientMatchScope::MissionProgressChanged;
    using TrixClientMatchScope::NewRoundWillStart;
    using TrixClientMatchScope::PlayerDidDeclare;
    using TrixClientMatchScope::PlayerDidFinishTrix;
    using TrixClientMatchScope::PlayerDidPlayCard;
    using TrixClientMatchScope::PlayerDidSelectDomains;
    using TrixClientMatchScope::PlayerEnteredTimeout;
    using TrixClientMatchScope::PlayerExitedTimeout;
    using TrixClientMatchScope::PlayerReadied;
    using TrixClientMatchScope::PlayersRevealedTwos;
    using TrixClientMatchScope::PlayersWillDeclare;
    using TrixClientMatchScope::PlayerWillPass;
    using TrixClientMatchScope::PlayerWillSelectDomains;
    using TrixClientMatchScope::RemotePlayerWillPlayCard;
    using TrixClientMatchScope::RevertGame;
    using TrixClientMatchScope::RoundWillEnd;
    using TrixClientMatchScope::SetComputerPlayer;
    using TrixClientMatchScope::SitIn;
    using TrixClientMatchScope::SitOut;
    using TrixClientMatchScope::StartDealing;

protected:
    void SendLeaveMatch() override { server.LeaveMatch(); }

private:
    // The server end of the requests. A successful answer is the server's echo to this seat
    // (a readied seat, the chosen contracts, a declaration, the end of a timeout); a played card
    // has none, the table shows it at once; leaving ends the scope.
    class Server final : public TrixMatchClientSender {
    public:
        explicit Server(FakeTrixMatchScope& scope) : scope(scope) {}
        void VoteStartMatch() override;
        void RejoinAfterTimeout() override;
        void SetDomains(const TrixDomainList& domains) override;
        void Declare(const DeclareParamsData& dpdata) override;
        void PlayCard(const Card& card) override;
        void LeaveMatch() override;

    private:
        void Reply(const std::string& call, std::function<void()> onSuccess);
        FakeTrixMatchScope& scope;
    };

    Server server;
};

}  // namespace oudiro::testsupport
