/*
 * Stores the state at once, then tweens the colour and the knob towards it, while the other
 * image's sprite changes without a tween. Listeners run as the motion starts, not when it ends.
 */
#include "widgets/ToggleSwitch.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "widgets/ColorTween.h"

namespace oudiro {

void ToggleSwitch::SetIsOn(bool value) {
    isOn = value;
    // New tweens go over any running ones.
    if (Image* i = image.Get())
        TweenColor(*i, value ? imageOnColor : imageOffColor, animationDuration)
            .SetEase(animationEase)
            .SetId(this);
    if (EngineObject* knob = knobTransform.Get())
        Tweens::AnchorPosX(knob->Transform(), value ? knobOnPosition : knobOffPosition, animationDuration)
            .SetEase(animationEase)
            .SetId(this);
    if (Image* other = otherImage.Get()) other->sprite = value ? otherImageOnSprite : otherImageOffSprite;
    // isOn already holds value here, so a handler can read IsOn().
    OnChanged.Invoke(value);
}

}  // namespace oudiro
