/*
 * Reads the backend's game servers and picks one endpoint from them. The cached list calls
 * FetchGameServers, which requests one page with the administrators' token and hands its items
 * back as a new vector. GetServerEndpoint then searches whatever list the cache holds at that
 * moment and starts no request itself, so it finds nothing until a fetch has succeeded.
 */
#include "cloud/account/GameServers.h"

#include <cctype>

#include "cloud/ItemPage.h"

namespace oudiro {

std::string ServerEndpoint::AppNameUppercase() const {
    if (appName.empty()) return appName;
    std::string name = appName;
    // toupper is defined only for EOF and unsigned char values, so a negative char has to be
    // converted first.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

const RecordTable<ServerEndpoint>& ServerEndpoint::Fields() {
    using S = ServerEndpoint;
    static const auto table = RecordTable<S>()
                                  .Member("url", &S::url)
                                  .Member("ip_address", &S::ipAddress)
                                  .Member("port", &S::port)
                                  .Member("app", &S::appName)
                                  .Member("version", &S::version)
                                  .Member("is_default", &S::isDefault);
    return table;
}

// The list's first fetch already reads requestProvider and admin. Members are initialised in the
// order of their declaration, so allGameServers must stay declared after both. Its fetch function
// holds this, which ties the list to this very object.
GameServersService::GameServersService(APIRequestProvider& provider, Account adminAccount)
    : requestProvider(&provider),
      admin(std::move(adminAccount)),
      allGameServers(true, [this](CloudCachedObject<Endpoints>::Completion done) {
          FetchGameServers([done](bool ok, std::shared_ptr<Endpoints> list) { done(ok, std::move(list)); });
      }) {}

void GameServersService::FetchGameServers(std::function<void(bool, std::shared_ptr<Endpoints>)> onFinish) {
    auto request = requestProvider->Get<ItemPage<ServerEndpoint>>(CloudUrls::GameServers, admin.authToken);
    request->ContinueWith([onFinish](TypedAPIResponse<ItemPage<ServerEndpoint>>& r) {
        // A successful response whose body yields no page counts as a failed fetch too.
        auto page = r.isSuccess ? r.ReadSafe() : nullptr;
        if (!page) {
            onFinish(false, nullptr);
            return;
        }
        onFinish(true, std::make_shared<Endpoints>(page->items));
    });
}

std::optional<ServerEndpoint> GameServersService::GetServerEndpoint(
    bool currentAppOnly, const std::optional<std::string>& version) const {
    auto list = allGameServers.value();
    if (!list) return std::nullopt;
    const std::string app = CloudUrls::AppName(requestProvider->CurrentApp);
    for (const auto& entry : *list) {
        if (currentAppOnly && entry.appName != app) continue;
        // With a version the default flag is ignored; without one only the flag counts.
        if (version ? entry.version == *version : entry.isDefault) return entry;
    }
    // The second search has no version, so it cannot recurse again. With 1.0 (default) and 1.1
    // listed, asking for 1.1 gives 1.1 and asking for 1.2 gives 1.0.
    if (version) return GetServerEndpoint(currentAppOnly, std::nullopt);
    return std::nullopt;
}

}  // namespace oudiro
