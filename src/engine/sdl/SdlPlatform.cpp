/*
 * Puts the engine on SDL2: it makes the window, renderer and mixer, turns SDL events into engine
 * input, and draws each frame's command list. PollEvents queues input in screen pixels with y up,
 * while Present walks the commands and passes shapes to DrawShape and text to DrawLabel, which
 * keeps rendered labels as textures between frames. Coordinates are flipped to SDL's y-down rows
 * at the point of drawing, using pixelHeight or the height passed in. Textures, fonts, chunks and
 * labels sit in maps owned here and are released in the destructors. SDL calls share renderer
 * state, so draws that change a blend mode put it back afterwards.
 */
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

// Clamps before scaling, so 1.7 gives 255 and -0.2 gives 0. Rounding is to nearest: 0.5 becomes
// 127.5 and then 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Tries the printable range first, then F1 to F12, then the table. Space (32) and Delete (127) lie
// just outside the printable test and are caught by the switch. A result of None makes PollEvents
// drop the key.
KeyCode KeyOf(SDL_Keycode k) {
    // Printable keys share their character's code with SDL.
    if (k > 32 && k < 127) return static_cast<KeyCode>(k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k);
    // Works by offset, so F1 to F12 must stay consecutive in KeyCode: F5 is four past SDLK_F1 and
    // becomes KeyCode::F1 + 4.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // The back key of a phone acts as Escape.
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

// RGBA8888 rows, top first, as PNG (or BMP for a ".bmp" name). Written to a temporary name and
// renamed, so a reader never sees half a file.
bool WriteImage(const std::vector<std::uint32_t>& rgba, int width, int height, const std::string& path) {
    // The surface borrows the caller's pixels and does not copy them, so rgba must outlive it. The
    // const_cast serves SDL's signature; saving only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(rgba.data()), width,
                                                        height, 32, width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    const std::string partial = path + ".partial";
    // The format is decided from the final name, because the name written to ends in ".partial".
    // The match is case-sensitive.
    const bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    bool ok = (bmp ? SDL_SaveBMP(s, partial.c_str()) : IMG_SavePNG(s, partial.c_str())) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    // The rename runs only after a complete write. The error_code overload reports failure through
    // ec and does not throw.
    if (ok) std::filesystem::rename(partial, path, ec);
    // A failed write or a failed rename leaves no partial file behind. The removal reuses ec,
    // whose new value no longer matters.
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

// Each KMOD mask covers the left and right key, so either Ctrl sets ModCtrl. Other modifiers, such
// as Caps Lock, are dropped.
std::uint8_t ModsOf(Uint16 m) {
    return static_cast<std::uint8_t>(((m & KMOD_SHIFT) ? ModShift : 0) | ((m & KMOD_CTRL) ? ModCtrl : 0) |
                                     ((m & KMOD_ALT) ? ModAlt : 0));
}

// The first existing file wins: the dejavu directory before noto, and .ttf before .otf within
// each. An empty string means nothing was found, which FontAt uses to go on to its next choice.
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
    // A missing device is not fatal. The early returns come before open is set; LoadClip then
    // reads the file by itself, and Play still hands out voice numbers but makes no sound.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog::Warning(std::string("No audio device: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        EngineLog::Warning(std::string("The mixer could not open: ") + Mix_GetError());
        return;
    }
    Uint16 format = 0;
    // Reads back what the mixer really runs at, which may differ from the request. LoadClip and
    // PitchedCopy use these values to split the raw bytes into frames.
    Mix_QuerySpec(&frequency, &format, &channels);
    // One slot for each channel the mixer granted, holding the voice that last started there. Zero
    // marks a channel that no voice has used yet.
    channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), 0);
    open = true;
}

