/*
 * Builds the one running engine, drives its frames and tears it down. The constructor registers
 * itself as current before making the resources, templates and scene, and the destructor withdraws
 * that after the objects are gone. Run, RunUntil and StepFrames all loop over Tick, which polls
 * the platform, advances time and then passes the one scene through input, updates, tweens,
 * routines, late passes and drawing. The data folder, device identifier and player settings are
 * set up on first request and forgotten together when the folder changes.
 */
#include "engine/Engine.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/EngineLog.h"
#include "engine/HeadlessPlatform.h"
#include "engine/RealClock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRenderer.h"

namespace oudiro {

namespace {
// Incremented before use, so the first engine gets 1 and 0 stays free to mean that none is
// running.
std::uint64_t nextEngineId = 0;

// Accepts just the form MakeDeviceId produces, 32 lowercase hex digits, so a truncated or edited
// file leads to a new identifier.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string MakeDeviceId() {
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string s;
    // Eight draws give four digits each, lowest four bits first: a draw ending in hex 12ab adds
    // "ba21".
    for (int i = 0; i < 8; ++i) {
        unsigned v = rd();
        for (int j = 0; j < 4; ++j) {
            s += digits[v & 15u];
            v >>= 4;
        }
    }
    return s;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : id(++nextEngineId),
      platform(options.platform ? std::move(options.platform) : std::make_unique<HeadlessPlatform>()),
      clock(options.clock ? std::move(options.clock) : std::make_unique<RealClock>(60)),
      dataFolder(options.dataFolder ? *options.dataFolder : DefaultDataFolder()) {
    // Throwing here leaves the running engine registered, because the destructor does not run for
    // an object whose constructor failed.
    if (current) throw std::logic_error("An engine is already running");
    headless = dynamic_cast<HeadlessPlatform*>(platform.get());
    current = this;
    currentId = id;
    resources = std::make_unique<ResourceLibrary>(
        *platform, ResourceSearchPath(options.resourceFolder, options.assetsFolder));
    templates = std::make_unique<TemplateLibrary>(*this);
    scene = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Routine frames may refer to objects, so they go first; then the objects; settings last.
    // The scene object itself stays until the members go, so late destructors can still reach it.
    tweens.KillAll();
    routines.DestroyAll();
    // OnDisable and OnDestroy hooks can start routines or tweens while the objects go, so both are
    // emptied again afterwards.
    scene->DestroyAll();
    routines.DestroyAll();
    tweens.KillAll();
    // Saved after the objects are destroyed, so settings changed by their last hooks are stored
    // too.
    if (settings && settings->HasUnsavedChanges()) settings->Save();
    current = nullptr;
    currentId = 0;
}

std::vector<std::filesystem::path> Engine::ResourceSearchPath(
    const std::optional<std::filesystem::path>& resourceFolder,
    const std::optional<std::filesystem::path>& assetsFolder) {
    std::filesystem::path data = "data";
    if (resourceFolder)
        data = *resourceFolder;
    else if (const char* env = std::getenv("OUDIRO_RESOURCES"); env && *env)
        data = env;
    std::filesystem::path assets;
    if (assetsFolder)
        assets = *assetsFolder;
    else if (const char* env = std::getenv("OUDIRO_ASSETS"); env && *env)
        assets = env;
#ifdef OUDIRO_GENERATED_ASSETS
    else
        assets = OUDIRO_GENERATED_ASSETS;
#endif
    std::vector<std::filesystem::path> path{data};
    // Paths are compared as written, without asking the file system: "data" is not listed twice,
    // but "data" and "./data" count as two folders.
    if (!assets.empty() && assets != data) path.push_back(assets);
    return path;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("No engine is running");
    return *current;
}

// A variable that is set but empty counts as unset, and the working folder is used when none of
// the three helps.
std::filesystem::path Engine::DefaultDataFolder() {
    if (const char* env = std::getenv("OUDIRO_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "oudiro";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "oudiro";
    }
    return std::filesystem::current_path() / "oudiro-data";
}

void Engine::Tick() {
    // A hook or routine that calls Tick, StepFrames or RunUntil would otherwise start a second
    // frame in the middle of this one.
    if (ticking) throw std::logic_error("Engine::Tick called from inside a frame");
    ticking = true;
    if (headless != nullptr)
        headless->PollEvents(*this);
    else
        platform->PollEvents(*this);
    deltaTime = clock->BeginFrame();
    // Time and frame number move before any component runs, so updates and routines of the first
    // frame see frame 1 and its time.
    gameTime += deltaTime;
    ++frameCount;
    input.BeginFrame();
    // The scene is made with the engine and never replaced: read once for the whole frame.
    Scene& frameScene = *scene;
    if (!input.FrameEvents().empty()) eventSystem.Process(frameScene, input.FrameEvents());
    // A press held when input went off must not end in a click once it is back on.
    if (!input.Enabled()) eventSystem.CancelPresses();
    frameScene.UpdateAll();
    tweens.Update(static_cast<float>(deltaTime));
    routines.StepAll(frameCount, gameTime);
    if (frameScene.HasLatePassWork()) RunLatePasses(frameScene);
    if (headless != nullptr ? headless->RendersFrames() : platform->RendersFrames()) {
        const ScreenMetrics s = platform->Screen();
        BuildDrawList(frameScene, s.width, s.height, drawList);
        platform->Present(drawList);
    }
    ticking = false;
}

void Engine::RunLatePasses(Scene& frameScene) {
    frameScene.CollectDestroyed();
    // Many frames get here only to release objects; with no layout or text component the walk over
    // the scene is skipped.
    if (frameScene.LayoutComponentCount() == 0 && frameScene.TextComponentCount() == 0) return;
    // One walk finds both kinds; the texts' list is taken before the layouts run, as a layout
    // never adds or removes components.
    static thread_local std::vector<Component*> lateLayouts, lateTexts;
    frameScene.CollectLatePassComponents(lateLayouts, lateTexts);
    if (!lateLayouts.empty()) ApplyLayouts(lateLayouts);
    if (!lateTexts.empty()) RebuildTextMeshes(lateTexts);
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

// Stops at the first frame that reaches the time, so with steps of 0.1 a target of 0.25 ends near
// 0.3. A time already reached runs no frame, and a quit request does not end the loop.
void Engine::RunUntil(double time) {
    while (gameTime < time) Tick();
}

// The request is looked at between frames, so a frame in which Quit is called still runs to its
// end.
int Engine::Run() {
    while (!quitRequested) Tick();
    return 0;
}

std::string Engine::PersistentDataPath() {
    if (!dataFolderMade) {
        std::error_code ec;
        std::filesystem::create_directories(dataFolder, ec);
        if (ec)
            EngineLog::Error("Data folder " + dataFolder.string() + " could not be created: " + ec.message());
        // Set even after a failure, so the creation is tried and its error logged once per folder;
        // the path is returned either way.
        dataFolderMade = true;
    }
    return dataFolder.string();
}

void Engine::SetPersistentDataPath(const std::filesystem::path& folder) {
    // Unsaved changes belong to the old folder and are written there before the cached settings
    // and identifier are dropped.
    if (settings && settings->HasUnsavedChanges()) settings->Save();
    settings.reset();
    deviceId.reset();
    dataFolder = folder;
    dataFolderMade = false;
}

std::string Engine::DeviceUniqueIdentifier() {
    if (deviceId) return *deviceId;
    const auto file = std::filesystem::path(PersistentDataPath()) / DeviceIdFileName;
    {
        std::ifstream in(file);
        std::string stored;
        if (in >> stored && IsDeviceId(stored)) return *(deviceId = stored);
    }
    std::string made = MakeDeviceId();
    std::ofstream out(file, std::ios::trunc);
    out << made << '\n';
    if (!out) EngineLog::Warning("Device identifier could not be stored in " + file.string());
    // Kept in memory even when storing failed, so the identifier stays the same until the data
    // folder is changed.
    return *(deviceId = made);
}

PlayerSettings& Engine::Settings() {
    if (!settings)
        settings = std::make_unique<PlayerSettings>(std::filesystem::path(PersistentDataPath()) /
                                                    PlayerSettings::FileName);
    return *settings;
}

void Engine::SetPaused(bool value) {
    if (paused == value) return;
    // Stored before the event, so a handler that asks IsPaused sees the new state.
    paused = value;
    OnPause.Invoke(value);
}

void Engine::Quit() {
    if (quitRequested) return;
    // Set before the event, so a handler calling Quit again returns at once. The save comes after
    // the handlers to include what they changed.
    quitRequested = true;
    OnQuit.Invoke();
    if (settings && settings->HasUnsavedChanges()) settings->Save();
}

}  // namespace oudiro
