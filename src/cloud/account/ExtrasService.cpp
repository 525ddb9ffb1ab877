#include "cloud/account/ExtrasService.h"

#include "appservices/Preferences.h"
#include "encoding/HashExtensions.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

ExtrasService::ExtrasService(ISimpleCloudService& cloudService)
    : cloud(cloudService),
      constants(false,
                [this](CloudCachedObject<oudiro::Constants>::Completion done) {
                    FetchConstants(
                        [done](bool ok, std::shared_ptr<oudiro::Constants> c) { done(ok, std::move(c)); });
                }),
      versions(false, constants,
               std::function<std::int32_t(const oudiro::Constants&, std::string_view)>(
                   &ExtrasService::ReadVersion)) {}

std::string ExtrasService::Token() {
    IAccountService* account = cloud.Account();
    return account ? account->AuthToken() : std::string();
}

std::int32_t ExtrasService::ReadVersion(const oudiro::Constants& record, std::string_view key) {
    const CloudJson j = RecordJson::Write(record);
    auto it = j.find(std::string(key));
    return it != j.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
}

void ExtrasService::FetchConstants(
    std::function<void(bool, std::shared_ptr<oudiro::Constants>)> onFetchComplete) {
    auto& provider = cloud.requestProvider();
    auto request = provider.Get<oudiro::Constants>(CloudUrls::Constants(provider.CurrentApp), Token());
    request->NoJson();
    request->ContinueWith([this, onFetchComplete](TypedAPIResponse<oudiro::Constants>& r) {
        auto read = r.isSuccess ? r.ReadSafe() : nullptr;
        if (!read) {
            onFetchComplete(false, nullptr);
            return;
        }
        const bool hadValue = constants.hasValue();
        const std::int32_t oldHash = hash;
        hash = HashExtensions::GetConsistentHashCode(std::string_view(r.ResponseText));
        onFetchComplete(true, read);
        onConstantsUpdated.Invoke(!hadValue         ? CacheUpdateState::Loaded
                                  : oldHash == hash ? CacheUpdateState::NoChange
                                                    : CacheUpdateState::UpdatedToLatest);
    });
}

void ExtrasService::FetchServerConstants(
    std::function<void(bool, std::shared_ptr<ServerConstants>)> onFinish) {
    auto& provider = cloud.requestProvider();
    auto request = provider.Get<ServerConstants>(CloudUrls::ServerConstants(provider.CurrentApp), Token());
    request->NoJson();
    request->ContinueWithAction(std::move(onFinish));
}

// ---- endpoint override ----

bool APIEndpointPreferences::isOverridden = false;

Event<>& APIEndpointPreferences::OnEndpointChanged() {
    static Event<> event;
    return event;
}

const char* APIEndpointPreferences::EndpointName(APIEndpoint endpoint) {
    return endpoint == APIEndpoint::Production ? "Production" : "Staging";
}

APIEndpoint APIEndpointPreferences::GetOverrideAPIEndpoint(ICloudService& cloud) {
    auto& settings = Engine::Current().Settings();
    if (!settings.HasKey(Key)) return cloud.DefaultEndpoint();
    const std::int32_t stored = settings.GetInt(Key, static_cast<std::int32_t>(cloud.DefaultEndpoint()));
    // A value outside the enumeration (a damaged settings file) counts as no choice.
    if (stored != 0 && stored != 1) return cloud.DefaultEndpoint();
    return static_cast<APIEndpoint>(stored);
}

void APIEndpointPreferences::SetOverrideAPIEndpoint(ICloudService& cloud, APIEndpoint newEndpoint) {
    auto& settings = Engine::Current().Settings();
    if (newEndpoint == cloud.DefaultEndpoint()) {
        settings.DeleteKey(Key);
    } else {
        settings.SetInt(Key, static_cast<std::int32_t>(newEndpoint));
    }
    settings.Save();
}

void APIEndpointPreferences::LoadOverriddenEndpoint(ICloudService& cloud) {
    const APIEndpoint stored = GetOverrideAPIEndpoint(cloud);
    if (stored != cloud.DefaultEndpoint()) isOverridden = true;
    cloud.DefaultEndpoint(stored);
    cloud.CurrentEndpoint(stored);
}

std::string APIEndpointPreferences::PressEndpointButton(ICloudService& cloud) {
    const auto next =
        static_cast<APIEndpoint>((static_cast<std::int32_t>(GetOverrideAPIEndpoint(cloud)) + 1) % 2);
    SetOverrideAPIEndpoint(cloud, next);
    return EndpointName(next);
}

void APIEndpointPreferences::OnDebugViewLeft(ICloudService& cloud) {
    const APIEndpoint chosen = GetOverrideAPIEndpoint(cloud);
    if (cloud.CurrentEndpoint() == chosen) return;
    EngineLog::Log(std::string("Switching endpoint from ") + EndpointName(cloud.CurrentEndpoint()) + " to " +
                   EndpointName(chosen) + ".");
    LoadOverriddenEndpoint(cloud);
    // A token of one backend means nothing to the other, and must not be sent to it.
    Preferences::Instance().cloudToken.reset();
    Preferences::Instance().autoLogin = false;
    Preferences::Instance().Save();
    OnEndpointChanged().Invoke();
}

}  // namespace oudiro
