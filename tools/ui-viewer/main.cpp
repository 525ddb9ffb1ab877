// Opens one interface template in a window, for developers and for real-window tests:
//
//   ui-viewer ui/samples/SmallScene.json [--data DIR] [--assets DIR] [--size 540x960] [--frames N]
//             [--screenshot out.png] [--strict]
//
// The template path is found on the resource search path (the data folder, default "data", then
// the generated assets); a path to a template file elsewhere also opens, its folder searched
// first. A template without a canvas of its own is placed under a full-screen canvas. With
// --frames the viewer stops after that many frames and, with --screenshot, writes the last one.
// F12 or SIGUSR1 writes a screenshot at once (to the --screenshot path, else
// "ui-viewer-<frame>.png") and prints "ui-viewer: screenshot <path>". Faults in the template are
// printed; with --strict they make the exit code 3. Escape or closing the window quits.
#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/RealClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace oudiro;

namespace {

volatile std::sig_atomic_t screenshotAsked = 0;
extern "C" void OnScreenshotSignal(int) {
    screenshotAsked = 1;
}

struct QuitOnEscape : Component {
    void Update() override {
        Engine& e = Object().GetScene().GetEngine();
        if (e.GetInput().GetKeyDown(KeyCode::Escape)) e.Quit();
    }
};

// The viewer's own sample behaviour: a click on the button changes the label's text and the
// image's colour, and is printed ("ui-viewer: clicked"), so a test can see a click arrive.
struct ViewerClickSample : Component {
    WeakRef<Button> button;
    WeakRef<Text> label;
    WeakRef<Image> image;
    std::string clickedText = "Clicked";
    Color clickedColor{1, 1, 1, 1};
    ScopedSubscription subscription;

    void Start() override {
        if (Button* b = button.Get())
            subscription = b->onClick.Add([this] {
                if (Text* t = label.Get()) t->SetText(clickedText);
                if (Image* i = image.Get()) i->color = clickedColor;
                std::printf("ui-viewer: clicked\n");
            });
    }
};

void RegisterViewerTypes() {
    TypeRegistry::Instance()
        .Register<ViewerClickSample, Component>("oudiro.ViewerClickSample")
        .Field("button", &ViewerClickSample::button)
        .Field("label", &ViewerClickSample::label)
        .Field("image", &ViewerClickSample::image)
        .Field("clickedText", &ViewerClickSample::clickedText)
        .Field("clickedColor", &ViewerClickSample::clickedColor);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: ui-viewer TEMPLATE.json [--data DIR] [--assets DIR] [--size WxH] [--frames N] "
                 "[--screenshot FILE.png] [--strict]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a test reads the log as it comes
    std::string templatePath = argv[1];
    std::string data = "data";
    std::string assets;
    std::string screenshot;
    int width = 540, height = 960;
    long frames = -1;
    bool strict = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
                width > 8192 || height > 8192)
                return Usage();
        } else if (a == "--frames" && hasValue) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else if (a == "--strict") {
            strict = true;
        } else {
            return Usage();
        }
    }
    SdlOptions so;
    so.title = "Oudiro - " + templatePath;
    so.width = width;
    so.height = height;
    auto platform = std::make_unique<SdlPlatform>(so);
    SdlPlatform* sdl = platform.get();
    EngineOptions options;
    options.platform = std::move(platform);
    options.clock = std::make_unique<RealClock>(60);
    options.resourceFolder = data;
    if (!assets.empty()) options.assetsFolder = assets;
    Engine engine(std::move(options));
    RegisterAllScreenTypes();
    // Scenes that play (the table, the shuffle tester) seat computer players.
    static AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    RegisterViewerTypes();
    LocalizationManager::LoadTermTables(data + "/localization");

    // A template file outside the search path: its folder is searched first.
    if (!engine.Resources().Find(templatePath) && std::filesystem::is_regular_file(templatePath)) {
        const std::filesystem::path file = std::filesystem::absolute(templatePath);
        auto path = engine.Resources().SearchPath();
        path.insert(path.begin(), file.parent_path());
        engine.Resources().SetSearchPath(std::move(path));
        templatePath = file.filename().string();
    }
    EngineObject* root = engine.Templates().Instantiate(templatePath);
    const auto& reports = engine.Templates().Reports();
    for (const TemplateReport& r : reports) std::fprintf(stderr, "ui-viewer: %s\n", r.ToString().c_str());
    if (!root) {
        std::fprintf(stderr, "ui-viewer: %s could not be read from %s\n", templatePath.c_str(), data.c_str());
        return 1;
    }
    if (!root->GetComponentInParent<Canvas>()) {
        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        // Screens are authored for the client's canvas: 1080 wide, scaled to the window.
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        root->SetParent(&canvas, false);
    }
    root->SetActive(true);
    engine.GetScene().CreateObject("Viewer").AddComponent<QuitOnEscape>();

    bool screenshotFailed = false;
    sdl->onScreenshot = [&](const std::string& written) {
        if (written.empty()) {
            screenshotFailed = true;
            std::fprintf(stderr, "ui-viewer: the screenshot could not be written\n");
        } else {
            std::printf("ui-viewer: screenshot %s\n", written.c_str());
        }
    };
    auto requestScreenshot = [&] {
        sdl->RequestScreenshot(
            !screenshot.empty() ? screenshot : "ui-viewer-" + std::to_string(engine.FrameCount()) + ".png");
    };
    sdl->SetEventHook([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
            requestScreenshot();
            return true;
        }
        return false;
    });
    std::signal(SIGUSR1, OnScreenshotSignal);

    std::printf("ui-viewer: %s on the %s renderer\n", templatePath.c_str(), sdl->RendererName().c_str());
    for (long n = 0; !engine.QuitRequested() && (frames < 0 || n < frames); ++n) {
        if (screenshotAsked) {
            screenshotAsked = 0;
            requestScreenshot();
        }
        if (n + 1 == frames && !screenshot.empty()) requestScreenshot();
        engine.Tick();
    }
    if (screenshotFailed) return 1;
    if (strict && !reports.empty()) return 3;
    return 0;
}
