#include "cloud/CloudServiceRoot.h"

#include <exception>
#include <stdexcept>

#include "cloud/social/ClubhallService.h"
#include "engine/EngineLog.h"

namespace oudiro {

CloudServiceRoot::CloudServiceRoot(std::shared_ptr<IHttpClient> httpClient)
    : BaseCloudService(std::move(httpClient)) {}

void CloudServiceRoot::OnEnableService() {
    APIRequestProvider::CurrentEndpoint(defaultEndpoint);
    try {
        InitializeServices();
        SetServiceVersioning();
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The cloud service could not start its services: ") + e.what());
        account.reset();
    } catch (...) {
        EngineLog::Error("The cloud service could not start its services.");
        account.reset();
    }
    if (account)
        logInChange = account->OnPlayerlogInChange().Add([this](bool logIn) { OnPlayerLogInChange(logIn); });
}

void CloudServiceRoot::OnDisableService() {
    logInChange.Remove();
}

void CloudServiceRoot::OnPlayerLogInChange(bool logIn) {
    if (!logIn) ResetServices();
}

void CloudServiceRoot::UseClubhallService() {
    if (!clubhalls) clubhalls = std::make_shared<ClubhallService>(*this);
}

void CloudServiceRoot::UseChatService(const std::string& serverHostname, std::int32_t serverPort) {
    if (!clubhalls) throw std::logic_error("UseChatService needs the Clubhall service (UseClubhallService).");
    clubhalls->UseChatService(serverHostname, serverPort);
}

void CloudServiceRoot::FetchConstantsThenCheckForUpdates(bool serverObjectsOnly) {
    FetchConstantsNow([this, serverObjectsOnly] {
        if (auto* versions = ModelVersionsObject()) versions->Fetch(FetchStyle::FetchNow);
        CheckCloudCachedObjectsForUpdate(serverObjectsOnly);
    });
}

void CloudServiceRoot::CheckCloudCachedObjectsForUpdate(bool serverObjectsOnly) {
    for (const auto& entry : MakeCloudCachedObjectList(serverObjectsOnly).entries) {
        if (entry.cco->CheckForUpdates())
            EngineLog::Log("Updating Cloud Cached Object " + entry.cco->valueTypeName());
    }
}

void CloudServiceRoot::PreloadServiceData(std::shared_ptr<ICloudPreloader> preloaderInterface) {
    CloudPreload::Start(MakeCloudCachedObjectList(false), static_cast<float>(PreloadTimeoutInSeconds),
                        std::move(preloaderInterface));
}

}  // namespace oudiro
