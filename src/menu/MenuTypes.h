#pragma once

namespace oudiro {

// Enters the main menu's types, with their authored fields, in the type registry.
void RegisterMenuTypes();

// The two halves RegisterMenuTypes() calls: the scene with its pages, and its popups.
void RegisterMenuSceneTypes();
void RegisterMenuPopupTypes();

}  // namespace oudiro
