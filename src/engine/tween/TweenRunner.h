#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace oudiro {

// Runs the engine's tweens once per frame, after the components' updates. A tween made before
// a frame's tween step advances in it; one made during the step (in a callback) first advances
// in the next frame.
class TweenRunner {
public:
    void Add(const std::shared_ptr<detail::TweenCore>& core);
    void Update(float deltaTime) {
        if (!tweens.empty()) Advance(deltaTime);
    }
    // Kills every running tween (not nested ones) with this id; returns how many.
    int Kill(TweenId id, bool complete = false);
    bool IsTweening(TweenId id) const;
    std::size_t Count() const;
    void KillAll();

private:
    void Advance(float deltaTime);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
};

}  // namespace oudiro
