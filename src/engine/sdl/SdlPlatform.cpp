#include "engine/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/ResourceLibrary.h"
#include "engine/ui/TextLayout.h"

namespace oudiro {

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        default:
            return KeyCode::None;
    }
}

// RGBA8888 rows, top first, as PNG (or BMP for a ".bmp" name). Written to a temporary name and
// renamed, so a reader never sees half a file.
bool WriteImage(const std::vector<std::uint32_t>& rgba, int width, int height, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(rgba.data()), width,
                                                        height, 32, width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    const std::string partial = path + ".partial";
    const bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    bool ok = (bmp ? SDL_SaveBMP(s, partial.c_str()) : IMG_SavePNG(s, partial.c_str())) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

std::string FindSystemFont(const std::string& name) {
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/noto/"})
        for (const char* ext : {".ttf", ".otf"}) {
            const std::filesystem::path p = std::filesystem::path(dir) / (name + ext);
            if (std::filesystem::exists(p)) return p.string();
        }
    return {};
}

}  // namespace

// --- audio ------------------------------------------------------------------------------------

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog::Warning(std::string("No audio device: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        EngineLog::Warning(std::string("The mixer could not open: ") + Mix_GetError());
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), 0);
    open = true;
}

SdlAudio::~SdlAudio() {
    if (open) {
        Mix_HaltChannel(-1);
        for (auto& [h, c] : chunks) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<AudioClip> SdlAudio::LoadClip(const std::string& path) {
    if (!open) return ReadWaveFile(path);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return std::nullopt;
    AudioClip clip;
    clip.frequency = frequency;
    clip.channels = channels;
    // The mixer holds signed 16-bit frames in its own channel count.
    const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::size_t frames = chunk->alen / (2u * static_cast<unsigned>(std::max(1, channels)));
    clip.samples.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += static_cast<float>(s[f * channels + c]) / 32768.0f;
        clip.samples[f] = sum / static_cast<float>(channels);
    }
    clip.length = static_cast<float>(frames) / static_cast<float>(frequency);
    clip.handle = ++nextHandle;
    chunks[clip.handle] = chunk;
    return clip;
}

std::uint64_t SdlAudio::Play(const AudioClip& clip, float volume, bool loop, double) {
    const std::uint64_t voice = ++nextVoice;
    auto it = chunks.find(clip.handle);
    if (!open || it == chunks.end()) return voice;
    const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoices.size()) return voice;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    voiceChannels[voice] = channel;
    channelVoices[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudio::SetVolume(std::uint64_t voice, float volume) {
    auto it = voiceChannels.find(voice);
    if (it == voiceChannels.end() || channelVoices[static_cast<std::size_t>(it->second)] != voice) return;
    Mix_Volume(it->second, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::Stop(std::uint64_t voice) {
    auto it = voiceChannels.find(voice);
    if (it == voiceChannels.end()) return;
    // The channel may have moved on to another voice since.
    if (channelVoices[static_cast<std::size_t>(it->second)] == voice) Mix_HaltChannel(it->second);
    voiceChannels.erase(it);
}

// --- platform ---------------------------------------------------------------------------------

SdlPlatform::SdlPlatform(SdlOptions o) : options(std::move(o)) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              options.width, options.height, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) throw std::runtime_error(std::string("No window: ") + SDL_GetError());
    if (!options.softwareRenderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("No renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    audio = std::make_unique<SdlAudio>();
}

SdlPlatform::~SdlPlatform() {
    audio.reset();
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    for (auto& [h, t] : textures) SDL_DestroyTexture(t);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name ? info.name : "";
}

ScreenMetrics SdlPlatform::Screen() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    ScreenMetrics s = ScreenMetrics::Of(w, h);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
    return s;
}

void SdlPlatform::PollEvents(Engine& engine) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const float sx = static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
    auto fromWindow = [&](float x, float y) { return Vector2{x * sx, static_cast<float>(ph) - y * sy}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (eventHook && eventHook(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                engine.Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine.SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    engine.SetPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                         e.window.event == SDL_WINDOWEVENT_SHOWN)
                    engine.SetPaused(false);
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    engine.Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                engine.GetInput().Queue(
                    {e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
                     fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0,
                     KeyCode::None});
                break;
            case SDL_MOUSEMOTION:
                if (!(e.motion.state & SDL_BUTTON_LMASK) || e.motion.which == SDL_TOUCH_MOUSEID) break;
                engine.GetInput().Queue(
                    {InputEventType::PointerMove,
                     fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0,
                     KeyCode::None});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const InputEventType t = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                         : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                                  : InputEventType::PointerMove;
                engine.GetInput().Queue(
                    {t,
                     {e.tfinger.x * static_cast<float>(pw), (1 - e.tfinger.y) * static_cast<float>(ph)},
                     static_cast<int>(e.tfinger.fingerId),
                     KeyCode::None});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None)
                    engine.GetInput().Queue(
                        {e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, {}, 0, k});
                break;
            default:
                break;
        }
    }
}

std::optional<Texture> SdlPlatform::LoadTexture(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return std::nullopt;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    Texture out{path, surface->w, surface->h, 0};
    SDL_FreeSurface(surface);
    if (!t) return std::nullopt;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    out.handle = ++nextTexture;
    textures[out.handle] = t;
    return out;
}

std::optional<Font> SdlPlatform::LoadFont(const std::string& name, const std::string& path) {
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) return std::nullopt;
    TTF_CloseFont(probe);
    fontPaths[name] = path;
    return Font{name, path, 0};
}

