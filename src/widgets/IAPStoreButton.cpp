/*
 * Hands out the click event of the button it refers to.
 */
#include "widgets/IAPStoreButton.h"

namespace oudiro {

Event<>* IAPStoreButton::OnClick() const {
    Button* b = _button.Get();
    return b ? &b->onClick : nullptr;
}

}  // namespace oudiro