SdlAudio::~SdlAudio() {
    if (open) {
        // Playback has to stop before the chunks are freed, or the mixer would read released
        // samples. The chunks in turn go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [h, c] : chunks) Mix_FreeChunk(c);
        // This frees only the chunk header: a chunk made from raw memory does not own its samples,
        // which go with the map entry.
        for (auto& [key, p] : pitched) Mix_FreeChunk(p.chunk);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<AudioClip> SdlAudio::LoadClip(const std::string& path) {
    // With no mixer the clip is still decoded, but it is not entered in chunks, so playing it is
    // silent.
    if (!open) return ReadWaveFile(path);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return std::nullopt;
    AudioClip clip;
    clip.frequency = frequency;
    clip.channels = channels;
    // The mixer holds signed 16-bit frames in its own channel count.
    const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    // alen counts bytes, and each sample takes two per channel: 4000 bytes in stereo are 1000
    // frames.
    const std::size_t frames = chunk->alen / (2u * static_cast<unsigned>(std::max(1, channels)));
    clip.samples.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        // Averages the channels into one value per frame, scaled to about -1 to 1. A left sample
        // of 16384 with a silent right gives (0.5 + 0) / 2 = 0.25.
        for (int c = 0; c < channels; ++c) sum += static_cast<float>(s[f * channels + c]) / 32768.0f;
        clip.samples[f] = sum / static_cast<float>(channels);
    }
    clip.length = static_cast<float>(frames) / static_cast<float>(frequency);
    // The handle links the clip to its chunk, which stays in the map, owned by this object, until
    // the destructor. Playing a clip means looking this handle up.
    clip.handle = ++nextHandle;
    chunks[clip.handle] = chunk;
    return clip;
}

// The unnamed time argument is ignored and the sound starts at once. An unknown handle or a closed
// mixer passes null on, so the caller still gets a voice number.
std::uint64_t SdlAudio::Play(const AudioClip& clip, float volume, bool loop, double) {
    auto it = chunks.find(clip.handle);
    return PlayChunk(open && it != chunks.end() ? it->second : nullptr, volume, loop);
}

std::uint64_t SdlAudio::PlayAtPitch(const AudioClip& clip, float volume, bool loop, double at, float pitch) {
    // Pitch is limited to 0.25 to 4 and rounded to hundredths, which gives an exact integer for
    // the cache key and bounds the number of copies per clip. A pitch of 1.256 becomes 126, and
    // 1.004 becomes 100, which plays the original chunk.
    const int hundredths = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100));
    auto it = chunks.find(clip.handle);
    if (hundredths == 100 || !open || it == chunks.end()) return Play(clip, volume, loop, at);
    return PlayChunk(PitchedCopy(clip.handle, it->second, hundredths), volume, loop);
}

// Linear interpolation between the source frames, channel by channel: a pitch of 2 keeps every
// second frame. Made once; the copy lives as long as the mixer.
Mix_Chunk* SdlAudio::PitchedCopy(std::uint64_t handle, Mix_Chunk* source, int hundredths) {
    const auto key = std::make_pair(handle, hundredths);
    if (auto found = pitched.find(key); found != pitched.end()) return found->second.chunk;
    const int ch = std::max(1, channels);
    const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
    const std::size_t inFrames = source->alen / (2u * static_cast<unsigned>(ch));
    const double step = hundredths / 100.0;
    // A higher pitch means fewer frames: 1000 frames at a step of 1.5 give 666. Rounding down
    // keeps every read position inside the source.
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(inFrames) / step));
    PitchedChunk copy;
    copy.frames.resize(outFrames * static_cast<std::size_t>(ch));
    for (std::size_t f = 0; f < outFrames; ++f) {
        // Output frame 1 at a step of 1.5 falls at 1.5, so i is 1, j is 2 and w is 0.5: the mean
        // of both frames. At the last source frame j is held at i, so nothing is read past the
        // end.
        const double pos = static_cast<double>(f) * step;
        const auto i = static_cast<std::size_t>(pos);
        const std::size_t j = std::min(i + 1, inFrames - 1);
        const double w = pos - static_cast<double>(i);
        for (int c = 0; c < ch; ++c) {
            const double a = in[i * ch + c], b = in[j * ch + c];
            copy.frames[f * ch + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * w));
        }
    }
    // The chunk points into copy.frames and does not take the samples over. The buffer therefore
    // must neither be resized nor freed while the chunk exists.
    copy.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.frames.data()),
                                   static_cast<Uint32>(copy.frames.size() * sizeof(std::int16_t)));
    // On failure the sound plays at its normal pitch. Nothing is cached, so the next call tries
    // again.
    if (!copy.chunk) return source;
    // The entry is moved, which keeps the sample buffer at the same address. A copy of the struct
    // would leave the chunk pointing into memory that is about to be freed.
    return pitched.emplace(key, std::move(copy)).first->second.chunk;
}

