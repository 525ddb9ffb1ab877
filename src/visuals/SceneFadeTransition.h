#pragma once

#include <functional>

#include "views/ViewTransitions.h"

namespace oudiro::Animations {

// Fades the whole screen through the view framework's global fade cover: clear on the way in,
// opaque on the way out. onComplete runs after the fade plus the transition's own delay of that
// direction, counted by the global frame dispatcher.
//
//   transitioner = std::make_shared<Animations::SceneFadeTransition>(0.35f);
class SceneFadeTransition : public Loomwork::ViewTransitions::BaseTransition {
public:
    explicit SceneFadeTransition(float duration) : BaseTransition(duration, Ease::Unset) {}

    void AnimateViewIn(Loomwork::View& view, std::function<void()> onComplete) override;
    void AnimateViewOut(Loomwork::View& view, std::function<void()> onComplete) override;
};

}  // namespace oudiro::Animations
