/*
 * Brings the chat server up in a fixed order. Start configures the cloud service, applies the two
 * environment settings, then builds the server on the cloud's account service and opens its port.
 * Once it listens, a global update callback feeds the status log. That callback uses this object,
 * so both Shutdown and the destructor remove it before they touch the server.
 */
#include "chat/ChatServerLauncher.h"

#include <cstdlib>

#include "chat/ChatClient.h"
#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/EngineLog.h"
#include "runtime/Paths.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
// Tests the start of the URL and needs the colon: localhost with a port counts, localhost without
// one does not.
bool IsLoopbackHttp(const std::string& url) {
    return url.rfind("http://127.0.0.1:", 0) == 0 || url.rfind("http://localhost:", 0) == 0;
}
}  // namespace

ChatServerLauncher::ChatServerLauncher(std::shared_ptr<IHttpClient> httpClient)
    : cloud(
          std::make_unique<TrixCloudService>(httpClient ? std::move(httpClient) : CurlHttpClient::Shared())) {
    cloud->apiOwner = APIOwner::Server;
}

ChatServerLauncher::~ChatServerLauncher() {
    statusSub.Remove();
    server.reset();
    if (cloud) cloud->CancelRequests(true, true);
}

bool ChatServerLauncher::Start(std::string* error) {
    if (server) return true;
    cloud->DefaultEndpoint(useStaging ? APIEndpoint::Staging : APIEndpoint::Production);
    cloud->OnEnableService();
    if (!cloud->AccountService()) {
        if (error) *error = "the cloud service could not start";
        return false;
    }
    cloud->CurrentApp = CloudUrls::App::Trix;
    if (const char* url = std::getenv(BackendUrlVariable); url && *url) {
        cloud->CurrentAPIServerUrl = url;
        if (!cloud->CurrentAPIServerUrl.ends_with("/")) cloud->CurrentAPIServerUrl += "/";
        // Plain HTTP is allowed only to a stand-in on this machine.
        cloud->ForceHttps = !IsLoopbackHttp(cloud->CurrentAPIServerUrl);
    }
    std::string key = ChatClientService::DefaultConnectionKey;
    if (const char* k = std::getenv(ConnectionKeyVariable); k && *k) key = k;
    try {
        server = std::make_unique<ChatServer>(ChatBackend{*cloud->AccountService(), *cloud}, key,
                                              Paths::GetFilePath(LocalChatDatabase::FolderName), limits);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    if (!server->StartListening(listenPort)) {
        if (error) *error = "cannot listen on UDP port " + std::to_string(listenPort);
        // Dropping the server lets a later Start try again instead of returning true at its first
        // check.
        server.reset();
        return false;
    }
    EngineLog::Log("Chat server listening on UDP port " + std::to_string(server->LocalPort()));
    if (showStatus) statusSub = Routine::OnGlobalUpdate().Add([this] { LogStatus(); });
    return true;
}

void ChatServerLauncher::LogStatus() {
    if (!server) return;
    const float now = Routine::currentTime();
    // lastStatusTime moves only when a line is written. With the default 5 seconds, a line at 10.0
    // holds a change at 12.0 back until 15.0, while a change after a longer quiet spell is written
    // on the next update.
    if (now - lastStatusTime < statusEverySeconds) return;
    std::string status = server->StatusLine();
    if (status == lastStatus) return;
    lastStatus = status;
    lastStatusTime = now;
    EngineLog::Log(status);
}

void ChatServerLauncher::Shutdown() {
    statusSub.Remove();
    // The server object itself stays until the destructor, so Server() still returns it
    // afterwards.
    if (server) server->ApplicationWillQuit();
    if (cloud) cloud->CancelRequests(true, true);
}

}  // namespace oudiro
