/*
 * Stores the new state and swaps the sprite before raising the event.
 */
#include "widgets/ToggleImage.h"

namespace oudiro {

void ToggleImage::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    sprite = value ? onSprite : offSprite;
    onValueChanged.Invoke(value);
}

}  // namespace oudiro
