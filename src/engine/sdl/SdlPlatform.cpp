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

namespace oudiro {

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

KeyCode KeyOf(SDL_Keycode k) {
    // Printable keys share their character's code with SDL.
    if (k > 32 && k < 127) return static_cast<KeyCode>(k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k);
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

std::uint8_t ModsOf(Uint16 m) {
    return static_cast<std::uint8_t>(((m & KMOD_SHIFT) ? ModShift : 0) | ((m & KMOD_CTRL) ? ModCtrl : 0) |
                                     ((m & KMOD_ALT) ? ModAlt : 0));
}

std::string FindSystemFont(const std::string& name) {
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/noto/"})
        for (const char* ext : {".ttf", ".otf"}) {
            const std::filesystem::path p = std::filesystem::path(dir) / (name + ext);
            if (std::filesystem::exists(p)) return p.string();
        }
    return {};
}

// Whether a code point stays attached to the one before it when a line is reversed: combining
// marks (Arabic vowels included), joiners, variation selectors and skin-tone modifiers.
bool Attaches(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0610 && cp <= 0x061A) ||
           (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06ED) || cp == 0x200D ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x20E3 ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

// The UTF-8 text with its characters in reverse order, each kept with the marks that follow it
// (and a character after a joiner with the joined one).
std::string ReverseClusters(const std::string& text) {
    std::vector<std::string> clusters;
    bool joinNext = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string unit = text.substr(i, n);
        char32_t cp = lead < 0x80   ? lead
                      : lead < 0xE0 ? (lead & 0x1F)
                      : lead < 0xF0 ? (lead & 0x0F)
                                    : (lead & 0x07);
        for (std::size_t k = 1; k < unit.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(unit[k]) & 0x3F);
        if (!clusters.empty() && (joinNext || Attaches(cp)))
            clusters.back() += unit;
        else
            clusters.push_back(unit);
        joinNext = cp == 0x200D;
        i += n;
    }
    std::string out;
    out.reserve(text.size());
    for (auto it = clusters.rbegin(); it != clusters.rend(); ++it) out += *it;
    return out;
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
    // Text events come only while an input field has the focus.
    SDL_StopTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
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
                // Without the button held it is a hover.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                engine.GetInput().Queue(
                    {InputEventType::PointerMove,
                     fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0,
                     KeyCode::None});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                InputEvent w{InputEventType::Wheel,
                             fromWindow(static_cast<float>(mx), static_cast<float>(my))};
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                w.scroll = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
                engine.GetInput().Queue(w);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const InputEventType t = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                         : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                                  : InputEventType::PointerMove;
                InputEvent f{
                    t,
                    {e.tfinger.x * static_cast<float>(pw), (1 - e.tfinger.y) * static_cast<float>(ph)},
                    static_cast<int>(e.tfinger.fingerId)};
                f.touch = true;
                engine.GetInput().Queue(f);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None)
                    engine.GetInput().Queue(
                        {e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                         {},
                         0,
                         k,
                         ModsOf(e.key.keysym.mod)});
                break;
            case SDL_TEXTINPUT: {
                InputEvent t{InputEventType::TextInput};
                t.text = e.text.text;
                engine.GetInput().Queue(t);
                break;
            }
            case SDL_TEXTEDITING: {
                InputEvent t{InputEventType::TextEditing};
                t.text = e.edit.text;
                t.editStart = e.edit.start;
                t.editLength = e.edit.length;
                engine.GetInput().Queue(t);
                break;
            }
            case SDL_DROPFILE:
                if (e.drop.file) {
                    InputEvent d{InputEventType::FileDrop};
                    d.text = e.drop.file;
                    SDL_free(e.drop.file);
                    engine.GetInput().Queue(d);
                }
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::StartTextInput() {
    SDL_StartTextInput();
}

void SdlPlatform::StopTextInput() {
    SDL_StopTextInput();
}

bool SdlPlatform::IsTextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

