/*
 * Loads the invitation popup's template, takes its MatchInvitePopup component and adds that to the
 * views' configuration, throwing a runtime_error when the template or the component is missing.
 */
#include "tabmenu/TabLobbyPopups.h"

#include <stdexcept>

#include "client/MatchInvitePopup.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "views/Views.h"

namespace oudiro {

void UseTabDesignInvitationPopup() {
    EngineObject* o = Engine::Current().Templates().Load("ui/client/MatchInvitePopup.json");
    auto* popup = o ? o->GetComponent<MatchInvitePopup>() : nullptr;
    if (!popup) throw std::runtime_error("The invitation popup's template is missing");
    Loomwork::Views::Config().AddPopup(*popup);
}

}  // namespace oudiro