TTF_Font* SdlPlatform::FontAt(const std::string& name, int size, bool bold, bool italic) {
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    size = std::clamp(size, 1, 512);
    const auto key = std::make_tuple(name, size, style);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    std::string path;
    if (auto it = fontPaths.find(name); it != fontPaths.end()) path = it->second;
    if (path.empty()) path = FindSystemFont(name);
    if (path.empty()) path = FindSystemFont("DejaVuSans");
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (f) TTF_SetFontStyle(f, style);
    fonts[key] = f;
    return f;
}

Vector2 SdlPlatform::MeasureText(const Font* font, const std::string& utf8, float fontSize) {
    TTF_Font* f =
        FontAt(font ? font->name : "DejaVuSans", static_cast<int>(std::lround(fontSize)), false, false);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return IPlatform::MeasureText(font, utf8, fontSize);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlPlatform::DrawText(const DrawCommand& c) {
    // Lines are broken, ordered and placed as every backend lays text out; here they are drawn.
    // A rendered stretch can be a pixel wider than measured (overhangs), so each line is placed
    // again by its pieces' rendered widths.
    const TextLayout layout = LayOutText(c, *this);
    const float top = static_cast<float>(pixelHeight) - c.rect.yMax();  // window rows
    const int column = static_cast<int>(c.alignment) % 3;
    struct Drawn {
        SDL_Texture* texture = nullptr;  // owned
        const Sprite* sprite = nullptr;
        float w = 0, h = 0;
    };
    for (const TextLayoutLine& line : layout.lines) {
        std::vector<Drawn> drawn;
        float width = 0;
        for (const TextLayoutPiece& p : line.pieces) {
            Drawn d{nullptr, p.sprite, p.width, p.height};
            if (!p.isSprite) {
                const TextRun& run = c.runs[p.run];
                TTF_Font* f = FontAt(c.font, p.size, run.bold, run.italic);
                SDL_Surface* surface =
                    f && !p.text.empty()
                        ? TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255})
                        : nullptr;
                if (surface) {
                    const Color col =
                        run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * c.color.a}
                                     : c.color;
                    d.texture = SDL_CreateTextureFromSurface(renderer, surface);
                    if (d.texture) {
                        SDL_SetTextureColorMod(d.texture, Byte(col.r), Byte(col.g), Byte(col.b));
                        SDL_SetTextureAlphaMod(d.texture, Byte(col.a));
                    }
                    d.w = static_cast<float>(surface->w);
                    d.h = static_cast<float>(surface->h);
                    SDL_FreeSurface(surface);
                }
            }
            width += d.w;
            drawn.push_back(d);
        }
        float x = c.rect.x + (column == 0   ? 0
                              : column == 1 ? (c.rect.width - width) / 2
                                            : c.rect.width - width);
        for (const Drawn& d : drawn) {
            const SDL_FRect dst{x, top + line.top + line.height - d.h, d.w, d.h};
            if (d.texture) {
                SDL_RenderCopyF(renderer, d.texture, nullptr, &dst);
                SDL_DestroyTexture(d.texture);
            } else if (d.sprite) {
                DrawSprite(*d.sprite, Color{1, 1, 1, c.color.a}, dst);
            }
            x += d.w;
        }
    }
}

