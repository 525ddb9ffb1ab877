#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/IClock.h"
#include "engine/IPlatform.h"
#include "engine/Input.h"
#include "engine/PlayerSettings.h"
#include "engine/ResourceLibrary.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class HeadlessPlatform;

struct EngineOptions {
    std::unique_ptr<IPlatform> platform;  // headless when empty
    std::unique_ptr<IClock> clock;        // a real clock at 60 frames per second when empty
    // The persistent data folder; when empty, $OUDIRO_DATA_DIR, else $XDG_DATA_HOME/oudiro,
    // else ~/.local/share/oudiro.
    std::optional<std::filesystem::path> dataFolder;
    // Where textures, atlases, sounds and templates are found by name; when empty,
    // $OUDIRO_RESOURCES, else "data" in the working folder.
    std::optional<std::filesystem::path> resourceFolder;
    // The generated art and sound, searched after the resource folder; when empty, $OUDIRO_ASSETS,
    // else the folder the build generates them in.
    std::optional<std::filesystem::path> assetsFolder;
};

// Our stand-in for the game engine: one scene, the frame loop and clock, engine routines, input,
// tweens, resources, the persistent data folder, the device identifier, player settings, and
// pause and quit. One engine runs at a time and is reached with Engine::Current(). Each Tick is
// one frame: platform events; taps and drags to their targets; every component's Start (once)
// and Update; the tweens; the engine routines; the objects destroyed during the frame are
// disabled, destroyed and released; layouts and dirty text meshes; and, when the platform draws,
// the frame is built and presented.
//
//   Engine engine({.clock = std::make_unique<VirtualClock>(0.1)});
//   engine.StepFrames(10);  // game time is now 1.0
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The running engine; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* TryCurrent() { return current; }
    // The running engine's Id(), 0 when there is none.
    static std::uint64_t CurrentId() { return currentId; }
    // Unique per engine made in this process.
    std::uint64_t Id() const { return id; }

    void Tick();
    void StepFrames(int frames);
    // Ticks until the game time reaches `gameTime`.
    void RunUntil(double gameTime);
    // Ticks until Quit() is asked for; returns the exit code.
    int Run();

    double GameTime() const { return gameTime; }
    double DeltaTime() const { return deltaTime; }
    std::uint64_t FrameCount() const { return frameCount; }
    double RealTimeSinceStartup() const { return clock->Now(); }
    void SetTargetFrameRate(int framesPerSecond) { clock->SetTargetFrameRate(framesPerSecond); }
    int TargetFrameRate() const { return clock->TargetFrameRate(); }
    IClock& Clock() { return *clock; }
    IPlatform& Platform() { return *platform; }
    ScreenMetrics Screen() const { return platform->Screen(); }
    // Seconds without input before the device may dim; -1 never. A hint the platform reads.
    int SleepTimeout() const { return sleepTimeout; }
    void SetSleepTimeout(int seconds) { sleepTimeout = seconds; }
    Input& GetInput() { return input; }
    EventSystem& Events() { return eventSystem; }
    TweenRunner& Tweens() { return tweens; }
    ResourceLibrary& Resources() { return *resources; }
    TemplateLibrary& Templates() { return *templates; }
    // The frame last built for the platform (empty when it does not draw).
    const DrawList& LastDrawList() const { return drawList; }

    Scene& GetScene() { return *scene; }
    RoutineScheduler& Routines() { return routines; }

    // The persistent data folder, created when first asked for.
    std::string PersistentDataPath();
    void SetPersistentDataPath(const std::filesystem::path& folder);
    // Stable for this data folder: made once and kept in it.
    std::string DeviceUniqueIdentifier();
    PlayerSettings& Settings();

    // Raised with true when the application is paused and false when it resumes.
    Event<bool> OnPause;
    // Raised once when the application quits.
    Event<> OnQuit;
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    static std::filesystem::path DefaultDataFolder();
    // The resource search path every program uses: the resource folder, then the generated
    // assets folder, each as EngineOptions describes its default.
    static std::vector<std::filesystem::path> ResourceSearchPath(
        const std::optional<std::filesystem::path>& resourceFolder = std::nullopt,
        const std::optional<std::filesystem::path>& assetsFolder = std::nullopt);
    static constexpr const char* DeviceIdFileName = "device_id";

private:
    // The frame's passes after the routines: destroyed objects released, layouts, text meshes.
    [[gnu::noinline]] static void RunLatePasses(Scene& frameScene);

    static inline Engine* current = nullptr;
    // current's id, kept beside it: the frame clock compares it on every read.
    static inline std::uint64_t currentId = 0;

    std::uint64_t id;
    std::unique_ptr<IPlatform> platform;
    // The platform when it is the headless one (null otherwise): its per-frame calls are then
    // made directly and inline, not through the interface.
    HeadlessPlatform* headless = nullptr;
    std::unique_ptr<IClock> clock;
    std::filesystem::path dataFolder;
    bool dataFolderMade = false;
    std::optional<std::string> deviceId;
    std::unique_ptr<PlayerSettings> settings;
    RoutineScheduler routines;
    Input input;
    EventSystem eventSystem;
    TweenRunner tweens;
    std::unique_ptr<ResourceLibrary> resources;
    std::unique_ptr<TemplateLibrary> templates;
    DrawList drawList;
    int sleepTimeout = -1;
    std::unique_ptr<Scene> scene;
    double gameTime = 0;
    double deltaTime = 0;
    std::uint64_t frameCount = 0;
    bool ticking = false;
    bool paused = false;
    bool quitRequested = false;
};

}  // namespace oudiro