// Every call uses up a voice number, even when nothing can be heard, so callers need no special
// case for failure. SetVolume and Stop find no entry for such a voice and do nothing.
std::uint64_t SdlAudio::PlayChunk(Mix_Chunk* chunk, float volume, bool loop) {
    const std::uint64_t voice = ++nextVoice;
    if (!chunk) return voice;
    // Channel -1 asks for any free channel, and the result is negative when all are busy. A loop
    // count of -1 repeats without end, and 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoices.size()) return voice;
    // The volume can be set only now, as the channel was unknown before. It is set for each voice
    // because a channel keeps the volume of its last user.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    voiceChannels[voice] = channel;
    // Both directions are recorded. Overwriting the channel's slot is what marks the earlier voice
    // there as outdated.
    channelVoices[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudio::SetVolume(std::uint64_t voice, float volume) {
    auto it = voiceChannels.find(voice);
    // Acts only if the channel still belongs to this voice. If voice 5 ended on channel 2 and
    // voice 9 started there, the slot holds 9 and a late call for 5 leaves the new sound alone.
    if (it == voiceChannels.end() || channelVoices[static_cast<std::size_t>(it->second)] != voice) return;
    Mix_Volume(it->second, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::Stop(std::uint64_t voice) {
    auto it = voiceChannels.find(voice);
    if (it == voiceChannels.end()) return;
    // The channel may have moved on to another voice since.
    if (channelVoices[static_cast<std::size_t>(it->second)] == voice) Mix_HaltChannel(it->second);
    // The entry goes even when the channel has moved on, so a second Stop for the same voice does
    // nothing.
    voiceChannels.erase(it);
}

// --- platform ---------------------------------------------------------------------------------

SdlPlatform::SdlPlatform(SdlOptions o) : options(std::move(o)) {
    // Without video, a window or a renderer there is nothing to run, so these failures throw.
    // Missing sound is only logged, inside SdlAudio.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    // Keeps SDL from making mouse events out of touches. Fingers arrive as their own events in
    // PollEvents, and both together would press everything twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    // Hidden until the renderer is made: a GL renderer makes SDL destroy the window and create
    // another, and the first would flash on screen (and be found, then lost, by whoever looks).
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              options.width, options.height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) throw std::runtime_error(std::string("No window: ") + SDL_GetError());
    // A software renderer asked for presents its pixels itself, not through a GL texture (which
    // under the offscreen driver is a second software rasteriser on threads of its own).
    if (options.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!options.softwareRenderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Serves both as the requested software renderer and as the fallback when no accelerated one
    // can be made.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("No renderer: ") + SDL_GetError());
    SDL_ShowWindow(window);
    // Alpha blending is the resting state of the renderer. DrawShape returns to it after an opaque
    // or additive draw.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Text events come only while an input field has the focus.
    SDL_StopTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    audio = std::make_unique<SdlAudio>();
}

SdlPlatform::~SdlPlatform() {
    // The order matters: sound first, then fonts before TTF_Quit, and textures before the
    // renderer, since destroying a renderer frees its textures and would leave these pointers
    // dangling. The renderer goes before its window.
    audio.reset();
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    for (auto& [k, l] : labels)
        if (l.texture) SDL_DestroyTexture(l.texture);
    for (auto& [h, v] : variants) {
        // Each variant is made on demand, so either may be missing.
        if (v.grey) SDL_DestroyTexture(v.grey);
        if (v.white) SDL_DestroyTexture(v.white);
    }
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
    // The size is the renderer's output in real pixels, not the window's points, which are fewer
    // on a high-density display.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    ScreenMetrics s = ScreenMetrics::Of(w, h);
    float ddpi = 0;
    // The computed metrics keep their own dpi unless the display reports a positive one.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
    return s;
}

// Empties SDL's queue in one call. Mouse positions come in window points with y down and are
// queued as output pixels with y up.
void SdlPlatform::PollEvents(Engine& engine) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    // Pixels per window point. The lower bound of 1 avoids dividing by zero for a window without
    // size.
    const float sx = static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
    // With an 800x600 window and a 1600x1200 output, the mouse at (100, 50) becomes (200, 1200 -
    // 100) = (200, 1100).
    auto fromWindow = [&](float x, float y) { return Vector2{x * sx, static_cast<float>(ph) - y * sy}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The hook sees each event first; returning true keeps it from the engine altogether, quit
        // events included.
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
                // A window that cannot be seen pauses the engine, and showing or restoring it
                // resumes.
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
                // Only the left button acts as a pointer. Mouse events that SDL made from a touch
                // are skipped, because the finger cases below already handle that touch.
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
                // The scroll is queued at the current mouse position, read from SDL's mouse state.
                SDL_GetMouseState(&mx, &my);
                InputEvent w{InputEventType::Wheel,
                             fromWindow(static_cast<float>(mx), static_cast<float>(my))};
                // SDL marks reversed ("natural") scrolling as flipped. Undoing it gives the engine
                // one sign convention: a flipped preciseY of 1 is queued as -1.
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
                // Finger positions are fractions of the window, so they are scaled by the pixel
                // size directly and not through fromWindow. On a 1600x1200 output, (0.25, 0.25)
                // becomes (400, 900).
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
                // Keys without a KeyCode are dropped here. Repeats of a held key are queued as
                // further KeyDown events.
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
                    // SDL passes ownership of the file name to the receiver, so it is freed once
                    // the event's text has been set.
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

// This is the reverse of the conversion in PollEvents. With a 1600x1200 output in an 800x600
// window, a rect at (100, 200) of 300x40 has yMax 240 and becomes (50, 480) of 150x20.
void SdlPlatform::SetTextInputRect(const Rect& rect) {
    // Screen pixels (y up) to the window's points (y down), which differ on a high-density display.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    if (renderer) SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const float sx = static_cast<float>(std::max(1, ww)) / static_cast<float>(std::max(1, pw));
    const float sy = static_cast<float>(std::max(1, wh)) / static_cast<float>(std::max(1, ph));
    SDL_Rect r{static_cast<int>(std::lround(rect.x * sx)),
               static_cast<int>(std::lround((static_cast<float>(ph) - rect.yMax()) * sy)),
               static_cast<int>(std::lround(rect.width * sx)),
               static_cast<int>(std::lround(rect.height * sy))};
    // Keeps the rounded rect exactly as SDL receives it, in window points.
    textInputRect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                     static_cast<float>(r.h)};
    SDL_SetTextInputRect(&r);
}

bool SdlPlatform::IsTextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

std::string SdlPlatform::GetClipboardText() {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // The returned string belongs to the caller and must be released with SDL_free, after it has
    // been copied.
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
    // The size is taken before the surface is freed. The handle stays 0 until the GPU texture is
    // known to exist.
    Texture out{path, surface->w, surface->h, 0};
    SDL_FreeSurface(surface);
    if (!t) return std::nullopt;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    out.handle = ++nextTexture;
    textures[out.handle] = t;
    // The path is kept because TextureFor reads the file again to make grey and white variants.
    texturePaths[out.handle] = path;
    return out;
}

// Returns the texture to draw with, still owned by this object. Silhouette wins when both flags
// are set. Null means the handle is unknown; a variant that cannot be made falls back to the plain
// picture.
SDL_Texture* SdlPlatform::TextureFor(const Texture& texture, bool greyscale, bool silhouette) {
    auto base = textures.find(texture.handle);
    if (base == textures.end()) return nullptr;
    if (!greyscale && !silhouette) return base->second;
    TextureVariants& v = variants[texture.handle];
    // A reference into the cache entry, so assigning slot below stores the new texture. After a
    // failure it stays null and the next draw tries again.
    SDL_Texture*& slot = silhouette ? v.white : v.grey;
    if (slot) return slot;
    // Made once from the picture's file: the drawn texture cannot be read back.
    auto path = texturePaths.find(texture.handle);
    SDL_Surface* loaded = path == texturePaths.end() ? nullptr : IMG_Load(path->second.c_str());
    // RGBA32 fixes the byte order as red, green, blue, alpha on every machine, which the indexing
    // below relies on.
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) return base->second;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
        auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* px = row + x * 4;
            // A silhouette is plain white, so the colour modulation at draw time alone decides its
            // colour. Grey is a weighted sum: (200, 100, 50) gives 59.8 + 58.7 + 5.7 = 124.2,
            // stored as 124.
            Uint8 value = 255;
            if (!silhouette)
                value = static_cast<Uint8>(std::lround(0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]));
            // Alpha, the fourth byte, is left alone, so the picture keeps its shape.
            px[0] = px[1] = px[2] = value;
        }
    }
    SDL_UnlockSurface(s);
    slot = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (!slot) return base->second;
    SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    return slot;
}