Vector2 SdlPlatform::MeasureRun(const std::string& font, const std::string& utf8, float fontSize, bool bold,
                                bool italic) {
    TTF_Font* f = FontAt(font, static_cast<int>(std::lround(fontSize)), bold, italic);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0)
        return IPlatform::MeasureRun(font, utf8, fontSize, bold, italic);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlPlatform::DrawSprite(const Sprite& sprite, const Color& color, const SDL_FRect& dst) {
    const Texture* tex = sprite.texture;
    auto it = tex ? textures.find(tex->handle) : textures.end();
    if (it == textures.end()) return;
    const SDL_Rect src{static_cast<int>(sprite.rect.x),
                       static_cast<int>(static_cast<float>(tex->height) - sprite.rect.yMax()),
                       static_cast<int>(sprite.rect.width), static_cast<int>(sprite.rect.height)};
    SDL_SetTextureColorMod(it->second, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(it->second, Byte(color.a));
    SDL_RenderCopyF(renderer, it->second, &src, &dst);
}

void SdlPlatform::Present(const DrawList& frame) {
    SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
    SDL_SetRenderDrawColor(renderer, Byte(frame.clearColor.r), Byte(frame.clearColor.g),
                           Byte(frame.clearColor.b), Byte(frame.clearColor.a));
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    const float h = static_cast<float>(pixelHeight);
    for (const DrawCommand& c : frame.commands) {
        if (c.clipped) {
            const SDL_Rect clip{
                static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(h - c.clip.yMax())),
                static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        const SDL_FRect dst{c.rect.x, h - c.rect.yMax(), c.rect.width, c.rect.height};
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b),
                                       Byte(c.color.a));
                SDL_RenderFillRectF(renderer, &dst);
                break;
            case DrawCommand::Kind::Sprite:
                if (c.sprite) DrawSprite(*c.sprite, c.color, dst);
                break;
            case DrawCommand::Kind::Text:
                DrawText(c);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (overlayHook) {
        overlayHook(renderer);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    if (!pendingScreenshot.empty()) {
        std::string path = std::move(pendingScreenshot);
        pendingScreenshot.clear();
        std::vector<std::uint32_t> shot(static_cast<std::size_t>(pixelWidth) *
                                        static_cast<std::size_t>(pixelHeight));
        bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, shot.data(),
                                       pixelWidth * 4) == 0;
        if (ok) ok = WriteImage(shot, pixelWidth, pixelHeight, path);
        if (!ok) EngineLog::Warning("The screenshot could not be written: " + path);
        if (onScreenshot) onScreenshot(ok ? path : std::string());
    }
    if (options.captureFrames) {
        pixels.assign(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight), 0);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), pixelWidth * 4);
    }
    SDL_RenderPresent(renderer);
}

std::uint32_t SdlPlatform::PixelAt(int x, int y) const {
    const int row = pixelHeight - 1 - y;
    if (x < 0 || row < 0 || x >= pixelWidth || row >= pixelHeight || pixels.empty()) return 0;
    return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(pixelWidth) +
                  static_cast<std::size_t>(x)];
}

}  // namespace oudiro

namespace oudiro {

bool SdlPlatform::SaveScreenshot(const std::string& path) const {
    if (pixels.empty()) return false;
    return WriteImage(pixels, pixelWidth, pixelHeight, path);
}

}  // namespace oudiro
