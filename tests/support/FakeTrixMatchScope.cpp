/*
 * Routes each request through the scope's answers and, on success, calls the scope's own signal
 * handlers, so the mirrored match changes when the answer arrives, not when the request is made.
 */
#include "support/FakeTrixMatchScope.h"

namespace oudiro::testsupport {

void FakeTrixMatchScope::Server::Reply(const std::string& call, std::function<void()> onSuccess) {
    scope.answers.Answer(call, [this, onSuccess = std::move(onSuccess)](bool ok, const std::string&) {
        // A scope already left gets no echo and is not left twice.
        if (!scope.IsActive()) return;
        if (ok)
            onSuccess();
        else
            scope.ExitScope();
    });
}

void FakeTrixMatchScope::Server::VoteStartMatch() {
    Reply("VoteStartMatch", [this] { scope.PlayerReadied(scope.localPlayerIndex()); });
}

void FakeTrixMatchScope::Server::RejoinAfterTimeout() {
    Reply("RejoinAfterTimeout", [this] { scope.PlayerExitedTimeout(scope.localPlayerIndex()); });
}

void FakeTrixMatchScope::Server::SetDomains(const TrixDomainList& domains) {
    scope.chosenContracts.push_back(domains);
    // The contracts are captured by copy because the answer may come frames after the caller's
    // reference has gone.
    Reply("SetDomains", [this, domains] { scope.PlayerDidSelectDomains(scope.localPlayerIndex(), domains); });
}

void FakeTrixMatchScope::Server::Declare(const DeclareParamsData& dpdata) {
    scope.declarations.push_back(dpdata);
    Reply("Declare", [this, dpdata] { scope.PlayerDidDeclare(dpdata); });
}

void FakeTrixMatchScope::Server::PlayCard(const Card& card) {
    scope.playedCards.push_back(card);
    Reply("PlayCard", [] {});
}

void FakeTrixMatchScope::Server::LeaveMatch() {
    // Success and failure both end the scope.
    Reply("LeaveMatch", [this] { scope.ExitScope(); });
}

}  // namespace oudiro::testsupport
