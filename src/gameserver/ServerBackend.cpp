#include "gameserver/ServerBackend.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "cloud/CloudUrls.h"
#include "encoding/HashExtensions.h"

namespace oudiro {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<ServerEndpoint> ReadEndpoints(const nlohmann::json& body) {
    const nlohmann::json* list = &body;
    if (body.is_object() && body.contains("results")) list = &body["results"];
    std::vector<ServerEndpoint> out;
    if (!list->is_array()) return out;
    for (const auto& e : *list) {
        if (!e.is_object()) continue;
        ServerEndpoint endpoint;
        auto text = [&](const char* key) {
            auto it = e.find(key);
            return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        endpoint.url = text("url");
        endpoint.ipAddress = text("ip_address");
        endpoint.appName = text("app");
        endpoint.version = text("version");
        if (auto p = e.find("port"); p != e.end() && p->is_number_integer()) {
            auto port = p->get<std::int64_t>();
            if (port > 0 && port <= 65535) endpoint.port = static_cast<std::int32_t>(port);
        }
        if (auto d = e.find("is_default"); d != e.end() && d->is_boolean())
            endpoint.isDefault = d->get<bool>();
        out.push_back(std::move(endpoint));
    }
    return out;
}
}  // namespace

ServerBackend::ServerBackend(APIRequestProvider& requestProvider, std::string token)
    : provider(requestProvider), adminToken(std::move(token)) {}

std::shared_ptr<BaseAPIRequest> ServerBackend::AuthenticatePlayer(
    std::int32_t claimedUserID, const std::string& token, std::function<void(std::shared_ptr<Profile>)> done,
    std::function<bool()> wanted) {
    auto current = provider.Get(CloudUrls::AccountUserCurrent, token);
    APIRequestProvider* layer = &provider;
    current->ContinueWith([layer, claimedUserID, token, done, wanted](const APIResponse& response) {
        if (wanted && !wanted()) return;
        if (!response.isSuccess) return done(nullptr);
        auto body = nlohmann::json::parse(response.ResponseText, nullptr, false);
        auto id = body.is_object() ? body.find("id") : body.end();
        if (!body.is_object() || id == body.end() || !id->is_number_integer() ||
            id->get<std::int64_t>() != claimedUserID) {
            return done(nullptr);
        }
        auto profileRequest = layer->Get(CloudUrls::ProfileByUserID(layer->CurrentApp, claimedUserID), token);
        profileRequest->ContinueWith([claimedUserID, done](const APIResponse& answer) {
            if (!answer.isSuccess) return done(nullptr);
            auto profile = Profile::FromJson(nlohmann::json::parse(answer.ResponseText, nullptr, false));
            if (profile && profile->userID != claimedUserID) profile = nullptr;
            done(profile);
        });
    });
    return current;
}

std::shared_ptr<BaseAPIRequest> ServerBackend::GetProfile(std::int32_t userID,
                                                          std::function<void(bool)> done) {
    auto request = provider.Get(CloudUrls::ProfileByUserID(provider.CurrentApp, userID), adminToken);
    request->ContinueWith([done](const APIResponse& response) { done(response.isSuccess); });
    return request;
}

void ServerBackend::FetchGameServers(std::function<void()> done) {
    if (gameServers || fetchingGameServers) {
        if (done) done();
        return;
    }
    fetchingGameServers = true;
    auto request = provider.Get(CloudUrls::GameServers, adminToken);
    request->ContinueWith([this, done](const APIResponse& response) {
        fetchingGameServers = false;
        if (response.isSuccess) {
            auto body = nlohmann::json::parse(response.ResponseText, nullptr, false);
            if (!body.is_discarded()) gameServers = ReadEndpoints(body);
        }
        if (done) done();
    });
}

std::optional<ServerEndpoint> ServerBackend::GetServerEndpoint(bool currentAppOnly,
                                                               const std::string& version) const {
    if (!gameServers) return std::nullopt;
    std::string app = Lower(CloudUrls::AppName(provider.CurrentApp));
    auto counts = [&](const ServerEndpoint& e) { return !currentAppOnly || e.appName == app; };
    if (!version.empty()) {
        for (const auto& e : *gameServers)
            if (counts(e) && e.version == version) return e;
    }
    for (const auto& e : *gameServers)
        if (counts(e) && e.isDefault) return e;
    return std::nullopt;
}

void ServerBackend::FetchVenues(std::function<void()> done) {
    if (venuesText) {
        if (done) done();
        return;
    }
    fetchingVenues = true;
    auto request = provider.Get(CloudUrls::Venue(provider.CurrentApp), adminToken);
    request->ContinueWith([this, done](const APIResponse& response) {
        fetchingVenues = false;
        if (response.isSuccess) venuesText = response.ResponseText;
        if (done) done();
    });
}

void ServerBackend::FetchConstants() {
    if (fetchingConstants) return;  // one fetch at a time, however many peers ask
    fetchingConstants = true;
    auto request = provider.Get(CloudUrls::Constants(provider.CurrentApp), adminToken);
    request->ContinueWith([this](const APIResponse& response) {
        fetchingConstants = false;
        if (!response.isSuccess) return;
        std::int32_t hash = HashExtensions::GetConsistentHashCode(std::string_view(response.ResponseText));
        CacheUpdateState state = !constantsLoaded        ? CacheUpdateState::Loaded
                                 : hash != constantsHash ? CacheUpdateState::UpdatedToLatest
                                                         : CacheUpdateState::NoChange;
        constantsLoaded = true;
        constantsHash = hash;
        OnConstantsUpdated.Invoke(state);
    });
}

}  // namespace oudiro
