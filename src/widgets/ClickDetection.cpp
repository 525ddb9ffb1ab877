/*
 * Looks only at the first entry of the current touch list; an empty list gives false.
 */
#include "widgets/ClickDetection.h"

#include "engine/Engine.h"

namespace oudiro {

bool ClickDetection::DidTouchUp() {
    const auto& touches = Engine::Current().GetInput().Touches();
    return !touches.empty() && touches.front().phase == Touch::Phase::Ended;
}

}  // namespace oudiro
