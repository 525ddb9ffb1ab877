#pragma once

// The network service as a screen test wants it: the real service's scopes and events without a
// socket. A connect is answered as its FakeAnswers says: later (connected, then the server enters
// the matchmaker scope), never (connecting for ever) or failing (OnConnectFailed). The scopes are
// the fakes, so the screens' requests are answered too.
//
//   auto net = std::make_shared<FakeNetworkService>();
//   net->InitializeAsService(cloud);          // screens find it in the service registry
//   net->answers.AnswerLater(2);
//   net->ConnectToMatchmaker(account, {"play.example.org", 7777}, "1.0");
//   net->Matchmaker().answers.Fail();

#include <memory>
#include <string>

#include "support/FakeAnswers.h"
#include "support/FakeMatchmakerScope.h"
#include "support/FakeTrixMatchScope.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro::testsupport {

class FakeNetworkService : public TypedFeltboxNetworkService<FakeTrixMatchScope> {
public:
    // Calls: "Connect" (each connect, also a reconnect), "Disconnect".
    FakeAnswers answers;

    // What the last ConnectToMatchmaker gave.
    std::shared_ptr<const Account> account;
    HostAddress host;
    std::string clientVersion;

    FakeMatchmakerScope& Matchmaker() const { return static_cast<FakeMatchmakerScope&>(*MatchmakerScope()); }

    void ConnectToMatchmaker(std::shared_ptr<const Account> connectingAccount, const HostAddress& serviceHost,
                             const std::string& version) override;
    void Connect(const std::string& hostOrIP, int port) override;
    // Leaves the scopes the server entered, then reports the end with reason 0.
    void Disconnect() override;
    // The server ends the connection: the scopes are left and OnDisconnected carries the reason.
    void DropConnection(std::uint8_t reason);

    bool IsConnecting() const override { return connecting; }
    bool IsConnected() const override { return connected; }

protected:
    std::shared_ptr<ClientMatchmakerScope> CreateMatchmakerScope() override {
        return std::make_shared<FakeMatchmakerScope>(*cloud());
    }

private:
    void LeaveScopes();

    bool connecting = false;
    bool connected = false;
};

}  // namespace oudiro::testsupport
