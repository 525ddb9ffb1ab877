#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/IPlatform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct Mix_Chunk;
typedef struct _TTF_Font TTF_Font;

namespace oudiro {

struct SdlOptions {
    std::string title = "Oudiro";
    int width = 540;
    int height = 960;
    // Use the software renderer even where a hardware one exists (tests, benchmarks).
    bool softwareRenderer = false;
    // Keep a copy of every presented frame's pixels (tests).
    bool captureFrames = false;
};

// Sound through SDL2_mixer: clips decoded to the mixer's format (and kept as mono samples for
// the spectrum read), one mixer channel per voice.
class SdlAudio final : public IAudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::optional<AudioClip> LoadClip(const std::string& path) override;
    std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double at) override;
    void SetVolume(std::uint64_t voice, float volume) override;
    void Stop(std::uint64_t voice) override;
    bool IsOpen() const { return open; }

private:
    bool open = false;
    int frequency = 44100;
    int channels = 2;
    std::map<std::uint64_t, Mix_Chunk*> chunks;  // by clip handle
    std::map<std::uint64_t, int> voiceChannels;  // voice -> mixer channel
    std::vector<std::uint64_t> channelVoices;    // mixer channel -> voice
    std::uint64_t nextHandle = 0;
    std::uint64_t nextVoice = 0;
};

// A real window: SDL2 video with a hardware renderer where present (the software one otherwise),
// SDL2_image for PNG and SVG textures, SDL2_ttf for text, SDL2_mixer for sound. Window events
// become the engine's pause, resume and quit; mouse (hover and wheel too), touch, keys, text, compositions
// and dropped files become input (Escape and the Android back key both as Escape). Runs under SDL's offscreen
// video and dummy audio drivers.
class SdlPlatform final : public IPlatform {
public:
    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    std::string Name() const override { return "sdl"; }
    void PollEvents(Engine& engine) override;
    ScreenMetrics Screen() const override;
    bool RendersFrames() const override { return true; }
    void Present(const DrawList& frame) override;
    std::optional<Texture> LoadTexture(const std::string& path) override;
    std::optional<Font> LoadFont(const std::string& name, const std::string& path) override;
    Vector2 MeasureText(const Font* font, const std::string& utf8, float fontSize) override;
    IAudioBackend& Audio() override { return *audio; }
    void StartTextInput() override;
    void StopTextInput() override;
    bool IsTextInputActive() const override;
    std::string GetClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    // RGBA of the last presented frame, row 0 at the top (with captureFrames).
    const std::vector<std::uint32_t>& LastPixels() const { return pixels; }
    // The pixel at screen point (x, y), y up as the engine counts.
    std::uint32_t PixelAt(int x, int y) const;
    std::string RendererName() const;
    // Writes the last captured frame as a BMP file; false when nothing was captured or it failed.
    bool SaveScreenshot(const std::string& path) const;

protected:
    bool OpenCheckedUrl(const std::string& url) override;

private:
    TTF_Font* FontAt(const std::string& path, int size, bool bold, bool italic);
    void DrawText(const struct DrawCommand& c);
    void DrawSprite(const Sprite& sprite, const Color& color, const SDL_FRect& dst);

    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlAudio> audio;
    std::map<std::uint64_t, SDL_Texture*> textures;
    std::map<std::string, std::string> fontPaths;  // name -> file
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::uint64_t nextTexture = 0;
    std::vector<std::uint32_t> pixels;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

}  // namespace oudiro
