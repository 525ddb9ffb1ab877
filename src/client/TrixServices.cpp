#include "client/TrixServices.h"

#include <chrono>
#include <clocale>
#include <locale>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/Preferences.h"
#include "client/AppRatingHooks.h"
#include "client/ClientSettings.h"
#include "client/DebugPanel.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/GameDefines.h"
#include "client/NetworkServiceUtility.h"
#include "client/PopupView.h"
#include "client/TextSafety.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/IAccountService.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/records/RecordSupport.h"
#include "cloud/social/ZendeskService.h"
#include "debugview/DebugRows.h"
#include "debugview/DebugView.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/PlayerSettings.h"
#include "gameserver/FeltboxUser.h"
#include "gameserver/ServerConfigs.h"
#include "runtime/Routine.h"
#include "table/UIPlayerBase.h"
#include "views/LoomworkEngine.h"
#include "views/Views.h"
#include "widgets/BuildInfoText.h"
#include "widgets/PlayerPanel.h"
#include "widgets/ProfilePanel.h"
#include "widgets/RawImageExtensions.h"

namespace oudiro {

void ClientNetworkService::InitializeService() {
    TypedFeltboxNetworkService<TrixClientMatchScope>::InitializeService();
    NetworkServiceUtility::AttachShellHooks(*this);
}

void FeltboxServices::Awake() {
    if (CloudService && NetworkService) StartUp();
}

void FeltboxServices::OnDestroy() {
    if (!started) return;
    Platform().DiagClose();
    // The widgets' hooks hold the cloud service: let it go with the root, not at exit.
    RawImageExtensions::HttpClient() = nullptr;
    ProfilePanel::AccountService() = nullptr;
    UIPlayerBase::LocalProfile() = nullptr;
}

void FeltboxServices::GenericStartUp() {
    IShellFacades& platform = Platform();
    // The latest version of the shared configuration's list, when that asset is present.
    if (AssetCache* cache = AssetCache::Global())
        if (auto* shared = cache->GetAsset<SharedConfig>(true))
            if (!shared->versionControl.versions.empty())
                ClientSettings::Instance().versionString = shared->versionControl.LatestVersionString();
    versionString = ClientSettings::Instance().versionString;
    platform.DiagInitialize(versionString);
    APIRequestProvider::SetConnectTimeout(std::chrono::seconds(5));
    CloudService->requestProvider().CurrentAppVersion = versionString;
    ServiceRegistry::RegisterServiceAs<ICloudService>(CloudService);
    APIEndpointPreferences::LoadOverriddenEndpoint(*CloudService);
    NetworkService->InitializeAsService(CloudService);
    platform.RegisterAnalytics();
    platform.RegisterBilling();
    platform.RegisterAds();
    sceneHidden =
        Loomwork::Views::OnSceneDidHide().Add([this](Loomwork::Scene&) { UnloadAssetsNextFrame(); });
    if (IAccountService* account = CloudService->Account())
        loginChange =
            account->OnPlayerlogInChange().Add([this](bool loggedIn) { OnPlayerLoginChange(loggedIn); });
    pause = Loomwork::LoomworkEngine::OnPause().Add([this](bool paused) {
        Platform().DiagWriteSession(paused ? ShellSession::Backgrounded : ShellSession::Returned);
    });
    quit = Loomwork::LoomworkEngine::OnQuit().Add([this] { Platform().DiagClose(); });
}

void FeltboxServices::AttachWidgetSources() {
    std::shared_ptr<ICloudService> cloud = CloudService;
    // Remote pictures come through the cloud core's client, kept alive by the cloud service.
    RawImageExtensions::HttpClient() =
        std::shared_ptr<IHttpClient>(cloud, &cloud->requestProvider().HttpClient());
    ICloudService* raw = cloud.get();
    ProfilePanel::AccountService() = [raw] { return raw->Account(); };
    // A local seat without a profile shows the signed-in player's.
    UIPlayerBase::LocalProfile() = [raw]() -> std::shared_ptr<IUserProfile> {
        IAccountService* accounts = raw->Account();
        auto profile = accounts && accounts->isLoggedIn() ? accounts->currentProfile() : nullptr;
        return profile ? std::make_shared<FeltboxUser>(*profile) : nullptr;
    };
    if (AssetCache* cache = AssetCache::Global())
        if (auto* shared = cache->GetAsset<SharedConfig>(true)) {
            BuildInfoText::Versions() = std::make_shared<const VersionControl>(shared->versionControl);
            // The star ladder every record and rank badge reads.
            if (shared->rankConfig)
                RecordConfigs::StarRanks = std::make_shared<LegacyRankStructure>(*shared->rankConfig);
        }
}

void FeltboxServices::StartUp() {
    if (started) return;
    started = true;
    GenericStartUp();
}

void FeltboxServices::UnloadAssetsNextFrame() {
    Routine::GlobalDelay(0.1f, [] { UnloadAssets(); });
}

// Templates and assets stay loaded for the run on this engine: nothing is unused between scenes.
void FeltboxServices::UnloadAssets() {}

void FeltboxServices::OnPlayerLoginChange(bool loggedIn) {
    IAccountService* accountService = CloudService ? CloudService->Account() : nullptr;
    auto account = accountService ? accountService->currentAccount() : nullptr;
    if (loggedIn && account) {
        auto profile = accountService->currentProfile();
        const auto& stored = profile ? profile->storedRank() : nullptr;
        FeltboxRemoteSettings::Initialize(account->userID,
                                          account->isGuest ? UserType::Guest : UserType::Standard,
                                          profile ? profile->avatarID() : 0, profile ? profile->level() : 0,
                                          stored ? stored->rankLevel : 0);
        Platform().AnalyticsSetUserId(account->userID);
        if (account->isSuperUser) {
            TryInitializeDebugView();
            return;
        }
    }
    // A player logged out (or not a super user) loses the panel at once.
    if (DebugView* view = DebugView::Instance(); view && !(loggedIn && account && account->isSuperUser))
        view->Close();
    if (APIEndpointPreferences::isOverridden && EndpointOverrideOpensDebugPanel()) TryInitializeDebugView();
}

bool FeltboxServices::EndpointOverrideOpensDebugPanel() {
#if defined(OUDIRO_DEVELOPER_BUILD)
    return true;
#else
    return false;
#endif
}

bool FeltboxServices::TryInitializeDebugView() {
    IDebugPanel* panel = IDebugPanel::Current();
    ICloudService* cloud = CloudService.get();
    if (!panel && cloud) {
        // The panel of the debug view: opened, and asked again at every toggle, only for a super
        // user logged in, or for a stored endpoint override in a developer build.
        IAccountService* accounts = cloud->Account();
        DebugView::SetAccessCheck([accounts] {
            auto account = accounts ? accounts->currentAccount() : nullptr;
            return (account && account->isSuperUser) ||
                   (APIEndpointPreferences::isOverridden && EndpointOverrideOpensDebugPanel());
        });
        return DebugRows::TryInitializeDebugView(*cloud, WinCounter());
    }
    if (!panel || !panel->Initialize()) return false;
    panel->AddAction(
        "API Endpoint",
        APIEndpointPreferences::EndpointName(APIEndpointPreferences::GetOverrideAPIEndpoint(*cloud)),
        [cloud] { APIEndpointPreferences::PressEndpointButton(*cloud); });
    panel->AddAction("Reset Game Preferences", "Reset", [] { Preferences::Delete(true); });
    panel->AddAction("Reset Misc. Data", "Reset", [] {
        if (Engine* e = Engine::TryCurrent()) e->Settings().DeleteAll();
    });
    panel->AddAction("Quit Game", "Quit", [] {
        if (Engine* e = Engine::TryCurrent()) e->Quit();
    });
    panel->AddToggle(
        "Maintenance Mode", [] { return FeltboxRemoteSettings::enableMaintenanceMode(); },
        [](bool value) { FeltboxRemoteSettings::ForceMaintenanceModeState(value); });
    panel->AddToggle(
        "Disable Ads", [] { return FeltboxDebugPreferences::disableSinglePlayerAds; },
        [](bool value) { FeltboxDebugPreferences::disableSinglePlayerAds = value; });
    panel->AddToggle(
        "Auto Play", [] { return FeltboxDebugPreferences::enableAutoPlay; },
        [](bool value) { FeltboxDebugPreferences::enableAutoPlay = value; });
    return true;
}

void TrixServices::StartUp() {
    if (HasStarted()) return;
    FeltboxServices::StartUp();
    IShellFacades& platform = Platform();
    platform.InitializePlatformServices();
    try {
        // The level table becomes every record's and panel's; the characters the panels' avatars.
        const TrixSharedConfig& shared = GameDefines::SharedConfig();
        RecordConfigs::LevelConfig = shared.levelStructure;
        PlayerPanelSources::Characters() = shared.characterCatalog;
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("Levels and avatars are not shown: ") + e.what());
    }
    AttachWidgetSources();
    // Numbers and dates read and write the same on every machine.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    platform.AttachBilling(*CloudService);
    platform.AttachAnalytics();
    platform.UsePushNotifications([this](const ShellPushMessage& m) { OnReceivePushNotificationMessage(m); });
    platform.UseGallery();
    platform.AttachAds(AdvertPlacement);
    // The ticket service goes through the backend's proxy with the player's own token, set at
    // each log-in: no support credential lives in the client.
    ZendeskService::SetCredentials(ClientSettings::Instance().supportTicketUrl, "",
                                   ZendeskService::ProxyScheme);
}

