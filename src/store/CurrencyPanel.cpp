/*
 * Writes an amount to a label and, when it differs from the last one, counts up or down to it and
 * describes the floating difference. The last amount decides which happens, so a panel's first
 * value appears without a count. The panel draws no difference itself but passes the description
 * to onChangeAnimation if one is set.
 */
#include "store/CurrencyPanel.h"

#include <cstdlib>

#include "appservices/TextUtility.h"
#include "engine/EngineObject.h"
#include "store/StoreEnvironment.h"

namespace oudiro {

void CurrencyPanel::SetValue(int32_t amount, bool allowAnimatingOnValueChange) {
    TextNumberAnimator* label = currencyLabel.Get();
    // Returns before storing the amount, so a value that had no label to appear on is not taken as
    // shown.
    if (!label) return;
    if (allowAnimatingOnValueChange && lastCurrencyValue) {
        if (*lastCurrencyValue == amount) return;
        label->Animate(*lastCurrencyValue, amount, true, CountDuration, false);
        if (changeAnimationType != ChangeAnimationType::None && onChangeAnimation)
            onChangeAnimation(MakeChangeAnimation(amount, *lastCurrencyValue));
        IStoreEnvironment::Current().PlayCoinSound();
    } else {
        label->Animate(amount, amount, false, 0, true);
    }
    // Stored last, because the count and the difference both need the former amount.
    lastCurrencyValue = amount;
}

void CurrencyPanel::SetActive(bool active) {
    TextNumberAnimator* label = currencyLabel.Get();
    if (!label) return;
    // Switches the label's parent, so whatever else sits under it appears and disappears with the
    // label.
    if (EngineObject* parent = label->Object().Parent()) parent->SetActive(active);
}

CurrencyChangeAnimation CurrencyPanel::MakeChangeAnimation(int32_t newValue, int32_t oldValue) const {
    CurrencyChangeAnimation a;
    a.increase = newValue > oldValue;
    // Widened before subtracting, since two 32-bit amounts of opposite sign can differ by more
    // than 32 bits hold.
    const int64_t difference = std::llabs(static_cast<int64_t>(newValue) - oldValue);
    const std::string amount = changeAnimationType == ChangeAnimationType::Coins
                                   ? TextUtility::MakeCoinAmount(difference)
                                   : TextUtility::MakeGemAmount(difference);
    // The sign is written separately from the absolute difference: going from 500 to 350 gives "-
    // " followed by the text for 150.
    a.text = (a.increase ? "+ " : "- ") + amount;
    if (a.increase) {
        a.red = 0.11f, a.green = 0.87f, a.blue = 0.16f;
    } else {
        a.red = 0.84f, a.green = 0.27f, a.blue = 0.13f;
    }
    a.originX = changeAnimationOriginOffset.x;
    a.originY = changeAnimationOriginOffset.y;
    a.destX = changeAnimationDestOffset.x;
    a.destY = changeAnimationDestOffset.y;
    // The fade ends at 0.8 + 0.2 of the duration, so the extra 0.01 s lets the text become fully
    // transparent before its move ends and it is destroyed.
    a.moveDuration = changeAnimationDuration + 0.01f;
    a.fadeInDuration = 0.2f * changeAnimationDuration;
    a.fadeOutStart = 0.8f * changeAnimationDuration;
    a.fadeOutDuration = 0.2f * changeAnimationDuration;
    return a;
}

}  // namespace oudiro