std::optional<Font> SdlPlatform::LoadFont(const std::string& name, const std::string& path) {
    // Opened once only to prove that the file is a usable font. FontAt opens it again at the sizes
    // that are really needed.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) return std::nullopt;
    TTF_CloseFont(probe);
    fontPaths[name] = path;
    return Font{name, path, 0};
}

// Looks for a registered path first, then a system font of that name, then DejaVuSans. The result
// may be null, which callers must check; the font stays owned by the cache.
TTF_Font* SdlPlatform::FontAt(const std::string& name, int size, bool bold, bool italic) {
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    size = std::clamp(size, 1, 512);
    const auto key = std::make_tuple(name, size, style);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    std::string path;
    if (auto it = fontPaths.find(name); it != fontPaths.end()) path = it->second;
    if (path.empty()) path = FindSystemFont(name);
    if (path.empty()) path = FindSystemFont("DejaVuSans");
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    if (f) TTF_SetFontStyle(f, style);
    // Null is stored as well, so a font that cannot be opened is not searched for again on every
    // draw.
    fonts[key] = f;
    return f;
}

Vector2 SdlPlatform::MeasureText(const Font* font, const std::string& utf8, float fontSize) {
    TTF_Font* f =
        FontAt(font ? font->name : "DejaVuSans", static_cast<int>(std::lround(fontSize)), false, false);
    int w = 0, h = 0;
    // Without a usable font the base class supplies the measurement, so layout still gets a size.
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return IPlatform::MeasureText(font, utf8, fontSize);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlPlatform::DrawText(const DrawCommand& c) {
    // Lines are broken, ordered and placed as every backend lays text out; here they are drawn.
    // A rendered stretch can be a pixel wider than measured (overhangs), so each line is placed
    // again by its pieces' rendered widths.
    const TextLayout layout = LayOutText(c, *this);
    // pixelHeight must be the height of the current render target. DrawLabel swaps it for the
    // label texture's height around this call.
    const float top = static_cast<float>(pixelHeight) - c.rect.yMax();  // window rows
    // The alignment values run in rows of three, so the remainder is the column: 0 left, 1 centre,
    // 2 right. A value of 4 is centred.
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
            // Starts from the measured size. Sprites keep it, and so does text that fails to
            // render, so the pieces after it still land in place.
            Drawn d{nullptr, p.sprite, p.width, p.height};
            if (!p.isSprite) {
                const TextRun& run = c.runs[p.run];
                TTF_Font* f = FontAt(c.font, p.size, run.bold, run.italic);
                // Rendered in white, so the colour modulation below yields exactly the wanted
                // colour.
                SDL_Surface* surface =
                    f && !p.text.empty()
                        ? TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255})
                        : nullptr;
                if (surface) {
                    // A run's own colour still fades with the command: a run alpha of 0.5 under a
                    // command alpha of 0.5 gives 0.25.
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
        // For a 100 wide box and a 60 wide line the offset is 0, 20 or 40. A line wider than the
        // box gives a negative offset, so centred text spills evenly on both sides.
        float x = c.rect.x + (column == 0   ? 0
                              : column == 1 ? (c.rect.width - width) / 2
                                            : c.rect.width - width);
        for (const Drawn& d : drawn) {
            // Pieces share the bottom edge of their line: in a 30 high line, a 20 high piece
            // starts 10 lower than the line's top.
            const SDL_FRect dst{x, top + line.top + line.height - d.h, d.w, d.h};
            if (d.texture) {
                SDL_RenderCopyF(renderer, d.texture, nullptr, &dst);
                SDL_DestroyTexture(d.texture);
            } else if (d.sprite) {
                // Sprites inside text keep their own colours and take only the command's alpha.
                DrawSprite(*d.sprite, Color{1, 1, 1, c.color.a}, dst);
            }
            x += d.w;
        }
    }
}