std::string SdlPlatform::GetClipboardText() {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SdlPlatform::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

bool SdlPlatform::OpenCheckedUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    EngineLog::Warning(std::string("The address could not be opened: ") + SDL_GetError());
    return false;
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
    // One stretch of a line before layout: part of a text run, or an inline sprite.
    struct Item {
        const TextRun* run = nullptr;
        std::string text;
        const Sprite* sprite = nullptr;
    };
    std::vector<std::vector<Item>> logical(1);
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const TextRun& run = c.runs[i];
        if (run.isSprite) {
            logical.back().push_back({&run, {}, i < c.runSprites.size() ? c.runSprites[i] : nullptr});
            continue;
        }
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = run.text.find('\n', start);
            logical.back().push_back(
                {&run, run.text.substr(start, nl == std::string::npos ? nl : nl - start)});
            if (nl == std::string::npos) break;
            logical.emplace_back();
            start = nl + 1;
        }
    }
    if (c.rightToLeft)
        for (auto& line : logical) {
            std::reverse(line.begin(), line.end());
            for (Item& item : line) item.text = ReverseClusters(item.text);
        }

    struct Piece {
        SDL_Texture* texture = nullptr;  // owned: a rendered stretch of text
        const Sprite* sprite = nullptr;
        int w = 0, h = 0;
    };
    std::vector<std::vector<Piece>> lines(1);
    int lineWidth = 0;
    auto newLine = [&] {
        lines.emplace_back();
        lineWidth = 0;
    };
    auto emit = [&](TTF_Font* f, const std::string& text, const Color& col) {
        if (text.empty()) return;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_SetTextureColorMod(t, Byte(col.r), Byte(col.g), Byte(col.b));
        SDL_SetTextureAlphaMod(t, Byte(col.a));
        lines.back().push_back({t, nullptr, s->w, s->h});
        lineWidth += s->w;
        SDL_FreeSurface(s);
    };
    // With wrapping, left-to-right text also breaks between words that would pass the right edge.
    // Right-to-left text is not wrapped here: its line breaks are the text helpers' to decide.
    const bool wrap = c.wrap && !c.rightToLeft && c.rect.width > 0;
    const int limit = static_cast<int>(c.rect.width);
    for (std::size_t l = 0; l < logical.size(); ++l) {
        if (l > 0) newLine();
        for (const Item& item : logical[l]) {
            const TextRun& run = *item.run;
            const int size = static_cast<int>(std::lround(run.size > 0 ? run.size * c.scale : c.fontSize));
            if (run.isSprite) {
                int w = size;
                if (item.sprite && item.sprite->rect.height > 0)
                    w = static_cast<int>(
                        std::lround(size * item.sprite->rect.width / item.sprite->rect.height));
                if (wrap && lineWidth > 0 && lineWidth + w > limit) newLine();
                // An unknown sprite keeps its room empty.
                lines.back().push_back({nullptr, item.sprite, w, size});
                lineWidth += w;
                continue;
            }
            TTF_Font* f = FontAt(c.font, size, run.bold, run.italic);
            if (!f) continue;
            const Color col = run.hasColor
                                  ? Color{run.color.r, run.color.g, run.color.b, run.color.a * c.color.a}
                                  : c.color;
            const std::string& part = item.text;
            if (!wrap) {
                emit(f, part, col);
                continue;
            }
            std::string segment;
            std::size_t at = 0;
            while (at < part.size()) {
                std::size_t end = part.find(' ', at);
                end = end == std::string::npos ? part.size() : end + 1;
                const std::string word = part.substr(at, end - at);
                int w = 0, h = 0;
                TTF_SizeUTF8(f, (segment + word).c_str(), &w, &h);
                if (lineWidth + w > limit && (lineWidth > 0 || !segment.empty())) {
                    emit(f, segment, col);
                    newLine();
                    segment.clear();
                }
                segment += word;
                at = end;
            }
            emit(f, segment, col);
        }
    }
    int totalHeight = 0;
    std::vector<int> widths, heights;
    for (const auto& line : lines) {
        int w = 0, h = static_cast<int>(std::lround(c.fontSize));
        for (const Piece& p : line) {
            w += p.w;
            h = std::max(h, p.h);
        }
        widths.push_back(w);
        heights.push_back(h);
        totalHeight += h;
    }
    const int column = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
    const float top = static_cast<float>(pixelHeight) - c.rect.yMax();  // window rows
    float y = top + (row == 0   ? 0
                     : row == 1 ? (c.rect.height - totalHeight) / 2
                                : c.rect.height - totalHeight);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = c.rect.x + (column == 0   ? 0
                              : column == 1 ? (c.rect.width - widths[i]) / 2
                                            : c.rect.width - widths[i]);
        for (const Piece& p : lines[i]) {
            const SDL_FRect dst{x, y + static_cast<float>(heights[i] - p.h), static_cast<float>(p.w),
                                static_cast<float>(p.h)};
            if (p.texture) {
                SDL_RenderCopyF(renderer, p.texture, nullptr, &dst);
                SDL_DestroyTexture(p.texture);
            } else if (p.sprite) {
                DrawSprite(*p.sprite, Color{1, 1, 1, c.color.a}, dst);
            }
            x += static_cast<float>(p.w);
        }
        y += static_cast<float>(heights[i]);
    }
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
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), pixelWidth, pixelHeight,
                                           32, pixelWidth * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    const bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace oudiro
