#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ICloudService.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/RecordLayer.h"

namespace oudiro {

// One game server the backend knows.
struct ServerEndpoint {
    std::string url;
    std::string ipAddress;
    std::int32_t port = 0;
    std::string appName;
    std::string version;
    bool isDefault = false;

    // The first character in upper case; an empty name unchanged.
    std::string AppNameUppercase() const;
    std::string AppNameAndVersion() const { return AppNameUppercase() + " " + version; }
    std::string AddressAndPort() const { return ipAddress + ":" + std::to_string(port); }

    static const RecordTable<ServerEndpoint>& Fields();
};

// The game servers known to the backend, read with the administrators' account; the game server
// picks the matchmaker endpoint it reports to players from them.
class GameServersService {
public:
    using Endpoints = std::vector<ServerEndpoint>;

    // The list starts its first fetch at once.
    GameServersService(APIRequestProvider& requestProvider, Account adminAccount);

    APIRequestProvider* requestProvider;
    CloudCachedObject<Endpoints>& AllGameServers() { return allGameServers; }

    void FetchGameServers(std::function<void(bool, std::shared_ptr<Endpoints>)> onFinish);
    // The first entry of this version (of the current application only, when asked), else the
    // first default one; none without a list or without a match.
    std::optional<ServerEndpoint> GetServerEndpoint(bool currentAppOnly,
                                                    const std::optional<std::string>& version) const;
    std::optional<ServerEndpoint> GetDefaultServerEndpoint(bool currentAppOnly) const {
        return GetServerEndpoint(currentAppOnly, std::nullopt);
    }

private:
    Account admin;
    CloudCachedObject<Endpoints> allGameServers;
};

// Posts statistics increments for users.
class StatisticsService {
public:
    explicit StatisticsService(ISimpleCloudService& cloud) : cloud(cloud) {}

    // The body's one key "users" holds the JSON text of the records, not an array.
    template <class T>
    std::shared_ptr<APIRequest> IncrementStatistics(const std::vector<T>& stats) {
        auto& provider = cloud.requestProvider();
        IAccountService* account = cloud.Account();
        auto request = provider.Post(CloudUrls::IncrementStatistics(provider.CurrentApp),
                                     account ? account->AuthToken() : std::string());
        request->AddPayloadParameter("users", CloudJson(stats).dump());
        return request;
    }

private:
    ISimpleCloudService& cloud;
};

}  // namespace oudiro
