// Opens one interface template in a window, for developers:
//
//   ui-viewer ui/samples/SmallScene.json [--data DIR] [--size 540x960] [--frames N] [--screenshot out.bmp]
//
// The template path is relative to the data folder (default "data"). A template without a
// canvas of its own is placed under a full-screen canvas. With --frames the viewer stops after
// that many frames; with --screenshot it writes the last frame. Escape or closing the window
// quits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/RealClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "translation/TranslationTypes.h"
#include "views/ViewTypes.h"

using namespace oudiro;

namespace {

struct QuitOnEscape : Component {
    void Update() override {
        Engine& e = Object().GetScene().GetEngine();
        if (e.GetInput().GetKeyDown(KeyCode::Escape)) e.Quit();
    }
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: ui-viewer TEMPLATE.json [--data DIR] [--size WxH] [--frames N] [--screenshot FILE.bmp]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string templatePath = argv[1];
    std::string data = "data";
    std::string screenshot;
    int width = 540, height = 960;
    long frames = -1;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
                width > 8192 || height > 8192)
                return Usage();
        } else if (a == "--frames" && hasValue) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else {
            return Usage();
        }
    }
    SdlOptions so;
    so.title = "Oudiro - " + templatePath;
    so.width = width;
    so.height = height;
    so.captureFrames = !screenshot.empty();
    auto platform = std::make_unique<SdlPlatform>(so);
    SdlPlatform* sdl = platform.get();
    EngineOptions options;
    options.platform = std::move(platform);
    options.clock = std::make_unique<RealClock>(60);
    options.resourceFolder = data;
    Engine engine(std::move(options));
    // Templates of scenes and popups name the view framework's and the text components.
    Loomwork::RegisterViewTypes();
    RegisterTranslationTypes(TypeRegistry::Instance());
    LocalizationManager::LoadTermTables(data + "/localization");

    EngineObject* root = engine.Templates().Instantiate(templatePath);
    if (!root) {
        std::fprintf(stderr, "ui-viewer: %s could not be read from %s\n", templatePath.c_str(), data.c_str());
        return 1;
    }
    if (!root->GetComponentInParent<Canvas>()) {
        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        root->SetParent(&canvas, false);
    }
    root->SetActive(true);
    engine.GetScene().CreateObject("Viewer").AddComponent<QuitOnEscape>();
    std::printf("ui-viewer: %s on the %s renderer\n", templatePath.c_str(), sdl->RendererName().c_str());
    for (long n = 0; !engine.QuitRequested() && (frames < 0 || n < frames); ++n) engine.Tick();
    if (!screenshot.empty() && !sdl->SaveScreenshot(screenshot)) {
        std::fprintf(stderr, "ui-viewer: the screenshot could not be written\n");
        return 1;
    }
    return 0;
}
