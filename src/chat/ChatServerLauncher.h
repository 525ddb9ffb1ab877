#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chat/ChatServer.h"
#include "cloud/IHttpClient.h"

namespace oudiro {

class TrixCloudService;

// Starts the chat server: a cloud service root for the backend (the players' tokens are checked
// with it, each with its own token), the chat store under the data folder, and the server listening
// on listenPort. With showStatus it writes the status line to the log whenever the counts change, at
// most every statusEverySeconds.
//
//   ChatServerLauncher launcher;
//   launcher.listenPort = 26020;
//   if (!launcher.Start(&error)) ...;
//   engine.Run();
class ChatServerLauncher {
public:
    // The backend's base URL when it is not the configured one (a local stand-in); a setting of the
    // environment, as for the game server.
    static constexpr const char* BackendUrlVariable = "OUDIRO_BACKEND_URL";
    // The UDP connection key shared with the chat clients; DefaultConnectionKey when unset.
    static constexpr const char* ConnectionKeyVariable = "OUDIRO_CHAT_UDP_KEY";

    explicit ChatServerLauncher(std::shared_ptr<IHttpClient> httpClient = nullptr);
    ~ChatServerLauncher();

    int32_t listenPort = ChatServer::DefaultPort;
    bool useStaging = false;
    bool showStatus = true;
    float statusEverySeconds = 5;
    ChatServerLimits limits;

    // False with the reason when the key is unusable or the port cannot be listened on.
    bool Start(std::string* error);
    void Shutdown();

    ChatServer* Server() { return server.get(); }
    TrixCloudService& cloudService() { return *cloud; }

private:
    void LogStatus();

    std::unique_ptr<TrixCloudService> cloud;
    std::unique_ptr<ChatServer> server;
    std::string lastStatus;
    float lastStatusTime = -1e9f;
    ScopedSubscription statusSub;
};

}  // namespace oudiro
