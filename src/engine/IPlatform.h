#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ScreenMetrics.h"

namespace oudiro {

class Engine;

// Sound output under the engine. The engine keeps time and state of every voice itself; the
// backend only loads and plays, so the headless recorder and a real mixer behave alike for
// callers. `at` is the engine's game time when the voice starts.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Decodes a sound file; empty when it cannot be read.
    virtual std::optional<AudioClip> LoadClip(const std::string& path) = 0;
    // Starts a voice and returns its id (never 0).
    virtual std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double at) = 0;
    // The same at a pitch: 2 plays an octave up in half the time, 0.5 an octave down in twice the
    // time. A backend without resampling plays the clip as recorded.
    virtual std::uint64_t PlayAtPitch(const AudioClip& clip, float volume, bool loop, double at,
                                      float pitch) {
        (void)pitch;
        return Play(clip, volume, loop, at);
    }
    virtual void SetVolume(std::uint64_t voice, float volume) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
};

// The platform under the engine: events, screen, drawing, sound and resource decoding. Chosen
// once when the engine starts: the headless one for the server, tests and tools (the reference
// every test runs), a windowed one for players. Game code cannot tell them apart.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual std::string Name() const = 0;
    // Called at the start of every frame to take in the platform's events: input goes to
    // engine.GetInput().Queue, window events to SetPaused and Quit.
    virtual void PollEvents(Engine& engine) = 0;

    virtual ScreenMetrics Screen() const { return {}; }
    // Whether the engine should build a draw list each frame and Present it.
    virtual bool RendersFrames() const { return false; }
    virtual void Present(const DrawList&) {}

    // Reads a picture's size (and uploads it, for a real backend); empty when it cannot be read.
    virtual std::optional<Texture> LoadTexture(const std::string& path);
    virtual std::optional<Font> LoadFont(const std::string& name, const std::string& path) {
        return Font{name, path, 0};
    }
    // The size a line of text takes; the headless estimate is half the font size per character.
    virtual Vector2 MeasureText(const Font* font, const std::string& utf8, float fontSize);
    // The size of a stretch of one style, as text layout measures it; the headless estimate is
    // MeasureText's.
    virtual Vector2 MeasureRun(const std::string& font, const std::string& utf8, float fontSize, bool bold,
                               bool italic);
    virtual IAudioBackend& Audio() = 0;

    // An input field took or lost the focus: the platform's on-screen keyboard and text events.
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}
    virtual bool IsTextInputActive() const { return false; }
    // Where the focused field is (screen pixels, origin bottom-left), so that the platform puts a
    // composition window or candidate list beside it.
    virtual void SetTextInputRect(const Rect&) {}
    virtual std::string GetClipboardText() { return {}; }
    virtual void SetClipboardText(const std::string&) {}
    // Asks for the next presented frame to be written as a PNG at the path; false when this
    // platform draws no frames.
    virtual bool RequestScreenshot(std::string) { return false; }

    // Opens an http, https or mailto address with the desktop's opener; anything else is refused
    // and logged. False when refused or the opener failed.
    bool OpenUrl(const std::string& url);
    // Whether an address is one OpenUrl passes on.
    static bool IsOpenableUrl(const std::string& url);

protected:
    virtual bool OpenCheckedUrl(const std::string&) { return false; }
};

}  // namespace oudiro
