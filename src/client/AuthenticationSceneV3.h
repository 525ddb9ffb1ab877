#pragma once

#include "engine/ui/Button.h"
#include "views/Scene.h"

namespace oudiro {

// The log-in scene: opens the welcome page and offers a language switch and customer support.
class AuthenticationSceneV3 : public Loomwork::Scene {
public:
    WeakRef<Button> languageButton;
    WeakRef<Button> supportButton;

    void OnContactSupport();

protected:
    void OnCreated() override;
    void ViewWillShow() override;

private:
    ScopedSubscription languageClick, supportClick;
};

}  // namespace oudiro