Vector2 SdlPlatform::MeasureRun(const std::string& font, const std::string& utf8, float fontSize, bool bold,
                                bool italic) {
    // Rounds the size and picks the font in the same way as DrawText, so a measurement refers to
    // the very font that will be drawn.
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
    // Sprite rects count y from the bottom of the texture, SDL from the top. In a 256 high
    // texture, a rect at y 192 with height 64 has yMax 256 and starts at row 0.
    const SDL_Rect src{static_cast<int>(sprite.rect.x),
                       static_cast<int>(static_cast<float>(tex->height) - sprite.rect.yMax()),
                       static_cast<int>(sprite.rect.width), static_cast<int>(sprite.rect.height)};
    // The modulation stays on the shared texture afterwards, so every draw sets its own before
    // copying. The blend mode is not set here; this relies on DrawShape putting it back.
    SDL_SetTextureColorMod(it->second, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(it->second, Byte(color.a));
    SDL_RenderCopyF(renderer, it->second, &src, &dst);
}

// Takes the cheapest route that fits: a plain copy or fill for upright rectangles, a rotated copy
// for a turned picture, and triangles for the rest. The height h flips y-up positions into rows.
// For fills tex stays null.
void SdlPlatform::DrawShape(const DrawCommand& c, float h) {
    SDL_Texture* tex = nullptr;
    const Sprite* sprite = c.kind == DrawCommand::Kind::Sprite ? c.sprite : nullptr;
    if (c.kind == DrawCommand::Kind::Sprite) {
        if (!sprite || !sprite->texture) return;
        tex = TextureFor(*sprite->texture, c.greyscale, c.silhouette);
        if (!tex) return;
    }
    const SDL_BlendMode mode = c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (c.vertices.empty() && !c.transformed) {
        // The common case: an upright rectangle, copied or filled directly.
        const SDL_FRect dst{c.rect.x, h - c.rect.yMax(), c.rect.width, c.rect.height};
        if (tex) {
            const Texture* t = sprite->texture;
            const SDL_Rect src{static_cast<int>(sprite->rect.x),
                               static_cast<int>(static_cast<float>(t->height) - sprite->rect.yMax()),
                               static_cast<int>(sprite->rect.width), static_cast<int>(sprite->rect.height)};
            SDL_SetTextureBlendMode(tex, mode);
            SDL_SetTextureColorMod(tex, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
            SDL_SetTextureAlphaMod(tex, Byte(c.color.a));
            SDL_RenderCopyF(renderer, tex, &src, &dst);
            // The texture is shared with later draws, and DrawSprite expects normal blending.
            if (c.additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else {
            // An opaque fill replaces what is below: the same pixels, without blending each one.
            const bool opaque = !c.additive && Byte(c.color.a) == 255;
            SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : mode);
            SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b),
                                   Byte(c.color.a));
            SDL_RenderFillRectF(renderer, &dst);
            if (opaque || c.additive) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    if (c.vertices.empty() && tex && !c.additive) {
        // A turned or mirrored picture: one turned copy, which every renderer does well.
        const Vector2 e1 = c.quad[1] - c.quad[0], e2 = c.quad[3] - c.quad[0];
        const float w = e1.Magnitude(), hh = e2.Magnitude();
        const Vector2 centre = (c.quad[0] + c.quad[2]) * 0.5f;
        const double angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979323846;
        // A negative cross product means the corners run the other way round, so the picture is
        // mirrored. With e1 = (-10, 0) and e2 = (0, 5) it is -50 and the angle is 180: a vertical
        // flip turned by 180 degrees equals a left-right mirror.
        const bool flipped = e1.x * e2.y - e1.y * e2.x < 0;
        const Texture* t = sprite->texture;
        const SDL_Rect src{static_cast<int>(sprite->rect.x),
                           static_cast<int>(static_cast<float>(t->height) - sprite->rect.yMax()),
                           static_cast<int>(sprite->rect.width), static_cast<int>(sprite->rect.height)};
        // The unturned rectangle around the same centre; with a null pivot SDL turns it about its
        // middle.
        const SDL_FRect dst{centre.x - w / 2, h - centre.y - hh / 2, w, hh};
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
        SDL_SetTextureAlphaMod(tex, Byte(c.color.a));
        // The angle is negated because SDL turns clockwise on screen, while the quad's angle is
        // measured anticlockwise with y up.
        SDL_RenderCopyExF(renderer, tex, &src, &dst, -angle, nullptr,
                          flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    // Sliced, tiled, filled and shine shapes (and turned fills): triangles.
    const SDL_Color colour{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (tex) {
        const Texture* t = sprite->texture;
        const float tw = static_cast<float>(std::max(1, t->width)),
                    th = static_cast<float>(std::max(1, t->height));
        u0 = sprite->rect.x / tw;
        du = sprite->rect.width / tw;
        // For a 64 high sprite at y 0 in a 256 high texture, v0 is 1 and dv is -0.25, so uv.y runs
        // from row fraction 1 at the bottom to 0.75 at the top.
        v0 = (th - sprite->rect.y) / th;  // texture rows run downwards
        dv = -sprite->rect.height / th;
    }
    auto vertex = [&](Vector2 p, Vector2 uv) {
        return SDL_Vertex{{p.x, h - p.y}, colour, {u0 + uv.x * du, v0 + uv.y * dv}};
    };
    // The member buffer is reused, so its memory is kept from one shape to the next.
    std::vector<SDL_Vertex>& out = geometry;
    out.clear();
    if (c.vertices.empty()) {
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(vertex(c.quad[i], uv[i]));
    } else {
        for (const DrawVertex& v : c.vertices) out.push_back(vertex(v.position, v.uv));
    }
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        // The tint travels in the vertices, so the texture's own modulation is set to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    SDL_RenderGeometry(renderer, tex, out.data(), static_cast<int>(out.size()), nullptr, 0);
    if (c.additive) {
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
}

// Renders the text into a cached texture only when something that shapes it has changed; Present
// then places that texture. The box position, rotation and alpha are not compared, so moving,
// turning or fading a label costs no new raster.
void SdlPlatform::DrawLabel(const DrawCommand& c) {
    Label& l = labels[{c.objectId, c.silhouette}];
    // Stamped even when nothing is redrawn, as this is what keeps DropStaleLabels from discarding
    // the label.
    l.lastFrame = frames;
    // Alpha is fixed at 1 here, and Present applies the real one. Silhouettes are rendered white,
    // so their colour too can change without a new raster.
    const Color rgb{c.silhouette ? 1 : c.color.r, c.silhouette ? 1 : c.color.g, c.silhouette ? 1 : c.color.b,
                    1};
    const bool same = l.texture && l.runs == c.runs && l.runSprites == c.runSprites && l.font == c.font &&
                      l.fontSize == c.fontSize && l.scale == c.scale && l.boxWidth == c.rect.width &&
                      l.boxHeight == c.rect.height && l.color == rgb &&
                      l.alignment == static_cast<int>(c.alignment) && l.rightToLeft == c.rightToLeft &&
                      l.wrap == c.wrap;
    if (!same) {
        // Room around the box for text that runs past it: a line that is not broken may pass
        // either side by its whole length, broken lines may run below.
        float length = 0;
        int breaks = 0;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            const TextRun& r = c.runs[i];
            const float size = r.size > 0 ? r.size * c.scale : c.fontSize;
            if (r.isSprite) {
                // A sprite's width is only estimated, at twice its size.
                length += size * 2;
                continue;
            }
            breaks += static_cast<int>(std::count(r.text.begin(), r.text.end(), '\n'));
            int w = 0, hgt = 0;
            if (TTF_Font* f = FontAt(c.font, static_cast<int>(std::lround(size)), r.bold, r.italic))
                TTF_SizeUTF8(f, r.text.c_str(), &w, &hgt);
            length += static_cast<float>(w);
        }
        const bool broken = c.wrap && c.rect.width > 0;
        const float padX = std::ceil(broken ? c.fontSize * 2 : std::max(c.fontSize, length));
        // An estimate of the line count. With text 500 long, a 200 wide box and no line breaks it
        // is 1 + 2.5 = 3.5. At font size 20 that needs 3.5 * 28 = 98, so a 40 high box gets padY =
        // max(40, 58) = 58.
        const float lines = static_cast<float>(breaks + 1) + (broken ? length / c.rect.width : 0);
        const float padY = std::ceil(std::max(c.fontSize * 2, lines * c.fontSize * 1.4f - c.rect.height));
        // The clamp keeps the texture between 1 and 4096 a side. In the example above the result
        // is 280 by 156.
        const int tw = std::clamp(static_cast<int>(std::ceil(c.rect.width + 2 * padX)), 1, 4096);
        const int th = std::clamp(static_cast<int>(std::ceil(c.rect.height + 2 * padY)), 1, 4096);
        // A texture of the right size is drawn over again; only a new size needs a new texture.
        if (l.texture && (l.width != tw || l.height != th)) {
            SDL_DestroyTexture(l.texture);
            l.texture = nullptr;
        }
        if (!l.texture)
            l.texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        // The comparison fields are stored only after this point, and a missing texture fails the
        // comparison, so the next frame tries again.
        if (!l.texture) return;
        SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        l.width = tw;
        l.height = th;
        l.padX = padX;
        l.padY = padY;
        l.runs = c.runs;
        l.runSprites = c.runSprites;
        l.font = c.font;
        l.fontSize = c.fontSize;
        l.scale = c.scale;
        l.boxWidth = c.rect.width;
        l.boxHeight = c.rect.height;
        l.color = rgb;
        l.alignment = static_cast<int>(c.alignment);
        l.rightToLeft = c.rightToLeft;
        l.wrap = c.wrap;
        DrawCommand local = c;
        // The box is moved to sit inside the padding, with no trace of its place on screen.
        local.rect = {padX, padY, c.rect.width, c.rect.height};
        local.color = rgb;
        if (c.silhouette)
            for (TextRun& r : local.runs) r.hasColor = false;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        const int screenHeight = pixelHeight;
        SDL_SetRenderTarget(renderer, l.texture);
        // Cleared to the text's own colour, fully clear, so blended edges keep that colour.
        SDL_SetRenderDrawColor(renderer, Byte(rgb.r), Byte(rgb.g), Byte(rgb.b), 0);
        SDL_RenderClear(renderer);
        // DrawText flips y by this member, so it must match the texture while drawing. It and the
        // render target are put back together before anything is drawn to the screen.
        pixelHeight = th;
        DrawText(local);
        pixelHeight = screenHeight;
        SDL_SetRenderTarget(renderer, previous);
        ++labelRasters;
    }
}

void SdlPlatform::DropStaleLabels() {
    // A label not drawn for a couple of seconds gives its texture back.
    for (auto it = labels.begin(); it != labels.end();) {
        // A label last drawn in frame 100 is kept through frame 220 and dropped in frame 221.
        if (it->second.lastFrame + 120 < frames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, so the iterator moves on only in the other branch.
            it = labels.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlPlatform::Present(const DrawList& frame) {
    // Counted before any label is drawn, so labels used now carry the current number when
    // DropStaleLabels compares them.
    ++frames;
    // Read again each frame, so a resized window is followed at once. DrawText and PixelAt depend
    // on these members too.
    SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
    SDL_SetRenderDrawColor(renderer, Byte(frame.clearColor.r), Byte(frame.clearColor.g),
                           Byte(frame.clearColor.b), Byte(frame.clearColor.a));
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    const float h = static_cast<float>(pixelHeight);
    bool clipping = false;
    Rect clipNow{};
    for (const DrawCommand& c : frame.commands) {
        // Labels are drawn into their own textures first, outside any clip.
        if (c.kind == DrawCommand::Kind::Text) {
            DrawLabel(c);
            if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
            // Forgetting the clip makes the test below set it again for the label's own copy to
            // the screen.
            clipping = false;
        }
        if (c.clipped) {
            // Neighbouring commands with the same clip leave SDL's clip rect untouched.
            if (!clipping || !(clipNow == c.clip)) {
                const SDL_Rect clip{
                    static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(h - c.clip.yMax())),
                    static_cast<int>(std::ceil(c.clip.width)), static_cast<int>(std::ceil(c.clip.height))};
                SDL_RenderSetClipRect(renderer, &clip);
                clipping = true;
                clipNow = c.clip;
            }
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
        }
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
            case DrawCommand::Kind::Sprite:
                DrawShape(c, h);
                break;
            case DrawCommand::Kind::Text: {
                auto it = labels.find({c.objectId, c.silhouette});
                // DrawLabel may have failed to get a texture, in which case the text is skipped
                // for this frame.
                if (it == labels.end() || !it->second.texture) break;
                const Label& l = it->second;
                // A silhouette's white raster takes its colour here. Other labels already hold
                // their colours and must not be tinted a second time.
                if (c.silhouette)
                    SDL_SetTextureColorMod(l.texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
                else
                    SDL_SetTextureColorMod(l.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(l.texture, Byte(c.color.a));
                // Moved back by the padding, so the box inside the texture falls on the command's
                // rect.
                const SDL_FRect dst{c.rect.x - l.padX, h - c.rect.yMax() - l.padY,
                                    static_cast<float>(l.width), static_cast<float>(l.height)};
                if (c.rotation == 0) {
                    SDL_RenderCopyF(renderer, l.texture, nullptr, &dst);
                } else {
                    // The pivot is the middle of the text box, given relative to dst. The sign is
                    // turned because SDL rotates clockwise.
                    const SDL_FPoint centre{l.padX + c.rect.width / 2, l.padY + c.rect.height / 2};
                    SDL_RenderCopyExF(renderer, l.texture, nullptr, &dst, -c.rotation, &centre,
                                      SDL_FLIP_NONE);
                }
                break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    DropStaleLabels();
    // The hook draws on top of the finished frame and may change the clip or blend mode, so both
    // are reset after it. It runs before the pixels are read, which puts the overlay into
    // screenshots.
    if (overlayHook) {
        overlayHook(renderer);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    if (!pendingScreenshot.empty()) {
        // The request is taken out and cleared before the callback runs, so the callback may ask
        // for another screenshot.
        std::string path = std::move(pendingScreenshot);
        pendingScreenshot.clear();
        std::vector<std::uint32_t> shot(static_cast<std::size_t>(pixelWidth) *
                                        static_cast<std::size_t>(pixelHeight));
        // The pixels must be read before SDL_RenderPresent, after which the contents of the back
        // buffer are undefined.
        bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, shot.data(),
                                       pixelWidth * 4) == 0;
        if (ok) ok = WriteImage(shot, pixelWidth, pixelHeight, path);
        if (!ok) EngineLog::Warning("The screenshot could not be written: " + path);
        // An empty string tells the listener that the screenshot failed.
        if (onScreenshot) onScreenshot(ok ? path : std::string());
    }
    if (options.captureFrames) {
        // Refilled on every frame; PixelAt and SaveScreenshot read from this copy.
        pixels.assign(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight), 0);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), pixelWidth * 4);
    }
    SDL_RenderPresent(renderer);
}

// Takes y up from the bottom: in a 600 high frame, y 0 is row 599. The value has red in the
// highest byte and alpha in the lowest, so opaque red is 0xFF0000FF. Outside the frame, or before
// any frame was captured, it is 0.
std::uint32_t SdlPlatform::PixelAt(int x, int y) const {
    const int row = pixelHeight - 1 - y;
    if (x < 0 || row < 0 || x >= pixelWidth || row >= pixelHeight || pixels.empty()) return 0;
    return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(pixelWidth) +
                  static_cast<std::size_t>(x)];
}

}  // namespace oudiro

namespace oudiro {

// Needs a frame captured by Present with captureFrames on; otherwise it returns false and writes
// nothing.
bool SdlPlatform::SaveScreenshot(const std::string& path) const {
    if (pixels.empty()) return false;
    return WriteImage(pixels, pixelWidth, pixelHeight, path);
}

}  // namespace oudiro
