#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/IPlatform.h"
#include "engine/ui/RichText.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Vertex;
union SDL_Event;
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
    // A pitched copy of the clip's chunk is resampled once per pitch (in hundredths) and kept.
    std::uint64_t PlayAtPitch(const AudioClip& clip, float volume, bool loop, double at,
                              float pitch) override;
    void SetVolume(std::uint64_t voice, float volume) override;
    void Stop(std::uint64_t voice) override;
    bool IsOpen() const { return open; }
    std::size_t PitchedCopies() const { return pitched.size(); }

private:
    struct PitchedChunk {
        std::vector<std::int16_t> frames;  // the mixer's format, interleaved
        Mix_Chunk* chunk = nullptr;
    };
    std::uint64_t PlayChunk(Mix_Chunk* chunk, float volume, bool loop);
    Mix_Chunk* PitchedCopy(std::uint64_t handle, Mix_Chunk* source, int hundredths);

    bool open = false;
    int frequency = 44100;
    int channels = 2;
    std::map<std::uint64_t, Mix_Chunk*> chunks;                     // by clip handle
    std::map<std::pair<std::uint64_t, int>, PitchedChunk> pitched;  // by clip handle and pitch
    std::map<std::uint64_t, int> voiceChannels;                     // voice -> mixer channel
    std::vector<std::uint64_t> channelVoices;                       // mixer channel -> voice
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
    Vector2 MeasureRun(const std::string& font, const std::string& utf8, float fontSize, bool bold,
                       bool italic) override;
    IAudioBackend& Audio() override { return *audio; }
    void StartTextInput() override;
    void StopTextInput() override;
    bool IsTextInputActive() const override;
    void SetTextInputRect(const Rect& rect) override;
    // The last rectangle handed to SDL, in window coordinates (origin top-left, y down).
    const Rect& LastTextInputRect() const { return textInputRect; }
    std::string GetClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    // RGBA of the last presented frame, row 0 at the top (with captureFrames).
    const std::vector<std::uint32_t>& LastPixels() const { return pixels; }
    // The pixel at screen point (x, y), y up as the engine counts.
    std::uint32_t PixelAt(int x, int y) const;
    std::string RendererName() const;
    // Writes the last captured frame, as PNG (or BMP for a ".bmp" name); false when nothing was
    // captured or it failed.
    bool SaveScreenshot(const std::string& path) const;
    // Writes the next presented frame as PNG, read from the renderer's output before it is shown
    // (with the overlay); works without captureFrames.
    bool RequestScreenshot(std::string path) override {
        pendingScreenshot = std::move(path);
        return true;
    }
    // Called with the path (empty when writing failed) once a requested screenshot is written.
    std::function<void(const std::string&)> onScreenshot;

    // Sees every SDL event before the engine does; an event it answers true for is consumed
    // (a developer GUI takes the events over its windows).
    void SetEventHook(std::function<bool(const SDL_Event&)> hook) { eventHook = std::move(hook); }
    // Draws after the scene on every presented frame, before the frame is shown (a developer
    // overlay).
    void SetOverlayHook(std::function<void(SDL_Renderer*)> hook) { overlayHook = std::move(hook); }
    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Window* Window() const { return window; }

    // Labels rasterised since the platform started (a label is rasterised again only when its
    // text, font, size, colour or box changes).
    std::uint64_t LabelRasterCount() const { return labelRasters; }

protected:
    bool OpenCheckedUrl(const std::string& url) override;

private:
    // A label drawn once into a texture of its own and reused while its inputs stay the same.
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        float padX = 0, padY = 0;  // the texture reaches this far beyond the label's box
        std::vector<TextRun> runs;
        std::vector<const Sprite*> runSprites;
        std::string font;
        float fontSize = 0, scale = 0, boxWidth = 0, boxHeight = 0;
        Color color{};
        int alignment = 0;
        bool rightToLeft = false, wrap = false;
        std::uint64_t lastFrame = 0;
    };
    // The grey-level and white (shape only) copies of a texture, made on first use.
    struct TextureVariants {
        SDL_Texture* grey = nullptr;
        SDL_Texture* white = nullptr;
    };

    TTF_Font* FontAt(const std::string& path, int size, bool bold, bool italic);
    void DrawText(const struct DrawCommand& c);
    void DrawLabel(const struct DrawCommand& c);
    void DrawSprite(const Sprite& sprite, const Color& color, const SDL_FRect& dst);
    void DrawShape(const struct DrawCommand& c, float screenHeight);
    SDL_Texture* TextureFor(const Texture& texture, bool greyscale, bool silhouette);
    void DropStaleLabels();

    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlAudio> audio;
    std::map<std::uint64_t, SDL_Texture*> textures;
    std::map<std::string, std::string> fontPaths;  // name -> file
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::uint64_t nextTexture = 0;
    std::map<std::uint64_t, std::string> texturePaths;  // handle -> file, for the variants
    std::map<std::uint64_t, TextureVariants> variants;
    std::map<std::pair<std::uint64_t, bool>, Label> labels;  // by (object, shape only)
    std::uint64_t frames = 0;
    std::uint64_t labelRasters = 0;
    std::vector<SDL_Vertex> geometry;  // reused between shapes
    std::vector<std::uint32_t> pixels;
    std::string pendingScreenshot;
    std::function<bool(const SDL_Event&)> eventHook;
    std::function<void(SDL_Renderer*)> overlayHook;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Rect textInputRect{};
};

}  // namespace oudiro
