#pragma once

#include <functional>
#include <memory>

#include "cloud/progression/MissionService.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "widgets/BadgeButton.h"

namespace oudiro {

class ShineAnimation;
class Text;
struct Sprite;

// The missions button's look, the same on the play tab and on the missions panel: the badge of
// completed, uncollected missions, the icon by whether a set is chosen, the countdown to the set's
// expiry and the highlight loop while no set is chosen.
namespace MissionsButtonLook {

inline constexpr Vector3 HighlightScaleUp{1.1f, 1.1f, 1.1f};
inline constexpr Vector3 HighlightScaleDown{1, 1, 1};
inline constexpr float HighlightScaleDuration = 0.25f;
inline constexpr float HighlightScaleDelay = 2.0f;

void ShowBadge(BadgeButton& button, const UserMissionState& state);
void ShowIcon(ShineAnimation* shine, const Sprite* selected, const Sprite* unselected, bool hasSelectedSet);
// Shows the timer's container only for a chosen set; counts down to its expiry ("Expired" once
// past); onDone runs when a countdown ends (to show the state again).
void ShowTimer(Text* label, const UserMissionState& state, std::function<void()> onDone);
void StopTimer(Text* label);
// Kills the running highlight; with enable, plays one round (the shine, a pause, a scale up and
// down) and then onRound, which starts the next: the engine's tweens do not loop.
void Highlight(Tween& tween, BadgeButton& button, WeakRef<ShineAnimation> shine, bool enable,
               std::function<void()> onRound);

}  // namespace MissionsButtonLook
}  // namespace oudiro
