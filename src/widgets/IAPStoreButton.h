#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/Button.h"

namespace oudiro {

// A store button that carries the in-app package it sells.
class IAPStoreButton : public Component {
public:
    WeakRef<Button> _button;
    int packageID = 0;

    // The button's click event; null without a button.
    Event<>* OnClick() const;
};

}  // namespace oudiro
