#pragma once

// The client shell of the client tests with the account screens registered and a player
// logged in (or not) as a test says.

#include <memory>
#include <string>
#include <vector>

#include "../client/ClientTestSupport.h"
#include "allscreens/AllScreenTypes.h"
#include "client/MainMenuScene.h"
#include "engine/ui/InputField.h"

namespace oudiro::accounttest {

using namespace clienttest;

class AccountFixture : public ClientFixture {
protected:
    AccountFixture() {
        RegisterAllScreenTypes();
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }

    void LogIn(bool guest = false, const std::string& name = "layla") {
        account().isGuest = guest;
        account().userName = name;
        account().MakeAccount();
    }
    std::size_t CountSent(HttpMethod method, const std::string& part) const {
        std::size_t n = 0;
        for (const auto& s : backend->SentRequests())
            if (s.method == method && s.url.find(part) != std::string::npos) ++n;
        return n;
    }
    template <class T>
    T& ShowPopup() {
        T& p = View::ShowPopup<T>();
        Step(2);
        return p;
    }
    // The top message popup's message key, or "" when none is open.
    std::string TopMessage() const {
        PopupView* p = TopPopupView();
        return p ? p->MessageKey() : std::string();
    }
    // The topmost open popup of that type, or null.
    template <class T>
    static T* Open() {
        auto open = View::popups();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (auto* p = dynamic_cast<T*>(*it)) return p;
        return nullptr;
    }
    static void Type(InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        field->SetText(text);
    }
};

}  // namespace oudiro::accounttest