void TrixServices::OnPlayerLoginChange(bool loggedIn) {
    FeltboxServices::OnPlayerLoginChange(loggedIn);
    IAccountService* accountService = CloudService ? CloudService->Account() : nullptr;
    auto account = loggedIn && accountService ? accountService->currentAccount() : nullptr;
    ZendeskService::SetCredentials(ClientSettings::Instance().supportTicketUrl,
                                   account ? account->authToken : "", ZendeskService::ProxyScheme);
    ZendeskService::ClearCachedTickets();
}

std::function<void()> TrixServices::WinCounter() {
    return [] {
        Engine* e = Engine::TryCurrent();
        if (!e) return;
        // A won game counted as the prompt counts it (a full account only), no prompt shown.
        if (auto& count = AppRatingHooks::TriggerWin()) count(false);
        PlayerSettings& settings = e->Settings();
        const bool disabled = settings.GetInt("AppRating.DisableRating", 0) == 1;
        const int winsLeft = settings.GetInt("AppRating.WinsLeft", 3);
        Loomwork::View::ShowPopup<PopupView>().SetMessage(
            "Disabled={0}, WinsLeft={1}, MissionRewardsLeft={2}",
            {disabled ? "True" : "False", winsLeft, settings.GetInt("AppRating.MissionRewardsLeft", 2)});
    };
}

bool TrixServices::TryInitializeDebugView() {
    IDebugPanel* panel = IDebugPanel::Current();
    // Without a panel of its own the debug view registers every row, this one included.
    if (!panel) return FeltboxServices::TryInitializeDebugView();
    if (!FeltboxServices::TryInitializeDebugView()) return false;
    panel->AddAction("Match Win Event", "Trigger Win", [panel, countWin = WinCounter()] {
        panel->ToggleShow();
        countWin();
    });
    return true;
}

void TrixServices::OnReceivePushNotificationMessage(const ShellPushMessage& message) {
    if (!message.foreground) return;
    PopupView& popup = Loomwork::View::ShowPopup<PopupView>().SetPreTranslatedMessage(
        message.text, TranslateUtility::RTLDetection::ForceRTL);
    // The popup's own rule holds: an empty link gives no link button and no "Cancel", and the
    // automatic "OK" stays. Only web addresses are opened.
    if (message.link.empty() || !IsWebLink(message.link)) return;
    const std::string link = message.link;
    popup.AddConfirmButton("OK", [link] {
        if (Engine* e = Engine::TryCurrent()) e->Platform().OpenUrl(link);
    });
    popup.AddCancelButton("Cancel");
}

}  // namespace oudiro
