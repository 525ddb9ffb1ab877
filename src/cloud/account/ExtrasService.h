#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "cloud/CloudCachedObject.h"
#include "cloud/ICloudService.h"
#include "cloud/records/DeviceRecords.h"
#include "engine/Event.h"

namespace oudiro {

// The backend's application constants, the model versions read from them and a hash of their
// last text, so that game server and clients can tell whether they hold the same constants.
class IExtrasService {
public:
    enum class CacheUpdateState : std::int32_t { NoChange = 0, Loaded = 1, UpdatedToLatest = 2 };

    virtual ~IExtrasService() = default;
    virtual CloudCachedObject<oudiro::Constants>& Constants() = 0;
    virtual CloudCachedVersions& ModelVersions() = 0;
    virtual std::int32_t constantsHash() const = 0;
    virtual Event<CacheUpdateState>& OnConstantsUpdated() = 0;
    virtual void FetchServerConstants(
        std::function<void(bool, std::shared_ptr<ServerConstants>)> onFinish) = 0;
};

class ExtrasService : public IExtrasService {
public:
    explicit ExtrasService(ISimpleCloudService& cloud);

    CloudCachedObject<oudiro::Constants>& Constants() override { return constants; }
    CloudCachedVersions& ModelVersions() override { return versions; }
    std::int32_t constantsHash() const override { return hash; }
    Event<CacheUpdateState>& OnConstantsUpdated() override { return onConstantsUpdated; }

    // The fetch operation of Constants. Without a current account the request goes without a token.
    void FetchConstants(std::function<void(bool, std::shared_ptr<oudiro::Constants>)> onFetchComplete);
    void FetchServerConstants(std::function<void(bool, std::shared_ptr<ServerConstants>)> onFinish) override;

    // A constants record's version under a key such as "VERSION_VENUES"; 0 when absent.
    static std::int32_t ReadVersion(const oudiro::Constants& constants, std::string_view key);

private:
    std::string Token();

    ISimpleCloudService& cloud;
    CloudCachedObject<oudiro::Constants> constants;
    CloudCachedVersions versions;
    std::int32_t hash = 0;
    Event<CacheUpdateState> onConstantsUpdated;
};

// A developer's choice of backend endpoint on this device, kept across restarts in the player
// setting "_setCustomAPIEndpoint" (Staging 0, Production 1).
class APIEndpointPreferences {
public:
    static constexpr const char* Key = "_setCustomAPIEndpoint";

    static bool isOverridden;
    static Event<>& OnEndpointChanged();

    static APIEndpoint GetOverrideAPIEndpoint(ICloudService& cloud);
    // The root's default endpoint deletes the key instead of storing it.
    static void SetOverrideAPIEndpoint(ICloudService& cloud, APIEndpoint newEndpoint);
    // Applies the stored endpoint as the root's default and current endpoint.
    static void LoadOverriddenEndpoint(ICloudService& cloud);

    // The developer action: each press moves the stored choice to the next endpoint, wrapping
    // around, and answers the name to show on the button.
    static std::string PressEndpointButton(ICloudService& cloud);
    // When the developer panel is left: a choice other than the current endpoint is applied, auto
    // log-in is turned off and OnEndpointChanged is raised.
    static void OnDebugViewLeft(ICloudService& cloud);
    static const char* EndpointName(APIEndpoint endpoint);
};

}  // namespace oudiro
