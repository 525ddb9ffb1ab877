#pragma once

// An engine in a real SDL window for the windowed tests: SDL's offscreen video and dummy audio
// drivers, a virtual clock of 60 frames a second and a data folder of its own (removed at the
// end). Input goes in as SDL events, the frame comes back as pixels (origin bottom-left).
//
//   WindowedEngine w;                      // 540 x 960, the default resource search path
//   w.Click({270, 480});
//   w.engine->Tick();
//   std::uint32_t px = w.At({270, 480});   // RGBA

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"

namespace oudiro {

struct WindowedEngine {
    int width, height;
    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;

    // Resources come from `resources` when given, otherwise from the engine's search path.
    explicit WindowedEngine(const std::filesystem::path& resources = {}, int windowWidth = 540,
                            int windowHeight = 960)
        : width(windowWidth), height(windowHeight) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-sdl-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"test", width, height, true, true});
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        if (!resources.empty()) o.resourceFolder = resources;
        engine = std::make_unique<Engine>(std::move(o));
    }
    ~WindowedEngine() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    WindowedEngine(const WindowedEngine&) = delete;
    WindowedEngine& operator=(const WindowedEngine&) = delete;

    std::uint32_t At(Vector2 p) const {
        return platform->PixelAt(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }

    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // A left click at `at` (screen pixels, y up).
    void Click(Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = height - static_cast<int>(at.y);  // window rows run downwards
        Push(e);
        e.type = SDL_MOUSEBUTTONUP;
        Push(e);
    }
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        Push(e);
    }
    // A key pressed and let go.
    void Key(SDL_Keycode k, Uint16 mods = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mods;
        Push(e);
        e.type = SDL_KEYUP;
        Push(e);
    }
};

}  // namespace oudiro
