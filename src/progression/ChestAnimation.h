#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// One pose of an authored clip: where the object is, relative to its rest pose, at a time.
struct ChestKey {
    float time = 0;
    Vector2 offset{};
    float scale = 1;
    float rotation = 0;  // degrees
};

// An authored clip played on its object: poses between keys are interpolated linearly; a looping
// clip starts again after its last key, a stopped one returns to the rest pose. Playing may swap
// two objects (a closed chest for an open one).
//
//   shake.Play();  ...  shake.Stop();
class ChestAnimation : public Component {
public:
    std::vector<ChestKey> keys;
    bool loop = false;
    WeakRef<EngineObject> activateOnPlay;
    WeakRef<EngineObject> deactivateOnPlay;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Pose(float time);

    bool playing = false;
    float elapsed = 0;
    Vector2 restPosition{};
    Vector3 restScale{};
    float restRotation = 0;
};

template <>
struct RecordFields<ChestKey> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("time", &ChestKey::time);
        f("offset", &ChestKey::offset);
        f("scale", &ChestKey::scale);
        f("rotation", &ChestKey::rotation);
    }
};

}  // namespace oudiro
