#pragma once

#include <functional>

#include "cloud/ICloudService.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Liveness.h"

namespace oudiro {
class EngineObject;
class Text;

// Where the staging markers read the backend endpoint; the client sets it to its cloud service.
class StagingEndpoint {
public:
    static void SetCloud(ICloudService* cloud) { Cloud() = cloud; }
    static bool IsStaging() { return Cloud() && Cloud()->CurrentEndpoint() == APIEndpoint::Staging; }

private:
    static ICloudService*& Cloud() {
        static ICloudService* cloud = nullptr;
        return cloud;
    }
};

// Shows its root exactly while the backend endpoint is Staging, refreshed on every switch.
class StagingIndicator : public Component {
public:
    WeakRef<EngineObject> root;
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscription changed;
};

// Enables its text exactly while the backend endpoint is Staging, checked each frame.
class IsStagingText : public Component {
public:
    WeakRef<Text> isStagingText;

protected:
    void Update() override;
};

// A key and what it does.
struct Shortcut {
    bool enabled = true;
    KeyCode key = KeyCode::None;
    std::function<void()> onExecute;
    // True, after running the action, when the key went down this frame.
    bool TryExecute() const;
};

// Q flips the interface language at once (without a fade).
class FeltboxDebugShortcuts : public Component {
public:
    Shortcut toggleLanguage{true, KeyOfChar('q'), {}};

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace oudiro
