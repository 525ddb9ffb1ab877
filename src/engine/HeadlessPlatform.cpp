#include "engine/HeadlessPlatform.h"

#include <csignal>

#include "engine/Engine.h"
#include "engine/ResourceLibrary.h"

namespace oudiro {

namespace {
volatile std::sig_atomic_t terminationRequested = 0;
extern "C" void OnTerminationSignal(int) {
    terminationRequested = 1;
}
}  // namespace

std::optional<AudioClip> HeadlessAudio::LoadClip(const std::string& path) {
    return ReadWaveFile(path);
}

std::uint64_t HeadlessAudio::Play(const AudioClip& clip, float volume, bool loop, double at) {
    return PlayAtPitch(clip, volume, loop, at, 1);
}

std::uint64_t HeadlessAudio::PlayAtPitch(const AudioClip& clip, float volume, bool loop, double at,
                                         float pitch) {
    records.push_back({clip.name, volume, at, loop, pitch});
    return ++nextVoice;
}

void HeadlessAudio::SetVolume(std::uint64_t, float) {}

void HeadlessAudio::Stop(std::uint64_t) {
    ++stops;
}

HeadlessPlatform::HeadlessPlatform(bool quitOnTerminationSignals) : handlesSignals(quitOnTerminationSignals) {
    if (!handlesSignals) return;
    terminationRequested = 0;
    previousInt = std::signal(SIGINT, OnTerminationSignal);
    previousTerm = std::signal(SIGTERM, OnTerminationSignal);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (!handlesSignals) return;
    std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
}

void HeadlessPlatform::Tap(Vector2 at) {
    Inject({InputEventType::PointerDown, at, 0, KeyCode::None});
    Inject({InputEventType::PointerUp, at, 0, KeyCode::None});
}

void HeadlessPlatform::Drag(Vector2 from, Vector2 to, int steps) {
    Inject({InputEventType::PointerDown, from, 0, KeyCode::None});
    for (int i = 1; i <= steps; ++i)
        Inject({InputEventType::PointerMove,
                Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), 0,
                KeyCode::None});
    Inject({InputEventType::PointerUp, to, 0, KeyCode::None});
}

void HeadlessPlatform::PressKey(KeyCode key, std::uint8_t mods) {
    Inject({InputEventType::KeyDown, {}, 0, key, mods});
    Inject({InputEventType::KeyUp, {}, 0, key, mods});
}

void HeadlessPlatform::TypeText(const std::string& utf8) {
    InputEvent e{InputEventType::TextInput};
    e.text = utf8;
    Inject(e);
}

void HeadlessPlatform::Compose(const std::string& utf8, int cursor) {
    InputEvent e{InputEventType::TextEditing};
    e.text = utf8;
    e.editStart = cursor;
    Inject(e);
}

void HeadlessPlatform::Hover(Vector2 at, int pointerId) {
    Inject({InputEventType::PointerMove, at, pointerId});
}

void HeadlessPlatform::Wheel(Vector2 at, Vector2 lines) {
    InputEvent e{InputEventType::Wheel, at};
    e.scroll = lines;
    Inject(e);
}

void HeadlessPlatform::DropFile(const std::string& path) {
    InputEvent e{InputEventType::FileDrop};
    e.text = path;
    Inject(e);
}

void HeadlessPlatform::Finger(InputEventType type, int fingerId, Vector2 at) {
    InputEvent e{type, at, fingerId};
    e.touch = true;
    Inject(e);
}

void HeadlessPlatform::Deliver(Engine& engine) {
    undelivered = false;
    for (const InputEvent& e : injected) engine.GetInput().Queue(e);
    injected.clear();
    for (bool p : pauses) engine.SetPaused(p);
    pauses.clear();
    if (quitInjected) {
        quitInjected = false;
        engine.Quit();
    }
    if (handlesSignals && terminationRequested) {
        terminationRequested = 0;
        engine.Quit();
    }
}

}  // namespace oudiro
