/*
 * Moves a shine band by writing the location of a material from coroutines. Starting stops the
 * previous run and launches Shine, which prepares the material, then alternates a rest with one
 * Sweep. The routine handle ties these together: the start methods store it, and Shine clears it
 * at its end, as StopShine does.
 */
#include "widgets/ShineAnimator.h"

#include "appservices/FeltboxRemoteSettings.h"
#include "engine/Engine.h"
#include "runtime/Routine.h"

namespace oudiro {

void ShineAnimator::PrepareMaterial() {
    // Remote width and speed are read only when no material is set; a material assigned beforehand
    // keeps its own width and the current shineSpeed.
    if (!sharedShineMaterial) {
        sharedShineMaterial = ShineMaterial::Shared();
        sharedShineMaterial->SetFloat(ShineMaterial::PropertyToID("_ShineWidth"),
                                      FeltboxRemoteSettings::CardShineWidth());
        shineSpeed = FeltboxRemoteSettings::CardShineSpeed();
    }
    shineLocationId = ShineMaterial::PropertyToID("_ShineLocation");
}

bool ShineAnimator::IsRunning() const {
    Engine* e = Engine::TryCurrent();
    return routine && e && e->Routines().IsRunning(routine);
}

EngineRoutine ShineAnimator::Sweep() {
    ++sweeps;
    const double t0 = Engine::Current().GameTime();
    // At speed 1.5 a sweep lasts about 0.67 s; halfway through, the curve receives 0.5 and returns
    // 0.5.
    const double end = t0 + 1.0 / shineSpeed;
    for (double now = t0; now < end; now = Engine::Current().GameTime()) {
        if (sharedShineMaterial)
            sharedShineMaterial->SetFloat(shineLocationId,
                                          ShineCurve(static_cast<float>((now - t0) * shineSpeed)));
        co_await WaitForNextFrame{};
    }
}

EngineRoutine ShineAnimator::Shine(std::int64_t count) {
    PrepareMaterial();
    // Sweep divides by the speed, and a negative one would put its end before its start, so
    // neither gets that far.
    if (shineSpeed <= 0) {
        routine = {};
        co_return;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        co_await WaitForSeconds{shineWaitTime};
        co_await Sweep();
    }
    routine = {};
}

void ShineAnimator::StartShine() {
    StopShine();
    // A routine that ends at once clears the handle before it is stored: store it only if it runs.
    RoutineHandle h = Routine::GlobalStartRoutine(Shine(loopForever ? 2147483647 : shineRepeats));
    if (Engine::Current().Routines().IsRunning(h)) routine = h;
}

void ShineAnimator::PlayOneShineLoop() {
    StopShine();
    RoutineHandle h = Routine::GlobalStartRoutine(Shine(1));
    if (Engine::Current().Routines().IsRunning(h)) routine = h;
}

void ShineAnimator::StopShine() {
    if (routine) {
        // The destructor also comes here, possibly after the engine is gone; then only the handle
        // is dropped.
        if (Engine::TryCurrent()) Routine::GlobalStopRoutine(routine);
        routine = {};
    }
    // This moves the band back for every image attached to the material.
    if (sharedShineMaterial) sharedShineMaterial->SetFloat(ShineMaterial::PropertyToID("_ShineLocation"), 0);
}

}  // namespace oudiro
