#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "widgets/TextNumberAnimator.h"

namespace oudiro {

// The coloured text with a difference that floats away from a balance label.
struct CurrencyChangeAnimation {
    bool increase = false;
    std::string text;  // "+ {0}" or "- {0}" filled with the amount text
    float red = 0, green = 0, blue = 0;
    float originX = 0, originY = 0;  // anchored start, relative to the label
    float destX = 0, destY = 0;      // movement from the start
    float moveDuration = 0;          // the change duration + 0.01 s, in-sine
    float fadeInDuration = 0;        // alpha 0 -> 1 from the start
    float fadeOutStart = 0;          // alpha 1 -> 0 from here ...
    float fadeOutDuration = 0;       // ... over this long
};

// One animated balance amount: counts to a new value with a pulse and the coin sound, and lets
// the difference float away. The first value a holder shows never animates.
//
//   coinsPanel.SetValue(profile.balance->coins, true);
class CurrencyPanel {
public:
    enum class ChangeAnimationType : int32_t { None = 0, Coins = 1, Gems = 2 };

    WeakRef<TextNumberAnimator> currencyLabel;
    WeakRef<Button> getMoreButton;
    ChangeAnimationType changeAnimationType = ChangeAnimationType::None;
    Vector2 changeAnimationOriginOffset{-320, 0};
    Vector2 changeAnimationDestOffset{0, -50};
    float changeAnimationDuration = 3;
    std::optional<int32_t> lastCurrencyValue;

    // Runs each floating change text (the holder's screen draws and removes it).
    std::function<void(const CurrencyChangeAnimation&)> onChangeAnimation;

    static constexpr float CountDuration = 2.0f;

    int32_t CurrentValue() const { return lastCurrencyValue.value_or(0); }
    void SetValue(int32_t amount, bool allowAnimatingOnValueChange);
    void SetActive(bool active);
    CurrencyChangeAnimation MakeChangeAnimation(int32_t newValue, int32_t oldValue) const;
};

template <>
struct RecordFields<CurrencyPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("currencyLabel", &CurrencyPanel::currencyLabel);
        f("getMoreButton", &CurrencyPanel::getMoreButton);
        f("changeAnimationType", &CurrencyPanel::changeAnimationType);
        f("changeAnimationOriginOffset", &CurrencyPanel::changeAnimationOriginOffset);
        f("changeAnimationDestOffset", &CurrencyPanel::changeAnimationDestOffset);
        f("changeAnimationDuration", &CurrencyPanel::changeAnimationDuration);
    }
};

}  // namespace oudiro
