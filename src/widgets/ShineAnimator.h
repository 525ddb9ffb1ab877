#pragma once

#include <cstdint>
#include <memory>

#include "engine/EngineRoutine.h"
#include "engine/RoutineHandle.h"
#include "engine/assets/FieldCodec.h"
#include "widgets/ShineMaterial.h"

namespace oudiro {

// Sweeps a shine band across the images of its material on the global routine host: each sweep
// after shineWaitTime of rest, lasting 1 / shineSpeed seconds. At most one routine runs: every
// start stops the one before.
class ShineAnimator {
public:
    ShineAnimator() = default;
    ShineAnimator(const ShineAnimator&) = delete;
    ShineAnimator& operator=(const ShineAnimator&) = delete;
    ~ShineAnimator() { StopShine(); }

    float shineSpeed = 1.5f;
    bool loopForever = true;
    int shineRepeats = 1;
    float shineWaitTime = 0;
    std::shared_ptr<ShineMaterial> sharedShineMaterial;

    void StartShine();
    void StopShine();
    void PlayOneShineLoop();
    // Smootherstep: 0 and 1 at the ends with zero slope there.
    static float ShineCurve(float lerpProgress) {
        const float p = lerpProgress;
        return p * p * p * (10 + p * (6 * p - 15));
    }
    void PrepareMaterial();
    bool IsRunning() const;
    RoutineHandle Routine() const { return routine; }
    // Sweeps begun since the animator was made.
    int SweepsStarted() const { return sweeps; }

private:
    EngineRoutine Shine(std::int64_t count);
    EngineRoutine Sweep();
    int shineLocationId = 0;
    RoutineHandle routine;
    int sweeps = 0;
};

template <>
struct RecordFields<ShineAnimator> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("shineSpeed", &ShineAnimator::shineSpeed);
        f("loopForever", &ShineAnimator::loopForever);
        f("shineRepeats", &ShineAnimator::shineRepeats);
        f("shineWaitTime", &ShineAnimator::shineWaitTime);
    }
};

}  // namespace oudiro
