#pragma once

#include <functional>
#include <string>

#include "engine/ui/InputField.h"
#include "views/View.h"

namespace oudiro {

// An older registration form: four fields checked here, the registration itself left to whoever
// sets RegisterAction.
class RegisterView : public Loomwork::View {
public:
    WeakRef<InputField> userInput;
    WeakRef<InputField> emailInput;
    WeakRef<InputField> passInput;
    WeakRef<InputField> confirmPassInput;
    std::function<void(const std::string& userName, const std::string& password, const std::string& email)>
        RegisterAction;

    void OnRegister();
};

}  // namespace oudiro
