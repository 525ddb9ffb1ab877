/*
 * Starts up to three tweens from the current look towards the given state, under one id. The class
 * stores no state, so the caller says which way to go.
 */
#include "widgets/UISwitch.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "widgets/ColorTween.h"

namespace oudiro {

void UISwitch::Switch(bool isOn) {
    if (Graphic* k = knob.Get()) {
        TweenColor(*k, isOn ? turnedOnknobColor : turnedOffknobColor, 0.4f).SetId(this);
        RectTransform* rt = &k->Transform();
        Tweens::To([rt] { return rt->LocalPosition().x; },
                   [rt](float x) {
                       // y is read back at each step, so the slide changes x alone.
                       rt->SetLocalPosition({x, rt->LocalPosition().y});
                   },
                   isOn ? 16.2f : -16.2f, 0.2f)
            .SetEase(isOn ? Ease::OutSine : Ease::InSine)
            .SetTarget(k->Watch())
            .SetId(this);
    }
    if (Image* b = bg.Get()) TweenColor(*b, isOn ? turnedOnBGColor : turnedOffBGColor, 0.2f).SetId(this);
}

}  // namespace oudiro
