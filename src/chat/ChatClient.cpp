/*
 * Runs the player's chat connection: the service connects, authenticates when the Auth scope is
 * entered and reconnects after a loss, while the Clubhall scope turns server signals into history
 * and events. SetConnected records the wish that both connecting and reconnecting check.
 * OnEnableService has to run before SetConnected(true), because it subscribes the handlers that
 * authenticate and reconnect. In the Clubhall scope, ActivateChannel starts from the loaded
 * history and asks the server for more, and what arrives later is merged by id.
 */
#include "chat/ChatClient.h"

#include <algorithm>
#include <unordered_set>

#include "appservices/NetworkTime.h"
#include "cloud/IAccountService.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/udp/UdpClientAdapter.h"
#include "runtime/Routine.h"
#include "views/LoomworkEngine.h"

namespace oudiro {

void ChatClubhallClientScope::OnEnterScope() {
    // The history outlives leaving the scope and is dropped on the next entry, so messages of an
    // earlier channel do not mix with new ones.
    _history.reset();
    ChatClubhallClientScope_Abstract::OnEnterScope();
}

void ChatClubhallClientScope::OnExitScope() {
    ChatClubhallClientScope_Abstract::OnExitScope();
    // Count and flag are cleared before the status event, so its handlers already see a closed
    // channel.
    SetOnlineMemberCount(0);
    channelActive = false;
    onStatusChanged.Invoke(*this);
}

void ChatClubhallClientScope::ActivateChannel(int32_t chatID) {
    _chatID = chatID;
    _history = ChatHistory::Load(chatID).value_or(ChatHistory{});
    onHistory.Invoke(*_history);
    // Sends the id of the last held message, or -1 when the loaded history is empty.
    GetChatHistory(_history->messages.empty() ? -1 : _history->messages.back().id);
    channelActive = true;
    onStatusChanged.Invoke(*this);
}

void ChatClubhallClientScope::ReceiveClubhallDetailsChanged() {
    onDetailsChanged.Invoke();
}

void ChatClubhallClientScope::ReceiveMembersChanged(MemberChangeType changeType) {
    WirefoldDebug::Log(std::string("[Clubhall-Client] ReceiveMembersChanged(") +
                       MemberChangeTypeName(changeType) + ")");
    onMembersChanged.Invoke(changeType);
}

void ChatClubhallClientScope::ReceiveKicked() {
    WirefoldDebug::Log("[Clubhall-Client] ReceiveKicked()");
    onKicked.Invoke();
}

void ChatClubhallClientScope::ReceiveProductsChanged() {
    WirefoldDebug::Log("[Clubhall-Client] ReceiveProductsChanged()");
    onProductsChanged.Invoke();
}

void ChatClubhallClientScope::Append(std::vector<ChatMessage> received) {
    if (!_history) _history.emplace();
    std::unordered_set<int32_t> held;
    for (const ChatMessage& m : _history->messages)
        if (m.id != 0) held.insert(m.id);
    for (ChatMessage& m : received) {
        // The insert fails for an id already held or met earlier in this batch: with 5 and 6 held,
        // receiving 6, 7, 7 adds a single 7.
        if (m.id != 0 && !held.insert(m.id).second) continue;
        _history->messages.push_back(std::move(m));
    }
    _history->TrimExcessMessages(ChatClientService::maxChatMessages);
}

void ChatClubhallClientScope::ReceiveChatMessage(ChatMessage message) {
    // Converted before storing, so the history and the event both carry local time.
    message.timestamp = NetworkTime::ServerToLocalTime(message.timestamp);
    if (!_history) _history.emplace();
    // A message already held (the same id) is neither added nor told again.
    if (message.id != 0 && std::any_of(_history->messages.begin(), _history->messages.end(),
                                       [&](const ChatMessage& m) { return m.id == message.id; }))
        return;
    _history->messages.push_back(message);
    _history->TrimExcessMessages(ChatClientService::maxChatMessages);
    onChatMessage.Invoke(message);
}

void ChatClubhallClientScope::ReceiveChatHistory(ChatHistory received) {
    Append(std::move(received.messages));
    onHistory.Invoke(*_history);
}

void ChatClubhallClientScope::ReceiveChatMemberCount(int32_t numOnlineMembers) {
    SetOnlineMemberCount(numOnlineMembers);
}

void ChatClubhallClientScope::SetOnlineMemberCount(int32_t count) {
    if (count == _onlineMemberCount) return;
    _onlineMemberCount = count;
    onMemberCount.Invoke(count);
}

ChatClient::ChatClient() {
    enableLogging = true;
    AutoRetryFailedConnection = true;
    ChatAuthScope = RegisterScope<ChatAuthClientScope>(static_cast<uint8_t>(ChatScopeIdentifier::Auth));
    ChatClubhallScope =
        RegisterScope<ChatClubhallClientScope>(static_cast<uint8_t>(ChatScopeIdentifier::Clubhall));
    ChatGeneralScope =
        RegisterScope<ChatGeneralClientScope>(static_cast<uint8_t>(ChatScopeIdentifier::General));
}

void ChatClient::Connect(const std::string& hostOrIP, int port) {
    if (!connectAllowed) return;
    NetworkClient::Connect(hostOrIP, port);
}

ChatClientService::ChatClientService(IAccountService& accountService, std::string hostname, int32_t port,
                                     const std::string& connectionKey)
    : chatClient(std::make_unique<ChatClient>()),
      _accountService(accountService),
      serverHostname(std::move(hostname)),
      serverPort(port) {
    chatClient->SetAdapter(std::make_unique<UdpClientAdapter>(connectionKey));
}

ChatClientService::~ChatClientService() {
    // Makes a waiting reconnect stale. The subscriptions go before Dispose, so a disconnect raised
    // there cannot call back into this object.
    ++*generation;
    disconnectedSub.Remove();
    enterAuthSub.Remove();
    chatClient->Dispose();
}

void ChatClientService::OnEnableService() {
    // Copied at this moment; changing the service's flag later has no effect until the next
    // enable.
    chatClient->enableLogging = enableLogging;
    disconnectedSub = chatClient->OnDisconnected.Add([this](uint8_t reason) { OnDisconnected(reason); });
    enterAuthSub = chatClient->ChatAuthScope->OnEnterScopeEvent.Add([this] { OnEnterAuthScope(); });
}

void ChatClientService::OnDisableService() {
    disconnectedSub.Remove();
    enterAuthSub.Remove();
}

void ChatClientService::SetConnected(bool connect) {
    // Set before Disconnect below, so that OnDisconnected finds the connection unwanted and
    // schedules no reconnect.
    desired = connect;
    chatClient->connectAllowed = connect;
    if (!connect) ++*generation;
    const bool busy = chatClient->IsConnected() || chatClient->IsConnecting();
    if (connect && !busy) {
        chatClient->Connect(serverHostname, serverPort);
    } else if (!connect && busy) {
        chatClient->Disconnect();
    }
}

void ChatClientService::Reconnect() {
    // This first call also cancels a delayed reconnect still waiting, as it bumps the generation.
    SetConnected(false);
    SetConnected(true);
}

bool ChatClientService::IsInClubhallChat(int32_t clubhallID) const {
    const auto& scope = *chatClient->ChatClubhallScope;
    // The scope keeps its chatID after it is left, so the id counts only while the scope is
    // active.
    return scope.ChatClubhallClientScope_Abstract::IsActive() && scope.chatID() == clubhallID;
}

void ChatClientService::OnDisconnected(uint8_t) {
    if (!desired) return;
    std::weak_ptr<uint64_t> weak = generation;
    // If the loss happens at generation 3 and SetConnected(false) makes it 4, the callback finds 4
    // instead of 3 and returns. It checks the weak pointer before touching the service, which may
    // be gone by then.
    const uint64_t at = *generation;
    Routine::GlobalDelay(ChatClient::ReconnectAfterSeconds, [this, weak, at] {
        auto alive = weak.lock();
        // Cancelled by SetConnected(false) (a log-out) or by the service going away.
        if (!alive || *alive != at) return;
        SetConnected(true);
    });
}

void ChatClientService::OnEnterAuthScope() {
    // Read at each entry, so a reconnect uses the account current at that time; without one,
    // nothing is sent.
    auto account = _accountService.currentAccount();
    if (!account) return;
    chatClient->ChatAuthScope->SendToServer().Authenticate(account->userID, account->authToken,
                                                           ChatClient::Version);
}

ChatClientServiceFactory ChatClientService::Factory(std::string connectionKey) {
    return [connectionKey](IAccountService& account, const std::string& hostname, int32_t port) {
        auto service = std::make_shared<ChatClientService>(account, hostname, port, connectionKey);
        Loomwork::LoomworkEngine::RegisterService(service);
        return std::static_pointer_cast<IChatClientService>(service);
    };
}

}  // namespace oudiro
