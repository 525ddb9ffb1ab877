/*
 * Plays a keyframed clip on the object's RectTransform by adding interpolated key values to a rest
 * pose. Awake records that rest pose once, Play starts the clock at zero, and Update advances it
 * by the engine's delta time and hands it to Pose. Since Pose computes from the rest pose and not
 * from the current transform, repeated plays and loops don't drift. Keys must be in ascending
 * time, because the last one gives the clip's length.
 */
#include "progression/ChestAnimation.h"

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace oudiro {

void ChestAnimation::Awake() {
    const RectTransform& rt = Transform();
    restPosition = rt.anchoredPosition;
    restScale = rt.localScale;
    restRotation = rt.localRotationZ;
}

void ChestAnimation::Play() {
    if (EngineObject* o = activateOnPlay.Get()) o->SetActive(true);
    if (EngineObject* o = deactivateOnPlay.Get()) o->SetActive(false);
    playing = !keys.empty();
    elapsed = 0;
    Pose(0);
}

void ChestAnimation::Stop() {
    playing = false;
    RectTransform& rt = Transform();
    rt.anchoredPosition = restPosition;
    rt.localScale = restScale;
    rt.localRotationZ = restRotation;
}

void ChestAnimation::Update() {
    if (!playing) return;
    elapsed += static_cast<float>(Object().GetScene().GetEngine().DeltaTime());
    // Play sets playing only when there is a key, so back() is valid as long as keys isn't emptied
    // during playback.
    const float length = keys.back().time;
    if (elapsed >= length) {
        // The remainder carries over so a loop keeps its rhythm: with length 0.5, an elapsed 1.2
        // becomes 0.2. A length of 0 must not get here, as the subtraction would never end.
        if (loop && length > 0) {
            while (elapsed >= length) elapsed -= length;
        } else {
            // A clip that runs out holds its last key; only Stop brings back the rest pose.
            Pose(length);
            playing = false;
            return;
        }
    }
    Pose(elapsed);
}

void ChestAnimation::Pose(float time) {
    if (keys.empty()) return;
    const ChestKey* a = &keys.front();
    const ChestKey* b = a;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        b = &keys[i];
        if (keys[i].time >= time) break;
        a = &keys[i];
    }
    const float span = b->time - a->time;
    // Keys at 0 and 0.5 with time 0.25 give t = 0.5. Before the first key or past the last, a and
    // b are the same key, so span is 0 and that key's pose is held.
    const float t = span > 0 ? (time - a->time) / span : 1;
    const Vector2 offset = a->offset + (b->offset - a->offset) * t;
    const float scale = a->scale + (b->scale - a->scale) * t;
    RectTransform& rt = Transform();
    rt.anchoredPosition = restPosition + offset;
    rt.localScale = Vector3{restScale.x * scale, restScale.y * scale, restScale.z};
    rt.localRotationZ = restRotation + a->rotation + (b->rotation - a->rotation) * t;
}

}  // namespace oudiro
