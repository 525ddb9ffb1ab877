#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/IPlatform.h"
#include "engine/Input.h"

namespace oudiro {

// One sound the headless backend was asked to play.
struct AudioRecord {
    std::string clip;
    float volume = 0;
    double time = 0;
    bool loop = false;
    float pitch = 1;
    friend bool operator==(const AudioRecord&, const AudioRecord&) = default;
};

// Sound that is recorded instead of played: every Play as (clip, volume, time, loop, pitch), volume
// changes and stops. WAVE files are decoded, so clip lengths and spectra are real.
class HeadlessAudio final : public IAudioBackend {
public:
    std::optional<AudioClip> LoadClip(const std::string& path) override;
    std::uint64_t Play(const AudioClip& clip, float volume, bool loop, double at) override;
    std::uint64_t PlayAtPitch(const AudioClip& clip, float volume, bool loop, double at,
                              float pitch) override;
    void SetVolume(std::uint64_t voice, float volume) override;
    void Stop(std::uint64_t voice) override;

    const std::vector<AudioRecord>& Records() const { return records; }
    void ClearRecords() { records.clear(); }
    std::size_t StopCount() const { return stops; }

private:
    std::vector<AudioRecord> records;
    std::uint64_t nextVoice = 0;
    std::size_t stops = 0;
};

// No window: a virtual screen whose size tests set, input injected by tests, frames kept as draw
// lists when asked for, and the recording audio backend. It is the reference backend: every
// test runs on it. Optionally turns SIGINT and SIGTERM into the engine's quit, so a server stops
// cleanly.
class HeadlessPlatform final : public IPlatform {
public:
    explicit HeadlessPlatform(bool quitOnTerminationSignals = false);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    std::string Name() const override { return "headless"; }
    void PollEvents(Engine& engine) override {
        // A test or server frame usually has nothing injected.
        if (undelivered || handlesSignals) Deliver(engine);
    }
    ScreenMetrics Screen() const override { return screen; }
    bool RendersFrames() const override { return renders; }
    void Present(const DrawList& frame) override { lastFrame = frame; }
    IAudioBackend& Audio() override { return audio; }

    void SetScreen(const ScreenMetrics& metrics) { screen = metrics; }
    void SetRendersFrames(bool value) { renders = value; }
    const DrawList& LastFrame() const { return lastFrame; }
    HeadlessAudio& Recorder() { return audio; }

    // Delivered at the start of the next frame, in order.
    void Inject(const InputEvent& e) {
        injected.push_back(e);
        undelivered = true;
    }
    void Tap(Vector2 at);
    void Drag(Vector2 from, Vector2 to, int steps = 4);
    void PressKey(KeyCode key, std::uint8_t mods = ModNone);
    // Text as the platform's text events bring it (one event per call), and an input method's
    // composition.
    void TypeText(const std::string& utf8);
    void Compose(const std::string& utf8, int cursor);
    void Hover(Vector2 at, int pointerId = 0);
    void Wheel(Vector2 at, Vector2 lines);
    void DropFile(const std::string& path);
    void Finger(InputEventType type, int fingerId, Vector2 at);

    void StartTextInput() override { textInput = true; }
    void StopTextInput() override { textInput = false; }
    bool IsTextInputActive() const override { return textInput; }
    void SetTextInputRect(const Rect& rect) override { textInputRect = rect; }
    const Rect& TextInputRect() const { return textInputRect; }
    // The clipboard lives in memory.
    std::string GetClipboardText() override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    const std::vector<std::string>& OpenedUrls() const { return opened; }
    // The pointer moved to `at` with no press held (a mouse hovering).
    void MovePointer(Vector2 at) { Hover(at); }
    void InjectPause(bool paused) {
        pauses.push_back(paused);
        undelivered = true;
    }
    void InjectQuit() {
        quitInjected = true;
        undelivered = true;
    }

protected:
    bool OpenCheckedUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

private:
    void Deliver(Engine& engine);

    bool textInput = false;
    Rect textInputRect{};
    std::string clipboard;
    std::vector<std::string> opened;
    bool handlesSignals;
    void (*previousInt)(int) = nullptr;
    void (*previousTerm)(int) = nullptr;
    ScreenMetrics screen;
    bool renders = false;
    DrawList lastFrame;
    HeadlessAudio audio;
    std::vector<InputEvent> injected;
    std::vector<bool> pauses;
    bool quitInjected = false;
    bool undelivered = false;  // something injected since the last delivery
};

}  // namespace oudiro
