/*
 * Opens the profile popup for a user and keeps a record of openings for the whole process. A popup
 * already under the first active root canvas is reused; otherwise one is made from the template.
 */
#include "widgets/NewProfilePopup.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/ui/Canvas.h"
#include "translation/TextExtensions.h"

namespace oudiro {

namespace {
int openCount = 0;
std::int32_t lastUserID = 0;
}  // namespace

int NewProfilePopup::OpenCount() {
    return openCount;
}

std::int32_t NewProfilePopup::LastUserID() {
    return lastUserID;
}

void NewProfilePopup::ResetRecord() {
    openCount = 0;
    lastUserID = 0;
}

NewProfilePopup* NewProfilePopup::FetchAndShowProfile(std::int32_t userID,
                                                      const std::string& friendlyUserName) {
    // Counted before the popup is looked for, so an opening that fails and returns null is
    // recorded too.
    ++openCount;
    lastUserID = userID;
    Engine& engine = Engine::Current();
    Scene& scene = engine.GetScene();
    EngineObject* canvas = nullptr;
    for (EngineObject* root : scene.Roots())
        if (Canvas* c = root->GetComponent<Canvas>(); c && root->ActiveInHierarchy()) {
            canvas = root;
            break;
        }
    NewProfilePopup* popup = nullptr;
    if (canvas) popup = canvas->GetComponentInChildren<NewProfilePopup>(true);
    if (!popup) {
        // With no active root canvas the parent passed here is null.
        EngineObject* made = engine.Templates().Instantiate(TemplatePath, canvas);
        popup = made ? made->GetComponent<NewProfilePopup>() : nullptr;
        if (!popup) {
            EngineLog::Warning(std::string("The profile popup could not be made from ") + TemplatePath);
            return nullptr;
        }
        made->SetName("NewProfilePopup");
    }
    popup->userID = userID;
    // A reused popup may have been deactivated, so it is activated again, then moved behind its
    // siblings in order so that it is drawn over them.
    popup->Object().SetActive(true);
    popup->Object().SetAsLastSibling();
    if (Text* t = popup->nameLabel.Get()) TextExtensions::SetMultilingualText(*t, friendlyUserName);
    return popup;
}

}  // namespace oudiro
