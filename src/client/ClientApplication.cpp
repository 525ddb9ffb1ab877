#include "client/ClientApplication.h"

#include "client/ClientSettings.h"

#include "appservices/LocalizationManager.h"
#include "client/ClientTypes.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/PlatformShellFacades.h"
#include "client/Services.h"
#include "clientplatform/ClientPlatformTypes.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/IAccountService.h"
#include "cloud/ServiceRegistry.h"
#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeRegistry.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "views/LoomworkEngine.h"
#include "views/Views.h"
#include "visuals/TrixAtlasManager.h"
#include "widgets/ProfilePanel.h"
#include "widgets/RawImageExtensions.h"

namespace oudiro {

bool UseMenuSceneTemplate(Engine& engine, EngineObject& shell, std::string_view templatePath) {
    auto* lw = shell.GetComponentInChildren<Loomwork::LoomworkEngine>(true);
    EngineObject* root = engine.Templates().Load(templatePath);
    auto* scene = root ? root->GetComponent<MainMenuScene>() : nullptr;
    const TypeInfo* menuType = TypeRegistry::Instance().Of<MainMenuScene>();
    if (!lw || !scene || !menuType) return false;
    GameAssetDictionary& scenes = lw->viewCache.sceneAssets;
    for (const auto& [key, value] : scenes.Entries())
        if (key.Type() == menuType) {
            scenes.Set(key, GameAsset::NewTemplate(*scene));
            return true;
        }
    scenes.Set(TypeReference(menuType), GameAsset::NewTemplate(*scene));
    return true;
}

ClientApplication::ClientApplication(Engine& engine, ClientOptions opts) : options(std::move(opts)) {
    // The engine's, views' and widgets' types are the program's to register (RegisterAllTypes).
    RegisterClientPlatformTypes();
    RegisterClientTypes();
    if (!options.termFolder.empty()) LocalizationManager::LoadTermTables(options.termFolder);

    cloud =
        std::make_shared<TrixCloudService>(options.http ? options.http : std::make_shared<CurlHttpClient>());
    cloud->AddPlugin(std::make_shared<TrixEconomyPlugin>());
    // One backend for both endpoints: the start-up applies the stored endpoint choice.
    APIRequestProvider::StagingServerUrl = options.backendUrl;
    APIRequestProvider::ProductionServerUrl = options.backendUrl;
    cloud->CurrentAPIServerUrl = options.backendUrl;
    cloud->ForceHttps = options.backendUrl.rfind("https://", 0) == 0;
    cloud->CurrentApp = CloudUrls::App::Trix;
    // Support tickets go through the backend's own proxy, which knows the player by the game token.
    if (ClientSettings::Instance().supportTicketUrl.empty())
        ClientSettings::Instance().supportTicketUrl = options.backendUrl + "api/support";
    network = std::make_shared<ClientNetworkService>();
    network->UdpConnectionKey = options.udpConnectionKey;

    IShellFacades::Install(options.facades ? options.facades : std::make_shared<PlatformShellFacades>());
    LoadingOverlay::Install(std::make_shared<LoadingViewOverlay>());
    if (options.onScene)
        sceneShown = Loomwork::Views::OnSceneWillShow().Add([this](Loomwork::Scene& scene) {
            const TypeInfo* t = TypeRegistry::Instance().RuntimeTypeOf(scene);
            options.onScene(t ? t->fullName : std::string("?"));
        });

    // The view framework's engine object first: it installs the global asset cache the service
    // root reads; its starting scene shows on the next frame.
    shell = engine.Templates().Instantiate("ui/client/Client.json");
    if (!shell)
        throw std::runtime_error("The client's root template ui/client/Client.json could not be read");

    if (options.menuDesign != MenuDesign::Game && !UseMenuSceneTemplate(engine, *shell, TabMenuSceneTemplate))
        throw std::runtime_error(std::string("The tab menu's template ") + TabMenuSceneTemplate +
                                 " could not stand for the menu scene");

    EngineObject& holder = engine.GetScene().CreateObject("Services");
    root = &holder.AddComponent<TrixServices>();
    // Avatars and other atlas pictures are looked up through the manager: without one they draw
    // nothing.
    holder.AddComponent<TrixAtlasManager>();
    root->CloudService = cloud;
    root->NetworkService = network;
    root->StartUp();
    if (options.gameServer) {
        IAccountService* account = cloud->Account();
        HostAddress host = *options.gameServer;
        hostOverride = account->OnPlayerlogInChange().Add([account, host](bool loggedIn) {
            if (loggedIn) account->gameServerHost(host);
        });
    }
}

ClientApplication::~ClientApplication() {
    // The registry's services (billing among them) are let go while the cloud service they
    // unsubscribe from is still held here, not by the registry's own destruction at exit.
    ServiceRegistry::Reset();
    RawImageExtensions::HttpClient() = nullptr;
    ProfilePanel::AccountService() = nullptr;
    LoadingOverlay::Install(nullptr);
    IShellFacades::Install(nullptr);
    Services::Reset();
}

}  // namespace oudiro
