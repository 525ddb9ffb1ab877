#include "DevScene.h"

#include <cstdio>
#include <memory>

#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "trix/rules/IControllerFactory.h"
#include "views/LoomworkEngine.h"
#if defined(OUDIRO_DEVGUI_WINDOW)
#include "devgui/sdl/ImGuiOverlay.h"
#endif

namespace oudiro {

int RunDevScene(Engine& engine, SdlPlatform& window, const std::string& templatePath,
                const std::string& data) {
    RegisterAllScreenTypes();
    // Scenes that play seat computer players; the games may outlive this call inside the engine.
    static AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    LocalizationManager::LoadTermTables(data + "/localization");
#if defined(OUDIRO_DEVGUI_WINDOW)
    DevGUI::ImGuiOverlay overlay(window);
#else
    (void)window;
    std::fprintf(stderr, "oudiro: this build draws no developer GUI in the window\n");
#endif
    // The client's view root without its starting scene: the scenes a developer scene shows (the
    // replayer's table) come from it, with the game's assets.
    EngineObject* client = engine.Templates().Instantiate("ui/client/Client.json");
    if (auto* views = client ? client->FindChild("Views") : nullptr)
        if (auto* root = views->GetComponent<Loomwork::LoomworkEngine>()) root->skipStartingScene = true;
    engine.Tick();
    EngineObject* root = engine.Templates().Instantiate(templatePath);
    for (const TemplateReport& r : engine.Templates().Reports())
        std::fprintf(stderr, "oudiro: %s\n", r.ToString().c_str());
    if (!root) {
        std::fprintf(stderr, "oudiro: no developer scene %s under %s\n", templatePath.c_str(), data.c_str());
        return 1;
    }
    if (!root->GetComponentInParent<Canvas>()) {
        // Authored for the client's canvas: 1080 wide, scaled to the window.
        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        root->SetParent(&canvas, false);
    }
    root->SetActive(true);
    std::printf("oudiro: developer scene %s\n", templatePath.c_str());
    while (!engine.QuitRequested()) engine.Tick();
    return 0;
}

}  // namespace oudiro
